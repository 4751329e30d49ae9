// The end of the game: mate, stalemate, the fifty-move rule and threefold repetition.

#include <gtest/gtest.h>

#include <string>

#include "protocol/adjudication.h"
#include "tests/protocol/kestrova_session.h"
#include "tests/protocol/protocol_fixture.h"
#include "tests/support/move_texts.h"

namespace {

// The end of a game is checked on two levels. The table of sessions feeds whole scripts to the
// program and compares everything it replies, while the fixture tests set up game_state and call
// the checks directly. Both levels share the result texts and the mate positions below. A result
// is expected only when the engine has a side.
const std::string MATE_TAIL = "\ngood things come to\nhe who waits !!! \n";
const std::string STALEMATE = "1/2-1/2 {stalemate}\ngame is a draw\n";
const std::string FIFTY_MOVES = "1/2-1/2 {draw by fifty moves rule}\ngame is a draw\n";
const std::string REPETITION = "1/2-1/2 {draw by repetition}\ngame is a draw\n";

// Black mates with d8h4, White with h5f7.
constexpr const char* BLACK_MATES_IN_ONE = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2";
constexpr const char* WHITE_MATES_IN_ONE = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
// This is BLACK_MATES_IN_ONE after d8h4. The queen checks through g3 and f2, and White can neither
// block nor step away.
constexpr const char* WHITE_MATED = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
// This is WHITE_MATES_IN_ONE after h5f7. The bishop on c4 guards the queen, so the king cannot
// take it.
constexpr const char* BLACK_MATED = "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4";

// The replies are the whole expected output, so a stray "move" line would make a case fail.
struct GameEndCase {
    const char* name;
    std::string input;
    std::string replies;
};

// The line ends with its newline, so further commands can be appended directly.
std::string setboard(const char* fen) { return std::string("setboard ") + fen + "\n"; }

// Each game ends before the engine would have to think; "xboard" shows that no move line came
// and that the reader goes on.
const GameEndCase GAME_END_CASES[] = {
    {"opponent mates the engine playing White", setboard(BLACK_MATES_IN_ONE) + "black\nd8h4\nxboard\n",
     "0-1 {Kestrova mated}" + MATE_TAIL + "feature done=0\n"},
    {"opponent mates the engine playing Black", setboard(WHITE_MATES_IN_ONE) + "white\nh5f7\nxboard\n",
     "1-0 {Kestrova mated}" + MATE_TAIL + "feature done=0\n"},
    {"go in a position where White is mated", setboard(WHITE_MATED) + "go\nxboard\n",
     "0-1 {Kestrova mated}" + MATE_TAIL + "feature done=0\n"},
    {"go in a position where Black is mated", setboard(BLACK_MATED) + "go\nxboard\n",
     "1-0 {Kestrova mated}" + MATE_TAIL + "feature done=0\n"},
    {"mate in force mode gets no result line", setboard(BLACK_MATES_IN_ONE) + "d8h4\nxboard\n", "feature done=0\n"},
    {"go when stalemated", setboard("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1") + "go\nxboard\n", STALEMATE + "feature done=0\n"},
    {"opponent stalemates the engine", setboard("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1") + "white\nf1f7\nxboard\n",
     STALEMATE + "feature done=0\n"},
    {"fifty-move counter at 100 before the engine moves",
     setboard("4k3/8/8/8/8/8/8/4K1N1 w - - 100 1") + "go\nxboard\n", FIFTY_MOVES + "feature done=0\n"},
    {"opponent's move brings the counter to 100", setboard("4k3/8/8/8/8/8/8/4K1N1 w - - 99 1") + "white\ng1f3\nxboard\n",
     FIFTY_MOVES + "feature done=0\n"},
    {"knights out and back twice from the start position",
     "new\nforce\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nblack\nf6g8\nxboard\n", REPETITION + "feature done=0\n"},
    {"the set-up position counts as the first occurrence",
     setboard("1n2k3/8/8/8/8/8/8/4K1N1 w - - 0 1") + "g1f3\nb8c6\nf3g1\nc6b8\ng1f3\nb8c6\nf3g1\nblack\nc6b8\nxboard\n",
     REPETITION + "feature done=0\n"},
    {"repetition after a double step that allowed en passant",
     setboard("4k3/8/8/8/3p4/8/4P3/4K1N1 w - - 0 1") +
         "e2e4\ne8e7\ng1f3\ne7e8\nf3g1\ne8e7\ng1f3\ne7e8\nf3g1\ne8e7\ng1f3\ne7e8\nwhite\nf3g1\nxboard\n",
     REPETITION + "feature done=0\n"},
};

// "white" and "black" name the side of the opponent and give the engine the other one. The
// repetition scripts send that word only before their last move: until then the engine has no side
// and leaves the moves of both colours to the script, and after the last move it is its turn and
// the draw is reported.
TEST(GameEndSession, ResultLinesThroughTheProgram)
{
    for (const GameEndCase& c : GAME_END_CASES) {
        SCOPED_TRACE(c.name);
        SessionRecord session = run_kestrova(c.input);
        EXPECT_EQ(session.replies(), c.replies);
        EXPECT_TRUE(session.ended_with_status_zero());
    }
}

using AdjudicationTest = ProtocolTest;

// engine_side is the side the engine plays when the check runs; an empty text means that nothing
// is printed.
struct MateCase {
    const char* fen;
    std::uint32_t engine_side;
    std::string text;
};

TEST_F(AdjudicationTest, MateTextNamesTheEnginesPart)
{
    // The mated side fixes the score and the engine's side fixes the verb. With White mated the
    // score is 0-1 both times, but an engine playing White is "mated" and one playing Black
    // "mates".
    const MateCase cases[] = {
        {WHITE_MATED, ENGINE_SIDE_WHITE, "0-1 {Kestrova mated}" + MATE_TAIL},
        {WHITE_MATED, ENGINE_SIDE_BLACK, "0-1 {Kestrova mates}" + MATE_TAIL},
        {BLACK_MATED, ENGINE_SIDE_BLACK, "1-0 {Kestrova mated}" + MATE_TAIL},
        {BLACK_MATED, ENGINE_SIDE_WHITE, "1-0 {Kestrova mates}" + MATE_TAIL},
        {BLACK_MATED, ENGINE_SIDE_NONE, ""},
    };
    for (const MateCase& c : cases) {
        SCOPED_TRACE(c.text);
        set_position(c.fen);
        game_state.engine_side = c.engine_side;
        ::testing::internal::CaptureStdout();
        check_game_end();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.text);
        // A finished game leaves the engine without a side, so it has no further move to make.
        EXPECT_EQ(game_state.engine_side, ENGINE_SIDE_NONE);
    }
}

