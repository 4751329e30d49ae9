/*
 * Builds and maintains the evaluation's global state for one board: square lists for the pieces
 * other than kings, king squares, material, home and castled flags, and a map of the squares each
 * side can move to. prepare_eval_state clears the counters first, because pawns are counted by
 * adding, and then collects, flags and maps. The list heads survive that clearing, so
 * release_eval_state has to free the lists before another prepare, or pieces would be listed
 * twice. The list functions allocate a node on push and delete it on removal.
 */
#include "engine/eval_state.h"

#include <array>
#include <cstring>

#include "engine/allocation.h"
#include "engine/edition.h"
#include "engine/engine_state.h"
#include "engine/piece_maps.h"

namespace {

constexpr std::uint32_t FIRST_RANK = 0;
constexpr std::uint32_t LAST_RANK = 7;
constexpr std::uint32_t KING_FILE = 4;

// The ten list heads in their order in the state.
constexpr SquareList EvalState::*LIST_MEMBERS[10] = {
    &EvalState::white_queen_list,  &EvalState::black_queen_list,  &EvalState::white_rook_list,
    &EvalState::black_rook_list,   &EvalState::white_bishop_list, &EvalState::black_bishop_list,
    &EvalState::white_knight_list, &EvalState::black_knight_list, &EvalState::white_pawn_list,
    &EvalState::black_pawn_list};

// Unlinks and frees the first node on (file, rank), if any.
void unlink_square(SquareList* list, std::uint32_t file, std::uint32_t rank)
{
    // A square that is not on the list leaves it unchanged, so callers need no check beforehand.
    SquareNode* node = *list;
    while (node != nullptr && (node->file != file || node->rank != rank)) {
        node = node->next;
    }
    if (node == nullptr) {
        return;
    }
    if (node == *list) {
        *list = node->next;
    } else {
        node->prev->next = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    }
    delete node;
}

// Pushes every non-king piece onto its list and records the kings, pawn counts and material.
void collect_pieces(const Board& board)
{
    std::int32_t white_material = 0;
    std::int32_t black_material = 0;
    for (std::uint32_t index = 0; index < BOARD_SQUARES; ++index) {
        const PieceCode code = board.squares[index];
        const std::uint32_t file = index / 8;
        const std::uint32_t rank = index % 8;
        if (code == WHITE_KING) {
            eval_state.white_king.file = file;
            eval_state.white_king.rank = rank;
        } else if (code == BLACK_KING) {
            eval_state.black_king.file = file;
            eval_state.black_king.rank = rank;
        }
        // Kings and empty squares have no list, so they are skipped here and stay out of the
        // material sums.
        SquareList* list = piece_list(code);
        if (list == nullptr) {
            continue;
        }
        // Squares run from a1 up to h8 and go on at the head, so each list holds its highest index
        // first.
        square_list_push(list, file, rank);
        if (is_white_piece(code)) {
            white_material += piece_value(code);
            eval_state.white_pawns += code == WHITE_PAWN ? 1 : 0;
        } else {
            // Black values are negative, so subtracting them gives a positive sum: a black rook
            // adds 500.
            black_material -= piece_value(code);
            eval_state.black_pawns += code == BLACK_PAWN ? 1 : 0;
        }
    }
    // With a white queen against a black rook and pawn the difference is 950 - 600 = 350 and the
    // total 1550.
    eval_state.root_material_diff = white_material - black_material;
    eval_state.root_material_total = white_material + black_material;
}

// Home flags of ranks 1 and 8, and the castled flags as "king not on its home square".
void set_root_flags(const Board& board)
{
    for (std::uint32_t file = 0; file < 8; ++file) {
        eval_state.white_home[file] = board.squares[square_index(file, FIRST_RANK)] == WHITE_HOME_PIECES[file] ? 1 : 0;
        eval_state.black_home[file] = board.squares[square_index(file, LAST_RANK)] == BLACK_HOME_PIECES[file] ? 1 : 0;
    }
    eval_state.white_castled = board.squares[square_index(KING_FILE, FIRST_RANK)] == WHITE_KING ? 0 : 1;
    eval_state.black_castled = board.squares[square_index(KING_FILE, LAST_RANK)] == BLACK_KING ? 0 : 1;
}

// The map's words a file at a time: the words of a file's eight ranks for each byte of a set
// (bit file * 8 + rank).
using MapFile = std::array<std::uint32_t, 8>;

// Byte 5 (binary 101), for example, gives the words 1, 0, 1, 0, 0, 0, 0, 0: ranks 1 and 3 are set.
constexpr std::array<MapFile, 256> map_files()
{
    std::array<MapFile, 256> files{};
    for (std::uint32_t bits = 0; bits < 256; ++bits) {
        for (std::uint32_t rank = 0; rank < 8; ++rank) {
            files[bits][rank] = (bits >> rank) & 1;
        }
    }
    return files;
}

constexpr auto MAP_FILES = map_files();

// Overwrites all 64 words, zeros included, so no earlier map shows through. File e, for example,
// is byte 4 of the set, reached by a shift of 32.
void write_target_map(std::uint32_t (&map)[8][8], std::uint64_t squares)
{
#pragma GCC unroll 8
    for (std::uint32_t file = 0; file < 8; ++file) {
        std::memcpy(&map[file][0], MAP_FILES[(squares >> (file * 8)) & 255].data(), sizeof(MapFile));
    }
}

// Maps the pseudo-legal moves of the board's side to move.
void map_side_to_move(const Board& board)
{
    MoveList moves = edition_generate_moves(board);
    map_move_targets(board, moves);
    free_move_list(&moves);
}

}  // namespace

