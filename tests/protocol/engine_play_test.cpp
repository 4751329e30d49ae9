// Games in which the engine thinks and moves, through the real program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/legality.h"
#include "tests/protocol/kestrova_session.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace {

// Scripts run through the whole program, and the engine's moves and thinking lines are picked out
// of the replies. Which move the engine chooses is mostly left open, so the tests check what holds
// for any good answer: the number of moves, the colour of the moved piece, legality or the reached
// depth. Only the mating moves are compared as exact text. Small "sd" depths keep the searches
// short.
const std::string MATE_TAIL = "\ngood things come to\nhe who waits !!! \n";

// The newline at the end of the replies adds no empty last line, since getline then finds nothing
// more to read.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool is_coordinate_text(const std::string& text)
{
    // The length is tested first, so the four characters are there when they are read.
    bool squares = text.size() >= 4 && text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8' &&
                   text[2] >= 'a' && text[2] <= 'h' && text[3] >= '1' && text[3] <= '8';
    return squares && (text.size() == 4 || (text.size() == 5 && std::strchr("QRBNqrbn", text[4]) != nullptr));
}

// The coordinate texts of the "move" lines, in order.
std::vector<std::string> engine_moves(const std::string& replies)
{
    const std::string prefix = "move ";
    std::vector<std::string> moves;
    for (const std::string& line : lines_of(replies)) {
        // rfind with position 0 can match only at the start of the line, so this asks whether the
        // line begins with the prefix. "move d8h4" then gives "d8h4".
        if (line.rfind(prefix, 0) == 0 && is_coordinate_text(line.substr(prefix.size()))) {
            moves.push_back(line.substr(prefix.size()));
        }
    }
    return moves;
}

// The deepest depth of the thinking lines ("depth score time nodes line... ").
int deepest_post_line(const std::string& replies)
{
    // This value remains when there is no thinking line at all, so it cannot be mistaken for a
    // depth.
    int deepest = -1;
    for (const std::string& line : lines_of(replies)) {
        std::istringstream fields(line);
        int depth = 0;
        long long score = 0;
        long long time = 0;
        long long nodes = 0;
        // A line counts only if its first four fields are all whole numbers. "0-1 {Kestrova
        // mated}" yields 0 and -1 and then stops at the brace, so a result line is not taken for a
        // depth.
        if (fields >> depth >> score >> time >> nodes) {
            deepest = std::max(deepest, depth);
        }
    }
    return deepest;
}

PieceCode piece_at(const Board& board, const std::string& square)
{
    // Files and ranks count from 0, so "d8" becomes file 3 and rank 7.
    return board.squares[square_index(static_cast<std::uint32_t>(square[0] - 'a'),
                                      static_cast<std::uint32_t>(square[1] - '1'))];
}

TEST(EnginePlay, AfterNewTheEngineAnswersWhitesMoveAsBlack)
{
    SessionRecord session = run_kestrova("sd 3\nnew\ne2e4\n");
    std::vector<std::string> moves = engine_moves(session.replies());
    ASSERT_EQ(moves.size(), 1u) << session.replies();
    Board after_e4 = board_from_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // The square the move starts from must hold a black piece on the board as it stood before the
    // answer.
    EXPECT_TRUE(is_black_piece(piece_at(after_e4, moves[0].substr(0, 2)))) << moves[0];
    EXPECT_TRUE(session.ended_with_status_zero());
    EXPECT_EQ(session.errors, "");
}

TEST(EnginePlay, GoAfterForcedMovesTakesTheSideToMove)
{
    // "force" keeps the engine from answering either move, so the only move comes from "go".
    SessionRecord session = run_kestrova("sd 2\nforce\ne2e4\ne7e5\ngo\n");
    std::vector<std::string> moves = engine_moves(session.replies());
    ASSERT_EQ(moves.size(), 1u) << session.replies();
    Board board = board_from_fen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
    EXPECT_TRUE(is_white_piece(piece_at(board, moves[0].substr(0, 2)))) << moves[0];
}

TEST(EnginePlay, WhiteAndPlayotherLeaveTheEngineWaiting)
{
    // After "new" the engine is Black, and "white" leaves it so. White is to move, so the engine
    // has nothing to do.
    SessionRecord white = run_kestrova("sd 2\nnew\nwhite\nxboard\n");
    EXPECT_EQ(white.replies(), "feature done=0\n");

    // The engine takes the side not to move, and answers once the opponent has moved.
    SessionRecord playother = run_kestrova("sd 2\nforce\nplayother\nxboard\ne2e4\n");
    std::string replies = playother.replies();
    // The answer to "xboard" must come first; a move or a thinking line before it would mean the
    // engine did not wait for e2e4.
    EXPECT_EQ(replies.rfind("feature done=0\n", 0), 0u) << replies;
    EXPECT_EQ(engine_moves(replies).size(), 1u) << replies;
}

