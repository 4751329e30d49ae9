/*
 * Counts leaves depth first: each level generates the moves, filters out the illegal ones and
 * recurses into a copied board for each survivor.
 */
#include "tests/support/perft.h"

#include "engine/edition.h"
#include "engine/legality.h"
#include "engine/move.h"

std::uint64_t perft(const Board& board, std::uint32_t depth)
{
    if (depth == 0) {
        return 1;
    }
    MoveList moves = edition_generate_moves(board);
    remove_illegal_moves(board, &moves);
    std::uint64_t leaves = 0;
    if (depth == 1) {
        // The filter has already tried every move once; the survivors are the leaves.
        leaves = count_moves(moves);
    } else {
        // A child is released before the next is made, so one copy per level is alive.
        for (const MoveNode* move = moves; move != nullptr; move = move->next) {
            Board* child = edition_make_move_copy(board, *move);
            leaves += perft(*child, depth - 1);
            release_board(child);
        }
    }
    free_move_list(&moves);
    return leaves;
}
