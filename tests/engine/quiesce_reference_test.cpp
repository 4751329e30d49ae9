// The capture search against a plain one written from its rules alone: the scan-order
// generators, the full move list of the leaf in gain order, captures tried in list order, the
// threat test from a full generation. The leaf's value must agree exactly, also when it comes
// from the leaves kept before and when the same position stands with other material counters,
// and so must every capture-search value inside its window, on every position of a walk
// through sharp and endgame positions, in a phase where pawn captures threaten and in one where
// they do not.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/move_gen.h"
#include "engine/ordering.h"
#include "engine/quiesce.h"
#include "engine/search_types.h"
#include "tests/support/fen.h"
#include "tests/support/perft.h"

namespace {

bool list_captures_king(const MoveNode* list)
{
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        if (captures_king(*move)) {
            return true;
        }
    }
    return false;
}

std::int32_t plain_captures(const Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth);

// The position after `move` searched with the given window, from the mover's view.
std::int32_t plain_child(const Board& board, const MoveNode& move, std::int32_t alpha, std::int32_t beta,
                         std::uint16_t depth)
{
    Board* child = make_move_copy(board, move);
    material_do_move(move);
    const std::int32_t value = -plain_captures(*child, alpha, beta, depth);
    material_undo_move(move);
    release_board(child);
    return value;
}

std::int32_t plain_captures(const Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth)
{
    std::int32_t best = material_score(board);
    if (depth == 0 || best >= beta) {
        return best;
    }
    MoveList list = generate_captures(board);
    if (list_captures_king(list)) {
        free_move_list(&list);
        return QSEARCH_KING_CAPTURE;
    }
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        const std::int32_t value = plain_child(board, *move, -beta, -(alpha > best ? alpha : best), depth - 1);
        if (value > best) {
            best = value;
            if (best >= beta) {
                break;
            }
        }
    }
    free_move_list(&list);
    return best;
}

bool plain_threat(const Board& board)
{
    Board flipped = board;
    flipped.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    MoveList list = generate_moves(flipped);
    const bool pawns_count = search_state.game_phase == PHASE_LATE_ENDGAME;
    bool threat = false;
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        const bool pawn = move->captured == WHITE_PAWN || move->captured == BLACK_PAWN;
        threat = threat || (move->captured != EMPTY && (pawns_count || !pawn));
    }
    free_move_list(&list);
    return threat;
}

std::int32_t plain_leaf(const Board& board)
{
    MoveList list = generate_moves(board);
    order_moves_by_gain(&list);
    if (list != nullptr && captures_king(*list)) {
        free_move_list(&list);
        return KING_CAPTURE;
    }
    std::int32_t best = -INFINITE_SCORE;
    if (!plain_threat(board)) {
        keep_leading_captures(&list);
        best = material_score(board);
    }
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        const std::int32_t value = plain_child(board, *move, -INFINITE_SCORE, -best, QUIESCE_DEPTH);
        best = value > best ? value : best;
    }
    free_move_list(&list);
    return best;
}