void square_list_push(SquareList* list, std::uint32_t file, std::uint32_t rank)
{
    SquareNode* node = allocate_record<SquareNode>();
    node->file = file;
    node->rank = rank;
    node->prev = nullptr;
    node->next = *list;
    if (*list != nullptr) {
        (*list)->prev = node;
    }
    *list = node;
}

void square_list_remove(SquareList* list, const SquareNode& square)
{
    unlink_square(list, square.file, square.rank);
}

void square_list_remove_if_present(SquareList* list, std::uint32_t file, std::uint32_t rank)
{
    unlink_square(list, file, rank);
}

// Rewrites the coordinates inside the node, so its place in the list stays the same. Without a
// node on the old square nothing happens.
void square_list_relocate(SquareList* list, const SquareNode& old_square, const SquareNode& new_square)
{
    for (SquareNode* node = *list; node != nullptr; node = node->next) {
        if (node->file == old_square.file && node->rank == old_square.rank) {
            node->file = new_square.file;
            node->rank = new_square.rank;
            return;
        }
    }
}

void free_square_list(SquareList* list)
{
    SquareNode* node = *list;
    while (node != nullptr) {
        SquareNode* next = node->next;
        delete node;
        node = next;
    }
    *list = nullptr;
}

// Null for both kings, EMPTY and unknown codes, so a caller must test the result before pushing
// through it.
SquareList* piece_list(PieceCode code)
{
    switch (code) {
    case WHITE_QUEEN: return &eval_state.white_queen_list;
    case WHITE_ROOK: return &eval_state.white_rook_list;
    case WHITE_BISHOP: return &eval_state.white_bishop_list;
    case WHITE_KNIGHT: return &eval_state.white_knight_list;
    case WHITE_PAWN: return &eval_state.white_pawn_list;
    case BLACK_QUEEN: return &eval_state.black_queen_list;
    case BLACK_ROOK: return &eval_state.black_rook_list;
    case BLACK_BISHOP: return &eval_state.black_bishop_list;
    case BLACK_KNIGHT: return &eval_state.black_knight_list;
    case BLACK_PAWN: return &eval_state.black_pawn_list;
    default: return nullptr;
    }
}

void clear_eval_counters()
{
    // The assignment below resets the whole state, so the king squares, accumulator and list heads
    // are put back from this copy. The nodes themselves are not touched.
    const EvalState kept = eval_state;
    eval_state = EvalState{};
    eval_state.white_king = kept.white_king;
    eval_state.black_king = kept.black_king;
    eval_state.eval_accumulator = kept.eval_accumulator;
    for (SquareList EvalState::*list : LIST_MEMBERS) {
        eval_state.*list = kept.*list;
    }
}

// King squares and the accumulator keep their old values, since the clearing preserves them.
void reset_eval_state()
{
    clear_eval_counters();
    // Nothing to free: the lists are empty whenever a game or position starts.
    for (SquareList EvalState::*list : LIST_MEMBERS) {
        eval_state.*list = nullptr;
    }
}

void prepare_eval_state(Board& board)
{
    clear_eval_counters();
    collect_pieces(board);
    set_root_flags(board);
    map_side_to_move(board);
    // The side not to move is mapped as if it were to move; the rights and en-passant words
    // stay as they are for that generation.
    board.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    // The flipped side also selects the other map, since map_move_targets reads side_to_move from
    // the board. Flipping back afterwards leaves the caller's board as it was.
    map_side_to_move(board);
    board.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
}

void release_eval_state()
{
    // The clearing keeps the heads, so the nodes can still be found and freed below; each head
    // ends null, ready for the next prepare.
    clear_eval_counters();
    for (SquareList EvalState::*list : LIST_MEMBERS) {
        free_square_list(&(eval_state.*list));
    }
}

void map_move_targets(const Board& board, const MoveNode* list)
{
    MoveTargets targets{0, 0, false};
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        // Moves are counted one by one, while squares merge in the set: two rooks that can both
        // reach d1 give count 2 but one square.
        ++targets.count;
        targets.squares |= std::uint64_t{1} << square_index(move->to.file, move->to.rank);
    }
    map_target_set(board.side_to_move, targets);
}

void map_target_set(std::uint32_t side_to_move, const MoveTargets& targets)
{
    const bool white = side_to_move == SIDE_WHITE;
    std::uint32_t(&map)[8][8] = white ? eval_state.white_targets : eval_state.black_targets;
    write_target_map(map, targets.squares);
    count_target_set(side_to_move, targets);
}

// Writes the two counts alone and leaves the side's map as it is; the target count is the number
// of distinct squares.
void count_target_set(std::uint32_t side_to_move, const MoveTargets& targets)
{
    const bool white = side_to_move == SIDE_WHITE;
    (white ? eval_state.white_move_count : eval_state.black_move_count) = static_cast<std::uint16_t>(targets.count);
    (white ? eval_state.white_target_count : eval_state.black_target_count) =
        static_cast<std::uint16_t>(square_count(targets.squares));
}
