#include "engine/move_gen.h"

#include <bit>
#include <cstring>
#include <new>

#include "engine/engine_state.h"
#include "engine/legality.h"
#include "engine/record_pool.h"
#include "engine/square_pairs.h"

namespace {

constexpr std::uint32_t WHITE_HOME_RANK = 0;
constexpr std::uint32_t BLACK_HOME_RANK = 7;
constexpr std::uint32_t WHITE_LAST_RANK = 7;
constexpr std::uint32_t BLACK_LAST_RANK = 0;
constexpr std::uint32_t KING_FILE = 4;
constexpr std::uint32_t FILE_B = 1;
constexpr std::uint32_t FILE_C = 2;
constexpr std::uint32_t FILE_D = 3;
constexpr std::uint32_t FILE_F = 5;
constexpr std::uint32_t FILE_G = 6;

constexpr PieceCode WHITE_PROMOTIONS[4] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};
constexpr PieceCode BLACK_PROMOTIONS[4] = {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT};

PieceCode at(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    return board.squares[square_index(file, rank)];
}

bool is_enemy(PieceCode code) { return is_side_piece(code, other_king(move_gen_context.own_king)); }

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

// One step target of a knight or king: skipped when it holds an own piece. An empty target
// belongs to neither side, and a capture generation refuses a step onto it.
void add_step(const Board& board, PieceCode piece, std::uint32_t file, std::uint32_t rank, std::uint32_t to_file,
              std::uint32_t to_rank)
{
    const PieceCode target = at(board, to_file, to_rank);
    if (target == EMPTY) {
        if (move_gen_context.captures_only == 0) {
            add_move(board, piece, file, rank, to_file, to_rank);
        }
        return;
    }
    if (!is_side_piece(target, move_gen_context.own_king)) {
        add_move(board, piece, file, rank, to_file, to_rank);
    }
}

// The four promotions to one destination, queen first.
void add_promotions(const Board& board, std::uint32_t file, std::uint32_t rank, std::uint32_t to_file,
                    std::uint32_t to_rank, const PieceCode (&promotions)[4])
{
    for (PieceCode promotion : promotions) {
        if (add_move(board, move_gen_context.own_pawn, file, rank, to_file, to_rank)) {
            move_gen_context.list_head->promotion = promotion;
        }
    }
}

void add_en_passant(const Board& board, std::uint32_t file, std::uint32_t rank, std::uint32_t to_file,
                    std::uint32_t to_rank, PieceCode taken_pawn)
{
    if (add_move(board, move_gen_context.own_pawn, file, rank, to_file, to_rank)) {
        move_gen_context.list_head->captured = taken_pawn;
        move_gen_context.list_head->en_passant = 1;
    }
}

// Forward step and the two captures of a pawn about to promote.
void add_promotion_moves(const Board& board, std::uint32_t file, std::uint32_t rank, std::uint32_t to_rank,
                         const PieceCode (&promotions)[4])
{
    if (at(board, file, to_rank) == EMPTY) {
        add_promotions(board, file, rank, file, to_rank, promotions);
    }
    if (file > 0 && is_enemy(at(board, file - 1, to_rank))) {
        add_promotions(board, file, rank, file - 1, to_rank, promotions);
    }
    if (file < 7 && is_enemy(at(board, file + 1, to_rank))) {
        add_promotions(board, file, rank, file + 1, to_rank, promotions);
    }
}

void add_en_passant_capture(const Board& board, std::uint32_t file, std::uint32_t rank, std::uint32_t to_rank,
                            PieceCode taken_pawn)
{
    if (board.ep_possible == 0) {
        return;
    }
    if (file > 0 && board.ep_file == file - 1) {
        add_en_passant(board, file, rank, file - 1, to_rank, taken_pawn);
    } else if (file < 7 && board.ep_file == file + 1) {
        add_en_passant(board, file, rank, file + 1, to_rank, taken_pawn);
    }
}

// Castling to one side: the right, the empty squares between, no check now and none on the
// square the king passes (tested on a copy in local storage, so no allocation is made).
void add_castling(const Board& board, std::uint32_t file, std::uint32_t rank, std::uint32_t right,
                  std::uint32_t home_rank, std::uint32_t passing_file, std::uint32_t to_file, bool queenside)
{
    if (right == 0 || at(board, passing_file, home_rank) != EMPTY || at(board, to_file, home_rank) != EMPTY ||
        (queenside && at(board, FILE_B, home_rank) != EMPTY)) {
        return;
    }
    if (side_to_move_in_check(board) != 0) {
        return;
    }
    Board passed = board;
    passed.squares[square_index(KING_FILE, home_rank)] = EMPTY;
    passed.squares[square_index(passing_file, home_rank)] = move_gen_context.own_king;
    if (side_to_move_in_check(passed) != 0) {
        return;
    }
    add_move(board, move_gen_context.own_king, file, rank, to_file, home_rank);
}

