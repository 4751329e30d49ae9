// Piece vocabulary, board equality and copy-make.

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "engine/board.h"
#include "engine/move.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace {

// Walks the codes 0 to 13 and then one far outside them, so both lookups must answer for a number
// that is no piece at all.
TEST(Pieces, ValuesAndLettersOfEveryCode)
{
    // Both tables are indexed by piece code: 1 to 6 are White's king, queen, rook, bishop, knight
    // and pawn, 7 to 12 the same for Black with the value negated. Code 4 is worth 310 and reads
    // 'B', code 10 is worth -310 and reads 'b'. The entries 0 and 13 at the two ends are worth
    // nothing and read as a blank.
    constexpr std::int32_t VALUES[] = {0,    20000, 950,  500,  310,  290, 100,
                                       -20000, -950, -500, -310, -290, -100, 0};
    constexpr std::string_view LETTERS = " KQRBNPkqrbnp ";
    for (PieceCode code = 0; code <= 13; ++code) {
        EXPECT_EQ(piece_value(code), VALUES[code]) << "code " << code;
        EXPECT_EQ(piece_letter(code), LETTERS[code]) << "code " << code;
    }
    // A code this large must give the same answers as an empty square instead of reaching past the
    // end of a table.
    EXPECT_EQ(piece_value(0xFFFFFFFFu), 0);
    EXPECT_EQ(piece_letter(0xFFFFFFFFu), ' ');
}

TEST(Pieces, ColourTestsSplitTheCodes)
{
    // Codes 0 and 13 belong to neither side, so both tests must be false there; "not white" does
    // not mean "black".
    for (PieceCode code = 0; code <= 13; ++code) {
        EXPECT_EQ(is_white_piece(code), code >= 1 && code <= 6) << "code " << code;
        EXPECT_EQ(is_black_piece(code), code >= 7 && code <= 12) << "code " << code;
    }
}

// Changes one 32-bit word of the board at a time and expects equality to notice, whichever field
// the word belongs to.
TEST(BoardsEqual, EveryWordCounts)
{
    const Board base = board_from_fen(START_FEN);
    EXPECT_TRUE(boards_equal(base, base));
    constexpr std::size_t WORDS = sizeof(Board) / sizeof(std::uint32_t);
    // A Board of another size stops the build here, so whoever adds a field has to look at the
    // comparison again.
    static_assert(WORDS == 71);
    for (std::size_t word = 0; word < WORDS; ++word) {
        std::uint32_t words[WORDS];
        // A new copy for each round keeps the boards apart in exactly one word. Going through
        // memcpy, not a cast pointer, keeps the access within the aliasing rules.
        std::memcpy(words, &base, sizeof(Board));
        // Flipping the lowest bit changes the word whatever it held, zero included.
        words[word] ^= 1;
        Board changed;
        std::memcpy(&changed, words, sizeof(Board));
        EXPECT_FALSE(boards_equal(base, changed)) << "word " << word;
    }
}

// One move with the positions around it. The move is written as from-square, to-square and, for a
// promotion, the piece letter, as in "e7e8q".
struct CopyMakeCase {
    std::string_view name;
    std::string_view before;
    std::string_view move;
    std::string_view after;
};

