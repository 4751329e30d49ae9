// Opening the book: where it is looked for, and the lines a missing or foreign file gets.

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/own_path.h"
#include "tests/adapter/book_fixture.h"

namespace {

using BookFileTest = BookTest;

TEST_F(BookFileTest, AGoodHeaderOpensQuietly)
{
    // use_book returns what the reader printed, so the empty text means that opening printed
    // nothing.
    EXPECT_EQ(use_book(book_bytes({{"e2e4", 1}, {"d2d4", 1}})), "");
    EXPECT_TRUE(book_reader.book_file);
    EXPECT_EQ(book_reader.book_root_count, 2);
}

TEST_F(BookFileTest, AMissingOrForeignFileIsNoBookAndSaysWhy)
{
    const std::string name = (folder / "Ruminor.dat").string();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // The number in the message: "1" for a file that is there but refused, "0" for one that is
        // not there.
        const char* reason;
    };
    // A record is 8 bytes, so 7 bytes do not even hold the header.
    const std::vector<Case> cases = {
        {"wrong format mark", book_bytes({{"e2e4", 1}}, {.format_mark = 12}), "1"},
        {"shorter than one record", book_bytes({{"e2e4", 1}}, {.truncate_to_bytes = 7}), "1"},
        {"empty file", {}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(use_book(c.bytes), std::string("Ruminor: cannot open book (") + c.reason + ") " + name + "\n");
        EXPECT_FALSE(book_reader.book_file);
        EXPECT_EQ(choose({}), 0);
    }
    // use_book would write the file again, so the reader is called directly here.
    std::filesystem::remove(folder / "Ruminor.dat");
    ::testing::internal::CaptureStdout();
    open_book_in(folder.string());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Ruminor: cannot open book (0) " + name + "\n");
    EXPECT_FALSE(book_reader.book_file);
}

// The book lies beside the program, not in the current folder.
TEST_F(BookFileTest, TheBookIsLookedForInTheProgramsOwnFolder)
{
    use_book(book_bytes({{"e2e4", 1}}));
    book_reader.book_file.reset();
    const std::filesystem::path before = std::filesystem::current_path();
    // A good book now lies in the current folder; a reader that looked there would open it and
    // print nothing, failing the last check.
    std::filesystem::current_path(folder);
    ::testing::internal::CaptureStdout();
    open_book();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The current folder belongs to the whole process, so it is put back before the skip or a
    // failed check can leave the test.
    std::filesystem::current_path(before);
    const std::string own = own_folder().value_or("?");
    if (std::filesystem::exists(std::filesystem::path(own) / "Ruminor.dat")) {
        GTEST_SKIP() << "a book lies beside the test program";
    }
    EXPECT_EQ(printed, "Ruminor: cannot open book (0) " + own + "/Ruminor.dat\n");
}

}  // namespace