void add_castling_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    // A capture generation refuses castling (its destination is empty): spare the attack tests.
    if (move_gen_context.captures_only != 0) {
        return;
    }
    if (board.side_to_move == SIDE_WHITE) {
        add_castling(board, file, rank, board.castle_white_kingside, WHITE_HOME_RANK, FILE_F, FILE_G, false);
        add_castling(board, file, rank, board.castle_white_queenside, WHITE_HOME_RANK, FILE_D, FILE_C, true);
    } else {
        add_castling(board, file, rank, board.castle_black_kingside, BLACK_HOME_RANK, FILE_F, FILE_G, false);
        add_castling(board, file, rank, board.castle_black_queenside, BLACK_HOME_RANK, FILE_D, FILE_C, true);
    }
}

MoveList generate(const Board& board, std::uint32_t captures_only)
{
    move_gen_context.captures_only = captures_only;
    move_gen_context.list_head = nullptr;
    set_move_gen_side(board);
    // Rank-major order; only the side's own pieces have moves to give.
    std::uint64_t own = own_squares(board, move_gen_context.own_king);
    while (own != 0) {
        const auto bit = static_cast<std::uint32_t>(std::countr_zero(own));
        own &= own - 1;
        gen_square_moves(board, bit % 8, bit / 8);
    }
    return move_gen_context.list_head;
}

}  // namespace

MoveList generate_moves(const Board& board) { return generate(board, 0); }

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
    MoveGenContext& context = move_gen_context;
    const PieceCode content = at(board, file, rank);
    if (content == EMPTY) {
        return;
    }
    if (content == context.own_pawn) {
        if (board.side_to_move == SIDE_WHITE) {
            gen_white_pawn_moves(board, file, rank);
        } else {
            gen_black_pawn_moves(board, file, rank);
        }
    } else if (content == context.own_knight) {
        gen_knight_moves(board, file, rank);
    } else if (content == context.own_bishop) {
        context.slider_code = context.own_bishop;
        gen_diagonal_slides(board, file, rank);
    } else if (content == context.own_rook) {
        context.slider_code = context.own_rook;
        gen_orthogonal_slides(board, file, rank);
    } else if (content == context.own_queen) {
        context.slider_code = context.own_queen;
        gen_orthogonal_slides(board, file, rank);
        gen_diagonal_slides(board, file, rank);
    } else if (content == context.own_king) {
        gen_king_moves(board, file, rank);
    }
}

namespace {

void link_move(MoveNode* node, PieceCode piece, std::uint32_t from_file, std::uint32_t from_rank,
               std::uint32_t to_file, std::uint32_t to_rank, PieceCode captured)
{
    MoveGenContext& context = move_gen_context;
    node->piece = piece;
    node->from.file = from_file;
    node->from.rank = from_rank;
    node->to.file = to_file;
    node->to.rank = to_rank;
    node->captured = captured;
    node->promotion = 0;
    node->en_passant = 0;
    node->prev = nullptr;
    node->next = context.list_head;
    if (context.list_head != nullptr) {
        context.list_head->prev = node;
    }
    context.list_head = node;
}

// The move on a node of a pool that had none free: kept out of add_move, whose path through
// a free record then calls nothing and saves no registers.
[[gnu::noinline]] bool add_move_on_new_node(PieceCode piece, std::uint32_t from_file, std::uint32_t from_rank,
                                            std::uint32_t to_file, std::uint32_t to_rank, PieceCode captured)
{
    link_move(allocate_move_node(), piece, from_file, from_rank, to_file, to_rank, captured);
    return true;
}

}  // namespace

bool add_move(const Board& board, PieceCode piece, std::uint32_t from_file, std::uint32_t from_rank,
              std::uint32_t to_file, std::uint32_t to_rank)
{
    const PieceCode captured = at(board, to_file, to_rank);
    if (move_gen_context.captures_only != 0 && captured == EMPTY && !(piece == WHITE_PAWN && to_rank == 7) &&
        !(piece == BLACK_PAWN && to_rank == 0)) {
        return false;
    }
    void* const record = take_free_record(move_node_pool);
    if (record == nullptr) {
        return add_move_on_new_node(piece, from_file, from_rank, to_file, to_rank, captured);
    }
    link_move(new (record) MoveNode, piece, from_file, from_rank, to_file, to_rank, captured);
    return true;
}

