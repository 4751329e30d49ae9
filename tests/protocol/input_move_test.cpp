// The opponent's coordinate moves: promotion letters, en passant, castling, rejection and the
// check against the predicted reply.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/input_move.h"
#include "tests/protocol/kestrova_session.h"
#include "tests/protocol/protocol_fixture.h"

namespace {

using InputMoveTest = ProtocolTest;

// Feeds coordinate moves to the input code and checks the board, the record, the printed rejection
// and the comparison with the expected reply. Most tests set a position and call play_input_move
// directly; one goes through the line handler, one calls check_prediction alone, and the last runs
// the real program. An accepted move must print nothing and add a node to the record, while a
// refused one must leave board and record as they were. This helper reads just the first two
// characters of its text, so a whole move word gives the piece on its starting square.
PieceCode at(const char* square)
{
    return game_state.game_board.squares[square_index(static_cast<std::uint32_t>(square[0] - 'a'),
                                                      static_cast<std::uint32_t>(square[1] - '1'))];
}

// The word comes back unchanged in all three lines, including the case of a promotion letter.
std::string rejection(const std::string& word)
{
    return "Illegal move: " + word + "\nIllegal move " + word + "\nmove " + word + " rejected\n";
}

// The piece doubles as the expected outcome: EMPTY selects the rejection branch of the test, and
// other values must appear on the target square.
struct PromotionCase {
    const char* fen;
    const char* word;
    const char* to;
    PieceCode piece;  // EMPTY: the move is rejected
};

// The letter may be in either case, and the new piece takes the colour of the mover: "d2d1Q" gives
// a black queen. King, pawn and a missing letter are refused.
const PromotionCase PROMOTION_CASES[] = {
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8", WHITE_QUEEN},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8Q", "e8", WHITE_QUEEN},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8r", "e8", WHITE_ROOK},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8B", "e8", WHITE_BISHOP},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", "e8", WHITE_KNIGHT},
    {"k4r2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7f8N", "f8", WHITE_KNIGHT},
    {"4k3/8/8/8/8/8/3p4/K7 b - - 0 1", "d2d1n", "d1", BLACK_KNIGHT},
    {"4k3/8/8/8/8/8/3p4/K7 b - - 0 1", "d2d1Q", "d1", BLACK_QUEEN},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", "e8", EMPTY},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8k", "e8", EMPTY},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8p", "e8", EMPTY},
    {"4k3/8/8/8/8/8/3p4/K7 b - - 0 1", "d2d1", "d1", EMPTY},
};

TEST_F(InputMoveTest, PromotionNeedsALetterForQueenRookBishopOrKnight)
{
    for (const PromotionCase& c : PROMOTION_CASES) {
        SCOPED_TRACE(c.word);
        set_position(c.fen);
        // A full copy, since game_board itself is what the move would change.
        const Board before = game_state.game_board;
        ::testing::internal::CaptureStdout();
        bool played = play_input_move(c.word);
        std::string printed = ::testing::internal::GetCapturedStdout();
        if (c.piece == EMPTY) {
            EXPECT_FALSE(played);
            EXPECT_EQ(printed, rejection(c.word));
            EXPECT_TRUE(same_board(game_state.game_board, before));
            EXPECT_EQ(game_state.history.history_head, nullptr);
        } else {
            EXPECT_TRUE(played);
            EXPECT_EQ(printed, "");
            EXPECT_EQ(at(c.to), c.piece);
            // Passing the whole word works because its first two characters name the square the
            // pawn left.
            EXPECT_EQ(at(c.word), EMPTY);
            // Stops the test here when nothing was recorded, since the next line reads through the
            // pointer.
            ASSERT_NE(game_state.history.history_tail, nullptr);
            EXPECT_EQ(game_state.history.history_tail->promotion, c.piece);
        }
    }
}

