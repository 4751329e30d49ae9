#include "engine/capture_set.h"

#include <bit>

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

}  // namespace

[[gnu::noinline]] void push_move_on_new_node(MoveList& list, PieceCode piece, std::uint32_t from, std::uint32_t to,
                                             PieceCode promotion, PieceCode captured)
{
    link_move(allocate_move_node(), list, piece, from, to, promotion, captured);
}

MoveList generate_capture_set(const Board& board) { return generate_capture_set(board, piece_maps(board)); }

namespace {

constexpr std::int32_t VALUES[BLACK_PAWN + 1] = {0,          KING_VALUE,   QUEEN_VALUE, ROOK_VALUE, BISHOP_VALUE,
                                                 KNIGHT_VALUE, PAWN_VALUE, KING_VALUE,  QUEEN_VALUE, ROOK_VALUE,
                                                 BISHOP_VALUE, KNIGHT_VALUE, PAWN_VALUE};

// Gains outweigh the mover's value in the order captures are tried.
constexpr std::int32_t MOVER_WEIGHT = 32;

// What each piece code is worth as a victim or a promotion, both times the gain weight, and as
// a mover. A code is masked into the tables: a rank only decides which move is tried first.
constexpr std::uint32_t WEIGHT_CODES = 16;
constexpr PieceCode WEIGHT_MASK = WEIGHT_CODES - 1;
static_assert(BLACK_PAWN < WEIGHT_CODES);

struct TryWeights {
    std::int32_t victim[WEIGHT_CODES];
    std::int32_t promotion[WEIGHT_CODES];
    std::int32_t mover[WEIGHT_CODES];
};

constexpr TryWeights try_weights()
{
    TryWeights weights{};
    for (PieceCode code = WHITE_KING; code <= BLACK_PAWN; ++code) {
        const std::int32_t value = VALUES[code];
        weights.victim[code] = value * MOVER_WEIGHT;
        weights.promotion[code] = (value - PAWN_VALUE) * MOVER_WEIGHT;
        weights.mover[code] = value;
    }
    return weights;
}

// Rank of a capture in the order the capture search tries them: the greatest gain first (a
// king capture above all), among equal gains the cheapest mover first.
std::int32_t try_rank(const MoveNode& move)
{
    static constexpr TryWeights weights = try_weights();
    return weights.victim[move.captured & WEIGHT_MASK] + weights.promotion[move.promotion & WEIGHT_MASK] -
           weights.mover[move.piece & WEIGHT_MASK];
}

// The untried move of highest rank, the first of equals, relinked in front of `untried` (the
// first untried move), after which `untried` is the move behind it.
void take_next_to_try(MoveList* list, MoveNode*& untried)
{
    MoveNode* best = untried;
    std::int32_t best_rank = try_rank(*best);
    for (MoveNode* node = untried->next; node != nullptr; node = node->next) {
        const std::int32_t rank = try_rank(*node);
        if (rank > best_rank) {
            best = node;
            best_rank = rank;
        }
    }
    if (best == untried) {
        untried = untried->next;
        return;
    }
    best->prev->next = best->next;
    if (best->next != nullptr) {
        best->next->prev = best->prev;
    }
    best->prev = untried->prev;
    best->next = untried;
    (untried->prev != nullptr ? untried->prev->next : *list) = best;
    untried->prev = best;
}

}  // namespace

void order_captures_to_try(MoveList* list)
{
    for (MoveNode* untried = *list; untried != nullptr;) {
        take_next_to_try(list, untried);
    }
}

