// Gain ordering, killer lists and principal-variation moves on hand-built move lists.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/move.h"
#include "engine/ordering.h"
#include "engine/search_types.h"
#include "tests/engine/hand_moves.h"
#include "tests/support/live_blocks.h"

namespace {

// The moves the cases are built from, White to move.
const MoveNode QUIET_A = move_of("a2a3", WHITE_PAWN);
const MoveNode QUIET_F = move_of("h2h3", WHITE_PAWN);
const MoveNode PAWN_TAKES_PAWN = move_of("b4c5", WHITE_PAWN, BLACK_PAWN);
const MoveNode PAWN_TAKES_PAWN_2 = move_of("e4d5", WHITE_PAWN, BLACK_PAWN);
const MoveNode EN_PASSANT = move_of("f5g6", WHITE_PAWN, BLACK_PAWN, EMPTY, 1);
const MoveNode ROOK_TAKES_ROOK = move_of("d1d8", WHITE_ROOK, BLACK_ROOK);
const MoveNode TAKES_QUEEN = move_of("d1d7", WHITE_ROOK, BLACK_QUEEN);
const MoveNode TAKES_QUEEN_2 = move_of("c2c8", WHITE_ROOK, BLACK_QUEEN);
const MoveNode TAKES_BISHOP = move_of("b2f6", WHITE_BISHOP, BLACK_BISHOP);
const MoveNode TAKES_KNIGHT = move_of("f3e5", WHITE_KNIGHT, BLACK_KNIGHT);
const MoveNode TAKES_KING = move_of("h1h8", WHITE_ROOK, BLACK_KING);
const MoveNode PROMOTES_QUEEN = move_of("g7g8", WHITE_PAWN, EMPTY, WHITE_QUEEN);
const MoveNode PROMOTES_ROOK = move_of("a7a8", WHITE_PAWN, EMPTY, WHITE_ROOK);
const MoveNode PROMOTES_BISHOP = move_of("b7b8", WHITE_PAWN, EMPTY, WHITE_BISHOP);
const MoveNode PROMOTES_KNIGHT = move_of("c7c8", WHITE_PAWN, EMPTY, WHITE_KNIGHT);
const MoveNode TAKES_KING_PROMOTING = move_of("g7h8", WHITE_PAWN, BLACK_KING, WHITE_QUEEN);
const MoveNode TAKES_BISHOP_PROMOTES_KNIGHT = move_of("b7a8", WHITE_PAWN, BLACK_BISHOP, WHITE_KNIGHT);
const MoveNode TAKES_KNIGHT_PROMOTES_BISHOP = move_of("e7f8", WHITE_PAWN, BLACK_KNIGHT, WHITE_BISHOP);
const MoveNode TAKES_ROOK_PROMOTES_QUEEN = move_of("c7d8", WHITE_PAWN, BLACK_ROOK, WHITE_QUEEN);

TEST(MoveGain, CountsTheCaptureAndThePromotionAboveThePawn)
{
    struct Case {
        MoveNode move;
        std::int32_t gain;
    };
    // The figures fit a pawn of 100, a knight of 290, a bishop of 310, a rook of 500 and a queen
    // of 950. A promotion gains the new piece less the pawn, so a queen gives 950 - 100 = 850, and
    // taking a bishop while promoting to a knight gives 310 + 190 = 500. Taking the king gives
    // 20000 flat, with no promotion added.
    const Case cases[] = {
        {QUIET_A, 0},
        {EN_PASSANT, 100},
        {PROMOTES_QUEEN, 850},
        {PROMOTES_KNIGHT, 190},
        {TAKES_BISHOP_PROMOTES_KNIGHT, 500},
        {TAKES_ROOK_PROMOTES_QUEEN, 1350},
        {TAKES_KING_PROMOTING, 20000},
        {move_of("d8d1", BLACK_ROOK, WHITE_QUEEN), 950},
        {move_of("e2e1", BLACK_PAWN, EMPTY, BLACK_ROOK), 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(move_gain(c.move), c.gain) << text_of(c.move);
    }
}

// Only a move whose gain matches a bucket is pulled forward. It goes ahead of quiet moves and
// lower buckets but behind those already placed in its own, so the two pawn captures keep their
// order.
TEST(OrderMovesByGain, PullsBucketsForwardInOnePass)
{
    struct Case {
        const char* name;
        std::vector<MoveNode> input;
        std::vector<MoveNode> expected;
    };
    // Promoting captures worth 290 + 210 and 310 + 190 both land in the rook bucket of 500,
    // whereas a rook capture promoting to a queen gains 1350, matches no bucket and stays behind
    // QUIET_A. A king capture met later goes to the head and stops the pass, which leaves
    // TAKES_QUEEN_2 at the end; a king capture that is already first does not stop it.
    const Case cases[] = {
        {"buckets highest first, former order within a bucket",
         {QUIET_A, PAWN_TAKES_PAWN, ROOK_TAKES_ROOK, PAWN_TAKES_PAWN_2, PROMOTES_QUEEN, QUIET_F},
         {PROMOTES_QUEEN, ROOK_TAKES_ROOK, PAWN_TAKES_PAWN, PAWN_TAKES_PAWN_2, QUIET_A, QUIET_F}},
        {"first move seeds its bucket",
         {PAWN_TAKES_PAWN, QUIET_A, TAKES_QUEEN},
         {TAKES_QUEEN, PAWN_TAKES_PAWN, QUIET_A}},
        {"king capture goes first and ends the pass",
         {QUIET_A, TAKES_QUEEN, TAKES_KING, TAKES_QUEEN_2},
         {TAKES_KING, TAKES_QUEEN, QUIET_A, TAKES_QUEEN_2}},
        {"first move taking the king stays first",
         {TAKES_KING_PROMOTING, QUIET_A, ROOK_TAKES_ROOK, TAKES_QUEEN},
         {TAKES_KING_PROMOTING, TAKES_QUEEN, ROOK_TAKES_ROOK, QUIET_A}},
        {"promoting captures rank by their sum or stay put",
         {TAKES_KNIGHT_PROMOTES_BISHOP, QUIET_A, ROOK_TAKES_ROOK, TAKES_BISHOP_PROMOTES_KNIGHT, TAKES_ROOK_PROMOTES_QUEEN,
          QUIET_F},
         {TAKES_KNIGHT_PROMOTES_BISHOP, ROOK_TAKES_ROOK, TAKES_BISHOP_PROMOTES_KNIGHT, QUIET_A, TAKES_ROOK_PROMOTES_QUEEN,
          QUIET_F}},
        {"all ten buckets from lowest to highest",
         {QUIET_A, EN_PASSANT, PROMOTES_KNIGHT, PROMOTES_BISHOP, TAKES_KNIGHT, TAKES_BISHOP, PROMOTES_ROOK,
          ROOK_TAKES_ROOK, PROMOTES_QUEEN, TAKES_QUEEN, TAKES_KING},
         {TAKES_KING, TAKES_QUEEN, PROMOTES_QUEEN, ROOK_TAKES_ROOK, PROMOTES_ROOK, TAKES_BISHOP, TAKES_KNIGHT,
          PROMOTES_BISHOP, PROMOTES_KNIGHT, EN_PASSANT, QUIET_A}},
        {"one move", {TAKES_QUEEN}, {TAKES_QUEEN}},
    };
    for (const Case& c : cases) {
        OwnedList list(c.input);
        // Counted after the list is built, so the comparison covers the ordering alone: it must
        // relink the nodes and leave no extra one allocated.
        const std::int64_t blocks = held_blocks();
        order_moves_by_gain(&list.head);
        EXPECT_EQ(held_blocks(), blocks) << c.name;
        EXPECT_EQ(texts_of(list.head), texts_of(c.expected)) << c.name;
    }
}

TEST(OrderMovesByGain, LeavesAnEmptyListEmpty)
{
    MoveList list = nullptr;
    order_moves_by_gain(&list);
    EXPECT_EQ(list, nullptr);
}

class KillerListTest : public ::testing::Test {
protected:
    KillerList killers{};

    // Runs after each test of the fixture, so each one also checks that freeing resets the head
    // and the count.
    void TearDown() override
    {
        free_killer_list(killers);
        EXPECT_EQ(killers.head, nullptr);
        EXPECT_EQ(killers.count, 0);
    }

    // The killer texts from the head, checking the links, the tail and the count.
    std::vector<std::string> killer_texts()
    {
        std::vector<std::string> texts = texts_of(killers.head);
        const MoveNode* last = killers.head;
        // Finds the last node by the links alone, to compare with the stored tail. With no
        // killers, last stays null and the tail must be null too.
        while (last != nullptr && last->next != nullptr) {
            last = last->next;
        }
        EXPECT_EQ(killers.tail, last);
        EXPECT_EQ(killers.count, texts.size());
        return texts;
    }
};

// Eight distinct quiet moves: a2a3, b2b3, ..., h2h3.
std::vector<MoveNode> eight_moves()
{
    std::vector<MoveNode> moves;
    for (char file = 'a'; file <= 'h'; ++file) {
        moves.push_back(move_of(std::string{file, '2', file, '3'}, WHITE_PAWN));
    }
    return moves;
}

TEST_F(KillerListTest, KeepsTheSevenMostRecentMoves)
{
    const std::vector<MoveNode> moves = eight_moves();
    const std::int64_t blocks = held_blocks();
    // Fills the list exactly, one allocation per killer. The eighth move then adds a node at the
    // head and drops a2a3, the oldest, so the total stays at seven.
    for (std::size_t i = 0; i < MAX_KILLERS; ++i) {
        remember_killer(moves[i], killers);
    }
    EXPECT_EQ(held_blocks(), blocks + MAX_KILLERS);
    remember_killer(moves[7], killers);
    EXPECT_EQ(held_blocks(), blocks + MAX_KILLERS) << "the dropped killer must be freed";
    EXPECT_EQ(killer_texts(),
              (std::vector<std::string>{"h2h3", "g2g3", "f2f3", "e2e3", "d2d3", "c2c3", "b2b3"}));
    EXPECT_NE(killers.head, &moves[7]) << "a killer is a copy of the move";
}

TEST_F(KillerListTest, ReRememberingMovesTheHeldNodeToTheHead)
{
    const std::vector<MoveNode> moves = eight_moves();
    for (std::size_t i = 0; i < 3; ++i) {
        remember_killer(moves[i], killers);  // c2c3, b2b3, a2a3
    }
    // The calls below remember the tail again, then the middle node, then the head. The saved
    // addresses show that the held node is relinked, not replaced by a new copy. Once a2a3 leaves
    // the end, the stored tail has to become b2b3.
    MoveNode* const held_tail = killers.tail;
    MoveNode* const held_head = killers.head;
    const std::int64_t blocks = held_blocks();

    remember_killer(moves[0], killers);
    EXPECT_EQ(killers.head, held_tail);
    EXPECT_EQ(killer_texts(), (std::vector<std::string>{"a2a3", "c2c3", "b2b3"}));

    remember_killer(moves[2], killers);
    EXPECT_EQ(killers.head, held_head);
    EXPECT_EQ(killer_texts(), (std::vector<std::string>{"c2c3", "a2a3", "b2b3"}));

    remember_killer(moves[2], killers);
    EXPECT_EQ(killers.head, held_head);
    EXPECT_EQ(killer_texts(), (std::vector<std::string>{"c2c3", "a2a3", "b2b3"}));
    EXPECT_EQ(held_blocks(), blocks);
}

TEST_F(KillerListTest, FoundKillersEndLeastRecentFirst)
{
    const MoveNode k1 = move_of("g1f3", WHITE_KNIGHT);
    const MoveNode k2 = move_of("d1d7", WHITE_ROOK, BLACK_QUEEN);
    const MoveNode k3 = move_of("e2e4", WHITE_PAWN);
    const MoveNode absent = move_of("b1c3", WHITE_KNIGHT);
    // Remembered in this order, the killers read k1, k2, k3, absent from the head. Bringing each
    // to the front in that order leaves k3, the last one found, in first place; absent matches no
    // move and is passed over.
    remember_killer(absent, killers);
    remember_killer(k3, killers);
    remember_killer(k2, killers);
    remember_killer(k1, killers);

    OwnedList list({QUIET_A, k1, QUIET_F, k2, PAWN_TAKES_PAWN, k3});
    const std::int64_t blocks = held_blocks();
    killers_to_front(&list.head, killers);
    EXPECT_EQ(held_blocks(), blocks);
    EXPECT_EQ(texts_of(list.head), texts_of({k3, k2, k1, QUIET_A, QUIET_F, PAWN_TAKES_PAWN}));
}

TEST_F(KillerListTest, KillerOnlyEqualToTheFirstMoveChangesNothing)
{
    // Shares squares, piece and capture with EN_PASSANT but lacks its flag, so it must not match.
    // QUIET_A does match, but it is already first.
    const MoveNode differs_by_en_passant = move_of("f5g6", WHITE_PAWN, BLACK_PAWN);
    remember_killer(differs_by_en_passant, killers);
    remember_killer(QUIET_A, killers);

    OwnedList list({QUIET_A, EN_PASSANT, QUIET_F});
    killers_to_front(&list.head, killers);
    EXPECT_EQ(texts_of(list.head), texts_of({QUIET_A, EN_PASSANT, QUIET_F}));
}

// Copies each text into the next entry of a zeroed line, with count as both the write position and
// the final length. The caller must not pass more texts than line.moves holds.
PvLine line_of(std::initializer_list<const char*> texts)
{
    PvLine line{};
    for (const char* text : texts) {
        std::strncpy(line.moves[line.count], text, PV_MOVE_TEXT);
        ++line.count;
    }
    return line;
}

const MoveNode E8_KNIGHT = move_of("e7e8", WHITE_PAWN, EMPTY, WHITE_KNIGHT);
const MoveNode E8_BISHOP = move_of("e7e8", WHITE_PAWN, EMPTY, WHITE_BISHOP);
const MoveNode E8_ROOK = move_of("e7e8", WHITE_PAWN, EMPTY, WHITE_ROOK);
const MoveNode E8_QUEEN = move_of("e7e8", WHITE_PAWN, EMPTY, WHITE_QUEEN);

// Entry 1 names e7e8Q, yet the knight promotion is taken: the promotion letter is not compared,
// and the first match in the list wins.
TEST(PvMoveToFront, TakesTheFirstMoveWithTheNamedSquares)
{
    const PvLine line = line_of({"g1f3", "e7e8Q"});
    OwnedList list({QUIET_A, E8_KNIGHT, E8_BISHOP, E8_ROOK, E8_QUEEN});
    const std::int64_t blocks = held_blocks();
    EXPECT_TRUE(pv_move_to_front(&list.head, line, 1));
    EXPECT_EQ(held_blocks(), blocks);
    EXPECT_EQ(texts_of(list.head), texts_of({E8_KNIGHT, QUIET_A, E8_BISHOP, E8_ROOK, E8_QUEEN}));
}

// Gain ordering has to run first. It places the queen promotion (850) ahead of those to rook
// (400), bishop (210) and knight (190), so the first match on e7e8 is the queen; the second step
// then lifts it over TAKES_QUEEN at 950.
TEST(PvMoveToFront, AfterGainOrderingTheQueenPromotionIsTaken)
{
    const PvLine line = line_of({"e7e8Q"});
    OwnedList list({QUIET_A, E8_KNIGHT, E8_BISHOP, E8_ROOK, E8_QUEEN, TAKES_QUEEN});
    order_moves_by_gain(&list.head);
    EXPECT_TRUE(pv_move_to_front(&list.head, line, 0));
    EXPECT_EQ(texts_of(list.head), texts_of({E8_QUEEN, TAKES_QUEEN, E8_ROOK, E8_BISHOP, E8_KNIGHT, QUIET_A}));
}

// The result tells whether the move was found, not whether the list changed: a2a3 is already first
// and gives true, h7h5 is absent and gives false.
TEST(PvMoveToFront, FirstOrMissingMoveLeavesTheListAlone)
{
    const PvLine line = line_of({"a2a3", "h7h5"});
    OwnedList list({QUIET_A, TAKES_QUEEN, QUIET_F});
    EXPECT_TRUE(pv_move_to_front(&list.head, line, 0));
    EXPECT_FALSE(pv_move_to_front(&list.head, line, 1));
    EXPECT_EQ(texts_of(list.head), texts_of({QUIET_A, TAKES_QUEEN, QUIET_F}));
}

}  // namespace
