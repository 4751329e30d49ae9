// The dialog procedure driven by messages: start-up, the pickers and the create button's state,
// cancel and close, and messages it leaves alone.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/bookdialog/book_dialog_fixture.h"

namespace {

using namespace std::chrono_literals;

// Drives the book dialog's procedure through a recorded dialog, without a screen, and checks what
// each message leaves behind. A test usually runs start-up first, queues the answers the pickers
// will give, then clicks or sends messages. The results are read from the control texts, the two
// path buffers, the recorded picker questions and the dialog's ended flag and result. Answers must
// be queued before the click that uses them. Tests about starting the compiler put a fake one in
// place and look for the record it leaves.
TEST_F(BookDialogTest, StartUpSetsCaptionTextsAndListAndDisablesCreate)
{
    // Both buffers are filled beforehand so that the empty strings checked below can only come
    // from start-up clearing them.
    std::snprintf(pgn_path.data(), pgn_path.size(), "left over");
    std::snprintf(output_folder.data(), output_folder.size(), "left over");
    EXPECT_EQ(initialise(), MESSAGE_HANDLED);
    EXPECT_EQ(dialog->text, "Ruminor: Create Opening Book");
    EXPECT_EQ(text_of(SELECT_PGN_BUTTON_ID), "Select Input PGN File");
    EXPECT_EQ(text_of(SELECT_FOLDER_BUTTON_ID), "Select Output Folder");
    EXPECT_EQ(text_of(CREATE_BUTTON_ID), "Create Opening Book");
    EXPECT_EQ(text_of(CANCEL_BUTTON_ID), "Cancel");
    EXPECT_EQ(text_of(PGN_PATH_LABEL_ID), "");
    EXPECT_EQ(text_of(OUTPUT_FOLDER_LABEL_ID), "");
    EXPECT_STREQ(pgn_path.data(), "");
    EXPECT_STREQ(output_folder.data(), "");
    EXPECT_FALSE(create_enabled());
    EXPECT_TRUE(get_dlg_item(dialog.get(), SELECT_PGN_BUTTON_ID)->enabled);

    const std::vector<std::string>& entries = get_dlg_item(dialog.get(), PLY_LIMIT_LIST_ID)->entries;
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(entries.size(), 99U);
    EXPECT_EQ(entries[0], "Maximum of 1 ply");
    // The first entry has the singular "ply", so the loop starts at 1. The number is one more than
    // the index: entry 1 reads "Maximum of 2 plies" and entry 98 reads "Maximum of 99 plies".
    for (std::size_t index = 1; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index], "Maximum of " + std::to_string(index + 1) + " plies");
    }
    // Counted from zero, entry 49 is "Maximum of 50 plies".
    EXPECT_EQ(selected_entry(), 49);
}

// A desktop rectangle and the rectangle the dialog should then have, both as left, top, right,
// bottom.
struct CentringCase {
    Rect desktop;
    Rect expected;
};

// The dialog is 660 by 200 pixels; halves round towards zero, also below zero.
TEST_F(BookDialogTest, StartUpCentresTheDialogOverTheDesktop)
{
    // Each offset is half the spare room added to the desktop's corner. In the third case the
    // desktop is 1024 by 768, so left is 100 + (1024 - 660) / 2 = 282 and top is 50 + (768 - 200)
    // / 2 = 334. In the last the desktop is smaller than the dialog: (401 - 660) / 2 = -129.5
    // gives -129, where rounding down would give -130.
    const CentringCase cases[] = {
        {{0, 0, 1280, 1024}, {310, 412, 970, 612}},
        {{0, 0, 1001, 701}, {170, 250, 830, 450}},
        {{100, 50, 1124, 818}, {282, 334, 942, 534}},
        {{0, 0, 401, 151}, {-129, -24, 531, 176}},
    };
    for (const CentringCase& test : cases) {
        SCOPED_TRACE(test.desktop.right);
        set_desktop_rect(test.desktop);
        // A new dialog for each case, made after the desktop is set, so that no position is
        // carried over from the case before.
        dialog = create_dialog(book_dialog_template(), get_desktop_window(), book_dialog_proc, TEST_UNITS);
        initialise();
        EXPECT_EQ(dialog->rect, test.expected);
    }
}

// With a parent window the dialog is centred over the parent, without one over the desktop.
TEST_F(BookDialogTest, StartUpCentresOverTheParentWhenThereIsOne)
{
    Window parent;
    parent.kind = WindowKind::dialog;
    // The parent is 801 by 601 and away from the origin, so its corner must be added: 200 + 141 /
    // 2 = 270 and 100 + 401 / 2 = 300.
    parent.rect = Rect{200, 100, 1001, 701};
    dialog = create_dialog(book_dialog_template(), &parent, book_dialog_proc, TEST_UNITS);
    initialise();
    EXPECT_EQ(dialog->rect, (Rect{270, 300, 930, 500}));

    dialog = create_dialog(book_dialog_template(), nullptr, book_dialog_proc, TEST_UNITS);
    initialise();
    EXPECT_EQ(dialog->rect, (Rect{310, 412, 970, 612}));
}

