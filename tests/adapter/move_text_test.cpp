// The move texts folivant accepts from the interface, read on its text board: coordinate,
// standard algebraic with and without decorations, castling words, promotions, en passant,
// and the texts it must refuse without touching the board.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "adapter/move_text.h"
#include "adapter/text_board.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w";

// A text board from the piece placement and side of a FEN ("k7/4P3/8/8/8/8/8/4K3 w").
TextBoard board_from_fen(const std::string& fen)
{
    TextBoard board;
    reset_text_board(board);
    for (auto& row : board.rows) {
        std::memset(row, ' ', 8);
    }
    std::uint32_t rank = 7;
    std::uint32_t file = 0;
    std::size_t i = 0;
    for (; i < fen.size() && fen[i] != ' '; ++i) {
        const char c = fen[i];
        if (c == '/') {
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += static_cast<std::uint32_t>(c - '0');
        } else {
            board.rows[rank][file++] = c;
        }
    }
    board.black_to_move = fen.find(" b", i) == i ? 1 : 0;
    return board;
}

char at(const TextBoard& board, const char* square) { return board.rows[square[1] - '1'][square[0] - 'a']; }

struct MoveTextCase {
    const char* fen;
    const char* prelude;  // texts played first, blank-separated
    const char* text;
    TextMoveCode expected;
    const char* after;  // "e8=N f5=_": squares and what they then hold (_ for empty)
};

