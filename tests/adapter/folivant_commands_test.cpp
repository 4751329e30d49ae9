// folivant's command loop as the interface meets it: the command table, the book's replies to
// either side, the hand-over when the book has no move or cannot be trusted, the game log, and
// the command line's options.

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "tests/adapter/book_writer.h"
#include "tests/adapter/folivant_run.h"

namespace folivant_test {
namespace {

constexpr std::string_view BOOK_MOVE = "Folivant book move:\n";

// 1. e4 e5 2. Nf3 (then nothing); 1. d4 is in the book with no reply.
std::vector<BookTreeMove> small_book()
{
    BookTreeMove knight{"g1f3"};
    BookTreeMove king_pawn_reply{"e7e5"};
    king_pawn_reply.replies = {knight};
    BookTreeMove king_pawn{"e2e4"};
    king_pawn.replies = {king_pawn_reply};
    return {king_pawn};
}

// "folivant-YYYY-MM-DD-hh-mm-ss.log"
bool is_log_name(const std::string& name)
{
    const std::string pattern = "folivant-dddd-dd-dd-dd-dd-dd.log";
    if (name.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (pattern[i] == 'd' ? !digit : name[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

class FolivantCommands : public FolivantRun {
protected:
    void use_book(const std::vector<std::uint8_t>& bytes) { ASSERT_TRUE(write_book(folder / "Ruminor.dat", bytes)); }

    // Sends the lines and waits until the transcript ends with `engine_gets`.
    void expect_engine_gets(const std::string& lines, const std::string& engine_gets)
    {
        const std::string before = transcript();
        run->write(lines);
        ASSERT_TRUE(transcript_shows(before + engine_gets)) << transcript();
        EXPECT_EQ(transcript(), before + engine_gets);
    }

    void quit_and_expect_status_0()
    {
        run->write("quit\n");
        expect_clean_end();
    }
};

TEST_F(FolivantCommands, TheTableDecidesByPrefixInItsOrder)
{
    use_book(book_bytes(small_book()));
    start({fake_engine()});
    struct Step {
        const char* line;
        const char* engine_gets;  // what the engine receives for it
        const char* interface_sees;
    };
    const std::vector<Step> steps = {
        // Nothing recorded yet: nothing to take back.
        {"undo\n", "", ""},
        {"force\n", "", ""},
        {"  e2e4\n", "force\n  e2e4\n", ""},
        {"timeout 5\n", "timeout 5\n", ""},
        {"otim 3\n", "otim 3\n", ""},
        {"xboard\n", "xboard\n", ""},
        // Control bytes and bytes from 128 up count as blanks before the command, not in what is sent.
        {"\t\x01\xA0xboard\n", "\t\x01\xA0xboard\n", ""},
        {"protover 2\n", "protover 2\n", ""},
        {"post\n", "post\n", ""},
        {"nopost\n", "nopost\n", ""},
        {"level 40 5 0\n", "level 40 5 0\n", ""},
        {"easy\n", "easy\n", ""},
        {"hard\n", "hard\n", ""},
        {"ponder\n", "ponder\n", ""},
        {"analyze\n", "analyze\n", ""},
        {"random\n", "random\n", ""},
        {"perft 3\n", "perft 3\n", ""},
        {"name Some One\n", "name Some One\n", ""},
        {"rating 2100 1900\n", "rating 2100 1900\n", ""},
        {"feature done=1\n", "feature done=1\n", ""},
        // The engine answers a ping, in book mode as in engine mode.
        {"ping 7\n", "ping 7\n", "pong 7\n"},
        {"st 10\n", "", "Illegal move: st 10\n"},
        {"sd 3\n", "", "Illegal move: sd 3\n"},
        {"result 1-0 {mate}\n", "", "Illegal move: result 1-0 {mate}\n"},
        {"accepted done\n", "", "Illegal move: accepted done\n"},
        {"e2e5\n", "", "Illegal move: e2e5\n"},
        {"white\n", "white\nforce\n", ""},
        {"black\n", "black\nforce\n", ""},
        {"Nf6\n", "force\nNf6\n", ""},
        // "undo" is not forwarded: it takes Nf6 off the record and the board only.
        {"undo\n", "", ""},
        {"e4e5\n", "", "Illegal move: e4e5\n"},
        {"e7e5\n", "force\ne7e5\n", ""},
        {"newgame\n", "newgame\n", ""},
        {"e7e5\n", "", "Illegal move: e7e5\n"},
        {"computer\n", "computer\n", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        const std::size_t before = run->output().size();
        expect_engine_gets(step.line, step.engine_gets);
        if (*step.interface_sees != '\0') {
            ASSERT_TRUE(run->read_until(step.interface_sees, REPLY_TIMEOUT, before));
        }
        run->read_for(std::chrono::milliseconds(0));
        EXPECT_EQ(output_after(before), step.interface_sees);
    }
    quit_and_expect_status_0();
}

TEST_F(FolivantCommands, AnswersFromTheBookForEitherSideThenHandsOver)
{
    use_book(book_bytes(small_book()));
    start({fake_engine({"go=move b8c6"})});

    // The interface plays White.
    expect_engine_gets("e2e4\n", "force\ne2e4\nforce\ne7e5\n");
    ASSERT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT));
    EXPECT_EQ(run->output(), std::string(BOOK_MOVE) + "move e7e5\n");
    const std::size_t before = run->output().size();
    expect_engine_gets("Nf3\n", "force\nNf3\ngo\n");
    ASSERT_TRUE(run->read_until("move b8c6\n", REPLY_TIMEOUT, before));
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT, before));
    EXPECT_EQ(without_notices(output_after(before)), without_notices(std::string(OUT_OF_BOOK) + "move b8c6\n"));

    // A new game, the interface plays Black: "go" asks the book at ply 0.
    expect_engine_gets("new\n", "new\nnew\n");
    const std::size_t second = run->output().size();
    expect_engine_gets("go\n", "force\ne2e4\n");
    expect_engine_gets("e5\n", "force\ne5\nforce\ng1f3\n");
    ASSERT_TRUE(run->read_until("move g1f3\n", REPLY_TIMEOUT, second));
    EXPECT_EQ(output_after(second), std::string(BOOK_MOVE) + "move e2e4\n" + std::string(BOOK_MOVE) + "move g1f3\n");
    quit_and_expect_status_0();
}

TEST_F(FolivantCommands, ForceThenGoAsksTheBookAfterTheLastRecordedMove)
{
    use_book(book_bytes(small_book()));
    start({fake_engine()});
    expect_engine_gets("force\ne4\n", "force\ne4\n");
    expect_engine_gets("go\n", "force\ne7e5\n");
    ASSERT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT));
    EXPECT_EQ(run->output(), std::string(BOOK_MOVE) + "move e7e5\n");
    quit_and_expect_status_0();
}

TEST_F(FolivantCommands, SetUpCommandsHandTheGameToTheEngine)
{
    for (const char* line : {"setboard 8/8/8/8/8/8/8/K6k w - - 0 1\n", "edit\n"}) {
        SCOPED_TRACE(line);
        use_book(book_bytes(small_book()));
        std::error_code ignored;
        fs::remove(transcript_file(), ignored);
        start({fake_engine()});
        expect_engine_gets(line, line);
        ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
        // Engine mode: even a book move now goes straight to the engine.
        expect_engine_gets("e2e4\n", "e2e4\n");
        quit_and_expect_status_0();
    }
}

TEST_F(FolivantCommands, ADamagedBookNeverMakesItPlayAnIllegalMove)
{
    BookTreeMove impossible{"e2e5"};
    BookTreeMove knight_jump{"g1g3"};
    struct Damage {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string reader_says;
    };
    const std::vector<Damage> damages = {
        {"impossible first move", book_bytes({impossible}), ""},
        {"impossible knight move", book_bytes({knight_jump}), ""},
        {"wrong mark", book_bytes(small_book(), BookDamage{12}), "Ruminor: cannot open book (1)"},
        {"cut short", book_bytes(small_book(), BookDamage{11, {}, 12}), ""},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        use_book(damage.bytes);
        std::error_code ignored;
        fs::remove(transcript_file(), ignored);
        start({fake_engine()});
        expect_engine_gets("go\n", "go\n");
        ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
        EXPECT_EQ(run->output().find("move "), std::string::npos) << run->output();
        EXPECT_NE(run->output().find(damage.reader_says), std::string::npos) << run->output();
        quit_and_expect_status_0();
    }
}

TEST_F(FolivantCommands, TheGameLogHoldsOneLineOfMovesPerGame)
{
    use_book(book_bytes(small_book()));
    start({"-LOG", fake_engine()});
    expect_engine_gets("new\n", "new\n");
    expect_engine_gets("e2e4\n", "force\ne2e4\nforce\ne7e5\n");
    expect_engine_gets("new\n", "new\n");
    // A game handed to the engine and ended there by "new" leaves no line.
    expect_engine_gets("force\nd4\nd5\ngo\n", "force\nd4\nforce\nd5\ngo\n");
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
    expect_engine_gets("new\n", "new\nnew\n");
    // At the end, the moves recorded before the game left the book.
    expect_engine_gets("c4\n", "force\nc4\ngo\n");
    quit_and_expect_status_0();

    std::vector<fs::path> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".log") {
            logs.push_back(entry.path());
        }
    }
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_TRUE(is_log_name(logs[0].filename().string())) << logs[0];
    EXPECT_EQ(read_file(logs[0]), "\r\ne2e4 e7e5 \r\nc2c4 \r\n");
}

