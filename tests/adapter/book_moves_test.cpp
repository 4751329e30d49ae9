// The weighted choice of a book move with a scripted generator, the walk along the game's
// moves, and the bounds that keep a damaged or oversized book from being read past its end.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "adapter/move_text.h"
#include "tests/adapter/book_fixture.h"

namespace {

using BookMovesTest = BookTest;

// 1. e4 (e5 | c5 (Nf3)), 1. d4 (d5), 1. Nf3 with no replies.
std::vector<BookTreeMove> small_tree()
{
    // Each entry is move, weight, excluded flag, replies. The first level's weights sum to 5 + 1 +
    // 0 = 6.
    return {
        {"e2e4", 5, false, {{"e7e5", 1}, {"c7c5", 1, false, {{"g1f3", 1}}}}},
        {"d2d4", 1, false, {{"d7d5", 1}}},
        {"g1f3", 0},
    };
}

TEST_F(BookMovesTest, WeightsFiveAndOneTakeTheFirstForFiveDrawsOfSixAndTheSecondForOne)
{
    use_book(book_bytes(small_tree()));
    for (std::uint32_t r = 0; r < 6; ++r) {
        // Adding multiples of the total leaves the draw's remainder, and so the choice, alone.
        for (const std::uint32_t draw : {r, r + 6 * 1000}) {
            // Remainders 0 to 4 fall to e2e4 and 5 to d2d4; a draw of 6005 leaves 5 again and so
            // picks d2d4.
            EXPECT_EQ(choose({}, {draw}), book_code(r < 5 ? "e2e4" : "d2d4")) << draw;
        }
    }
}

TEST_F(BookMovesTest, FollowsTheGameDownTheTree)
{
    use_book(book_bytes(small_tree()));
    EXPECT_EQ(choose({"e2e4"}, {0}), book_code("e7e5"));
    EXPECT_EQ(choose({"e2e4"}, {1}), book_code("c7c5"));
    // No draws are given from here on, so the script answers 0, which picks the first candidate of
    // a level.
    EXPECT_EQ(choose({"e2e4", "c7c5"}), book_code("g1f3"));
    EXPECT_EQ(choose({"d2d4"}), book_code("d7d5"));
    EXPECT_EQ(choose({"c2c4"}), 0) << "a move the book does not hold";
    EXPECT_EQ(choose({"e2e4", "e7e5"}), 0) << "the line ends with a move without replies";
    EXPECT_EQ(choose({"g1f3"}), 0) << "the line ends at the first move";
    EXPECT_EQ(choose({"e2e4", "c7c5", "g1f3", "b8c6"}), 0) << "past the end of a line";
}

TEST_F(BookMovesTest, ReseedsFromTheClockBeforeTheFirstMoveOnly)
{
    use_book(book_bytes(small_tree()));
    choose({}, {0});
    // The fixture's seeding function records the seed instead of using it, so the scripted draws
    // still decide the move.
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_NE(seeds[0], 0u);
    choose({"e2e4"}, {0});
    EXPECT_EQ(seeds.size(), 1u) << "later plies go on from the generator's state";
}

TEST_F(BookMovesTest, ALevelWithoutCandidatesIsChosenFromUniformlyWhateverWeightOrFlag)
{
    // A candidate needs a weight above 0 and no excluded flag. None of the three has both, so the
    // draw modulo 3 picks by position: 32767 leaves 1, which is d2d4 despite its flag.
    use_book(book_bytes({{"e2e4", 0}, {"d2d4", 7, true}, {"c2c4", 0}}));
    const std::map<std::uint32_t, const char*> expected = {{0, "e2e4"}, {1, "d2d4"}, {2, "c2c4"}, {3, "e2e4"}, {32767, "d2d4"}};
    for (const auto& [draw, move] : expected) {
        EXPECT_EQ(choose({}, {draw}), book_code(move)) << draw;
    }
    EXPECT_TRUE(seeds.empty()) << "the uniform draw is not preceded by a re-seed";
}

TEST_F(BookMovesTest, ExcludedAndWeightlessMovesAreSkippedByTheWeightedChoice)
{
    // Only c2c4 and g1f3 count, with a total of 3: remainders 0 and 1 give c2c4, 2 gives g1f3, and
    // a draw of 3 wraps round to c2c4. The excluded weight 9 adds nothing to the total.
    use_book(book_bytes({{"e2e4", 0}, {"d2d4", 9, true}, {"c2c4", 2}, {"g1f3", 1}}));
    const std::map<std::uint32_t, const char*> expected = {{0, "c2c4"}, {1, "c2c4"}, {2, "g1f3"}, {3, "c2c4"}};
    for (const auto& [draw, move] : expected) {
        EXPECT_EQ(choose({}, {draw}), book_code(move)) << draw;
    }
}

TEST_F(BookMovesTest, DuplicateMovesMayBothBeChosenButOnlyTheFirstIsFollowed)
{
    // The two e2e4 records have different replies, so the answer after e2e4 tells which record was
    // followed. If both reply lists were joined, a draw of 1 would give c7c5.
    use_book(book_bytes({{"e2e4", 1, false, {{"e7e5", 1}}}, {"e2e4", 1, false, {{"c7c5", 1}}}}));
    EXPECT_EQ(choose({}, {1}), book_code("e2e4"));
    for (const std::uint32_t draw : {0u, 1u}) {
        EXPECT_EQ(choose({"e2e4"}, {draw}), book_code("e7e5"));
    }
}

TEST_F(BookMovesTest, MovesWithBitsTwelveOrThirteenAreAnsweredButNeverMatchAGameMove)
{
    // A plain move code fills bits 0 to 11. The extra bits stay in the answer, but a code made
    // from the game's text never has them, so the comparison fails and the replies cannot be
    // reached.
    use_book(book_bytes({{"e2e4", 1, false, {{"e7e5", 1}}, 0x1000}, {"d2d4", 1, false, {{"d7d5", 1}}, 0x2000}}));
    EXPECT_EQ(choose({}, {0}), book_code("e2e4") | 0x1000);
    EXPECT_EQ(choose({"e2e4"}), 0);
    EXPECT_EQ(choose({"d2d4"}), 0);
}

// Past 32768 one 15-bit draw would never reach the later moves: two draws join into one.
TEST_F(BookMovesTest, WeightsSummingPast32768DrawWideEnoughForEveryMove)
{
    // The total is 80000. The first draw is the high part of the joined number, so 39999 is the
    // last value for e2e4 and 40000 the first for d2d4.
    use_book(book_bytes({{"e2e4", 40000}, {"d2d4", 40000}}));
    EXPECT_EQ(choose({}, {1, 7231}), book_code("e2e4")) << "1 * 32768 + 7231 = 39999";
    EXPECT_EQ(choose({}, {1, 7232}), book_code("d2d4")) << "1 * 32768 + 7232 = 40000";
    // Two choices of two draws each.
    EXPECT_EQ(draw_count, 4);
}

TEST_F(BookMovesTest, WeightsSummingTo32768StillDrawOnce)
{
    // The total is exactly the number of values one draw can take: 0 to 32766 give e2e4 and 32767
    // gives d2d4. Joining the second scripted draw would make 32767 * 32768 + 0, whose remainder
    // is 0, and wrongly give e2e4.
    use_book(book_bytes({{"e2e4", 32767}, {"d2d4", 1}}));
    EXPECT_EQ(choose({}, {32767, 0}), book_code("d2d4"));
    EXPECT_EQ(draw_count, 1);
}

// With the real generator: three heavy moves each keep about a third of the choices.
TEST_F(BookMovesTest, HeavyWeightsKeepTheirSharesWithTheRealGenerator)
{
    // The heavy moves are replies because a weighted choice at the first move re-seeds from the
    // clock, which would undo the fixed seed below. Their total is 90000; a single draw, at most
    // 32767, would never reach e7e6.
    use_book(book_bytes({{"e2e4", 1, false, {{"e7e5", 30000}, {"c7c5", 30000}, {"e7e6", 30000}}}}));
    set_random15_source({});
    seed_random15(2024);
    std::map<BookMoveCode, int> counts;
    constexpr int DRAWS = 30000;
    for (int i = 0; i < DRAWS; ++i) {
        ++counts[choose({"e2e4"})];
    }
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [move, count] : counts) {
        // Each count may lie up to 1000 away from 10000.
        EXPECT_NEAR(count, DRAWS / 3, DRAWS / 30) << move;
    }
}

