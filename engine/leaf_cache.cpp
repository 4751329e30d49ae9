#include "engine/leaf_cache.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/engine_state.h"

namespace {

// Set in every key's packed word, so that no key matches a slot that was never filled (all zero).
constexpr std::uint64_t KEPT = std::uint64_t{1} << 63;
// The packed word: the board's flags in bits 0-5 and 32-37, the en-passant file from bit 8, the
// phase from bit 12, the home and castled flags in bits 16-24 and 48-56.
constexpr std::uint32_t EP_FILE_SHIFT = 8;
constexpr std::uint32_t PHASE_SHIFT = 12;
constexpr std::uint32_t STATE_FLAGS_SHIFT = 16;
constexpr GamePhase PHASE_LIMIT = 1U << 3;
static_assert(EP_NONE < 16);
// The side to move's bit, the en-passant flag's bit and the en-passant file's bits of the packed
// board words.
constexpr std::uint64_t SIDE_BIT = 1;
constexpr std::uint64_t EP_OPEN_BIT = std::uint64_t{1} << 36;
constexpr std::uint64_t EP_FILE_BITS = std::uint64_t{15} << EP_FILE_SHIFT;
// Two flags of 0 or 1 read as one word set only these bits.
constexpr std::uint64_t FLAG_BITS = 0x0000000100000001ULL;
// The pawn and promotion counters are kept two to a word up to this value.
constexpr std::uint32_t COUNTER_LIMIT = 1U << 16;

static_assert(offsetof(EvalState, black_home) == offsetof(EvalState, white_home) + sizeof(EvalState::white_home));
static_assert(offsetof(EvalState, black_castled) == offsetof(EvalState, white_castled) + sizeof(std::uint32_t));
static_assert(sizeof(EvalState::white_home) == 4 * sizeof(std::uint64_t));

// The slots, taken at the first call; false when they could not be had. They are zeroed
// (every slot empty) and kept for the life of the program.
bool have_slots()
{
    if (!leaf_cache.asked) {
        leaf_cache.asked = true;
        // One slot more than the table, to start it on a cache line: zeroed memory fresh from
        // the system needs no clearing of its own.
        leaf_cache.memory = std::calloc(LEAF_SLOTS + 1, sizeof(LeafSlot));
        if (leaf_cache.memory != nullptr) {
            std::size_t space = std::size_t{LEAF_SLOTS + 1} * sizeof(LeafSlot);
            void* first = leaf_cache.memory;
            leaf_cache.slots = static_cast<LeafSlot*>(std::align(alignof(LeafSlot), sizeof(LeafSlot) * LEAF_SLOTS, first, space));
        }
    }
    return leaf_cache.slots != nullptr;
}

std::uint64_t pair(std::uint32_t low, std::uint32_t high) { return low | static_cast<std::uint64_t>(high) << 32; }

// Flags of 0 or 1 read two to a word: the words shifted by 0, `step`, 2 `step`, ... fill
// distinct bits and pack without a loss; `flags_or` gathers every bit to check that no word
// holds more.
template <std::size_t N>
std::uint64_t packed_flags(const void* first, std::uint32_t step, std::uint64_t& flags_or)
{
    std::uint64_t words[N];
    std::memcpy(words, first, sizeof words);
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < N; ++i) {
        flags_or |= words[i];
        packed |= words[i] << (i * step);
    }
    return packed;
}

// The phases whose evaluation reads the home and castled flags (the development term).
bool home_flags_in_key() { return search_state.game_phase == PHASE_OPENING || search_state.game_phase == PHASE_MIDDLEGAME; }

// The state's home and castled flags packed into bits 0-8 and 32-40 in the phases whose
// evaluation reads them (the development term), else 0; `flags_or` as for packed_flags.
std::uint64_t state_flags(std::uint64_t& flags_or)
{
    if (!home_flags_in_key()) {
        return 0;
    }
    return packed_flags<8>(eval_state.white_home, 1, flags_or) |
           packed_flags<1>(&eval_state.white_castled, 1, flags_or) << 8;
}

// True when the state's king squares are the squares of the board's one king of each side, the
// sets `white` and `black`: the key's squares then name them.
bool kings_agree(SquareSet white, SquareSet black)
{
    const SquareNode& white_king = eval_state.white_king;
    const SquareNode& black_king = eval_state.black_king;
    if ((white_king.file | white_king.rank | black_king.file | black_king.rank) >= 8) {
        return false;
    }
    return white == SquareSet{1} << square_index(white_king.file, white_king.rank) &&
           black == SquareSet{1} << square_index(black_king.file, black_king.rank);
}