const MoveTextCase CASES[] = {
    // Coordinate and short algebraic pawn moves; the line end and blanks are passed over.
    {START, "", "e2e4", 0x4143, "e4=P e2=_"},
    {START, "", "e4", 0x4143, "e4=P e2=_"},
    {START, "", "  e2e4\r\n", 0x4143, "e4=P"},
    {START, "", "e4+!?", 0x4143, "e4=P"},
    {START, "", "e2-e4", TEXT_MOVE_ILLEGAL, ""},
    {START, "", "Pe4", TEXT_MOVE_ILLEGAL, ""},
    {START, "", "1. e4", TEXT_MOVE_ILLEGAL, ""},
    {START, "", "e5", TEXT_MOVE_ILLEGAL, ""},
    {START, "", "e2e5", TEXT_MOVE_ILLEGAL, ""},
    {START, "", "", TEXT_MOVE_ILLEGAL, ""},
    {START, "", "xyzzy", TEXT_MOVE_ILLEGAL, ""},
    {START, "e4", "...e5", 0x4644, "e5=p e7=_"},
    {START, "e4", "e7e5", 0x4644, "e5=p"},
    // Only the first 15 bytes are read: here the rank digit falls off.
    {START, "", "             e4", 0x4143, "e4=P"},
    {START, "", "              e4", TEXT_MOVE_ILLEGAL, ""},
    // Pieces: every form names the same knight move; "b" is no bishop but a pawn file.
    {START, "", "Nf3", 0x6052, "f3=N g1=_"},
    {START, "", "nf3", 0x6052, "f3=N"},
    {START, "", "Ng1f3", 0x6052, "f3=N"},
    {START, "", "g1f3", 0x6052, "f3=N"},
    {START, "", "Ngf3", 0x6052, "f3=N"},
    {START, "", "N1f3", 0x6052, "f3=N"},
    {START, "", "bf3", TEXT_MOVE_ILLEGAL, ""},
    {START, "e4", "Nf6", 0x6755, "f6=n g8=_"},
    {START, "e4", "nf6", 0x6755, "f6=n"},
    {START, "", "Nf4", TEXT_MOVE_ILLEGAL, ""},
    // Which of two pieces: file-major order unless the text says.
    {"4k3/8/8/R7/8/8/8/R3K3 w", "", "Ra3", 0x0002, "a3=R a1=_ a5=R"},
    {"4k3/8/8/R7/8/8/8/R3K3 w", "", "R5a3", 0x0402, "a3=R a5=_ a1=R"},
    {"4k3/8/8/R7/8/8/8/R3K3 w", "", "R1a3", 0x0002, "a3=R a5=R"},
    {"4k3/8/8/R7/8/8/8/R3K3 w", "", "Raa3", 0x0002, "a3=R"},
    {"4k3/8/8/R6n/8/8/8/R3K3 w", "", "R5xh5", 0x0474, "h5=R a5=_"},
    {"4k3/8/8/R6n/8/8/8/R3K3 w", "", "Raxh5", 0x0474, "h5=R"},
    {"4k3/8/8/R6n/8/8/8/R3K3 w", "", "Rxh5", 0x0474, "h5=R"},
    {"4k3/8/8/R6n/8/8/8/R3K3 w", "", "Rxh4", TEXT_MOVE_ILLEGAL, ""},
    // A knight pinned against its king is never the one that moves; the other knight does.
    {"4k3/8/8/8/1b6/8/3N4/4K1N1 w", "", "Nf3", 0x6052, "f3=N d2=N g1=_"},
    {"4k3/8/8/8/1b6/8/3N4/4K1N1 w", "", "Ndf3", TEXT_MOVE_ILLEGAL, ""},
    // The check test sees sliders only: a king may step next to a knight's or pawn's reach.
    {"4k3/8/8/8/8/3n4/8/4K3 w", "", "Kf2", 0x4051, "f2=K"},
    {"4k3/8/8/8/8/8/8/r3K3 w", "", "Kd1", TEXT_MOVE_ILLEGAL, ""},
    // A pawn form moves another piece when no pawn can: here the rook on the file.
    {"4k3/8/8/8/8/8/8/R3K3 w", "", "a4", 0x0003, "a4=R a1=_"},
    // Promotion: the letter at the end chooses, a queen by default; e8Q fits no form.
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e8Q", TEXT_MOVE_ILLEGAL, "e7=P e8=_"},
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e8=N", 0x4647, "e8=N e7=_"},
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e7e8n", 0x4647, "e8=N"},
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e8", 0x4647, "e8=Q"},
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e8=Q", 0x4647, "e8=Q"},
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e7e8", 0x4647, "e8=Q"},
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e8=K", TEXT_MOVE_ILLEGAL, ""},
    {"k7/4P3/8/8/8/8/8/4K3 w", "", "e8=", TEXT_MOVE_ILLEGAL, ""},
    {"k4r2/4P3/8/8/8/8/8/4K3 w", "", "exf8=R+", 0x4657, "f8=R"},
    {"4k3/8/8/8/8/8/3p4/K7 b", "", "d1=n", 0x3130, "d1=n"},
    {"4k3/8/8/8/8/8/3p4/K7 b", "", "d1", 0x3130, "d1=q"},
    // Castling words, in either case and with decorations; it is the side to move that castles.
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "O-O", 0x4060, "g1=K f1=R e1=_ h1=_"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "o-o", 0x4060, "g1=K f1=R"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "O-O+", 0x4060, "g1=K"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "0-0", 0x4060, "g1=K"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "e1g1", 0x4060, "g1=K f1=R"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "O-O-O", 0x4020, "c1=K d1=R a1=_ e1=_"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "0-0-0", 0x4020, "c1=K d1=R"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w", "", "e1c1", 0x4020, "c1=K d1=R"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b", "", "O-O", 0x4767, "g8=k f8=r"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b", "", "e8c8", 0x4727, "c8=k d8=r"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b", "", "O-O-O", 0x4727, "c8=k d8=r"},
    // ... refused through a piece in between, an attacked passing square or a check.
    {"r3k2r/8/8/8/8/8/8/R3K1NR w", "", "O-O", TEXT_MOVE_ILLEGAL, "g1=N e1=K"},
    {"r3k2r/8/8/8/8/8/5b2/R3K2R w", "", "O-O", TEXT_MOVE_ILLEGAL, "e1=K h1=R"},
    {"r3k2r/8/8/8/8/8/8/RN2K2R w", "", "O-O-O", TEXT_MOVE_ILLEGAL, ""},
    {"r3kr2/8/8/8/8/8/8/R3K2R w", "", "O-O", TEXT_MOVE_ILLEGAL, ""},
    {"r3k2r/4r3/8/8/8/8/8/R3K2R w", "", "O-O", TEXT_MOVE_ILLEGAL, ""},
    {"r3k2r/8/8/8/8/8/8/R6R w", "", "O-O", TEXT_MOVE_ILLEGAL, ""},
    // The b-square may be attacked in long castling; the king does not pass it.
    {"1r2k3/8/8/8/8/8/8/R3K3 w", "", "O-O-O", 0x4020, "c1=K d1=R"},
};

// Plays `prelude` texts on the board; every one must be accepted.
void play_prelude(TextBoard& board, const std::string& prelude)
{
    std::istringstream words(prelude);
    std::string word;
    while (words >> word) {
        ASSERT_NE(apply_move_text(board, word.c_str()), TEXT_MOVE_ILLEGAL) << word;
    }
}

// The text's code, and on a refusal an untouched board; the squares of `after` as listed.
void expect_move_text(const MoveTextCase& c)
{
    SCOPED_TRACE(std::string(c.fen) + " | " + c.prelude + " | \"" + c.text + "\"");
    TextBoard board = board_from_fen(c.fen);
    play_prelude(board, c.prelude);
    const TextBoard before = board;
    const TextMoveCode code = apply_move_text(board, c.text);
    EXPECT_EQ(code, c.expected) << std::hex << code;
    if (c.expected == TEXT_MOVE_ILLEGAL) {
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0) << "a refused text changed the board";
    } else {
        EXPECT_NE(board.black_to_move, before.black_to_move);
    }
    std::istringstream checks(c.after);
    std::string check;
    while (checks >> check) {
        const char expected = check[3] == '_' ? ' ' : check[3];
        EXPECT_EQ(at(board, check.substr(0, 2).c_str()), expected) << check;
    }
}

