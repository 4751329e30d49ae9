#include "engine/move_gen.h"

#include <array>
#include <bit>

#include "engine/engine_state.h"
#include "engine/legality.h"
#include "engine/move_builder.h"
#include "engine/square_pairs.h"

namespace {

constexpr std::uint32_t WHITE_HOME_RANK = 0;
constexpr std::uint32_t BLACK_HOME_RANK = 7;
constexpr std::uint32_t KING_FILE = 4;
constexpr std::uint32_t FILE_B = 1;
constexpr std::uint32_t FILE_C = 2;
constexpr std::uint32_t FILE_D = 3;
constexpr std::uint32_t FILE_F = 5;
constexpr std::uint32_t FILE_G = 6;

constexpr PieceCode WHITE_PROMOTIONS[4] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};
constexpr PieceCode BLACK_PROMOTIONS[4] = {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT};

// The squares a knight or king steps to from each square, in generation order.
struct StepTargets {
    std::uint8_t count;
    std::uint8_t squares[8];
};

struct Step {
    std::int32_t file;
    std::int32_t rank;
};

// Knight: clockwise from the upper right. King: from north clockwise.
constexpr Step KNIGHT_STEPS[8] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr Step KING_STEPS[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

constexpr std::array<StepTargets, BOARD_SQUARES> step_targets(const Step (&steps)[8])
{
    std::array<StepTargets, BOARD_SQUARES> table{};
    for (std::int32_t square = 0; square < 64; ++square) {
        StepTargets& targets = table[static_cast<std::uint32_t>(square)];
        for (const Step& step : steps) {
            const std::int32_t file = square / 8 + step.file;
            const std::int32_t rank = square % 8 + step.rank;
            if (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
                targets.squares[targets.count++] = static_cast<std::uint8_t>(file * 8 + rank);
            }
        }
    }
    return table;
}

constexpr auto KNIGHT_TARGETS = step_targets(KNIGHT_STEPS);
constexpr auto KING_TARGETS = step_targets(KING_STEPS);

// Turns an 8 x 8 bit matrix over its diagonal: bit file * 8 + rank goes to rank * 8 + file.
constexpr std::uint64_t flip_diagonal(std::uint64_t x)
{
    std::uint64_t t = 0x0f0f0f0f00000000ULL & (x ^ (x << 28));
    x ^= t ^ (t >> 28);
    t = 0x3333000033330000ULL & (x ^ (x << 14));
    x ^= t ^ (t >> 14);
    t = 0x5500550055005500ULL & (x ^ (x << 7));
    x ^= t ^ (t >> 7);
    return x;
}

// Bit rank * 8 + file of every square holding a piece of the side whose king is `own_king`: a
// half has its top bit in both sums exactly when its code lies between the side's king and pawn.
std::uint64_t own_squares(const Board& board, PieceCode own_king)
{
    constexpr std::uint64_t HALVES = 0x0000000100000001ULL;
    const std::uint64_t from_king = PAIR_TOPS - own_king * HALVES;
    const std::uint64_t to_pawn = PAIR_TOPS + (own_king + 5) * HALVES;
    return flip_diagonal(
        squares_passing(board, [&](std::uint64_t squares) { return (squares + from_king) & (to_pawn - squares); }));
}

// The steps of a knight or king: every target but one holding an own piece. An empty target
// belongs to neither side, and a capture generation refuses a step onto it.
template <bool White, bool CapturesOnly>
void push_steps(const Board& board, std::uint32_t from, PieceCode piece, const StepTargets& targets,
                ListBuilder& list)
{
    for (std::uint32_t i = 0; i < targets.count; ++i) {
        const std::uint32_t to = targets.squares[i];
        const PieceCode target = board.squares[to];
        if (target == EMPTY ? !CapturesOnly : !SideCodes<White>::own(target)) {
            push_move(list, piece, from, to, target);
        }
    }
}

// Castling to one side whose right is set: the empty squares between, no check now and none on
// the square the king passes (tested on a copy in local storage, so no allocation is made).
template <bool White>
void push_castling(const Board& board, std::uint32_t from, std::uint32_t passing_file, std::uint32_t to_file,
                   bool queenside, ListBuilder& list)
{
    constexpr std::uint32_t home_rank = White ? WHITE_HOME_RANK : BLACK_HOME_RANK;
    const std::uint32_t passing = square_index(passing_file, home_rank);
    const std::uint32_t to = square_index(to_file, home_rank);
    if (board.squares[passing] != EMPTY || board.squares[to] != EMPTY ||
        (queenside && board.squares[square_index(FILE_B, home_rank)] != EMPTY)) {
        return;
    }
    if (side_to_move_in_check(board) != 0) {
        return;
    }
    Board passed = board;
    passed.squares[square_index(KING_FILE, home_rank)] = EMPTY;
    passed.squares[passing] = SideCodes<White>::king;
    if (side_to_move_in_check(passed) != 0) {
        return;
    }
    push_move(list, SideCodes<White>::king, from, to, board.squares[to]);
}

// The eight steps, then castling king-side before queen-side; a capture generation refuses
// castling (its destination is empty), so it spares the attack tests.
template <bool White, bool CapturesOnly>
void push_king_moves(const Board& board, std::uint32_t from, ListBuilder& list)
{
    push_steps<White, CapturesOnly>(board, from, SideCodes<White>::king, KING_TARGETS[from], list);
    if constexpr (!CapturesOnly) {
        const std::uint32_t kingside = White ? board.castle_white_kingside : board.castle_black_kingside;
        const std::uint32_t queenside = White ? board.castle_white_queenside : board.castle_black_queenside;
        if (kingside != 0) {
            push_castling<White>(board, from, FILE_F, FILE_G, false, list);
        }
        if (queenside != 0) {
            push_castling<White>(board, from, FILE_D, FILE_C, true, list);
        }
    }
}

// A pawn's step ahead and its two captures; a capture generation refuses a step ahead that
// does not reach the last rank.
template <bool White, bool CapturesOnly>
[[gnu::always_inline]] inline void push_pawn_steps(const Board& board, std::uint32_t from, ListBuilder& list)
{
    using Side = SideCodes<White>;
    constexpr std::int32_t forward = White ? 1 : -1;
    constexpr std::uint32_t last_rank = White ? 7 : 0;
    const std::uint32_t file = from / 8;
    const auto ahead = static_cast<std::uint32_t>(static_cast<std::int32_t>(from) + forward);
    if ((!CapturesOnly || ahead % 8 == last_rank) && board.squares[ahead] == EMPTY) {
        push_move(list, Side::pawn, from, ahead, EMPTY);
    }
    if (file > 0 && Side::enemy(board.squares[ahead - 8])) {
        push_move(list, Side::pawn, from, ahead - 8, board.squares[ahead - 8]);
    }
    if (file < 7 && Side::enemy(board.squares[ahead + 8])) {
        push_move(list, Side::pawn, from, ahead + 8, board.squares[ahead + 8]);
    }
}

// The four promotions to one destination, queen first.
template <bool White>
void push_promotions(std::uint32_t from, std::uint32_t to, PieceCode captured, ListBuilder& list)
{
    for (PieceCode promotion : White ? WHITE_PROMOTIONS : BLACK_PROMOTIONS) {
        push_move(list, SideCodes<White>::pawn, from, to, captured)->promotion = promotion;
    }
    list.gains |= SideCodes<White>::queen;
}

// Forward step and the two captures of a pawn about to promote, in every generation.
template <bool White>
void push_promotion_moves(const Board& board, std::uint32_t from, ListBuilder& list)
{
    using Side = SideCodes<White>;
    constexpr std::int32_t forward = White ? 1 : -1;
    const std::uint32_t file = from / 8;
    const auto ahead = static_cast<std::uint32_t>(static_cast<std::int32_t>(from) + forward);
    if (board.squares[ahead] == EMPTY) {
        push_promotions<White>(from, ahead, EMPTY, list);
    }
    if (file > 0 && Side::enemy(board.squares[ahead - 8])) {
        push_promotions<White>(from, ahead - 8, board.squares[ahead - 8], list);
    }
    if (file < 7 && Side::enemy(board.squares[ahead + 8])) {
        push_promotions<White>(from, ahead + 8, board.squares[ahead + 8], list);
    }
}

// The en-passant capture trusts the board's words: the taken pawn's square is not looked at.
// A capture generation refuses it when its destination is empty, as it always is after a real
// double step.
template <bool White, bool CapturesOnly>
void push_en_passant(const Board& board, std::uint32_t from, ListBuilder& list)
{
    constexpr std::int32_t forward = White ? 1 : -1;
    const std::uint32_t to_file = en_passant_landing_file(board, from / 8);
    if (to_file == EP_NONE) {
        return;
    }
    const std::uint32_t to =
        square_index(to_file, static_cast<std::uint32_t>(static_cast<std::int32_t>(from % 8) + forward));
    if (CapturesOnly && board.squares[to] == EMPTY) {
        return;
    }
    MoveNode* const node = push_move(list, SideCodes<White>::pawn, from, to, board.squares[to]);
    node->captured = SideCodes<White>::enemy_king + 5;
    node->en_passant = 1;
    list.gains |= node->captured;
}

// By the pawn's rank, seen from its own side: the double step from the second rank, en passant
// from the fifth, promotions from the seventh, nothing from the first or last.
template <bool White, bool CapturesOnly>
void push_pawn_moves(const Board& board, std::uint32_t from, ListBuilder& list)
{
    const std::uint32_t rank = White ? from % 8 : 7 - from % 8;
    constexpr std::int32_t forward = White ? 1 : -1;
    switch (rank) {
    case 1:
        push_pawn_steps<White, CapturesOnly>(board, from, list);
        if constexpr (!CapturesOnly) {
            const auto one = static_cast<std::uint32_t>(static_cast<std::int32_t>(from) + forward);
            const auto two = static_cast<std::uint32_t>(static_cast<std::int32_t>(one) + forward);
            if (board.squares[one] == EMPTY && board.squares[two] == EMPTY) {
                push_move(list, SideCodes<White>::pawn, from, two, EMPTY);
            }
        }
        break;
    case 2:
    case 3:
    case 5: push_pawn_steps<White, CapturesOnly>(board, from, list); break;
    case 4:
        push_pawn_steps<White, CapturesOnly>(board, from, list);
        push_en_passant<White, CapturesOnly>(board, from, list);
        break;
    case 6: push_promotion_moves<White>(board, from, list); break;
    default: break;
    }
}

// The moves of the own piece on `from`; anything else on the square gives none.
template <bool White, bool CapturesOnly>
void push_square_moves(const Board& board, std::uint32_t from, ListBuilder& list)
{
    using Side = SideCodes<White>;
    switch (board.squares[from] - Side::king) {
    case Side::pawn - Side::king: push_pawn_moves<White, CapturesOnly>(board, from, list); break;
    case Side::knight - Side::king:
        push_steps<White, CapturesOnly>(board, from, Side::knight, KNIGHT_TARGETS[from], list);
        break;
    case Side::bishop - Side::king: push_diagonal_slides<White, CapturesOnly>(board, from, Side::bishop, list); break;
    case Side::rook - Side::king: push_orthogonal_slides<White, CapturesOnly>(board, from, Side::rook, list); break;
    case Side::queen - Side::king:
        push_orthogonal_slides<White, CapturesOnly>(board, from, Side::queen, list);
        push_diagonal_slides<White, CapturesOnly>(board, from, Side::queen, list);
        break;
    case 0: push_king_moves<White, CapturesOnly>(board, from, list); break;
    default: break;
    }
}

// Rank-major order (a1, b1, ..., h1, a2, ...): `own` holds the side's own pieces, the only
// ones with moves to give, by their bits in that order.
template <bool White, bool CapturesOnly>
void push_all_moves(const Board& board, std::uint64_t own, ListBuilder& list)
{
    while (own != 0) {
        const auto bit = static_cast<std::uint32_t>(std::countr_zero(own));
        own &= own - 1;
        push_square_moves<White, CapturesOnly>(board, square_index(bit % 8, bit / 8), list);
    }
}

// The moves of the side to move from its pieces `own` (by scan bit), without the context.
MoveList generate_from(const Board& board, std::uint32_t captures_only, std::uint64_t own, MoveTargets& targets)
{
    ListBuilder list;
    start_list(list, nullptr);
    const bool white = board.side_to_move == SIDE_WHITE;
    if (captures_only != 0) {
        white ? push_all_moves<true, true>(board, own, list) : push_all_moves<false, true>(board, own, list);
    } else {
        white ? push_all_moves<true, false>(board, own, list) : push_all_moves<false, false>(board, own, list);
    }
    targets = {list.targets, list.count, list.gains != EMPTY};
    return finish_list(list);
}

// A whole generation through the context, as the generator entries make it.
MoveList generate(const Board& board, std::uint32_t captures_only)
{
    move_gen_context.captures_only = captures_only;
    move_gen_context.list_head = nullptr;
    set_move_gen_side(board);
    MoveTargets targets;
    const PieceCode own_king = board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING;
    move_gen_context.list_head = generate_from(board, captures_only, own_squares(board, own_king), targets);
    return move_gen_context.list_head;
}

// Runs `push` on a list builder that continues the context's list, under the context's side
// and kind of generation.
template <typename Push>
void push_by_context(Push push)
{
    ListBuilder list;
    start_list(list, move_gen_context.list_head);
    const bool white = move_gen_context.own_king == WHITE_KING;
    if (move_gen_context.captures_only != 0) {
        white ? push.template operator()<true, true>(list) : push.template operator()<false, true>(list);
    } else {
        white ? push.template operator()<true, false>(list) : push.template operator()<false, false>(list);
    }
    move_gen_context.list_head = finish_list(list);
}

}  // namespace

