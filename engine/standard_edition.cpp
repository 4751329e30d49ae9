// kestrova's bindings of the engine core's edition points.

#include "engine/edition.h"

#include <array>

#include "engine/capture_set.h"
#include "engine/engine_state.h"
#include "engine/move_gen.h"

Board* edition_make_move_copy(const Board& board, const MoveNode& move) { return make_move_copy(board, move); }

MoveList edition_generate_moves(const Board& board) { return generate_moves(board); }

// The capture set comes in the order the capture search tries it.
MoveList edition_generate_captures(const Board& board, const PieceMaps& maps)
{
    return generate_capture_set(board, maps);
}

// The capture set needs no board of its own.
MoveList edition_generate_captures_after(const Board& board, const MoveNode& move, const PieceMaps& maps,
                                         Board*& child)
{
    child = nullptr;
    return generate_capture_set_after(board, move, maps);
}

const std::int32_t ISOLATED_PAWN_PENALTY = 14;
const std::int32_t OPENING_EARLY_QUEEN_WEIGHT = 11;

namespace {

// What a side's pawns on ranks 3 to 6 of one file score, by those four ranks as the bits of a
// nibble (rank 3 the lowest).
using RankScores = std::array<std::int32_t, 16>;

constexpr RankScores rank_scores(std::int32_t third, std::int32_t fourth, std::int32_t fifth, std::int32_t sixth)
{
    const std::int32_t by_rank[4] = {third, fourth, fifth, sixth};
    RankScores scores{};
    for (std::uint32_t ranks = 0; ranks < 16; ++ranks) {
        for (std::uint32_t rank = 0; rank < 4; ++rank) {
            scores[ranks] += ((ranks >> rank) & 1) != 0 ? by_rank[rank] : 0;
        }
    }
    return scores;
}

// The centre squares (d4, d5, e4, e5) are worth 25, the wide centre (c4, c5, f4, f5) 18, and a
// pawn's first step towards the centre (c3 to f3 for White, c6 to f6 for Black) 10.
constexpr RankScores WHITE_WING = rank_scores(10, 18, 18, 0);
constexpr RankScores WHITE_MIDDLE = rank_scores(10, 25, 25, 0);
constexpr RankScores BLACK_WING = rank_scores(0, 18, 18, 10);
constexpr RankScores BLACK_MIDDLE = rank_scores(0, 25, 25, 10);

// The pawns of `pawns` on ranks 3 to 6 of `file`, as a nibble.
std::uint32_t centre_ranks(SquareSet pawns, std::uint32_t file)
{
    return static_cast<std::uint32_t>(pawns >> (file * 8 + 2)) & 15U;
}

// The four files c to f scored by the tables of the wing files and the middle files.
std::int32_t centre_files(SquareSet pawns, const RankScores& wing, const RankScores& middle)
{
    return wing[centre_ranks(pawns, 2)] + middle[centre_ranks(pawns, 3)] + middle[centre_ranks(pawns, 4)] +
           wing[centre_ranks(pawns, 5)];
}

}  // namespace

// Centre pawns in the opening: the four centre squares, the wide centre, and a pawn's first
// step towards the centre (which counts only for its own side).
void eval_centre_pawns(const PieceMaps& maps)
{
    eval_state.eval_accumulator += centre_files(maps.by_code[WHITE_PAWN], WHITE_WING, WHITE_MIDDLE) -
                                   centre_files(maps.by_code[BLACK_PAWN], BLACK_WING, BLACK_MIDDLE);
}