// No answer is queued here: only the questions the two buttons put to the pickers matter, in the
// order of the clicks.
TEST_F(BookDialogTest, PickersAreAskedWithTheirTitlesAndFilter)
{
    initialise();
    click(SELECT_PGN_BUTTON_ID);
    click(SELECT_FOLDER_BUTTON_ID);
    ASSERT_EQ(questions.size(), 2U);
    EXPECT_EQ(questions[0].kind, PickerKind::open_file);
    EXPECT_EQ(questions[0].title, "Tomecraft: Specify the Input PGN File");
    EXPECT_EQ(questions[0].filters, (std::vector<std::pair<std::string, std::string>>{{"PGN file (*.pgn)", "*.pgn"}}));
    EXPECT_TRUE(questions[0].must_exist);
    EXPECT_EQ(questions[0].owner, dialog.get());
    EXPECT_EQ(questions[1].kind, PickerKind::folder);
    EXPECT_EQ(questions[1].title, "Tomecraft: Select the Output Folder (for Ruminor.dat)");
}

TEST_F(BookDialogTest, CreateIsEnabledExactlyWhenBothPathsAreSet)
{
    initialise();
    const std::string games = make_pgn("all games.pgn");
    answer_path(games);
    EXPECT_TRUE(click(SELECT_PGN_BUTTON_ID));
    EXPECT_EQ(text_of(PGN_PATH_LABEL_ID), games);
    EXPECT_FALSE(create_enabled());

    // This folder is never created, so the folder's path is taken without having to exist. The
    // ampersand must come through unchanged, although Win32 label text can use it to mark a
    // shortcut letter.
    answer_path("/books & more");
    EXPECT_TRUE(click(SELECT_FOLDER_BUTTON_ID));
    EXPECT_EQ(text_of(OUTPUT_FOLDER_LABEL_ID), "/books & more");
    EXPECT_STREQ(output_folder.data(), "/books & more");
    // Picking the folder must not disturb the PGN path chosen before it.
    EXPECT_STREQ(pgn_path.data(), games.c_str());
    EXPECT_TRUE(create_enabled());

    // A second pick replaces the first.
    answer_path("/other");
    click(SELECT_FOLDER_BUTTON_ID);
    EXPECT_EQ(text_of(OUTPUT_FOLDER_LABEL_ID), "/other");
    EXPECT_TRUE(create_enabled());
}

// The counterpart of choosing only the PGN file: together they show that neither path is enough by
// itself, whichever comes first.
TEST_F(BookDialogTest, AFolderAloneLeavesCreateDisabled)
{
    initialise();
    answer_path("/books");
    click(SELECT_FOLDER_BUTTON_ID);
    EXPECT_EQ(text_of(OUTPUT_FOLDER_LABEL_ID), "/books");
    EXPECT_FALSE(create_enabled());
}

// "<scratch>/<directory>/<name>.pgn" of exactly `length` characters, created.
std::string pgn_of_length(const fs::path& scratch, std::size_t length)
{
    // The length is split over a folder and a file because common Linux file systems allow at most
    // 255 bytes in one name.
    const fs::path folder = scratch / std::string(200, 'd');
    fs::create_directories(folder);
    // The 1 is the slash between folder and file. With a scratch path of 30 characters the folder
    // has 231, so a length of 259 leaves 27 for the name: 23 times "n" and ".pgn". The name needs
    // at least 4 characters or the unsigned subtraction below wraps, so for 259 the scratch path
    // may have at most 53.
    const std::size_t name_length = length - folder.string().size() - 1;
    const fs::path file = folder / (std::string(name_length - 4, 'n') + ".pgn");
    // The file has to exist, since the PGN picker asks again for a path that does not.
    std::ofstream(file) << "*\n";
    return file.string();
}

