// The capture set, the square-set capture test and the quiet moves from the square sets answer
// exactly as the scan-order generation does, the capture set in the order the capture search
// tries it (also when found for the board after a move without that board), and the square sets changed by a move equal those
// built from the board it leads to, on every position of a walk through sharp positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/capture_set.h"
#include "engine/move_gen.h"
#include "engine/piece_maps.h"
#include "engine/quiet_moves.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"
#include "tests/support/perft.h"

namespace {

// Every field but the links, as one comparable text per move, in list order.
std::vector<std::string> move_texts(const MoveNode* list)
{
    std::vector<std::string> texts;
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        char text[6];
        move_text(*move, text);
        texts.push_back(std::string(text) + " " + std::to_string(move->piece) + " " + std::to_string(move->captured) +
                        " " + std::to_string(move->promotion) + " " + std::to_string(move->en_passant));
    }
    return texts;
}

// The same, sorted.
std::vector<std::string> move_set(const MoveNode* list)
{
    std::vector<std::string> set = move_texts(list);
    std::sort(set.begin(), set.end());
    return set;
}

// The list holds a capture onto an occupied square (en passant lands on an empty one), of a
// pawn only when pawns count.
bool list_captures_any(const MoveNode* list, bool pawns_count)
{
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        if (move->captured != EMPTY && move->en_passant == 0 &&
            (pawns_count || (move->captured != WHITE_PAWN && move->captured != BLACK_PAWN))) {
            return true;
        }
    }
    return false;
}

// The order the capture search relies on: a king capture, when the list has one, at its head.
// In `by_victim` order the captures that do not promote also come by victim, the most valuable
// first.
void expect_try_order(const MoveNode* list, bool by_victim, std::string_view where)
{
    bool holds_king_capture = false;
    std::int32_t last_victim = KING_VALUE;
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        holds_king_capture = holds_king_capture || captures_king(*move);
        if (by_victim && move->promotion == EMPTY) {
            const std::int32_t victim = std::abs(piece_value(move->captured));
            EXPECT_LE(victim, last_victim) << where;
            last_victim = victim;
        }
    }
    if (holds_king_capture) {
        EXPECT_TRUE(captures_king(*list)) << where;
    }
}

// The generated moves that neither capture nor promote against the quiet moves of every own
// piece from the square sets, castling included.
void expect_same_quiet_moves(const Board& board, const PieceMaps& maps, std::string_view where)
{
    MoveList generated = generate_moves(board);
    MoveList quiet_generated = nullptr;
    for (const MoveNode* move = generated; move != nullptr; move = move->next) {
        if (move->captured == EMPTY && move->promotion == EMPTY) {
            MoveNode* copy = copy_move_node(*move);
            copy->next = quiet_generated;
            quiet_generated = copy;
        }
    }
    MoveList from_sets = nullptr;
    const PieceCode own_king = board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING;
    for (PieceCode piece = own_king; piece < own_king + 6; ++piece) {
        for (SquareSet pieces = maps.by_code[piece]; pieces != 0;) {
            const std::uint32_t from = pop_square(pieces);
            push_quiet_moves(from_sets, board, piece, from, quiet_targets(maps, piece, from));
            if (piece == own_king) {
                push_castling_moves(from_sets, board, piece, from);
            }
        }
    }
    EXPECT_TRUE(links_consistent(from_sets)) << where;
    EXPECT_EQ(move_set(from_sets), move_set(quiet_generated)) << where;
    free_move_list(&generated);
    free_move_list(&quiet_generated);
    free_move_list(&from_sets);
}

void expect_same_answers(const Board& board, std::string_view where)
{
    MoveList scanned = generate_captures(board);
    MoveList found = generate_capture_set(board);
    EXPECT_TRUE(links_consistent(found)) << where;
    EXPECT_EQ(move_set(found), move_set(scanned)) << where;
    expect_try_order(found, true, where);
    MoveList ordered = generate_captures(board);
    order_captures_to_try(&ordered);
    EXPECT_TRUE(links_consistent(ordered)) << where;
    EXPECT_EQ(move_set(ordered), move_set(scanned)) << where;
    expect_try_order(ordered, false, where);
    free_move_list(&ordered);

    const PieceCode mover_king = board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING;
    const PieceMaps maps = piece_maps(board);
    const SquareSet enemy = side_squares(maps, other_king(mover_king));
    const SquareSet enemy_pawns = maps.by_code[other_king(mover_king) + 5];
    EXPECT_EQ(side_reaches(maps, mover_king, enemy), list_captures_any(scanned, true)) << where;
    EXPECT_EQ(side_reaches(maps, mover_king, enemy & ~enemy_pawns), list_captures_any(scanned, false)) << where;
    expect_same_quiet_moves(board, maps, where);
    free_move_list(&scanned);
    free_move_list(&found);
}

