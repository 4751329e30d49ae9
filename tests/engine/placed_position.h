#pragma once
// Positions placed straight into a board and the evaluation state, so that an evaluation term
// can be tried on a handful of pieces without building the whole state from a position.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine_state.h"
#include "engine/evaluate.h"

// A term of the board and its square sets; terms of other arguments are wrapped in a lambda.
using BoardTerm = void (*)(const Board&, const PieceMaps&);

// The same pieces with colours swapped and ranks reversed: "Kg1 pf7" becomes "kg8 Pf2".
inline std::string mirrored_pieces(std::string_view pieces)
{
    std::string mirrored(pieces);
    for (std::size_t i = 0; i + 2 < mirrored.size(); i += 4) {
        const char letter = mirrored[i];
        mirrored[i] = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter - 'A' + 'a');
        mirrored[i + 2] = static_cast<char>('1' + '8' - mirrored[i + 2]);
    }
    return mirrored;
}

class PlacedPositionTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }

    // The lists point into this fixture's pool: leave nothing behind for the next test.
    void TearDown() override { eval_state = EvalState{}; }

    void clear()
    {
        eval_state = EvalState{};
        board = Board{};
        board.side_to_move = SIDE_WHITE;
        board.ep_file = EP_NONE;
        used = 0;
    }

    // Clears, then puts each piece ("Kg1 Pf2 kh8", upper case White) on the board and in its
    // list, sets the king squares, and the home and castled flags as a root position has them.
    void place(std::string_view pieces)
    {
        clear();
        for (std::size_t i = 0; i + 2 < pieces.size(); i += 4) {
            put(pieces[i], static_cast<std::uint32_t>(pieces[i + 1] - 'a'),
                static_cast<std::uint32_t>(pieces[i + 2] - '1'));
        }
        constexpr PieceCode HOME_ROW[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                           WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
        for (std::uint32_t file = 0; file < 8; ++file) {
            eval_state.white_home[file] = board.squares[square_index(file, 0)] == HOME_ROW[file] ? 1 : 0;
            eval_state.black_home[file] = board.squares[square_index(file, 7)] == HOME_ROW[file] + 6 ? 1 : 0;
        }
        eval_state.white_castled = board.squares[square_index(4, 0)] == WHITE_KING ? 0 : 1;
        eval_state.black_castled = board.squares[square_index(4, 7)] == BLACK_KING ? 0 : 1;
    }

    // Castling rights from a subset of "KQkq".
    void set_rights(std::string_view rights)
    {
        board.castle_white_kingside = rights.find('K') != std::string_view::npos ? 1 : 0;
        board.castle_white_queenside = rights.find('Q') != std::string_view::npos ? 1 : 0;
        board.castle_black_kingside = rights.find('k') != std::string_view::npos ? 1 : 0;
        board.castle_black_queenside = rights.find('q') != std::string_view::npos ? 1 : 0;
    }

    // What one term adds to an empty accumulator, with the pawns per file counted first.
    std::int32_t run(BoardTerm term)
    {
        const PieceMaps maps = piece_maps(board);
        count_pawns_per_file(maps);
        eval_state.eval_accumulator = 0;
        term(board, maps);
        return eval_state.eval_accumulator;
    }

    Board board{};

private:
    void put(char letter, std::uint32_t file, std::uint32_t rank)
    {
        const bool white = letter < 'a';
        const char upper = white ? letter : static_cast<char>(letter - 'a' + 'A');
        const std::string_view letters = "KQRBNP";
        ASSERT_LT(letters.find(upper), letters.size()) << "unknown piece letter " << letter;
        const PieceCode code = static_cast<PieceCode>(letters.find(upper)) + (white ? WHITE_KING : BLACK_KING);
        ASSERT_LT(file, 8U);
        ASSERT_LT(rank, 8U);
        board.squares[square_index(file, rank)] = code;
        SquareNode square{file, rank, nullptr, nullptr};
        switch (upper) {
        case 'K':
            (white ? eval_state.white_king : eval_state.black_king) = square;
            return;
        case 'Q':
            push(white ? eval_state.white_queen_list : eval_state.black_queen_list, square);
            return;
        case 'R':
            push(white ? eval_state.white_rook_list : eval_state.black_rook_list, square);
            return;
        case 'B':
            push(white ? eval_state.white_bishop_list : eval_state.black_bishop_list, square);
            return;
        case 'N':
            push(white ? eval_state.white_knight_list : eval_state.black_knight_list, square);
            return;
        default:
            push(white ? eval_state.white_pawn_list : eval_state.black_pawn_list, square);
            ++(white ? eval_state.white_pawns : eval_state.black_pawns);
            return;
        }
    }

    void push(SquareList& list, SquareNode square)
    {
        ASSERT_LT(used, std::size(pool));
        SquareNode& node = pool[used++];
        node = square;
        node.next = list;
        if (list != nullptr) {
            list->prev = &node;
        }
        list = &node;
    }

    SquareNode pool[64]{};
    std::uint32_t used = 0;
};