// The pickers' buffers hold 259 characters and the terminating zero: longer paths are refused
// whole, never cut, and each refusal is said on standard error.
TEST_F(BookDialogTest, PathsUpToTheBufferAreTakenLongerOnesRefused)
{
    initialise();
    const std::string longest_pgn = pgn_of_length(scratch.path(), 259);
    // The slash and 258 letters make exactly 259 characters, the longest path that fits.
    const std::string longest_folder = "/" + std::string(258, 'f');
    answer_path(longest_pgn);
    click(SELECT_PGN_BUTTON_ID);
    answer_path(longest_folder);
    click(SELECT_FOLDER_BUTTON_ID);
    EXPECT_STREQ(pgn_path.data(), longest_pgn.c_str());
    EXPECT_STREQ(output_folder.data(), longest_folder.c_str());

    const std::string long_pgn = pgn_of_length(scratch.path(), 260);
    // One character over the limit with its slash; the next path is far over it, at 5001.
    const std::string long_folder = "/" + std::string(259, 'g');
    const std::string longer_folder = "/" + std::string(5000, 'h');
    ::testing::internal::CaptureStderr();
    answer_path(long_pgn);
    click(SELECT_PGN_BUTTON_ID);
    answer_path(long_folder);
    click(SELECT_FOLDER_BUTTON_ID);
    answer_path(longer_folder);
    click(SELECT_FOLDER_BUTTON_ID);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    std::string expected;
    for (const std::string& path : {long_pgn, long_folder, longer_folder}) {
        expected += "tomecraft: cannot use " + path + ": the path is longer than 259 bytes\n";
    }
    // Comparing the whole output also proves that each refusal is reported once, in the order of
    // the picks, with nothing else written.
    EXPECT_EQ(errors, expected);
    // The earlier, accepted paths must survive the refusals in the buffers and in the labels.
    EXPECT_STREQ(pgn_path.data(), longest_pgn.c_str());
    EXPECT_STREQ(output_folder.data(), longest_folder.c_str());
    EXPECT_EQ(text_of(PGN_PATH_LABEL_ID), longest_pgn);
    EXPECT_EQ(text_of(OUTPUT_FOLDER_LABEL_ID), longest_folder);
}

// After both paths are chosen, a pick that gives nothing changes no path, label or button.
TEST_F(BookDialogTest, AFailedPickLeavesPathLabelAndButtonAlone)
{
    struct FailedPick {
        const char* name;
        std::int32_t button;
        // Queues the answers for this pick. It runs in the loop just before the click, so one
        // case's answers cannot reach another.
        std::function<void()> answer;
    };
    const std::string missing = (scratch.path() / "games" / "missing.pgn").string();
    const std::vector<FailedPick> picks = {
        {"file cancelled", SELECT_PGN_BUTTON_ID, [this] { answer_cancel(); }},
        {"missing file, then cancelled", SELECT_PGN_BUTTON_ID,
         [&] {
             // The missing file makes the picker ask a second time, so the cancel is needed to end
             // the pick.
             answer_path(missing);
             answer_cancel();
         }},
        {"a folder, not a file", SELECT_PGN_BUTTON_ID, [this] { answer_path(scratch.path()); }},
        {"folder cancelled", SELECT_FOLDER_BUTTON_ID, [this] { answer_cancel(); }},
        {"folder outside the file system", SELECT_FOLDER_BUTTON_ID, [this] { answer_without_path(); }},
    };
    initialise();
    const std::string games = make_pgn("all.pgn");
    answer_path(games);
    click(SELECT_PGN_BUTTON_ID);
    answer_path("/books");
    click(SELECT_FOLDER_BUTTON_ID);
    for (const FailedPick& pick : picks) {
        SCOPED_TRACE(pick.name);
        pick.answer();
        EXPECT_TRUE(click(pick.button));
        // An empty queue shows that the picker used up every answer, which for the missing file
        // means that it asked twice.
        EXPECT_TRUE(answers.empty());
        EXPECT_STREQ(pgn_path.data(), games.c_str());
        EXPECT_STREQ(output_folder.data(), "/books");
        EXPECT_EQ(text_of(PGN_PATH_LABEL_ID), games);
        EXPECT_EQ(text_of(OUTPUT_FOLDER_LABEL_ID), "/books");
        EXPECT_TRUE(create_enabled());
    }
    EXPECT_FALSE(dialog->ended);
}

TEST_F(BookDialogTest, TheFilePickerAsksAgainUntilTheFileExists)
{
    initialise();
    const std::string games = make_pgn("all.pgn");
    answer_path((scratch.path() / "games" / "typo.pgn").string());
    answer_path(games);
    click(SELECT_PGN_BUTTON_ID);
    // Every asking is recorded as a question: one answered with the missing file, one with the
    // real one.
    EXPECT_EQ(questions.size(), 2U);
    EXPECT_STREQ(pgn_path.data(), games.c_str());
}

