#pragma once
// The book dialog driven by messages, without a display: the record built from the program's
// template with fixed base units over a fake desktop, the pickers answered from a queue, and a
// private folder whose "bin" holds the fake compiler and is the only folder on PATH.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bookdialog/book_dialog.h"
#include "bookdialog/book_dialog_state.h"
#include "bookdialog/book_dialog_template.h"
#include "platform/dialog/dialog_record.h"
#include "platform/dialog/pickers.h"
#include "tests/bookdialog/fake_compiler.h"

// 330 by 100 dialog units are 660 by 200 pixels.
constexpr BaseUnits TEST_UNITS{8, 16};
constexpr Rect TEST_DESKTOP{0, 0, 1280, 1024};

class BookDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path().empty());
        const char* path = std::getenv("PATH");
        saved_path = path != nullptr ? path : "";
        set_path(bin().string());
        set_desktop_rect(TEST_DESKTOP);
        set_picker_answerer([this](const PickerQuestion& question) {
            questions.push_back(question);
            std::optional<PickedItem> answer;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            return answer;
        });
        dialog = create_dialog(book_dialog_template(), get_desktop_window(), book_dialog_proc, TEST_UNITS);
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override
    {
        set_picker_answerer({});
        set_path(saved_path);
    }

    static void set_path(const std::string& value) { setenv("PATH", value.c_str(), 1); }

    fs::path bin() const { return scratch.path() / "bin"; }

    std::intptr_t initialise() { return send_message(dialog.get(), WM_INITDIALOG, 0, 0); }

    // The next picker answers: a path, a cancel, or a folder outside the file system.
    void answer_path(const std::string& path) { answers.push_back(PickedItem{path}); }
    void answer_cancel() { answers.emplace_back(std::nullopt); }
    void answer_without_path() { answers.push_back(PickedItem{std::nullopt}); }

    bool click(std::int32_t id) { return click_control(dialog.get(), id); }

    std::string text_of(std::int32_t id) { return get_dlg_item(dialog.get(), id)->text; }
    bool create_enabled() { return get_dlg_item(dialog.get(), CREATE_BUTTON_ID)->enabled; }
    std::intptr_t selected_entry()
    {
        return send_dlg_item_message(dialog.get(), PLY_LIMIT_LIST_ID, CB_GETCURSEL, 0, 0);
    }

    // An existing file "<scratch>/games/<name>".
    std::string make_pgn(const std::string& name)
    {
        const fs::path file = scratch.path() / "games" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "[Event \"test\"]\n\n1. e4 *\n";
        return file.string();
    }

    ScratchFolder scratch{"tomecraft-test"};
    std::string saved_path;
    std::unique_ptr<Window> dialog;
    std::deque<std::optional<PickedItem>> answers;
    std::vector<PickerQuestion> questions;
};