TEST_F(FolivantCommands, AGamePastTheRecordsRoomStillReachesTheEngine)
{
    // Knights out and back: 1100 plies, more than the 1024 the record keeps.
    constexpr int PLIES = 1100;
    constexpr int RECORDED = 1024;
    const std::array<const char*, 4> shuffle = {"g1f3", "g8f6", "f3g1", "f6g8"};
    use_book(book_bytes(small_book()));
    start({"-log", fake_engine()});
    std::string moves = "force\n";
    std::string engine_gets;
    std::string logged;
    for (int ply = 0; ply < PLIES; ++ply) {
        const std::string move = shuffle[static_cast<std::size_t>(ply) % shuffle.size()];
        moves += move + "\n";
        engine_gets += "force\n" + move + "\n";
        logged += ply < RECORDED ? move + " " : "";
    }
    expect_engine_gets(moves, engine_gets);
    // Out of book: the engine gets the game.
    expect_engine_gets("go\n", "go\n");
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
    EXPECT_EQ(run->output().find("Illegal move"), std::string::npos);
    run->write("quit\n");
    expect_clean_end();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".log") {
            EXPECT_EQ(read_file(entry.path()), logged + "\r\n");
        }
    }
}

TEST_F(FolivantCommands, UsageEndsTheRunBeforeTheEngineStarts)
{
    const std::string usage =
        "usage: Folivant [-log] [-cf command_file] engine-path engine-commands\n"
        "examples: Folivant \"c:\\my chess\\ruminor.exe\" \"hashsize=40000\"\n"
        "          Folivant \"remote:192.168.0.10:4001\"\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        int status;
    };
    const std::vector<Case> cases = {
        {{"-log", "-?", fake_engine()}, usage, 0},
        {{"-x", "-cf"}, usage, 255},
        {{"-cf", "missing.txt", fake_engine()}, "cannot open commands file: missing.txt\n", 255},
        // A folder opens but cannot be read.
        {{"-cf", ".", fake_engine()}, "cannot open commands file: .\n", 255},
        {{"/nonexistent/engine"}, "", 255},
        {{"remote:"}, "", 255},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments[0] + " " + (test.arguments.size() > 1 ? test.arguments[1] : ""));
        start(test.arguments);
        run->close_input();
        const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, test.status);
        EXPECT_EQ(run->output(), test.output);
        EXPECT_FALSE(fs::exists(pid_file()));
    }
}

TEST_F(FolivantCommands, EngineCommandsAndTheCommandFileGoFirst)
{
    const std::string long_line(1500, 'h');
    std::ofstream(folder / "commands.txt") << "hash 16\n" << long_line << "\nponder off";
    start({"-cf", "commands.txt", fake_engine(), "name folivant test", "level 40 5 0"});
    // Each file line is sent as read, its line end kept, and "\n" after it; a line of more than
    // 1023 bytes is read, and so sent, in pieces of 1023.
    ASSERT_TRUE(transcript_shows("ponder off\n"));
    expect_engine_gets("xboard\n", "xboard\n");
    EXPECT_EQ(transcript(), "name folivant test\nlevel 40 5 0\nhash 16\n\n" + long_line.substr(0, 1023) + "\n" +
                                long_line.substr(1023) + "\n\nponder off\nxboard\n");
    quit_and_expect_status_0();
}

}  // namespace
}  // namespace folivant_test
