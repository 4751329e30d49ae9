// Create starts the book compiler: one argument per item whatever the paths hold, found in the
// program's folder or on PATH and never in the current folder, in a session of its own with only
// the standard descriptors, and a line on standard error when it cannot be started.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "bookdialog/compiler_start.h"
#include "tests/bookdialog/book_dialog_fixture.h"

namespace {

using namespace std::chrono_literals;

class CompilerStartTest : public BookDialogTest {
protected:
    // Picks both paths and the list entry, then presses Create.
    void create_with(const std::string& pgn, const std::string& folder, std::int32_t entry)
    {
        initialise();
        answer_path(pgn);
        click(SELECT_PGN_BUTTON_ID);
        answer_path(folder);
        click(SELECT_FOLDER_BUTTON_ID);
        send_dlg_item_message(dialog.get(), PLY_LIMIT_LIST_ID, CB_SETCURSEL, static_cast<std::uintptr_t>(entry), 0);
        ASSERT_TRUE(create_enabled());
        ASSERT_TRUE(click(CREATE_BUTTON_ID));
        EXPECT_TRUE(dialog->ended);
        EXPECT_EQ(dialog->result, 1);
    }

    // Presses Create with standard error captured; returns what was written there.
    std::string create_capturing_errors(const std::string& pgn, const std::string& folder)
    {
        ::testing::internal::CaptureStderr();
        create_with(pgn, folder, DEFAULT_PLY_LIMIT - 1);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(CompilerStartTest, FirstDefaultAndLastEntriesGiveTheirPlyLimits)
{
    const std::pair<std::int32_t, const char*> entries[] = {{0, "-1"}, {49, "-50"}, {98, "-99"}};
    const std::string games = make_pgn("all.pgn");
    const fs::path books = scratch.path() / "books";
    fs::create_directories(books);
    // Placed once: copying over the program while a run of it still ends would fail.
    place_fake_compiler(bin());
    for (const auto& [entry, plies] : entries) {
        SCOPED_TRACE(plies);
        fs::remove(bin() / "Tomepress.record");
        fs::remove(books / "Ruminor.dat");
        dialog = create_dialog(book_dialog_template(), get_desktop_window(), book_dialog_proc, TEST_UNITS);
        create_with(games, books.string(), entry);
        const std::optional<CompilerRecord> record = wait_for_record(bin());
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->arguments,
                  (std::vector<std::string>{"Tomepress.exe", plies, "-o" + (books / "Ruminor.dat").string(), games}));
    }
}

// Blanks, quotes, "$(...)" and ";" stay inside their argument and nothing is run by them; the
// compiler leads its own session with only standard input, output and error open.
TEST_F(CompilerStartTest, PathsReachTheCompilerWholeAndRunNothing)
{
    place_fake_compiler(bin());
    const std::string games = make_pgn("my \"games\" $(touch ran-a) ; touch ran-b & 'x'.pgn");
    const fs::path books = scratch.path() / "out dir ; $(touch ran-c)";
    fs::create_directories(books);
    const fs::path before = fs::current_path();
    fs::current_path(scratch.path());
    create_with(games, books.string(), DEFAULT_PLY_LIMIT - 1);
    const std::optional<CompilerRecord> record = wait_for_record(bin());
    fs::current_path(before);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->arguments,
              (std::vector<std::string>{"Tomepress.exe", "-50", "-o" + (books / "Ruminor.dat").string(), games}));
    EXPECT_EQ(record->descriptors, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(record->own_session);
    for (const char* planted : {"ran-a", "ran-b", "ran-c"}) {
        EXPECT_FALSE(fs::exists(scratch.path() / planted)) << planted;
        EXPECT_FALSE(fs::exists(books / planted)) << planted;
    }
    const BookSummary book = read_book(books / "Ruminor.dat");
    EXPECT_EQ(book.format_mark, 11);
    EXPECT_EQ(book.root_count, 1);
    EXPECT_EQ(book.from_square, 4 + 8 * 1);  // e2
    EXPECT_EQ(book.to_square, 4 + 8 * 3);    // e4
}

TEST_F(CompilerStartTest, TheBookLandsInsideTheFolderEvenAtTheRoot)
{
    EXPECT_EQ(compiler_arguments(7, "/home/user/books", "/g.pgn"),
              (std::vector<std::string>{"Tomepress.exe", "-7", "-o/home/user/books/Ruminor.dat", "/g.pgn"}));
    EXPECT_EQ(compiler_arguments(50, "/", "/g.pgn")[2], "-o//Ruminor.dat");
}

TEST_F(CompilerStartTest, TheNameWithoutSuffixIsFoundToo)
{
    place_fake_compiler(bin(), "Tomepress");
    create_with(make_pgn("all.pgn"), scratch.path().string(), 0);
    const std::optional<CompilerRecord> record = wait_for_record(bin());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->arguments.at(0), "Tomepress.exe");
}

TEST_F(CompilerStartTest, AMissingCompilerIsReportedOnStandardErrorAndTheDialogEndsAsUsual)
{
    const std::string errors = create_capturing_errors(make_pgn("all.pgn"), scratch.path().string());
    EXPECT_EQ(errors, "tomecraft: cannot start Tomepress.exe: not found in tomecraft's folder or on PATH\n");
}

// The current folder is never searched: not as itself, nor through empty or relative PATH entries.
TEST_F(CompilerStartTest, ACompilerPlantedInTheCurrentFolderDoesNotRun)
{
    const fs::path planted = scratch.path() / "here";
    place_fake_compiler(planted);
    place_fake_compiler(planted, "Tomepress");
    const fs::path before = fs::current_path();
    fs::current_path(planted);
    set_path(":.:here:" + bin().string());
    const std::string errors = create_capturing_errors(make_pgn("all.pgn"), scratch.path().string());
    fs::current_path(before);
    EXPECT_NE(errors.find("not found"), std::string::npos) << errors;
    EXPECT_FALSE(wait_for_record(planted, 500ms).has_value());
}

// A compiler file that is there but cannot run is named, with what is wrong with it.
TEST_F(CompilerStartTest, AFileThatCannotRunIsReportedWithTheReason)
{
    const struct {
        const char* content;
        fs::perms permissions;
        const char* reason;
    } cases[] = {
        {"no program\n", fs::perms::owner_all, "Exec format error"},
        {"#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write, "Permission denied"},
    };
    fs::create_directories(bin());
    const fs::path program = bin() / "Tomepress.exe";
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        std::ofstream(program) << test.content;
        fs::permissions(program, test.permissions);
        dialog = create_dialog(book_dialog_template(), get_desktop_window(), book_dialog_proc, TEST_UNITS);
        const std::string errors = create_capturing_errors(make_pgn("all.pgn"), scratch.path().string());
        EXPECT_EQ(errors, "tomecraft: cannot start " + program.string() + ": " + test.reason + "\n");
    }
}

TEST_F(CompilerStartTest, AFailingCompilerWritesNoBookAndTheDialogEndsAsUsual)
{
    place_fake_compiler(bin(), "Tomepress.exe", true);
    const std::string errors = create_capturing_errors(make_pgn("all.pgn"), scratch.path().string());
    EXPECT_EQ(errors, "");
    ASSERT_TRUE(wait_for_record(bin()).has_value());
    EXPECT_FALSE(fs::exists(scratch.path() / "Ruminor.dat"));
}

}  // namespace
