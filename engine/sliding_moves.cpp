// Rook, bishop and queen moves: each ray walks by square index for as many squares as lie
// between the piece and the edge, nearest square first.

#include <array>

#include "engine/engine_state.h"
#include "engine/move_builder.h"
#include "engine/move_gen.h"

namespace {

// Index steps of the rays: +1 is one rank up, +8 one file to the right.
constexpr std::int32_t NORTH = 1;
constexpr std::int32_t EAST = 8;
constexpr std::int32_t SOUTH = -1;
constexpr std::int32_t WEST = -8;
constexpr std::int32_t NORTH_EAST = EAST + NORTH;
constexpr std::int32_t SOUTH_EAST = EAST + SOUTH;
constexpr std::int32_t SOUTH_WEST = WEST + SOUTH;
constexpr std::int32_t NORTH_WEST = WEST + NORTH;

constexpr std::uint32_t smaller(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

// The number of squares between each square and the edge, per ray in walking order.
struct RayLengths {
    std::array<std::uint8_t, 4> orthogonal;  // N, E, S, W
    std::array<std::uint8_t, 4> diagonal;    // NE, SE, SW, NW
};

constexpr std::array<RayLengths, BOARD_SQUARES> ray_lengths()
{
    std::array<RayLengths, BOARD_SQUARES> table{};
    for (std::uint32_t square = 0; square < BOARD_SQUARES; ++square) {
        const std::uint32_t file = square / 8;
        const std::uint32_t rank = square % 8;
        const std::uint32_t up = 7 - rank;
        const std::uint32_t right = 7 - file;
        table[square].orthogonal = {static_cast<std::uint8_t>(up), static_cast<std::uint8_t>(right),
                                    static_cast<std::uint8_t>(rank), static_cast<std::uint8_t>(file)};
        table[square].diagonal = {
            static_cast<std::uint8_t>(smaller(right, up)), static_cast<std::uint8_t>(smaller(right, rank)),
            static_cast<std::uint8_t>(smaller(file, rank)), static_cast<std::uint8_t>(smaller(file, up))};
    }
    return table;
}

constexpr auto RAY_LENGTHS = ray_lengths();

// One ray: a move onto every empty square (none in a capture generation) up to the first piece;
// that piece is taken unless it is an own one, and only a code of neither side lets the walk
// go on past it.
template <bool White, bool CapturesOnly, std::int32_t Step>
[[gnu::always_inline]] inline void walk_ray(const Board& board, std::uint32_t from, std::uint32_t length,
                                            PieceCode slider, ListBuilder& list)
{
    using Side = SideCodes<White>;
    std::uint32_t to = from;
    for (; length > 0; --length) {
        to = static_cast<std::uint32_t>(static_cast<std::int32_t>(to) + Step);
        const PieceCode target = board.squares[to];
        if (target == EMPTY) {
            if constexpr (!CapturesOnly) {
                push_move(list, slider, from, to, EMPTY);
            }
            continue;
        }
        if (Side::own(target)) {
            return;
        }
        push_move(list, slider, from, to, target);
        if (Side::enemy(target)) {
            return;
        }
    }
}

template <bool White, bool CapturesOnly>
void context_slides(const Board& board, std::uint32_t file, std::uint32_t rank, bool orthogonal)
{
    ListBuilder list;
    start_list(list, move_gen_context.list_head);
    const std::uint32_t from = square_index(file, rank);
    if (orthogonal) {
        push_orthogonal_slides<White, CapturesOnly>(board, from, move_gen_context.slider_code, list);
    } else {
        push_diagonal_slides<White, CapturesOnly>(board, from, move_gen_context.slider_code, list);
    }
    move_gen_context.list_head = finish_list(list);
}

// The context's side and kind of generation, as template arguments.
void slides_by_context(const Board& board, std::uint32_t file, std::uint32_t rank, bool orthogonal)
{
    const bool white = move_gen_context.own_king == WHITE_KING;
    if (move_gen_context.captures_only != 0) {
        white ? context_slides<true, true>(board, file, rank, orthogonal)
              : context_slides<false, true>(board, file, rank, orthogonal);
    } else {
        white ? context_slides<true, false>(board, file, rank, orthogonal)
              : context_slides<false, false>(board, file, rank, orthogonal);
    }
}

}  // namespace

template <bool White, bool CapturesOnly>
void push_orthogonal_slides(const Board& board, std::uint32_t from, PieceCode slider, ListBuilder& list)
{
    const auto& lengths = RAY_LENGTHS[from].orthogonal;
    walk_ray<White, CapturesOnly, NORTH>(board, from, lengths[0], slider, list);
    walk_ray<White, CapturesOnly, EAST>(board, from, lengths[1], slider, list);
    walk_ray<White, CapturesOnly, SOUTH>(board, from, lengths[2], slider, list);
    walk_ray<White, CapturesOnly, WEST>(board, from, lengths[3], slider, list);
}

template <bool White, bool CapturesOnly>
void push_diagonal_slides(const Board& board, std::uint32_t from, PieceCode slider, ListBuilder& list)
{
    const auto& lengths = RAY_LENGTHS[from].diagonal;
    walk_ray<White, CapturesOnly, NORTH_EAST>(board, from, lengths[0], slider, list);
    walk_ray<White, CapturesOnly, SOUTH_EAST>(board, from, lengths[1], slider, list);
    walk_ray<White, CapturesOnly, SOUTH_WEST>(board, from, lengths[2], slider, list);
    walk_ray<White, CapturesOnly, NORTH_WEST>(board, from, lengths[3], slider, list);
}

template void push_orthogonal_slides<true, false>(const Board&, std::uint32_t, PieceCode, ListBuilder&);
template void push_orthogonal_slides<false, false>(const Board&, std::uint32_t, PieceCode, ListBuilder&);
template void push_orthogonal_slides<true, true>(const Board&, std::uint32_t, PieceCode, ListBuilder&);
template void push_orthogonal_slides<false, true>(const Board&, std::uint32_t, PieceCode, ListBuilder&);
template void push_diagonal_slides<true, false>(const Board&, std::uint32_t, PieceCode, ListBuilder&);
template void push_diagonal_slides<false, false>(const Board&, std::uint32_t, PieceCode, ListBuilder&);
template void push_diagonal_slides<true, true>(const Board&, std::uint32_t, PieceCode, ListBuilder&);
template void push_diagonal_slides<false, true>(const Board&, std::uint32_t, PieceCode, ListBuilder&);

void gen_orthogonal_slides(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    slides_by_context(board, file, rank, true);
}

void gen_diagonal_slides(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    slides_by_context(board, file, rank, false);
}
