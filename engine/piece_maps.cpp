#include "engine/piece_maps.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/square_pairs.h"

namespace {

struct Step {
    std::int32_t file;
    std::int32_t rank;
};

constexpr Step KNIGHT_STEPS[8] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr Step KING_STEPS[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Rays in which the square index grows come first: their nearest square is the lowest bit.
constexpr Step ORTHOGONAL_RAYS[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr Step DIAGONAL_RAYS[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
constexpr std::uint32_t GROWING_RAYS = 2;

// Ranks as square sets.
constexpr SquareSet FIRST_RANK = 0x0101010101010101ULL;
constexpr SquareSet LAST_RANK = FIRST_RANK << 7;

constexpr bool on_board(std::int32_t file, std::int32_t rank)
{
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

constexpr SquareSet square_bit(std::int32_t file, std::int32_t rank)
{
    return SquareSet{1} << static_cast<std::uint32_t>(file * 8 + rank);
}

template <std::size_t N>
constexpr std::array<SquareSet, BOARD_SQUARES> step_table(const Step (&steps)[N])
{
    std::array<SquareSet, BOARD_SQUARES> table{};
    for (std::int32_t square = 0; square < 64; ++square) {
        for (const Step& step : steps) {
            const std::int32_t file = square / 8 + step.file;
            const std::int32_t rank = square % 8 + step.rank;
            if (on_board(file, rank)) {
                table[static_cast<std::uint32_t>(square)] |= square_bit(file, rank);
            }
        }
    }
    return table;
}

using RayTable = std::array<std::array<SquareSet, BOARD_SQUARES>, 4>;

constexpr RayTable ray_table(const Step (&rays)[4])
{
    RayTable table{};
    for (std::uint32_t ray = 0; ray < 4; ++ray) {
        for (std::int32_t square = 0; square < 64; ++square) {
            std::int32_t file = square / 8 + rays[ray].file;
            std::int32_t rank = square % 8 + rays[ray].rank;
            for (; on_board(file, rank); file += rays[ray].file, rank += rays[ray].rank) {
                table[ray][static_cast<std::uint32_t>(square)] |= square_bit(file, rank);
            }
        }
    }
    return table;
}

// A pawn on its first or last rank has no moves at all.
constexpr std::array<SquareSet, BOARD_SQUARES> pawn_table(std::int32_t forward)
{
    std::array<SquareSet, BOARD_SQUARES> table{};
    for (std::int32_t square = 0; square < 64; ++square) {
        const std::int32_t rank = square % 8;
        if (rank == 0 || rank == 7) {
            continue;
        }
        for (std::int32_t side : {-1, 1}) {
            if (on_board(square / 8 + side, rank + forward)) {
                table[static_cast<std::uint32_t>(square)] |= square_bit(square / 8 + side, rank + forward);
            }
        }
    }
    return table;
}

constexpr auto KNIGHT_REACH = step_table(KNIGHT_STEPS);
constexpr auto KING_REACH = step_table(KING_STEPS);
constexpr auto WHITE_PAWN_REACH = pawn_table(1);
constexpr auto BLACK_PAWN_REACH = pawn_table(-1);
constexpr RayTable ORTHOGONAL_REACH = ray_table(ORTHOGONAL_RAYS);
constexpr RayTable DIAGONAL_REACH = ray_table(DIAGONAL_RAYS);

// The four rays of each square joined, as an empty board shows them.
constexpr std::array<SquareSet, BOARD_SQUARES> lines_table(const RayTable& rays)
{
    std::array<SquareSet, BOARD_SQUARES> table{};
    for (std::uint32_t square = 0; square < BOARD_SQUARES; ++square) {
        for (std::uint32_t ray = 0; ray < 4; ++ray) {
            table[square] |= rays[ray][square];
        }
    }
    return table;
}

constexpr auto DIAGONAL_LINES = lines_table(DIAGONAL_REACH);
constexpr auto ORTHOGONAL_LINES = lines_table(ORTHOGONAL_REACH);

// The squares of four rays from `square`, each cut behind its first occupied square.
SquareSet slide_reach(const RayTable& rays, std::uint32_t square, SquareSet occupied)
{
    SquareSet reach = 0;
    for (std::uint32_t ray = 0; ray < 4; ++ray) {
        SquareSet line = rays[ray][square];
        const SquareSet blockers = line & occupied;
        if (blockers != 0) {
            const auto nearest = static_cast<std::uint32_t>(ray < GROWING_RAYS ? std::countr_zero(blockers)
                                                                             : 63 - std::countl_zero(blockers));
            line ^= rays[ray][nearest];
        }
        reach |= line;
    }
    return reach;
}

// The first occupied square of each of four rays from `square`. Kept in its callers, the capture
// generation and the threat test, without a call.
[[gnu::always_inline]] inline SquareSet slide_stops(const RayTable& rays, std::uint32_t square, SquareSet occupied)
{
    SquareSet stops = 0;
    for (std::uint32_t ray = 0; ray < GROWING_RAYS; ++ray) {
        const SquareSet blockers = rays[ray][square] & occupied;
        stops |= blockers & (SquareSet{0} - blockers);
    }
    for (std::uint32_t ray = GROWING_RAYS; ray < 4; ++ray) {
        stops |= std::bit_floor(rays[ray][square] & occupied);
    }
    return stops;
}

// The squares that hold a piece: adding 2^31 - 1 sets a half's top bit exactly when its code is
// not zero.
SquareSet occupied_squares(const Board& board)
{
    constexpr std::uint64_t NOT_ZERO = 0x7fffffff7fffffffULL;
    return squares_passing(board, [](std::uint64_t squares) { return squares + NOT_ZERO; });
}

// Empties every code's set one word at a time: clearing the array as a whole becomes a string
// instruction whose start-up costs more than the stores.
template <std::size_t... Code>
void clear_code_sets(PieceMaps& maps, std::index_sequence<Code...>)
{
    ((maps.by_code[Code] = 0), ...);
}

}  // namespace

PieceMaps piece_maps(const Board& board)
{
    PieceMaps maps;
    maps.occupied = occupied_squares(board);
    clear_code_sets(maps, std::make_index_sequence<BLACK_PAWN + 1>{});
    // Only the occupied squares are sorted by code, so no chain of updates runs through the
    // empty ones.
    for (SquareSet rest = maps.occupied; rest != 0;) {
        const std::uint32_t square = pop_square(rest);
        const PieceCode code = board.squares[square];
        maps.by_code[code_set_of(code)] |= SquareSet{1} << square;
    }
    return maps;
}

SquareSet side_squares(const PieceMaps& maps, PieceCode side_king)
{
    return maps.by_code[side_king] | maps.by_code[side_king + 1] | maps.by_code[side_king + 2] |
           maps.by_code[side_king + 3] | maps.by_code[side_king + 4] | maps.by_code[side_king + 5];
}

SquareSet king_reach(std::uint32_t square) { return KING_REACH[square]; }

SquareSet knight_reach(std::uint32_t square) { return KNIGHT_REACH[square]; }

SquareSet pawn_reach(PieceCode pawn, std::uint32_t square)
{
    return pawn == WHITE_PAWN ? WHITE_PAWN_REACH[square] : BLACK_PAWN_REACH[square];
}

SquareSet orthogonal_reach(std::uint32_t square, SquareSet occupied)
{
    return slide_reach(ORTHOGONAL_REACH, square, occupied);
}

SquareSet diagonal_reach(std::uint32_t square, SquareSet occupied)
{
    return slide_reach(DIAGONAL_REACH, square, occupied);
}

SquareSet diagonal_lines(std::uint32_t square) { return DIAGONAL_LINES[square]; }

SquareSet orthogonal_lines(std::uint32_t square) { return ORTHOGONAL_LINES[square]; }

SquareSet orthogonal_stops(std::uint32_t square, SquareSet occupied)
{
    return slide_stops(ORTHOGONAL_REACH, square, occupied);
}

SquareSet diagonal_stops(std::uint32_t square, SquareSet occupied)
{
    return slide_stops(DIAGONAL_REACH, square, occupied);
}

namespace {

// side_reaches for one side: one copy per side, so that every piece code and shift is a
// constant.
template <PieceCode side_king>
bool reaches(const PieceMaps& maps, SquareSet targets)
{
    // The cheap pieces first: a found capture ends the test. The pawns capture all at once,
    // one file aside and one rank forward (index + 9 or - 7 for White, + 7 or - 9 for Black);
    // a pawn on its first or last rank captures nothing, and no other shift wraps onto another
    // file or past the board.
    const SquareSet pawns = maps.by_code[side_king + 5] & ~(FIRST_RANK | LAST_RANK);
    const SquareSet pawn_targets = side_king == WHITE_KING ? (pawns << 9) | (pawns >> 7) : (pawns << 7) | (pawns >> 9);
    if ((pawn_targets & targets) != 0) {
        return true;
    }
    for (SquareSet pieces = maps.by_code[side_king + 4]; pieces != 0;) {
        if ((knight_reach(pop_square(pieces)) & targets) != 0) {
            return true;
        }
    }
    for (SquareSet pieces = maps.by_code[side_king]; pieces != 0;) {
        if ((king_reach(pop_square(pieces)) & targets) != 0) {
            return true;
        }
    }
    // The targets are occupied, and a slider reaches an occupied square only as the first of its
    // ray: the stops answer, and a slider with no target on its lines needs not even those.
    const SquareSet queens = maps.by_code[side_king + 1];
    for (SquareSet pieces = maps.by_code[side_king + 3] | queens; pieces != 0;) {
        const std::uint32_t square = pop_square(pieces);
        if ((DIAGONAL_LINES[square] & targets) != 0 && (diagonal_stops(square, maps.occupied) & targets) != 0) {
            return true;
        }
    }
    for (SquareSet pieces = maps.by_code[side_king + 2] | queens; pieces != 0;) {
        const std::uint32_t square = pop_square(pieces);
        if ((ORTHOGONAL_LINES[square] & targets) != 0 && (orthogonal_stops(square, maps.occupied) & targets) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool side_reaches(const PieceMaps& maps, PieceCode side_king, SquareSet targets)
{
    if (targets == 0) {
        return false;
    }
    return side_king == WHITE_KING ? reaches<WHITE_KING>(maps, targets) : reaches<BLACK_KING>(maps, targets);
}