void expect_same_maps(const PieceMaps& changed, const PieceMaps& built, std::string_view where)
{
    EXPECT_EQ(changed.occupied, built.occupied) << where;
    for (PieceCode code = EMPTY; code <= BLACK_PAWN; ++code) {
        EXPECT_EQ(changed.by_code[code], built.by_code[code]) << where << " code " << code;
    }
}

bool is_double_step(const MoveNode& move)
{
    return (move.piece == WHITE_PAWN || move.piece == BLACK_PAWN) &&
           (move.to.rank == move.from.rank + 2 || move.from.rank == move.to.rank + 2);
}

// The capture set of the board after a move, found without that board, is the one of that
// board, in the same order.
void expect_same_list_after(const Board& board, const MoveNode& move, const PieceMaps& played, const Board& child,
                            std::string_view where)
{
    MoveList after = generate_capture_set_after(board, move, played);
    MoveList on_child = generate_capture_set(child);
    EXPECT_TRUE(links_consistent(after)) << where;
    EXPECT_EQ(move_texts(after), move_texts(on_child)) << where;
    free_move_list(&after);
    free_move_list(&on_child);
}

// Every pseudo-legal line to `depth` (kings may stand attacked or be gone), both sides to move.
void walk(const Board& board, std::uint32_t depth, std::string_view name)
{
    expect_same_answers(board, name);
    Board flipped = board;
    flipped.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    expect_same_answers(flipped, name);
    if (depth == 0 || ::testing::Test::HasFailure()) {
        return;
    }
    const PieceMaps maps = piece_maps(board);
    MoveList moves = generate_moves(board);
    for (const MoveNode* move = moves; move != nullptr; move = move->next) {
        Board* child = make_move_copy(board, *move);
        PieceMaps played = maps;
        play_on_maps(played, board, *move, *child);
        expect_same_maps(played, piece_maps(*child), name);
        if (!moves_other_squares(*move) && !is_double_step(*move)) {
            expect_same_list_after(board, *move, played, *child, name);
        }
        walk(*child, depth - 1, name);
        release_board(child);
    }
    free_move_list(&moves);
}

TEST(CaptureSet, SameMovesAndCaptureTestAsTheScanAlongSharpLines)
{
    for (const PerftPosition& position : PERFT_POSITIONS) {
        walk(board_from_fen(position.fen), 2, position.name);
    }
}

TEST(CaptureSet, SameMovesOnOddBoards)
{
    const std::string_view fens[] = {
        "P6p/8/8/8/8/8/8/p6P w - -",                  // pawns on the first and last ranks move nowhere
        "n1n5/1P6/8/8/8/8/8/8 w - -",                 // promotions ahead and to both sides
        "8/8/8/8/8/8/1p6/N1N5 b - -",                 // the same for Black
        "1n6/P7/8/8/8/8/8/7K w - -",                  // a blocked file but a capture
        "1k6/P7/8/8/8/8/8/7K w - -",                  // a promotion that takes the king
        "8/8/8/3pP3/8/8/8/8 w - d6 0 1",              // en passant is not a capture here
        "k7/8/8/3q4/8/8/8/Q6K w - -",                 // queens on open lines, the king in reach
        "8/8/8/8/8/8/8/8 w - -",                      // nothing at all
        "RRRRRRRR/rrrrrrrr/8/8/8/8/BBBBBBBB/bbbbbbbb w - -",
        "8/pppppppp/8/8/8/8/PPPPPPPP/8 w - -",        // single and double steps, some blocked
        "8/1p6/1N6/8/8/6n1/6P1/8 b - -",              // steps blocked at once
        "4k3/8/8/8/8/8/8/R3K2R w KQ -",               // castling both ways
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -",           // the same for Black
        "4k3/8/8/8/8/8/4r3/R3K2R w KQ -",             // not out of check
        "4k3/8/8/8/8/8/3r4/R3K2R w KQ -",             // not through an attacked square
        "4k3/8/8/8/8/8/8/RN2K1NR w KQ -",             // not past a piece
        "4k3/8/8/8/8/8/8/R2K3R w KQ -",               // rights kept with the king elsewhere
        "KK6/8/8/8/8/8/8/6kk w - -",                  // two kings each step
    };
    for (std::string_view fen : fens) {
        walk(board_from_fen(fen), 1, fen);
    }
}

}  // namespace