void expect_same_values(Board& board, const std::string& where)
{
    const std::int32_t leaf = plain_leaf(board);
    EXPECT_EQ(quiesce_leaf(board), leaf) << where;
    EXPECT_EQ(quiesce_leaf(board), leaf) << where << " met again";
    // The same position reached along lines that changed the material otherwise: a White pawn
    // more (in the balance and the total alike), a pawn of each side more, a Black pawn more,
    // each pawn count one higher.
    struct Shift {
        std::int32_t diff;
        std::int32_t total;
        std::int32_t white_pawns;
        std::int32_t black_pawns;
    };
    constexpr Shift SHIFTS[] = {{PAWN_VALUE, PAWN_VALUE, 0, 0},
                                {0, 2 * PAWN_VALUE, 0, 0},
                                {-PAWN_VALUE, PAWN_VALUE, 0, 0},
                                {0, 0, 1, 0},
                                {0, 0, 0, 1}};
    for (const Shift& shift : SHIFTS) {
        eval_state.material_diff_change += shift.diff;
        eval_state.material_total_change += shift.total;
        eval_state.white_pawns += shift.white_pawns;
        eval_state.black_pawns += shift.black_pawns;
        EXPECT_EQ(quiesce_leaf(board), plain_leaf(board))
            << where << " with counters shifted by " << shift.diff << " " << shift.total << " "
            << shift.white_pawns << " " << shift.black_pawns;
        eval_state.material_diff_change -= shift.diff;
        eval_state.material_total_change -= shift.total;
        eval_state.white_pawns -= shift.white_pawns;
        eval_state.black_pawns -= shift.black_pawns;
    }
    // The same squares with other words: no castling rights, en passant opened on the e-file
    // or closed.
    Board words = board;
    words.castle_white_kingside = words.castle_white_queenside = 0;
    words.castle_black_kingside = words.castle_black_queenside = 0;
    EXPECT_EQ(quiesce_leaf(words), plain_leaf(words)) << where << " without castling";
    words.ep_possible = board.ep_possible == 0 ? 1 : 0;
    words.ep_file = board.ep_possible == 0 ? 4 : EP_NONE;
    EXPECT_EQ(quiesce_leaf(words), plain_leaf(words)) << where << " with en passant turned";
    const GamePhase phase = search_state.game_phase;
    search_state.game_phase = phase == PHASE_LATE_ENDGAME ? PHASE_MIDDLEGAME : PHASE_LATE_ENDGAME;
    EXPECT_EQ(quiesce_leaf(board), plain_leaf(board)) << where << " in phase " << search_state.game_phase;
    search_state.game_phase = phase;
    constexpr std::int32_t WINDOWS[][2] = {{-INFINITE_SCORE, INFINITE_SCORE}, {-INFINITE_SCORE, 0}, {-150, 150}};
    for (const auto& window : WINDOWS) {
        // Past beta a fail-soft value says only that beta was reached.
        const std::int32_t beta = window[1];
        const std::int32_t plain = plain_captures(board, window[0], beta, QUIESCE_DEPTH);
        const std::int32_t value = quiesce_captures(board, window[0], beta, QUIESCE_DEPTH);
        if (plain >= beta) {
            EXPECT_GE(value, beta) << where << " window " << window[0] << " " << beta;
        } else {
            EXPECT_EQ(value, plain) << where << " window " << window[0] << " " << beta;
        }
    }
}

// Every pseudo-legal line to `depth`, both sides to move at each position.
void walk(const Board& board, std::uint32_t depth, const std::string& where)
{
    Board leaf = board;
    expect_same_values(leaf, where);
    leaf.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    expect_same_values(leaf, where + " flipped");
    if (depth == 0 || ::testing::Test::HasFailure()) {
        return;
    }
    MoveList moves = generate_moves(board);
    for (const MoveNode* move = moves; move != nullptr; move = move->next) {
        Board* child = make_move_copy(board, *move);
        char text[6];
        move_text(*move, text);
        walk(*child, depth - 1, where + " " + text);
        release_board(child);
    }
    free_move_list(&moves);
}

class CaptureSearchReference : public ::testing::TestWithParam<GamePhase> {
protected:
    void TearDown() override { search_state.game_phase = PHASE_OPENING; }
};

TEST_P(CaptureSearchReference, SameValuesAlongEveryLine)
{
    search_state.game_phase = GetParam();
    const std::string_view endgames[] = {
        "8/5pk1/6p1/3R4/5P2/r5PK/8/8 b - - 0 1",
        "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
        "2r3k1/1P3ppp/8/8/8/8/5PPP/1R4K1 w - - 0 1",
    };
    for (const PerftPosition& position : PERFT_POSITIONS) {
        Board board = board_from_fen(position.fen);
        prepare_eval_state(board);
        walk(board, 1, std::string(position.name));
        release_eval_state();
    }
    for (std::string_view fen : endgames) {
        Board board = board_from_fen(fen);
        prepare_eval_state(board);
        walk(board, 2, std::string(fen));
        release_eval_state();
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, CaptureSearchReference, ::testing::Values(PHASE_MIDDLEGAME, PHASE_LATE_ENDGAME));

}  // namespace
