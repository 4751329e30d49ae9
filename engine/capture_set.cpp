#include "engine/capture_set.h"

#include "engine/move_push.h"
#include "engine/piece_maps.h"

namespace {

constexpr PieceCode WHITE_PROMOTIONS[4] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};
constexpr PieceCode BLACK_PROMOTIONS[4] = {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT};
// Ranks as square sets (bit file * 8 + rank).
constexpr SquareSet FIRST_RANK = 0x0101010101010101ULL;
constexpr SquareSet LAST_RANK = FIRST_RANK << 7;
constexpr SquareSet WHITE_PROMOTING = FIRST_RANK << 6;
constexpr SquareSet BLACK_PROMOTING = FIRST_RANK << 1;

// A pawn one step from the last rank: every move it has is a promotion, the step ahead
// included when that square is empty.
void push_promotions(MoveList& list, const Board& board, PieceCode pawn, std::uint32_t from, SquareSet targets,
                     std::uint32_t ahead)
{
    const PieceCode(&promotions)[4] = pawn == WHITE_PAWN ? WHITE_PROMOTIONS : BLACK_PROMOTIONS;
    if (board.squares[ahead] == EMPTY) {
        targets |= SquareSet{1} << ahead;
    }
    while (targets != 0) {
        const std::uint32_t to = pop_square(targets);
        for (PieceCode promotion : promotions) {
            push_move(list, board, pawn, from, to, promotion);
        }
    }
}

// The scan offers en passant whenever the destination holds a piece, which only a board set
// up with a stale en-passant file can show (the square a double step passed is empty); the
// set keeps the same moves. The taken pawn stands as `captured`.
void push_stale_en_passant(MoveList& list, const Board& board, PieceCode pawn, std::uint32_t from)
{
    const bool white = pawn == WHITE_PAWN;
    const std::uint32_t to_file = en_passant_landing_file(board, from / 8);
    if (to_file == EP_NONE || from % 8 != (white ? 4U : 3U)) {
        return;
    }
    const std::uint32_t to = square_index(to_file, white ? 5 : 2);
    if (board.squares[to] != EMPTY) {
        push_move(list, board, pawn, from, to, EMPTY);
        list->captured = white ? BLACK_PAWN : WHITE_PAWN;
        list->en_passant = 1;
    }
}

}  // namespace

[[gnu::noinline]] void push_move_on_new_node(MoveList& list, const Board& board, PieceCode piece, std::uint32_t from,
                                             std::uint32_t to, PieceCode promotion)
{
    link_move(allocate_move_node(), list, board, piece, from, to, promotion);
}

MoveList generate_capture_set(const Board& board) { return generate_capture_set(board, piece_maps(board)); }

namespace {

// The captures of the side whose king is `own_king`: one copy per side, so that every piece
// code, rank and shift is a constant.
template <PieceCode own_king>
MoveList side_captures(const Board& board, const PieceMaps& maps)
{
    constexpr bool white = own_king == WHITE_KING;
    const SquareSet enemy = side_squares(maps, other_king(own_king));
    MoveList list = nullptr;
    // Each kind of piece on its own, so that no square asks which kind stands on it.
    const auto push_captures = [&](PieceCode piece, std::uint32_t from, SquareSet reach) {
        for (SquareSet targets = reach & enemy; targets != 0;) {
            push_move(list, board, piece, from, pop_square(targets), EMPTY);
        }
    };
    for (SquareSet pieces = maps.by_code[own_king]; pieces != 0;) {
        const std::uint32_t from = pop_square(pieces);
        push_captures(own_king, from, king_reach(from));
    }
    // A queen or bishop with no enemy on its lines at all is passed over without following its
    // rays (a rook's file and rank seldom lack one).
    constexpr PieceCode queen = own_king + 1;
    for (SquareSet pieces = maps.by_code[queen]; pieces != 0;) {
        const std::uint32_t from = pop_square(pieces);
        if (((orthogonal_lines(from) | diagonal_lines(from)) & enemy) != 0) {
            push_captures(queen, from, orthogonal_stops(from, maps.occupied) | diagonal_stops(from, maps.occupied));
        }
    }
    constexpr PieceCode rook = own_king + 2;
    for (SquareSet pieces = maps.by_code[rook]; pieces != 0;) {
        const std::uint32_t from = pop_square(pieces);
        push_captures(rook, from, orthogonal_stops(from, maps.occupied));
    }
    constexpr PieceCode bishop = own_king + 3;
    for (SquareSet pieces = maps.by_code[bishop]; pieces != 0;) {
        const std::uint32_t from = pop_square(pieces);
        if ((diagonal_lines(from) & enemy) != 0) {
            push_captures(bishop, from, diagonal_stops(from, maps.occupied));
        }
    }
    constexpr PieceCode knight = own_king + 4;
    for (SquareSet pieces = maps.by_code[knight]; pieces != 0;) {
        const std::uint32_t from = pop_square(pieces);
        push_captures(knight, from, knight_reach(from));
    }
    constexpr PieceCode pawn = own_king + 5;
    const SquareSet pawns = maps.by_code[pawn] & ~(FIRST_RANK | LAST_RANK);
    const SquareSet promoting = pawns & (white ? WHITE_PROMOTING : BLACK_PROMOTING);
    // The other pawns capture all at once, one shifted set per direction. A step past the a
    // or h file falls outside the 64 bits, and no pawn here stands on a first or last rank, so
    // no shift wraps onto another file.
    const SquareSet ordinary = pawns & ~promoting;
    constexpr std::uint32_t towards_h = white ? 9 : 7;
    constexpr std::uint32_t towards_a = white ? 7 : 9;
    const SquareSet left_forward = ordinary >> towards_a;
    const SquareSet right_forward = ordinary << towards_h;
    for (SquareSet targets = right_forward & enemy; targets != 0;) {
        const std::uint32_t to = pop_square(targets);
        push_move(list, board, pawn, to - towards_h, to, EMPTY);
    }
    for (SquareSet targets = left_forward & enemy; targets != 0;) {
        const std::uint32_t to = pop_square(targets);
        push_move(list, board, pawn, to + towards_a, to, EMPTY);
    }
    for (SquareSet pieces = promoting; pieces != 0;) {
        const std::uint32_t from = pop_square(pieces);
        push_promotions(list, board, pawn, from, pawn_reach(pawn, from) & enemy, white ? from + 1 : from - 1);
    }
    if (board.ep_possible != 0) {
        for (SquareSet pieces = ordinary; pieces != 0;) {
            push_stale_en_passant(list, board, pawn, pop_square(pieces));
        }
    }
    return list;
}

}  // namespace

MoveList generate_capture_set(const Board& board, const PieceMaps& maps)
{
    return board.side_to_move == SIDE_WHITE ? side_captures<WHITE_KING>(board, maps)
                                            : side_captures<BLACK_KING>(board, maps);
}