TEST_F(InputMoveTest, PawnChangingFileOntoAnEmptySquareIsTakenAsEnPassant)
{
    set_position("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    ASSERT_TRUE(play_input_move("e5d6"));
    EXPECT_EQ(at("d6"), WHITE_PAWN);
    // The captured pawn stood beside the mover and not on the target square, so d5 has to be
    // emptied separately from the move e5 to d6.
    EXPECT_EQ(at("d5"), EMPTY);
    EXPECT_EQ(at("e5"), EMPTY);
    ASSERT_NE(game_state.history.history_tail, nullptr);
    EXPECT_EQ(game_state.history.history_tail->en_passant, 1u);
    EXPECT_EQ(game_state.history.history_tail->captured, BLACK_PAWN);
    EXPECT_EQ(game_state.fifty_move_counter, 0u);

    // The same for Black, with the ranks mirrored: the pawn goes to d3 and the white pawn on d4
    // disappears.
    set_position("4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1");
    ASSERT_TRUE(play_input_move("e4d3"));
    EXPECT_EQ(at("d3"), BLACK_PAWN);
    EXPECT_EQ(at("d4"), EMPTY);

    // Without the en-passant right, or with it on another file, the same move is refused.
    for (const char* fen : {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "4k3/8/8/2ppP3/8/8/8/4K3 w - c6 0 1"}) {
        SCOPED_TRACE(fen);
        set_position(fen);
        const Board before = game_state.game_board;
        ::testing::internal::CaptureStdout();
        // In the second position a black pawn does stand on d5, but the right is for the c file,
        // so the shape of the move alone must not be enough.
        EXPECT_FALSE(play_input_move("e5d6"));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), rejection("e5d6"));
        EXPECT_TRUE(same_board(game_state.game_board, before));
    }
}

TEST_F(InputMoveTest, KingTwoFilesFromHomeCastlesWhenAllowed)
{
    set_position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1");
    // board_from_fen yields just a board, so the 5 in the FEN does not reach the counter and is
    // entered by hand. Castling is reversible and takes it to 6.
    game_state.fifty_move_counter = 5;
    ASSERT_TRUE(play_input_move("e1g1"));
    EXPECT_EQ(at("g1"), WHITE_KING);
    EXPECT_EQ(at("f1"), WHITE_ROOK);
    EXPECT_EQ(at("h1"), EMPTY);
    // White's castling gives up White's right but must not touch Black's, which the queenside
    // castling below still needs.
    EXPECT_EQ(game_state.game_board.castle_white_kingside, 0u);
    EXPECT_EQ(game_state.game_board.castle_black_queenside, 1u);
    EXPECT_EQ(game_state.fifty_move_counter, 6u);
    ASSERT_TRUE(play_input_move("e8c8"));
    EXPECT_EQ(at("c8"), BLACK_KING);
    EXPECT_EQ(at("d8"), BLACK_ROOK);
    EXPECT_EQ(at("a8"), EMPTY);

    // King, rook and empty squares are all in place here; the missing K right is the sole reason
    // for the refusal.
    set_position("r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(play_input_move("e1g1"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), rejection("e1g1"));
}

TEST_F(InputMoveTest, ImpossibleMovesAreRejectedAndChangeNothing)
{
    // Empty square, wrong colour, blocked path, into check, castling through check, a pawn
    // leaving its file without a capture, a square out of reach, no move at all.
    const char* words[] = {"e3e4", "e8e7", "a1f1", "e1f1", "e1g1", "e2d3", "e2e5", "h1h1"};
    // The queen on d1 blocks a1f1, and the black rook on f8 looks down the open file at f1, which
    // rules out both e1f1 and e1g1.
    set_position("4kr2/8/8/8/8/8/4P3/R2QK2R w KQ - 0 1");
    // The expected reply is made equal to the first refused word. A prediction check made before
    // the move is known to be playable would set prediction_hit.
    search_state.current_pv.count = 3;
    std::strcpy(search_state.current_pv.moves[1], "e3e4");
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const Board before = game_state.game_board;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(send(word), CommandOutcome::KEEP_READING);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), rejection(word));
        EXPECT_TRUE(same_board(game_state.game_board, before));
        EXPECT_EQ(game_state.history.history_head, nullptr);
        EXPECT_EQ(search_state.prediction_hit, 0u);
    }
}

