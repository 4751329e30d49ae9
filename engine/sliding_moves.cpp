// Rook, bishop and queen moves: one written-out loop per ray, nearest square first.

#include "engine/engine_state.h"
#include "engine/move_gen.h"

namespace {

// The ray has met a piece on (to_file, to_rank): a move unless it is an own piece; true when
// the ray may go on past it (a code of neither side).
bool meets_piece(const Board& board, std::uint32_t file, std::uint32_t rank, std::uint32_t to_file,
                 std::uint32_t to_rank, PieceCode target)
{
    if (is_side_piece(target, move_gen_context.own_king)) {
        return false;
    }
    add_move(board, move_gen_context.slider_code, file, rank, to_file, to_rank);
    return !is_side_piece(target, other_king(move_gen_context.own_king));
}

// Adds the move to (to_file, to_rank) unless an own piece blocks it; true while the ray may
// go on past this square (it was empty). An empty square belongs to neither side, and a
// capture generation refuses a slide onto it, so it is passed over without either; the
// generation's kind is fixed for a whole piece, so it is a parameter of the rays.
template <bool CapturesOnly>
bool ray_step(const Board& board, std::uint32_t file, std::uint32_t rank, std::uint32_t to_file,
                     std::uint32_t to_rank)
{
    const PieceCode target = board.squares[square_index(to_file, to_rank)];
    if (target != EMPTY) {
        return meets_piece(board, file, rank, to_file, to_rank, target);
    }
    if constexpr (!CapturesOnly) {
        add_move(board, move_gen_context.slider_code, file, rank, to_file, to_rank);
    }
    return true;
}

template <bool CapturesOnly>
void orthogonal_rays(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    for (std::uint32_t r = rank + 1; r <= 7; ++r) {
        if (!ray_step<CapturesOnly>(board, file, rank, file, r)) break;
    }
    for (std::uint32_t f = file + 1; f <= 7; ++f) {
        if (!ray_step<CapturesOnly>(board, file, rank, f, rank)) break;
    }
    for (std::uint32_t r = rank; r-- > 0;) {
        if (!ray_step<CapturesOnly>(board, file, rank, file, r)) break;
    }
    for (std::uint32_t f = file; f-- > 0;) {
        if (!ray_step<CapturesOnly>(board, file, rank, f, rank)) break;
    }
}

template <bool CapturesOnly>
void diagonal_rays(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    for (std::uint32_t f = file + 1, r = rank + 1; f <= 7 && r <= 7; ++f, ++r) {
        if (!ray_step<CapturesOnly>(board, file, rank, f, r)) break;
    }
    for (std::uint32_t f = file + 1, r = rank; f <= 7 && r-- > 0; ++f) {
        if (!ray_step<CapturesOnly>(board, file, rank, f, r)) break;
    }
    for (std::uint32_t f = file, r = rank; f-- > 0 && r-- > 0;) {
        if (!ray_step<CapturesOnly>(board, file, rank, f, r)) break;
    }
    for (std::uint32_t f = file, r = rank + 1; f-- > 0 && r <= 7; ++r) {
        if (!ray_step<CapturesOnly>(board, file, rank, f, r)) break;
    }
}

}  // namespace

void gen_orthogonal_slides(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    if (move_gen_context.captures_only != 0) {
        orthogonal_rays<true>(board, file, rank);
    } else {
        orthogonal_rays<false>(board, file, rank);
    }
}

void gen_diagonal_slides(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    if (move_gen_context.captures_only != 0) {
        diagonal_rays<true>(board, file, rank);
    } else {
        diagonal_rays<false>(board, file, rank);
    }
}