// For each code (masked to four bits), all squares in the planes of the bits it has.
constexpr PieceCode CODE_MASK = 15;
constexpr std::array<std::array<SquareSet, 4>, 16> code_bits()
{
    std::array<std::array<SquareSet, 4>, 16> table{};
    for (PieceCode code = 0; code < 16; ++code) {
        for (std::uint32_t bit = 0; bit < 4; ++bit) {
            table[code][bit] = ((code >> bit) & 1) != 0 ? ~SquareSet{0} : 0;
        }
    }
    return table;
}
constexpr auto CODE_BITS = code_bits();

}  // namespace

bool make_board_key(const BoardWords& words, const PieceMaps& maps, BoardKey& key)
{
    std::uint64_t flags_or = 0;
    const std::uint64_t board_flags = packed_flags<3>(&words, 2, flags_or);
    if (maps.by_code[EMPTY] != 0 || (flags_or & ~FLAG_BITS) != 0 || words.ep_file > EP_NONE) {
        return false;
    }
    const SquareSet(&by_code)[BLACK_PAWN + 1] = maps.by_code;
    key.planes[0] = by_code[1] | by_code[3] | by_code[5] | by_code[7] | by_code[9] | by_code[11];
    key.planes[1] = by_code[2] | by_code[3] | by_code[6] | by_code[7] | by_code[10] | by_code[11];
    key.planes[2] = by_code[4] | by_code[5] | by_code[6] | by_code[7] | by_code[12];
    key.planes[3] = by_code[8] | by_code[9] | by_code[10] | by_code[11] | by_code[12];
    key.words = board_flags | std::uint64_t{words.ep_file} << EP_FILE_SHIFT;
    return true;
}

bool board_key_after_move(const BoardKey& before, const Board& board, const MoveNode& move, BoardKey& after)
{
    const PieceCode placed = move.promotion != EMPTY ? move.promotion : move.piece;
    if (!maps_follow_move(move) || !move_turns_words_only(move) || placed > BLACK_PAWN) {
        return false;
    }
    // The move empties `from` and puts the placed code on `to` over whatever stood there: a
    // plane changes on a square where the old and the new code differ in its bit.
    const std::uint32_t from = square_index(move.from.file, move.from.rank);
    const std::uint32_t to = square_index(move.to.file, move.to.rank);
    const auto& from_toggles = CODE_BITS[board.squares[from] & CODE_MASK];
    const auto& to_toggles = CODE_BITS[(board.squares[to] ^ placed) & CODE_MASK];
    const SquareSet from_bit = SquareSet{1} << from;
    const SquareSet to_bit = SquareSet{1} << to;
    for (std::uint32_t bit = 0; bit < 4; ++bit) {
        after.planes[bit] = before.planes[bit] ^ (from_toggles[bit] & from_bit) ^ (to_toggles[bit] & to_bit);
    }
    // The side to move turns (bit 0) and en passant closes (bit 36 and the file).
    after.words = ((before.words ^ SIDE_BIT) & ~(EP_OPEN_BIT | EP_FILE_BITS)) | std::uint64_t{EP_NONE} << EP_FILE_SHIFT;
    return true;
}

