// The console layer: code page 1250 to UTF-8, bounded token input, and output with and
// without a terminal.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console_io.h"

namespace {

// Checks the console layer through the bytes it reads and writes. The conversion from code page
// 1250 is tested directly with a table. The other tests use a fixture that hands the console
// in-memory streams: open() installs them, the console functions act on them, and output() returns
// what was written. Since console_open sets state shared by those functions, close() points the
// console back to the standard streams before releasing the fixture's own.
TEST(Cp1250, PolishLettersBecomeUtf8AndAsciiStays)
{
    struct Case {
        std::string_view cp1250;
        std::string_view utf8;
    };
    // Both sides are written as bytes, so the encoding of the source does not matter. For example,
    // 0xEA is U+0119, which UTF-8 stores as C4 99; the euro sign needs three bytes, and an
    // undefined byte becomes the replacement character U+FFFD.
    const Case cases[] = {
        {"\xEA", "\xC4\x99"},      // ę
        {"\xE6", "\xC4\x87"},      // ć
        {"\xB3", "\xC5\x82"},      // ł
        {"\xF3", "\xC3\xB3"},      // ó
        {"\xA5\xB9", "\xC4\x84\xC4\x85"},  // Ą ą
        {"\x8C\x9F", "\xC5\x9A\xC5\xBA"},  // Ś ź
        {"\x80", "\xE2\x82\xAC"},  // euro sign
        {"\x81", "\xEF\xBF\xBD"},  // undefined in the code page
        {"Pat! (b/c)?: ", "Pat! (b/c)?: "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1250_to_utf8(c.cp1250), c.utf8);
    }
}

// A console on in-memory streams; `output()` is everything written so far.
class ConsoleStreams : public ::testing::Test {
protected:
    void open(std::string_view input, bool terminal, bool utf8)
    {
        // fmemopen reads from this memory directly, so the copy must live as long as in_.
        input_ = std::string(input);
        // A size of zero may be refused, so empty input gets a one-byte buffer allocated by
        // fmemopen. Tests that open empty input read no token.
        in_ = fmemopen(input_.empty() ? nullptr : input_.data(), input_.empty() ? 1 : input_.size(), "r");
        out_ = open_memstream(&buffer_, &size_);
        ASSERT_NE(in_, nullptr);
        ASSERT_NE(out_, nullptr);
        console_open(in_, out_, terminal, utf8);
    }

    void TearDown() override { close(); }

    void close()
    {
        // Comes first, so the console does not keep pointers to closed streams.
        console_open(stdin, stdout, false, false);
        if (in_ != nullptr) std::fclose(in_);
        if (out_ != nullptr) std::fclose(out_);
        // open_memstream allocates the buffer and leaves freeing it to the caller, after fclose
        // has finished with it.
        std::free(buffer_);
        // Cleared so that a test may call close() itself and TearDown can call it again without a
        // double release.
        in_ = nullptr;
        out_ = nullptr;
        buffer_ = nullptr;
        size_ = 0;
    }

    std::string output()
    {
        // buffer_ and size_ are brought up to date by a flush or a close, not by each write.
        std::fflush(out_);
        return std::string(buffer_, size_);
    }

    std::string next_token()
    {
        // Room for 99 characters and the terminating zero.
        char buffer[100];
        return read_token(buffer, sizeof buffer) ? std::string(buffer) : std::string("<end>");
    }

private:
    std::string input_;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

TEST_F(ConsoleStreams, TokensAreSplitByAnyWhitespaceUntilTheInputEnds)
{
    open("  e2e4\n\n\tW  x\nlast", false, false);
    EXPECT_EQ(next_token(), "e2e4");
    EXPECT_EQ(next_token(), "W");
    EXPECT_EQ(next_token(), "x");
    EXPECT_EQ(next_token(), "last");
    EXPECT_EQ(next_token(), "<end>");
    EXPECT_EQ(next_token(), "<end>");
}

TEST_F(ConsoleStreams, OverlongTokenKeeps99CharactersAndDropsTheRest)
{
    // 150 characters: 99 are kept and 51 dropped. The next read must give "next", not the
    // remainder.
    const std::string long_token = "e2e4" + std::string(146, 'U');
    open(long_token + "\nnext\n", false, false);
    EXPECT_EQ(next_token(), long_token.substr(0, 99));
    EXPECT_EQ(next_token(), "next");
}

TEST_F(ConsoleStreams, EmptyOrBlankInputEndsAtOnce)
{
    open(" \n\t\n", false, false);
    EXPECT_EQ(next_token(), "<end>");
}

TEST_F(ConsoleStreams, TerminalGetsCursorSequencesAndClearedLines)
{
    open("", true, false);
    goto_xy(31, 0);
    console_print("I am");
    clear_line(18);
    goto_xy(0, 18);
    beep();
    // Positions go in as column and row from zero and come out as row and column from one: (31, 0)
    // becomes 1;32. clear_line(18) moves to row 19 before erasing it.
    EXPECT_EQ(output(), "\x1b[1;32HI am\x1b[19;1H\x1b[2K\x1b[19;1H\x07");
}

TEST_F(ConsoleStreams, PlainOutputIsLinesInTheOrderDrawnWithoutEscapes)
{
    open("", false, false);
    clear_line(0);
    goto_xy(3, 4);
    console_print("|W|");
    goto_xy(6, 4);
    console_print("x");
    goto_xy(1, 3);
    console_print("8");
    goto_xy(0, 3);
    console_print("Q?");
    beep();
    console_close();
    // Column 6 is where "|W|" ended, so "x" follows directly. Row 3 starts a new line although it
    // lies above row 4, and so does going back to column 0 in the same row. console_close ends the
    // last line.
    EXPECT_EQ(output(), "   |W|x\n 8\nQ?\x07\n");
}

TEST_F(ConsoleStreams, AfterAnAnswerPlainOutputBeginsANewLine)
{
    open("b\n", false, false);
    goto_xy(0, 16);
    console_print("Kto?: ");
    EXPECT_EQ(next_token(), "b");
    // The prompt ended at column 6 of this row, so column 10 could be reached with four blanks;
    // after an answer a new line with ten blanks is expected instead.
    goto_xy(10, 16);
    console_print("again");
    EXPECT_EQ(output(), "Kto?: \n          again");
}

TEST_F(ConsoleStreams, TextIsConvertedOnlyForAUtf8Locale)
{
    open("", false, true);
    console_print("posuni\xEA");
    EXPECT_EQ(output(), "posuni\xC4\x99");
    // open() overwrites the stream pointers, so the first pair must be released before the second
    // call.
    close();
    open("", false, false);
    console_print("posuni\xEA");
    EXPECT_EQ(output(), "posuni\xEA");
}

}  // namespace