// The expected positions carry the engine's en-passant words in their en-passant field.
constexpr CopyMakeCase COPY_MAKE_CASES[] = {
    {"white castles king-side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"},
    {"white castles queen-side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", "r3k2r/8/8/8/8/8/8/2KR3R b kq -"},
    {"black castles king-side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", "r4rk1/8/8/8/8/8/8/R3K2R w KQ -"},
    {"black castles queen-side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ -"},
    {"king step clears both rights", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1f1", "r3k2r/8/8/8/8/8/8/R4K1R b kq -"},
    {"rook leaving h1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h5", "r3k2r/8/8/7R/8/8/8/R3K3 b Qkq -"},
    {"rook leaving a8", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "a8a5", "4k2r/8/8/r7/8/8/8/R3K2R w KQk -"},
    {"capture on a1", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "a8a1", "4k2r/8/8/8/8/8/8/r3K2R w Kk -"},
    {"capture on h8", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h8", "r3k2R/8/8/8/8/8/8/R3K3 b Qq -"},
    {"double step beside a pawn on d4", "4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", "4k3/8/8/8/3pP3/8/8/4K3 b - e3"},
    {"double step beside a pawn on f4", "4k3/8/8/8/5p2/8/4P3/4K3 w - -", "e2e4", "4k3/8/8/8/4Pp2/8/8/4K3 b - e3"},
    {"double step with no pawn beside", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", "4k3/8/8/8/4P3/8/8/4K3 b - -"},
    {"own pawn beside does not count", "4k3/8/8/8/3P4/8/4P3/4K3 w - -", "e2e4", "4k3/8/8/8/3PP3/8/8/4K3 b - -"},
    {"a-file double step looks at b4", "4k3/8/8/8/1p6/8/P7/4K3 w - -", "a2a4", "4k3/8/8/8/Pp6/8/8/4K3 b - a3"},
    {"h-file double step looks at g4", "4k3/8/8/8/6p1/8/7P/4K3 w - -", "h2h4", "4k3/8/8/8/6pP/8/8/4K3 b - h3"},
    {"black double step beside e5", "4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5", "4k3/8/8/3pP3/8/8/8/4K3 w - d6"},
    {"single step is no double step", "4k3/8/8/8/8/3p4/4P3/4K3 w - -", "e2e3", "4k3/8/8/8/8/3pP3/8/4K3 b - -"},
    {"white step to the fourth rank", "4k3/8/8/8/3p4/4P3/8/4K3 w - -", "e3e4", "4k3/8/8/8/3pP3/8/8/4K3 b - -"},
    {"black step to the fifth rank", "4k3/8/4p3/3P4/8/8/8/4K3 b - -", "e6e5", "4k3/8/8/3Pp3/8/8/8/4K3 w - -"},
    {"any other move ends en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3", "e8d8", "3k4/8/8/8/3pP3/8/8/4K3 w - -"},
    {"white takes en passant", "4k3/8/8/2PpP3/8/8/8/4K3 w - d6", "e5d6", "4k3/8/3P4/2P5/8/8/8/4K3 b - -"},
    {"black takes en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3", "d4e3", "4k3/8/8/8/8/4p3/8/4K3 w - -"},
    {"promotion to a queen", "8/4P3/8/8/8/8/8/k3K3 w - -", "e7e8q", "4Q3/8/8/8/8/8/8/k3K3 b - -"},
    {"promotion by capture to a knight", "3r4/4P3/8/8/8/8/8/k3K3 w - -", "e7d8n", "3N4/8/8/8/8/8/8/k3K3 b - -"},
    {"black promotion on a white corner", "4k3/8/8/8/8/8/1p6/R3K3 b Q -", "b2a1r", "4k3/8/8/8/8/8/8/r3K3 w - -"},
};

// Compares whole boards, so a wrong castling right or en-passant word fails just as a misplaced
// piece does. In "capture on a1" the rook leaves a8 and takes on a1, which costs Black the
// queen-side right and White his own: KQkq becomes Kk.
TEST(CopyMake, GivesThePositionAfterTheMove)
{
    for (const CopyMakeCase& c : COPY_MAKE_CASES) {
        const Board before = board_from_fen(c.before);
        // The board returned belongs to the caller and has to go back through release_board.
        Board* after = make_move_copy(before, move_on(before, c.move));
        EXPECT_TRUE(boards_equal(*after, board_from_fen(c.after))) << c.name;
        // The words alone, worked out without the copy, are the copy's.
        const BoardWords words = words_after_move(before, move_on(before, c.move));
        const BoardWords copied = board_words(*after);
        EXPECT_EQ(std::memcmp(&words, &copied, sizeof words), 0) << c.name;
        release_board(after);
    }
}

// The move is made from `source`, while `before` stays aside as the reference for a byte by byte
// comparison.
TEST(CopyMake, LeavesTheSourceUnchanged)
{
    for (const CopyMakeCase& c : COPY_MAKE_CASES) {
        const Board before = board_from_fen(c.before);
        Board source = before;
        Board* after = make_move_copy(source, move_on(source, c.move));
        EXPECT_EQ(std::memcmp(&source, &before, sizeof(Board)), 0) << c.name;
        // Guards against a copy that was made without the move being played on it.
        EXPECT_FALSE(boards_equal(source, *after)) << c.name;
        EXPECT_NE(after, &source);
        release_board(after);
    }
}

// Only the moving king's own squares trigger castling: the same two-file step by a king that
// did not start on e1 moves no rook.
TEST(CopyMake, KingOffItsHomeSquareMovesNoRook)
{
    // The king goes two files from d1 to f1, and the rook on h1 must stay. The rights KQ stay as
    // well, since the king did not leave e1.
    const Board before = board_from_fen("4k3/8/8/8/8/8/8/R2K3R w KQ -");
    Board* after = make_move_copy(before, move_on(before, "d1f1"));
    EXPECT_TRUE(boards_equal(*after, board_from_fen("4k3/8/8/8/8/8/8/R4K1R b KQ -")));
    release_board(after);
}

TEST(CopyMake, CapturedFieldIsNotRead)
{
    const Board before = board_from_fen("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
    MoveNode move = move_on(before, "e4d5");
    // A false entry on purpose: d5 holds a black pawn. The result must come from the board alone,
    // with the white pawn simply replacing what stood there.
    move.captured = WHITE_QUEEN;
    Board* after = make_move_copy(before, move);
    EXPECT_TRUE(boards_equal(*after, board_from_fen("4k3/8/8/3P4/8/8/8/4K3 b - -")));
    release_board(after);
}

}  // namespace