namespace {

// The lists a capture generation fills, one per kind of move, numbered in the order the
// capture search tries them and joined into one list at the end: a king capture first, then
// the captures by victim, most valuable first, with the promotions after the queen captures.
// Within a list the move pushed last comes first. Only the lists named in `filled` hold moves;
// the words of the others are never read.
constexpr std::uint32_t KING_LIST = 0;
constexpr std::uint32_t PROMOTION_LIST = 2;
constexpr std::uint32_t PAWN_LIST = 6;
// The list of each victim kind, counted from the enemy king.
constexpr std::uint32_t VICTIM_LIST[6] = {KING_LIST, 1, 3, 4, 5, PAWN_LIST};
constexpr std::uint32_t LIST_COUNT = 7;

struct TryLists {
    std::uint32_t filled;
    MoveList heads[LIST_COUNT];
    MoveNode* tails[LIST_COUNT];
};

// Pushes the move, taking `captured`, at the head of list `which`; the first move a list takes
// stays its tail. Kept in the generation without a call.
[[gnu::always_inline]] inline void push_to(TryLists& lists, std::uint32_t which, PieceCode piece, std::uint32_t from,
                                           std::uint32_t to, PieceCode promotion, PieceCode captured)
{
    const std::uint32_t bit = 1U << which;
    MoveList& head = lists.heads[which];
    if ((lists.filled & bit) == 0) {
        lists.filled |= bit;
        head = nullptr;
        lists.tails[which] = nullptr;
    }
    push_move_taking(head, piece, from, to, promotion, captured);
    if (lists.tails[which] == nullptr) {
        lists.tails[which] = head;
    }
}

// The filled lists joined, the last in order first.
MoveList joined(const TryLists& lists)
{
    MoveList list = nullptr;
    for (std::uint32_t filled = lists.filled; filled != 0;) {
        const auto which = static_cast<std::uint32_t>(std::bit_width(filled) - 1);
        filled &= ~(1U << which);
        lists.tails[which]->next = list;
        if (list != nullptr) {
            list->prev = lists.tails[which];
        }
        list = lists.heads[which];
    }
    return list;
}

// The squares as the generation reads them: those of `board`, or of the board that a move
// changing only its own two squares, and no step of two ranks, played on it gives, which has
// `placed` on `to` and holds no en-passant capture. The generation reads only squares that hold
// an enemy piece, never the square such a move left empty.
struct Squares {
    const Board& board;
    std::uint32_t to;  // BOARD_SQUARES for the board itself
    PieceCode placed;
    bool may_hold_en_passant;
    PieceCode at(std::uint32_t square) const { return square == to ? placed : board.squares[square]; }
};

// A pawn one step from the last rank: every move it has is a promotion, the step ahead
// included when that square is empty.
void push_promotions(TryLists& lists, const Squares& squares, const PieceMaps& maps, PieceCode pawn,
                     std::uint32_t from, SquareSet targets, std::uint32_t ahead)
{
    const PieceCode(&promotions)[4] = pawn == WHITE_PAWN ? WHITE_PROMOTIONS : BLACK_PROMOTIONS;
    targets |= (SquareSet{1} << ahead) & ~maps.occupied;
    while (targets != 0) {
        const std::uint32_t to = pop_square(targets);
        // A promotion that takes the king is a king capture first of all. The step ahead lands
        // on an empty square.
        const PieceCode taken = to == ahead ? EMPTY : squares.at(to);
        const std::uint32_t which = taken == WHITE_KING || taken == BLACK_KING ? KING_LIST : PROMOTION_LIST;
        // The knight first, so that the queen comes first.
        for (std::uint32_t index = 4; index-- > 0;) {
            push_to(lists, which, pawn, from, to, promotions[index], taken);
        }
    }
}

// The scan offers en passant whenever the destination holds a piece, which only a board set
// up with a stale en-passant file can show (the square a double step passed is empty); the
// set keeps the same moves. The taken pawn stands as `captured`.
void push_stale_en_passant(TryLists& lists, const Board& board, PieceCode pawn, std::uint32_t from)
{
    const bool white = pawn == WHITE_PAWN;
    const std::uint32_t to_file = en_passant_landing_file(board, from / 8);
    if (to_file == EP_NONE || from % 8 != (white ? 4U : 3U)) {
        return;
    }
    const std::uint32_t to = square_index(to_file, white ? 5 : 2);
    if (board.squares[to] != EMPTY) {
        push_to(lists, PAWN_LIST, pawn, from, to, EMPTY, white ? BLACK_PAWN : WHITE_PAWN);
        lists.heads[PAWN_LIST]->en_passant = 1;
    }
}

// The captures of the side whose king is `own_king`: one copy per side, so that every piece
// code, rank and shift is a constant. The pieces come from the most valuable to the pawns, so
// that among the captures of one victim kind the cheapest taker comes first.
template <PieceCode own_king>
MoveList side_captures(const Squares& squares, const PieceMaps& maps)
{
    constexpr bool white = own_king == WHITE_KING;
    constexpr PieceCode enemy_king = other_king(own_king);
    const SquareSet enemy = side_squares(maps, enemy_king);
    TryLists lists;
    lists.filled = 0;
    const auto push_capture = [&](PieceCode piece, std::uint32_t from, std::uint32_t to) {
        const PieceCode taken = squares.at(to);
        push_to(lists, VICTIM_LIST[taken - enemy_king], piece, from, to, EMPTY, taken);
    };
    // Each kind of piece on its own, so that no square asks which kind stands on it.
    const auto push_captures = [&](PieceCode piece, std::uint32_t from, SquareSet reach) {
        for (SquareSet targets = reach & enemy; targets != 0;) {
            push_capture(piece, from, pop_square(targets));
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
        push_capture(pawn, to - towards_h, to);
    }
    for (SquareSet targets = left_forward & enemy; targets != 0;) {
        const std::uint32_t to = pop_square(targets);
        push_capture(pawn, to + towards_a, to);
    }
    for (SquareSet pieces = promoting; pieces != 0;) {
        const std::uint32_t from = pop_square(pieces);
        push_promotions(lists, squares, maps, pawn, from, pawn_reach(pawn, from) & enemy, white ? from + 1 : from - 1);
    }
    if (squares.may_hold_en_passant) {
        for (SquareSet pieces = ordinary; pieces != 0;) {
            push_stale_en_passant(lists, squares.board, pawn, pop_square(pieces));
        }
    }
    return joined(lists);
}

}  // namespace

MoveList generate_capture_set(const Board& board, const PieceMaps& maps)
{
    const Squares squares{board, BOARD_SQUARES, EMPTY, board.ep_possible != 0};
    return board.side_to_move == SIDE_WHITE ? side_captures<WHITE_KING>(squares, maps)
                                            : side_captures<BLACK_KING>(squares, maps);
}

MoveList generate_capture_set_after(const Board& board, const MoveNode& move, const PieceMaps& maps)
{
    const Squares squares{board, square_index(move.to.file, move.to.rank),
                          move.promotion != EMPTY ? move.promotion : move.piece, false};
    return board.side_to_move == SIDE_WHITE ? side_captures<BLACK_KING>(squares, maps)
                                            : side_captures<WHITE_KING>(squares, maps);
}