// Clockwise from the upper right; each target has its own bounds test.
void gen_knight_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    const PieceCode knight = move_gen_context.own_knight;
    if (file <= 6 && rank <= 5) add_step(board, knight, file, rank, file + 1, rank + 2);
    if (file <= 5 && rank <= 6) add_step(board, knight, file, rank, file + 2, rank + 1);
    if (file <= 5 && rank >= 1) add_step(board, knight, file, rank, file + 2, rank - 1);
    if (file <= 6 && rank >= 2) add_step(board, knight, file, rank, file + 1, rank - 2);
    if (file >= 1 && rank >= 2) add_step(board, knight, file, rank, file - 1, rank - 2);
    if (file >= 2 && rank >= 1) add_step(board, knight, file, rank, file - 2, rank - 1);
    if (file >= 2 && rank <= 6) add_step(board, knight, file, rank, file - 2, rank + 1);
    if (file >= 1 && rank <= 5) add_step(board, knight, file, rank, file - 1, rank + 2);
}

// The eight steps from north clockwise, then castling king-side before queen-side.
void gen_king_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    const PieceCode king = move_gen_context.own_king;
    if (rank <= 6) add_step(board, king, file, rank, file, rank + 1);
    if (file <= 6 && rank <= 6) add_step(board, king, file, rank, file + 1, rank + 1);
    if (file <= 6) add_step(board, king, file, rank, file + 1, rank);
    if (file <= 6 && rank >= 1) add_step(board, king, file, rank, file + 1, rank - 1);
    if (rank >= 1) add_step(board, king, file, rank, file, rank - 1);
    if (file >= 1 && rank >= 1) add_step(board, king, file, rank, file - 1, rank - 1);
    if (file >= 1) add_step(board, king, file, rank, file - 1, rank);
    if (file >= 1 && rank <= 6) add_step(board, king, file, rank, file - 1, rank + 1);
    add_castling_moves(board, file, rank);
}

void gen_white_pawn_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    switch (rank) {
    case 1:
        gen_white_pawn_steps(board, file, rank);
        if (move_gen_context.captures_only == 0 && at(board, file, 2) == EMPTY && at(board, file, 3) == EMPTY) {
            add_move(board, move_gen_context.own_pawn, file, rank, file, 3);
        }
        break;
    case 2:
    case 3:
    case 5: gen_white_pawn_steps(board, file, rank); break;
    case 4:
        gen_white_pawn_steps(board, file, rank);
        add_en_passant_capture(board, file, rank, 5, BLACK_PAWN);
        break;
    case 6: add_promotion_moves(board, file, rank, 7, WHITE_PROMOTIONS); break;
    default: break;
    }
}

void gen_black_pawn_moves(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    switch (rank) {
    case 6:
        gen_black_pawn_steps(board, file, rank);
        if (move_gen_context.captures_only == 0 && at(board, file, 5) == EMPTY && at(board, file, 4) == EMPTY) {
            add_move(board, move_gen_context.own_pawn, file, rank, file, 4);
        }
        break;
    case 5:
    case 4:
    case 2: gen_black_pawn_steps(board, file, rank); break;
    case 3:
        gen_black_pawn_steps(board, file, rank);
        add_en_passant_capture(board, file, rank, 2, WHITE_PAWN);
        break;
    case 1: add_promotion_moves(board, file, rank, 0, BLACK_PROMOTIONS); break;
    default: break;
    }
}

void gen_white_pawn_steps(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    const PieceCode pawn = move_gen_context.own_pawn;
    const std::uint32_t ahead = rank + 1;
    // A capture generation refuses a step ahead that does not reach the last rank.
    if ((move_gen_context.captures_only == 0 || ahead == WHITE_LAST_RANK) && at(board, file, ahead) == EMPTY) {
        add_move(board, pawn, file, rank, file, ahead);
    }
    if (file > 0 && is_enemy(at(board, file - 1, ahead))) {
        add_move(board, pawn, file, rank, file - 1, ahead);
    }
    if (file < 7 && is_enemy(at(board, file + 1, ahead))) {
        add_move(board, pawn, file, rank, file + 1, ahead);
    }
}

void gen_black_pawn_steps(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    const PieceCode pawn = move_gen_context.own_pawn;
    const std::uint32_t ahead = rank - 1;
    // A capture generation refuses a step ahead that does not reach the last rank.
    if ((move_gen_context.captures_only == 0 || ahead == BLACK_LAST_RANK) && at(board, file, ahead) == EMPTY) {
        add_move(board, pawn, file, rank, file, ahead);
    }
    if (file > 0 && is_enemy(at(board, file - 1, ahead))) {
        add_move(board, pawn, file, rank, file - 1, ahead);
    }
    if (file < 7 && is_enemy(at(board, file + 1, ahead))) {
        add_move(board, pawn, file, rank, file + 1, ahead);
    }
}
