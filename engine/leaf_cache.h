#pragma once
// Values of leaves kept by everything they depend on: the position (every square's code and the
// words of its record), the material, pawn and promotion counters of the evaluation state, its
// home and castled flags where the phase's evaluation reads them, and the game phase; the
// state's king squares must be the board's. A leaf met again, by another order of the
// same moves, takes its capture-search value and its position terms from here instead of working
// them out again.

#include <cstdint>

#include "engine/board.h"
#include "engine/piece_maps.h"

// The words of a key: for each of the four bits of a piece code, the squares whose code has that
// bit (together they name every square's code, and an empty square is one with none); the
// material balance and total; the board's words packed with the phase, the home and castled
// flags; the pawn and promotion counters.
constexpr std::uint32_t LEAF_KEY_WORDS = 7;
static_assert(BLACK_PAWN < 16);

struct LeafKey {
    std::uint64_t words[LEAF_KEY_WORDS];
};

// What a slot holds for a position whose position terms were never asked for.
constexpr std::int32_t POSITION_UNKNOWN = INT32_MIN;

// How a kept capture-search value stands to the leaf's: the leaf's own, or a bound of it from a
// search within a window that the value fell outside of.
enum class LeafBound : std::int32_t { exact = 0, at_most = 1, at_least = 2 };

// A key and its values in one cache line: the capture-search value of the leaf with its bound,
// as one word, and the position terms of its evaluation (White's view), or POSITION_UNKNOWN.
struct alignas(64) LeafSlot {
    LeafKey key;
    std::int32_t value_word;  // the value times four, the bound in the two low bits
    std::int32_t position;
};
static_assert(sizeof(LeafSlot) == 64, "a slot is one cache line");

constexpr std::int32_t leaf_value_word(std::int32_t value, LeafBound bound)
{
    return value * 4 + static_cast<std::int32_t>(bound);
}

constexpr std::int32_t slot_value(const LeafSlot& slot) { return slot.value_word >> 2; }

constexpr LeafBound slot_bound(const LeafSlot& slot) { return static_cast<LeafBound>(slot.value_word & 3); }

// 2 MB of slots: a larger table keeps more leaves but spends more time waiting for memory
// than the leaves it keeps save.
constexpr std::uint32_t LEAF_SLOT_BITS = 15;
constexpr std::uint32_t LEAF_SLOTS = 1U << LEAF_SLOT_BITS;

// One slot per hash of a key; a new value takes the slot over. The slots are taken from the
// system at the first leaf, once: a program that cannot have them keeps no leaves.
struct LeafCache {
    LeafSlot* slots;  // within `memory`, on a cache line
    void* memory;
    bool asked;
};

// The part of a key a board gives: for each of the four bits of a piece code, the squares whose
// code has that bit, and the board's words packed.
struct BoardKey {
    SquareSet planes[4];
    std::uint64_t words;
};

// The board part of the key of the board whose words are `words` and whose square sets are
// `maps`; false when a square holds a code no piece has or a word holds what no position of
// play holds.
bool make_board_key(const BoardWords& words, const PieceMaps& maps, BoardKey& key);

// The board part of the key after `move` is played on `board`, whose board part is `before`,
// worked out from the move alone: false (and `after` unset) for a move that needs the board
// after it to tell, one that maps_follow_move does not allow, or that touches a castling
// right or opens en passant.
bool board_key_after_move(const BoardKey& before, const Board& board, const MoveNode& move, BoardKey& after);

// The part of a key the evaluation state and the phase give: the material balance and total;
// the phase, the home and castled flags where the phase's evaluation reads them; the pawn and
// promotion counters.
struct StateKey {
    std::uint64_t material;
    std::uint64_t flags;
    std::uint64_t counters;
};

// The state part of the key of a leaf whose kings stand on `white_king` and `black_king`; false
// when the state holds a counter or flag outside what a position of play holds, when its king
// squares are not the board's one king of each side, or when there are no slots (such a leaf
// is not kept).
bool make_state_key(SquareSet white_king, SquareSet black_king, StateKey& key);

// True when `move`, played from the board with the square sets `maps` and tracked in the
// evaluation state, leaves the state part of a leaf key as it was: it takes nothing and
// promotes nothing (the counters stay), it keeps off the back ranks where the key holds the
// home flags, and a king's step starts from its side's one king (whose square the state moves
// along with the board's).
bool keeps_state_key(const PieceMaps& maps, const MoveNode& move);

// The key parts a node gives its leaves: the board part, and the state part, which most moves
// leave as it is; `board_kept` and `state_kept` are false for parts that could not be made.
struct LeafKeyParts {
    BoardKey board;
    StateKey state;
    bool board_kept;
    bool state_kept;
};

// The key parts of the node `board` with the square sets `maps`, its evaluation state and phase.
LeafKeyParts leaf_key_parts(const Board& board, const PieceMaps& maps);

// Brings the state part of `parts`, the node's with the square sets `maps`, up to date after
// `move` was tracked and taken back: taking back a move that changed the state part sets the
// home flags from the pieces on the move's squares, which need not be the flags the node had
// before it.
void key_parts_after_move_taken_back(LeafKeyParts& parts, const PieceMaps& maps, const MoveNode& move);

// The key of a leaf, or a node, from its two parts.
void join_leaf_key(const BoardKey& board_key, const StateKey& state, LeafKey& key);

// The key of a leaf from its two parts, its slot, and whether the slot holds it.
struct LeafLookup {
    LeafSlot* slot;
    bool held;
};
LeafLookup look_up_leaf(const BoardKey& board_key, const StateKey& state, LeafKey& key);

// The key of the leaf `board` with the square sets `maps`, its two parts made as make_board_key
// and make_state_key make them.
bool make_leaf_key(const Board& board, const PieceMaps& maps, LeafKey& key);

// The slot of `key`: it holds the key's values when slot_holds says so, and takes new values
// (with the key) by assignment.
LeafSlot& leaf_slot(const LeafKey& key);

// True when `slot` holds the values of `key`.
bool slot_holds(const LeafSlot& slot, const LeafKey& key);

// Gives the slots back and forgets every kept value, as at start-up: the next leaf takes fresh
// slots. For a think that must start as the first of a run.
void forget_leaf_values();