// Cancel, Escape and the close box end the dialog with 2 and start nothing.
TEST_F(BookDialogTest, CancelEscapeAndCloseEndWithTwoAndStartNothing)
{
    // With a compiler in place, one started by mistake would leave a record; without it, the
    // missing record at the end would prove nothing.
    place_fake_compiler(bin());
    const std::vector<std::pair<const char*, std::function<void(Window*)>>> endings = {
        {"Cancel", [](Window* d) { EXPECT_TRUE(click_control(d, CANCEL_BUTTON_ID)); }},
        {"Escape", [](Window* d) { press_escape(d); }},
        {"close box", [](Window* d) { press_close_box(d); }},
        {"WM_CLOSE", [](Window* d) { EXPECT_EQ(send_message(d, WM_CLOSE, 0, 0), MESSAGE_HANDLED); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        dialog = create_dialog(book_dialog_template(), get_desktop_window(), book_dialog_proc, TEST_UNITS);
        initialise();
        // Both paths are chosen before each ending, so the dialog is ready to create a book and
        // only the way it is closed keeps it from doing so.
        answer_path(make_pgn("all.pgn"));
        click(SELECT_PGN_BUTTON_ID);
        answer_path(scratch.path().string());
        click(SELECT_FOLDER_BUTTON_ID);
        end(dialog.get());
        EXPECT_TRUE(dialog->ended);
        EXPECT_EQ(dialog->result, 2);
    }
    // One wait after the loop covers all four endings, as a record left by any of them would still
    // be there. When nothing was started it takes the full half second.
    EXPECT_FALSE(wait_for_record(bin(), 500ms).has_value());
}

TEST_F(BookDialogTest, ADisabledCreateButtonSendsNothing)
{
    place_fake_compiler(bin());
    initialise();
    // The click reports false because the disabled button sends no command to the dialog.
    EXPECT_FALSE(click(CREATE_BUTTON_ID));
    EXPECT_FALSE(dialog->ended);
    EXPECT_FALSE(wait_for_record(bin(), 500ms).has_value());
}

TEST_F(BookDialogTest, OtherIdentifiersAndMessagesAreLeftAlone)
{
    initialise();
    // The labels and the list are real controls of the dialog and the other numbers are not its
    // buttons; a command from any of them must be passed over.
    for (const std::uint16_t id : {PGN_PATH_LABEL_ID, OUTPUT_FOLDER_LABEL_ID, PLY_LIMIT_LIST_ID, 0, 3, 9999}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(send_message(dialog.get(), WM_COMMAND, make_wparam(static_cast<std::uint16_t>(id), BN_CLICKED), 0),
                  MESSAGE_NOT_HANDLED);
    }
    constexpr std::uint32_t WM_PAINT = 0x000F;
    constexpr std::uint32_t WM_KEYDOWN = 0x0100;
    constexpr std::uint32_t WM_USER = 0x0400;
    for (const std::uint32_t message : {WM_PAINT, WM_KEYDOWN, WM_USER, CB_ADDSTRING}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(send_message(dialog.get(), message, 0, 0), MESSAGE_NOT_HANDLED);
    }
    EXPECT_FALSE(dialog->ended);
    EXPECT_TRUE(questions.empty());
}

// Every button's command is answered as handled, whether its picker gave a path or not.
TEST_F(BookDialogTest, ButtonCommandsAreAnsweredAsHandled)
{
    place_fake_compiler(bin());
    initialise();
    // Sends the command straight to the dialog, because click does not give back the procedure's
    // own answer.
    const auto command = [this](std::int32_t id) {
        return send_message(dialog.get(), WM_COMMAND, make_wparam(static_cast<std::uint16_t>(id), BN_CLICKED), 0);
    };
    answer_cancel();
    EXPECT_EQ(command(SELECT_PGN_BUTTON_ID), MESSAGE_HANDLED);
    answer_path(make_pgn("all.pgn"));
    EXPECT_EQ(command(SELECT_PGN_BUTTON_ID), MESSAGE_HANDLED);
    answer_cancel();
    EXPECT_EQ(command(SELECT_FOLDER_BUTTON_ID), MESSAGE_HANDLED);
    answer_path(scratch.path().string());
    EXPECT_EQ(command(SELECT_FOLDER_BUTTON_ID), MESSAGE_HANDLED);
    EXPECT_FALSE(dialog->ended);
    // Both paths are set by now, so this command really starts the fake compiler and ends the
    // dialog with 1, where cancelling gives 2.
    EXPECT_EQ(command(CREATE_BUTTON_ID), MESSAGE_HANDLED);
    EXPECT_EQ(dialog->result, 1);
    // The compiler runs as a separate process, so its record may appear later. It is written last,
    // so once it is seen the compiler writes nothing more.
    EXPECT_TRUE(wait_for_record(bin()).has_value());
}

// The notification code in the high word is not looked at.
TEST_F(BookDialogTest, CommandsAreKnownByTheLowWordAlone)
{
    initialise();
    constexpr std::uint16_t SOME_NOTIFICATION = 5;
    // The message's value is 5 * 65536 plus the button's identifier, so comparing the whole value
    // with the identifier would miss the command.
    EXPECT_EQ(send_message(dialog.get(), WM_COMMAND, make_wparam(CANCEL_BUTTON_ID, SOME_NOTIFICATION), 0),
              MESSAGE_HANDLED);
    EXPECT_EQ(dialog->result, 2);
}

}  // namespace