MoveList generate_moves(const Board& board) { return generate(board, 0); }

// The search reads nothing of the context, so this generation leaves it alone.
MoveList generate_mapped_moves(const Board& board, std::uint64_t own, MoveTargets& targets)
{
    return generate_from(board, 0, own, targets);
}

void free_generated_list(MoveList* list, const MoveTargets& targets)
{
    return_move_chain(move_node_pool, *list, targets.count);
    *list = nullptr;
}

std::uint64_t in_scan_order(std::uint64_t squares) { return flip_diagonal(squares); }

MoveList generate_captures(const Board& board) { return generate(board, 1); }

void set_move_gen_side(const Board& board)
{
    MoveGenContext& context = move_gen_context;
    if (board.side_to_move == SIDE_WHITE) {
        context.own_king = WHITE_KING;
        context.own_queen = WHITE_QUEEN;
        context.own_rook = WHITE_ROOK;
        context.own_bishop = WHITE_BISHOP;
        context.own_knight = WHITE_KNIGHT;
        context.own_pawn = WHITE_PAWN;
        context.is_own_piece = is_white_piece;
        context.is_enemy_piece = is_black_piece;
    } else {
        context.own_king = BLACK_KING;
        context.own_queen = BLACK_QUEEN;
        context.own_rook = BLACK_ROOK;
        context.own_bishop = BLACK_BISHOP;
        context.own_knight = BLACK_KNIGHT;
        context.own_pawn = BLACK_PAWN;
        context.is_own_piece = is_black_piece;
        context.is_enemy_piece = is_white_piece;
    }
}