namespace {

// Kept in its callers in this file: the key then stays in registers on its way to the hash and
// the comparison.
[[gnu::always_inline]] inline bool state_key(SquareSet white_king, SquareSet black_king, StateKey& key)
{
    std::uint64_t flags_or = 0;
    const std::uint64_t home_flags = state_flags(flags_or);
    const auto white_pawns = static_cast<std::uint32_t>(eval_state.white_pawns);
    const auto black_pawns = static_cast<std::uint32_t>(eval_state.black_pawns);
    const auto white_promotions = static_cast<std::uint32_t>(eval_state.white_promotions);
    const auto black_promotions = static_cast<std::uint32_t>(eval_state.black_promotions);
    if ((flags_or & ~FLAG_BITS) != 0 || search_state.game_phase >= PHASE_LIMIT ||
        (white_pawns | black_pawns | white_promotions | black_promotions) >= COUNTER_LIMIT ||
        !kings_agree(white_king, black_king) || !have_slots()) {
        return false;
    }
    key.material = pair(static_cast<std::uint32_t>(eval_state.root_material_diff + eval_state.material_diff_change),
                        static_cast<std::uint32_t>(eval_state.root_material_total + eval_state.material_total_change));
    key.flags = std::uint64_t{search_state.game_phase} << PHASE_SHIFT | home_flags << STATE_FLAGS_SHIFT | KEPT;
    key.counters = pair(white_pawns | black_pawns << 16, white_promotions | black_promotions << 16);
    return true;
}

[[gnu::always_inline]] inline void join_key(const BoardKey& board_key, const StateKey& state, LeafKey& key)
{
    for (std::uint32_t bit = 0; bit < 4; ++bit) {
        key.words[bit] = board_key.planes[bit];
    }
    key.words[4] = state.material;
    key.words[5] = board_key.words | state.flags;
    key.words[6] = state.counters;
}

// The slot of `key`.
[[gnu::always_inline]] inline LeafSlot& slot_of(const LeafKey& key)
{
    // The words are folded into two, each turned by its own amount so that no two words'
    // squares line up, and the two multiplied in: the top bits of a product depend on every
    // bit of its factor, and they choose the slot.
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t MIX_TOO = 0xD6E8FEB86659FD93ULL;
    const std::uint64_t* const w = key.words;
    const std::uint64_t first = w[0] ^ std::rotl(w[2], 21) ^ std::rotl(w[4], 42) ^ std::rotl(w[6], 11);
    const std::uint64_t second = w[1] ^ std::rotl(w[3], 21) ^ std::rotl(w[5], 42);
    const std::uint64_t hash = (first * MIX + second) * MIX_TOO;
    return leaf_cache.slots[hash >> (64 - LEAF_SLOT_BITS)];
}

[[gnu::always_inline]] inline bool holds(const LeafSlot& slot, const LeafKey& key)
{
    std::uint64_t differ = 0;
    for (std::uint32_t word = 0; word < LEAF_KEY_WORDS; ++word) {
        differ |= slot.key.words[word] ^ key.words[word];
    }
    return differ == 0;
}

}  // namespace

bool make_state_key(SquareSet white_king, SquareSet black_king, StateKey& key)
{
    return state_key(white_king, black_king, key);
}

bool keeps_state_key(const PieceMaps& maps, const MoveNode& move)
{
    if (move.captured != EMPTY || move.promotion != EMPTY) {
        return false;
    }
    constexpr std::uint32_t BACK_RANKS = 1U << 0 | 1U << 7;
    if (home_flags_in_key() && (((1U << move.from.rank) | (1U << move.to.rank)) & BACK_RANKS) != 0) {
        return false;
    }
    const bool king = move.piece == WHITE_KING || move.piece == BLACK_KING;
    return !king || maps.by_code[move.piece] == SquareSet{1} << square_index(move.from.file, move.from.rank);
}

LeafKeyParts leaf_key_parts(const Board& board, const PieceMaps& maps)
{
    LeafKeyParts parts{};
    parts.board_kept = make_board_key(board_words(board), maps, parts.board);
    // Where the key holds the home flags, moves on the back ranks are common enough that the
    // state part is made for each leaf instead.
    parts.state_kept = parts.board_kept && !home_flags_in_key() &&
                       state_key(maps.by_code[WHITE_KING], maps.by_code[BLACK_KING], parts.state);
    return parts;
}

void key_parts_after_move_taken_back(LeafKeyParts& parts, const PieceMaps& maps, const MoveNode& move)
{
    if (parts.state_kept && !keeps_state_key(maps, move)) {
        parts.state_kept = state_key(maps.by_code[WHITE_KING], maps.by_code[BLACK_KING], parts.state);
    }
}

void join_leaf_key(const BoardKey& board_key, const StateKey& state, LeafKey& key)
{
    join_key(board_key, state, key);
}

LeafLookup look_up_leaf(const BoardKey& board_key, const StateKey& state, LeafKey& key)
{
    join_key(board_key, state, key);
    LeafSlot& slot = slot_of(key);
    return {&slot, holds(slot, key)};
}

bool make_leaf_key(const Board& board, const PieceMaps& maps, LeafKey& key)
{
    BoardKey board_key;
    StateKey state;
    if (!make_board_key(board_words(board), maps, board_key) ||
        !state_key(maps.by_code[WHITE_KING], maps.by_code[BLACK_KING], state)) {
        return false;
    }
    join_key(board_key, state, key);
    return true;
}

LeafSlot& leaf_slot(const LeafKey& key) { return slot_of(key); }

bool slot_holds(const LeafSlot& slot, const LeafKey& key) { return holds(slot, key); }

void forget_leaf_values()
{
    std::free(leaf_cache.memory);
    leaf_cache = LeafCache{};
}
