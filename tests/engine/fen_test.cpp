// The position-text reader that the tests and the benchmark build their boards with.

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/fen.h"

namespace {

// Checks every square and every field of the starting position, so a swapped file, rank or right
// shows up by itself.
TEST(Fen, InitialPositionWordByWord)
{
    const Board board = board_from_fen(START_FEN);
    constexpr PieceCode FIRST_RANK[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                         WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
    for (std::uint32_t file = 0; file < 8; ++file) {
        EXPECT_EQ(board.squares[square_index(file, 0)], FIRST_RANK[file]);
        EXPECT_EQ(board.squares[square_index(file, 1)], WHITE_PAWN);
        for (std::uint32_t rank = 2; rank < 6; ++rank) {
            EXPECT_EQ(board.squares[square_index(file, rank)], EMPTY);
        }
        EXPECT_EQ(board.squares[square_index(file, 6)], BLACK_PAWN);
        // Black's codes lie six above White's for the same piece, so one table describes both back
        // ranks.
        EXPECT_EQ(board.squares[square_index(file, 7)], FIRST_RANK[file] + 6);
    }
    EXPECT_EQ(board.side_to_move, SIDE_WHITE);
    EXPECT_EQ(board.castle_white_kingside, 1u);
    EXPECT_EQ(board.castle_white_queenside, 1u);
    EXPECT_EQ(board.castle_black_kingside, 1u);
    EXPECT_EQ(board.castle_black_queenside, 1u);
    // No en passant square is expressed twice, by the flag and by EP_NONE, and both have to agree.
    EXPECT_EQ(board.ep_possible, 0u);
    EXPECT_EQ(board.ep_file, EP_NONE);
}

// The text stops after four fields, so the move counters may be left out. Rights are taken as
// written although no rooks are on the board, and "e3" is kept as file 4 only.
TEST(Fen, SideRightsAndEnPassantFields)
{
    const Board board = board_from_fen("4k3/8/8/8/3pP3/8/8/4K3 b Kq e3");
    EXPECT_EQ(board.side_to_move, SIDE_BLACK);
    EXPECT_EQ(board.castle_white_kingside, 1u);
    EXPECT_EQ(board.castle_white_queenside, 0u);
    EXPECT_EQ(board.castle_black_kingside, 0u);
    EXPECT_EQ(board.castle_black_queenside, 1u);
    EXPECT_EQ(board.ep_possible, 1u);
    EXPECT_EQ(board.ep_file, 4u);
    EXPECT_EQ(board.squares[square_index(3, 3)], BLACK_PAWN);
    EXPECT_EQ(board.squares[square_index(4, 3)], WHITE_PAWN);
}

// Each text departs from the accepted form in one respect. Some look harmless: "44" adds up to
// eight files, "QK" only swaps the order, "- 0" gives one counter without the other, and the last
// one merely doubles a space. All must give no board rather than a repaired one.
TEST(Fen, MalformedTextsAreRefused)
{
    constexpr std::string_view MALFORMED[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w QK -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i3",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w KQkq -",
    };
    for (std::string_view text : MALFORMED) {
        // The quotes in the message make the empty text and doubled spaces visible.
        EXPECT_FALSE(parse_fen(text).has_value()) << "'" << text << "'";
    }
}

}  // namespace