TEST(MoveTextTest, EachFormFindsItsMoveOrRefusesWithTheBoardUnchanged)
{
    for (const MoveTextCase& c : CASES) {
        expect_move_text(c);
    }
}

// A damaged book is kept out only by these refusals: book moves as folivant plays them (four
// characters and a line end) that a piece in the way or a pawn that made no double step forbids,
// and short texts whose piece is found only by seeing which path is blocked.
const MoveTextCase BLOCKED_AND_UNEARNED[] = {
    {START, "", "f1c4\n", TEXT_MOVE_ILLEGAL, "f1=B c4=_"},
    {START, "", "a1a3\n", TEXT_MOVE_ILLEGAL, ""},
    {START, "", "d1h5\n", TEXT_MOVE_ILLEGAL, ""},
    {START, "e2e4", "f8a3\n", TEXT_MOVE_ILLEGAL, ""},
    {START, "g1f3 d7d5", "f2f4\n", TEXT_MOVE_ILLEGAL, "f2=P f3=N f4=_"},
    {START, "e2e4 b8c6 d2d4", "c7c5\n", TEXT_MOVE_ILLEGAL, "c7=p"},
    {START, "e2e4 d7d6 e4e5 d6d5", "e5d6\n", TEXT_MOVE_ILLEGAL, "e5=P d5=p d6=_"},
    {START, "e2e3 d7d5 g1f3 d5d4 e3e4", "d4e3\n", TEXT_MOVE_ILLEGAL, "d4=p e4=P"},
    {"R7/7k/8/p7/8/8/8/R3K3 w", "", "Ra6", 0x0705, "a6=R a8=_ a1=R"},
    {"4k3/8/8/8/8/2N5/1B3B2/4K3 w", "", "Bd4", 0x5133, "d4=B f2=_ b2=B"},
    {"3Q3k/8/8/8/8/3p4/8/3QK3 w", "", "Qd5", 0x3734, "d5=Q d8=_ d1=Q"},
};

TEST(MoveTextTest, PiecesInTheWayAndPawnsWithoutADoubleStepDecide)
{
    for (const MoveTextCase& c : BLOCKED_AND_UNEARNED) {
        expect_move_text(c);
    }
}

// After e4 d5 e5 f5 the pawn on e5 may take f5 en passant, by the long or the files-only text.
TEST(MoveTextTest, EnPassantTakesThePawnBesideAndOnlyRightAfterItsDoubleStep)
{
    for (const char* text : {"exf6", "ef", "e5f6", "exf6 e.p."}) {
        SCOPED_TRACE(text);
        TextBoard board;
        reset_text_board(board);
        play_prelude(board, "e2e4 d7d5 e4e5 f7f5");
        EXPECT_EQ(apply_move_text(board, text), 0x4455);
        EXPECT_EQ(at(board, "f6"), 'P');
        EXPECT_EQ(at(board, "f5"), ' ');
        EXPECT_EQ(at(board, "e5"), ' ');
    }
    TextBoard board;
    reset_text_board(board);
    play_prelude(board, "e4 d5 e5 f5 Nf3 Nc6");
    EXPECT_EQ(apply_move_text(board, "exf6"), TEXT_MOVE_ILLEGAL) << "the chance passed with the next move";
    EXPECT_EQ(apply_move_text(board, "exd6"), TEXT_MOVE_ILLEGAL) << "d5 did not just arrive";
}

TEST(MoveTextTest, BlackTakesEnPassantTowardsRankOne)
{
    TextBoard board;
    reset_text_board(board);
    play_prelude(board, "Nf3 d5 Nc3 d4 e4");
    EXPECT_EQ(apply_move_text(board, "dxe3"), 0x3342);
    EXPECT_EQ(at(board, "e4"), ' ');
    EXPECT_EQ(at(board, "e3"), 'p');
}

TEST(MoveTextTest, KingCheckNeedsAKingOfThatLetter)
{
    TextBoard board = board_from_fen("4k3/8/8/8/8/8/8/4K2r w");
    EXPECT_EQ(is_king_in_check(board, 'K'), 1);
    EXPECT_EQ(is_king_in_check(board, 'k'), 0);
    EXPECT_EQ(is_king_in_check(board, 'Q'), -1);
    board = board_from_fen("8/8/8/8/8/8/8/R6R w");
    EXPECT_EQ(is_king_in_check(board, 'K'), -1);
    EXPECT_EQ(check_move(board, 0, 0, 1, 0), MOVE_IMPOSSIBLE) << "without a king no move is safe";
}

TEST(MoveTextTest, PromotionLetterLooksBackOverDecorationsButNotBeforeTheFirstByte)
{
    struct Case {
        const char* text;
        char letter;
    };
    const Case cases[] = {{"e8=N+", 'n'}, {"e7e8q", 'q'}, {"e8", 0}, {"", 0}, {"+", 0}, {"B", 'b'}, {"e8=K", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(promotion_letter(c.text), c.letter) << c.text;
    }
}

}  // namespace