// In current_pv the first move is the engine's own, the second is the reply it expects and the
// rest is the continuation. The lone h2h3 in predicted_pv is a marker that shows whether a check
// has written there.
class PredictionTest : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
        set_line({"e2e4", "e7e5", "g1f3", "b8c6"});
        search_state.predicted_pv.count = 1;
        std::strcpy(search_state.predicted_pv.moves[0], "h2h3");
    }

    // The line is cleared before filling, so no move of a longer earlier line is left behind and
    // count starts from zero.
    static void set_line(std::initializer_list<const char*> texts)
    {
        PvLine& line = search_state.current_pv;
        line = PvLine{};
        for (const char* text : texts) {
            std::strcpy(line.moves[line.count++], text);
        }
    }

    static void expect_prediction_untouched()
    {
        EXPECT_EQ(search_state.prediction_hit, 0u);
        EXPECT_EQ(search_state.predicted_pv.count, 1);
        EXPECT_STREQ(search_state.predicted_pv.moves[0], "h2h3");
    }
};

TEST_F(PredictionTest, TheExpectedReplyHandsOnTheRestOfTheLine)
{
    ASSERT_TRUE(play_input_move("e7e5"));
    EXPECT_EQ(search_state.prediction_hit, 1u);
    // Of the four moves, the engine's e2e4 and the matched e7e5 are dropped, leaving g1f3 and
    // b8c6.
    ASSERT_EQ(search_state.predicted_pv.count, 2);
    EXPECT_STREQ(search_state.predicted_pv.moves[0], "g1f3");
    EXPECT_STREQ(search_state.predicted_pv.moves[1], "b8c6");
}

TEST_F(PredictionTest, AnotherReplyChangesNothing)
{
    ASSERT_TRUE(play_input_move("c7c5"));
    expect_prediction_untouched();
}

TEST_F(PredictionTest, ALineOfTwoMovesPredictsNothing)
{
    // The reply does match, but no move would remain to hand on, so this must not count as a hit.
    set_line({"e2e4", "e7e5"});
    ASSERT_TRUE(play_input_move("e7e5"));
    expect_prediction_untouched();
}

TEST_F(PredictionTest, PromotionLettersAreComparedInEitherCase)
{
    set_line({"a2a3", "e2e1q", "a3a4"});
    // Called directly because this compares texts alone; the board holds no pawn on e2 that could
    // promote.
    check_prediction("e2e1Q");
    EXPECT_EQ(search_state.prediction_hit, 1u);
    ASSERT_EQ(search_state.predicted_pv.count, 1);
    EXPECT_STREQ(search_state.predicted_pv.moves[0], "a3a4");

    // The successful check above left a 1, which would hide the result of the next two.
    search_state.prediction_hit = 0;
    check_prediction("e2e1");  // the end of the word against the letter
    EXPECT_EQ(search_state.prediction_hit, 0u);
    check_prediction("e2e1n");
    EXPECT_EQ(search_state.prediction_hit, 0u);
}

TEST(InputMoveSession, RejectionsAndOtherNotationsThroughTheProgram)
{
    // After setboard the engine plays neither side, so the accepted promotion is silent. The first
    // e7e8q plays the move and the second is refused because e7 is then empty; Nf3, O-O and e8=Q
    // are not coordinate moves and get no answer.
    SessionRecord session = run_kestrova("setboard k7/4P3/8/8/8/8/8/4K3 w - - 0 1\n"
                                         "e7e8\ne7e8k\nNf3\nO-O\ne8=Q\ne7e8q\ne7e8q\nxboard\n");
    EXPECT_EQ(session.replies(), rejection("e7e8") + rejection("e7e8k") + rejection("e7e8q") + "feature done=0\n");
    EXPECT_TRUE(session.ended_with_status_zero());
}

}  // namespace