TEST(EnginePlay, TheEnginesMatingMoveIsFollowedByTheResult)
{
    struct MateCase {
        const char* fen;
        std::string ending;
    };
    const MateCase cases[] = {
        {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "move d8h4\n0-1 {Kestrova mates}" + MATE_TAIL},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
         "move h5f7\n1-0 {Kestrova mates}" + MATE_TAIL},
    };
    for (const MateCase& c : cases) {
        SCOPED_TRACE(c.fen);
        SessionRecord session = run_kestrova(std::string("sd 3\nsetboard ") + c.fen + "\ngo\nxboard\n");
        std::string expected = c.ending + "feature done=0\n";
        std::string replies = session.replies();
        // The sizes are unsigned, so without this check a short reply would make the subtraction
        // below wrap around.
        ASSERT_GE(replies.size(), expected.size()) << replies;
        // Only the end is compared, because thinking lines with changing times and node counts may
        // come before it.
        EXPECT_EQ(replies.substr(replies.size() - expected.size()), expected) << replies;
    }
}

// After a refused "setboard" the interface holds a position the engine does not: nothing may
// make the engine move ("go" is answered with an error) until "new" or an accepted set-up.
TEST(EnginePlay, AfterARefusedPositionTheEngineMovesOnlyAfterNewOrAnAcceptedSetboard)
{
    // This board has no kings, so it can be refused as an illegal position.
    const std::string refusal = "setboard 8/8/8/8/8/8/8/8 w - - 0 1\n";
    // Of these six lines only "go" and "xboard" get a reply. The others, the move e2e4 among them,
    // must pass in silence.
    const std::string waiting = "go\nblack\nwhite\ne2e4\nplayother\nxboard\n";
    struct Case {
        const char* name;
        std::string recovery;
        const char* position_of_the_move;
    } cases[] = {
        {"new", "new\ne2e4\n", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {"accepted setboard", "setboard 4k3/8/8/8/8/8/3P4/4K3 w - - 0 1\ngo\n", "4k3/8/8/8/8/8/3P4/4K3 w - - 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRecord session = run_kestrova("sd 2\n" + refusal + waiting + c.recovery);
        const std::string replies = session.replies();
        const std::string before_recovery = "Error (illegal position): setboard\nError (no position): go\nfeature done=0\n";
        ASSERT_EQ(replies.rfind(before_recovery, 0), 0u) << replies;
        std::vector<std::string> moves = engine_moves(replies);
        // A single move in the whole session also shows that none of the waiting lines made the
        // engine play.
        ASSERT_EQ(moves.size(), 1u) << replies;
        const Board position = board_from_fen(c.position_of_the_move);
        // The move must be legal in the position set by the recovery, so an engine still playing
        // from some other board would be noticed.
        EXPECT_EQ(is_legal_input_move(position, move_on(position, moves[0])), 1) << moves[0];
        EXPECT_TRUE(session.ended_with_status_zero());
    }
}

TEST(EnginePlay, SdReadsItsNumberOnlyWhenTheLineStartsWithIt)
{
    // "time 500" puts the clock in the lowest bracket (depth 3 in the start position) and
    // "st 0" stops any deepening.
    SessionRecord read = run_kestrova("time 500\nsd 2\nst 0\ngo\n");
    EXPECT_EQ(deepest_post_line(read.replies()), 2) << read.replies();
    // The two scripts differ only in the blank before "sd", so a depth of 3 in place of 2 can come
    // from nothing else.
    SessionRecord unread = run_kestrova("time 500\n sd 2\nst 0\ngo\n");
    EXPECT_EQ(deepest_post_line(unread.replies()), 3) << unread.replies();
}

TEST(EnginePlay, ManyGamesEndCleanly)
{
    // Under the sanitizer build a leak or a stray access ends the program with another status.
    std::string games;
    for (int game = 0; game < 25; ++game) {
        // Each round brings two engine moves, one from the start position and one as Black in the
        // pawn ending. "force" between them takes the engine's side away.
        games += "new\ngo\nforce\nsetboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\ngo\n";
    }
    // The program must end cleanly both when its input simply runs out and when it is told to
    // quit.
    for (const char* ending : {"", "quit\n"}) {
        SCOPED_TRACE(ending);
        SessionRecord session = run_kestrova("sd 2\n" + games + "new\ne2e4\nd2d4\n" + ending);
        // 25 rounds with two moves make 50, and the answers to e2e4 and d2d4 make 52.
        EXPECT_EQ(engine_moves(session.replies()).size(), 52u) << session.replies();
        EXPECT_TRUE(session.ended_with_status_zero());
        EXPECT_EQ(session.errors, "");
    }
}

}  // namespace