TEST_F(AdjudicationTest, AGameThatGoesOnChangesNothing)
{
    // In the third position the rook gives check, but the king can simply take it, so a check
    // alone must not end the game.
    for (const char* fen : {START_FEN.data(), BLACK_MATES_IN_ONE, "4k3/4R3/8/8/8/8/8/4K3 b - - 0 1"}) {
        SCOPED_TRACE(fen);
        set_position(fen);
        // One ply below the limit is the highest count that is not yet a draw.
        game_state.fifty_move_counter = FIFTY_MOVE_PLIES - 1;
        game_state.engine_side = ENGINE_SIDE_WHITE;
        ::testing::internal::CaptureStdout();
        check_game_end();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(game_state.engine_side, ENGINE_SIDE_WHITE);
    }
}

TEST_F(AdjudicationTest, RepetitionCountsTheSnapshotAndEveryReturnToThePosition)
{
    // Four plies bring all knights home, so the start position returns after plies 4 and 8. With
    // the snapshot as the first occurrence, only the eighth ply makes three.
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 0; ply < 8; ++ply) {
        SCOPED_TRACE(shuffle[ply]);
        // The check runs before each move, so a draw claimed too early is caught at the exact ply.
        EXPECT_FALSE(is_threefold_repetition());
        commit_move_to_game(move_on(game_state.game_board, shuffle[ply]));
    }
    EXPECT_TRUE(is_threefold_repetition());

    // Castling rights lost on the way make the same squares another position: after eight
    // plies the squares of the start are back for the third time, the position only twice.
    set_position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    for (const char* move : {"e1f1", "e8f8", "f1e1", "f8e8", "e1f1", "e8f8", "f1e1", "f8e8"}) {
        commit_move_to_game(move_on(game_state.game_board, move));
    }
    EXPECT_FALSE(is_threefold_repetition());
    // The position with both kings home and no castling rights arises at plies 4 and 8. These four
    // plies bring it back at ply 12, for the third time.
    for (const char* move : {"e1f1", "e8f8", "f1e1", "f8e8"}) {
        commit_move_to_game(move_on(game_state.game_board, move));
    }
    EXPECT_TRUE(is_threefold_repetition());
}

TEST_F(AdjudicationTest, CastlingIsReplayedWithItsRook)
{
    set_position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // Castling is written as the king's move alone. The position after both sides have castled,
    // with rooks on f1 and d8, first stands at ply 2 and returns at plies 6 and 10.
    for (const char* move : {"e1g1", "e8c8", "g1h1", "c8b8", "h1g1", "b8c8", "g1h1", "c8b8", "h1g1", "b8c8"}) {
        commit_move_to_game(move_on(game_state.game_board, move));
    }
    EXPECT_TRUE(is_threefold_repetition());
}

}  // namespace