TEST_F(BookMovesTest, ALevelOfMoreThan64RecordsIsReadAsItsFirst64)
{
    std::vector<BookTreeMove> level;
    for (int i = 0; i < 70; ++i) {
        // Builds 70 different codes: the from square runs through the board and starts again at a1
        // after 64 moves, so the target changes from h8 to g7 there. Move 0 is a1h8 and move 64 is
        // a1g7.
        const std::string move = {static_cast<char>('a' + i % 8), static_cast<char>('1' + i / 8 % 8),
                                  i < 64 ? 'h' : 'g', i < 64 ? '8' : '7'};
        level.push_back({move, 1, false, {{"a7a6", 1}}});
    }
    use_book(book_bytes(level));
    EXPECT_EQ(choose({}, {63}), book_code(level[63].move));
    // 64 modulo 64 is 0, the first move; with all 70 counted, the draw would pick move 64 instead.
    EXPECT_EQ(choose({}, {64}), book_code(level[0].move)) << "the total is 64, not 70";
    EXPECT_EQ(choose({level[63].move}), book_code("a7a6"));
    EXPECT_EQ(choose({level[66].move}), 0) << "a record beyond the first 64 is never followed";
}

TEST_F(BookMovesTest, DamagedCountsAndLinksAreOutOfBookNeverAReadPastTheFile)
{
    struct Case {
        const char* name;
        std::vector<BookTreeMove> tree;
        BookDamage damage;
        std::vector<std::string> game;
    };
    // In the truncated case the cut at byte 43 falls 3 bytes into record 5, the second reply to
    // e2e4. Record 4, which a draw of 0 would pick, is still whole, so the expected 0 shows that a
    // partly present level is refused altogether. The count of 127 is the largest its 7 bits can
    // hold, in a file of only three records.
    const std::vector<Case> cases = {
        {"negative root count", small_tree(), {.root_count = -3}, {}},
        {"root count beyond the file", small_tree(), {.root_count = 100}, {}},
        {"file ends inside a level", small_tree(), {.truncate_to_bytes = 8 * 5 + 3}, {"e2e4"}},
        {"first child past the end", {{"e2e4", 1, false, {{"e7e5", 1}}, 0, {}, 9999}}, {}, {"e2e4"}},
        {"first child past 2^24 / 8", {{"e2e4", 1, false, {{"e7e5", 1}}, 0, {}, 0xFFFFFF}}, {}, {"e2e4"}},
        {"child count past the file", {{"e2e4", 1, false, {{"e7e5", 1}}, 0, 127}}, {}, {"e2e4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_book(book_bytes(c.tree, c.damage));
        EXPECT_EQ(choose(c.game, {0}), 0);
    }
}

// A chain one move deep per ply: the book holds the answer, but only games up to 128 plies ask.
TEST_F(BookMovesTest, GamesLongerThan128PliesAreOutOfBook)
{
    std::vector<BookTreeMove> chain = {{"a1a2", 1}};
    std::vector<std::string> game;
    // The pointer stays valid while the chain grows: each replies vector receives a single
    // element, and the vector that holds the tip is not touched again.
    BookTreeMove* tip = &chain[0];
    for (int ply = 1; ply <= 135; ++ply) {
        game.push_back(tip->move);
        tip->replies.push_back({ply % 2 != 0 ? "a2a1" : "a1a2", 1});
        tip = &tip->replies[0];
    }
    use_book(book_bytes(chain));
    const std::vector<std::string> first_128(game.begin(), game.begin() + 128);
    // After 128 plies the answer is the chain's next move, game[128].
    EXPECT_EQ(choose(first_128), book_code(game[128]));
    const std::vector<std::string> first_129(game.begin(), game.begin() + 129);
    // The chain goes on past this point, so the 0 comes from the length limit and not from the end
    // of the line.
    EXPECT_EQ(choose(first_129), 0);
}

TEST_F(BookMovesTest, WithoutABookEveryLookupIsOutOfBookAtOnce)
{
    book_reader.book_file.reset();
    EXPECT_EQ(choose({}, {0}), 0);
    use_book(book_bytes({}, {}));
    EXPECT_EQ(choose({}, {0}), 0) << "a root count of 0";
    // Neither lookup reached the generator: both end before a draw is made.
    EXPECT_EQ(draw_count, 0);
}

TEST_F(BookMovesTest, APlayableBookMoveIsPlayedOnTheBoard)
{
    use_book(book_bytes({{"e2e4", 1, false, {{"e7e5", 1}}}}));
    TextBoard board;
    reset_text_board(board);
    // One slot more than the moves played, since the answer is stored after them.
    BookMoveCode moves[2] = {};
    EXPECT_EQ(choose_playable_book_move(board, moves, 0), book_code("e2e4"));
    // Rows count from the first rank and columns from the a-file, so e4 is row 3, column 4.
    EXPECT_EQ(board.rows[3][4], 'P');
    EXPECT_EQ(board.black_to_move, 1);
}

// A damaged book's move that the board refuses, or reads as another move, is out of book.
TEST_F(BookMovesTest, ABookMoveTheBoardDoesNotTakeAsWrittenIsOutOfBook)
{
    struct Case {
        const char* name;
        std::vector<std::string> game;  // played on the board and asked of the book
        std::vector<BookTreeMove> tree;
    };
    // In the castling case it is White's turn after six plies, with f1 and g1 empty. The book's
    // e8g8 would be taken as White's own castling, a different move from the one written, so it
    // must be refused.
    const std::vector<Case> cases = {
        {"impossible move", {}, {{"e2e5", 1}}},
        {"empty square", {}, {{"e4e5", 1}}},
        {"the other side's castling word castles the side to move",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5"},
         {{"e2e4", 1, false, {{"e7e5", 1, false, {{"g1f3", 1, false, {{"b8c6", 1, false,
            {{"f1c4", 1, false, {{"f8c5", 1, false, {{"e8g8", 1}}}}}}}}}}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_book(book_bytes(c.tree));
        TextBoard board;
        reset_text_board(board);
        std::vector<BookMoveCode> moves;
        for (const std::string& move : c.game) {
            ASSERT_NE(apply_move_text(board, move.c_str()), TEXT_MOVE_ILLEGAL);
            moves.push_back(book_code(move));
        }
        // The slot for the answer; without it the lookup would write past the vector's end.
        moves.push_back(0);
        const TextBoard before = board;
        EXPECT_EQ(choose_playable_book_move(board, moves.data(), static_cast<std::int32_t>(c.game.size())), 0);
        // A refused move must leave the board as it was, even where it had to be tried out to be
        // recognised as wrong.
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
    }
}

}  // namespace