void gen_square_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    const std::uint32_t from = square_index(file, rank);
    push_by_context([&]<bool White, bool CapturesOnly>(ListBuilder& list) {
        push_square_moves<White, CapturesOnly>(board, from, list);
    });
}

bool add_move(const Board& board, PieceCode piece, std::uint32_t from_file, std::uint32_t from_rank,
              std::uint32_t to_file, std::uint32_t to_rank)
{
    const std::uint32_t to = square_index(to_file, to_rank);
    const PieceCode captured = board.squares[to];
    if (move_gen_context.captures_only != 0 && captured == EMPTY && !(piece == WHITE_PAWN && to_rank == 7) &&
        !(piece == BLACK_PAWN && to_rank == 0)) {
        return false;
    }
    ListBuilder list;
    start_list(list, move_gen_context.list_head);
    push_move(list, piece, square_index(from_file, from_rank), to, captured);
    move_gen_context.list_head = finish_list(list);
    return true;
}

void gen_knight_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    const std::uint32_t from = square_index(file, rank);
    push_by_context([&]<bool White, bool CapturesOnly>(ListBuilder& list) {
        push_steps<White, CapturesOnly>(board, from, move_gen_context.own_knight, KNIGHT_TARGETS[from], list);
    });
}

void gen_king_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    const std::uint32_t from = square_index(file, rank);
    push_by_context([&]<bool White, bool CapturesOnly>(ListBuilder& list) {
        push_king_moves<White, CapturesOnly>(board, from, list);
    });
}

namespace {

// A pawn generator of one colour under the context's kind of generation.
template <bool White>
void pawn_moves_by_context(const Board& board, std::uint32_t file, std::uint32_t rank, bool steps_only)
{
    ListBuilder list;
    start_list(list, move_gen_context.list_head);
    const std::uint32_t from = square_index(file, rank);
    if (move_gen_context.captures_only != 0) {
        steps_only ? push_pawn_steps<White, true>(board, from, list) : push_pawn_moves<White, true>(board, from, list);
    } else {
        steps_only ? push_pawn_steps<White, false>(board, from, list)
                   : push_pawn_moves<White, false>(board, from, list);
    }
    move_gen_context.list_head = finish_list(list);
}

}  // namespace

void gen_white_pawn_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    pawn_moves_by_context<true>(board, file, rank, false);
}

void gen_black_pawn_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    pawn_moves_by_context<false>(board, file, rank, false);
}

void gen_white_pawn_steps(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    pawn_moves_by_context<true>(board, file, rank, true);
}

void gen_black_pawn_steps(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    pawn_moves_by_context<false>(board, file, rank, true);
}
