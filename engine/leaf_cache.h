#pragma once
// Values of capture-search leaves kept by everything they depend on: the position (every
// square's code and the words of its record), the material counters of the evaluation state
// and the game phase. A leaf met again, by another order of the same moves, takes its value from
// here instead of searching it again.

#include <cstdint>

#include "engine/board.h"
#include "engine/piece_maps.h"

// The words of a key: the occupied squares; for each of the four bits of a piece code, the
// squares whose code has that bit (together they name every square's code); the six material
// counters two to a word; the board's words packed, with the game phase.
constexpr std::uint32_t LEAF_KEY_WORDS = 9;
static_assert(BLACK_PAWN < 16);

struct LeafKey {
    std::uint64_t words[LEAF_KEY_WORDS];
};

struct LeafSlot {
    LeafKey key;
    std::int32_t value;
};

// 2.6 MB of slots: a larger table keeps more leaves but spends more time waiting for memory
// than the leaves it keeps save.
constexpr std::uint32_t LEAF_SLOT_BITS = 15;
constexpr std::uint32_t LEAF_SLOTS = 1U << LEAF_SLOT_BITS;

// One slot per hash of a key; a new value takes the slot over. The slots are taken from the
// system at the first leaf, once: a program that cannot have them keeps no leaves.
struct LeafCache {
    LeafSlot* slots;
    bool asked;
};

// The key of the leaf `board` with the square sets `maps`; false when the board holds a code or
// a word outside what a position of play holds, or when there are no slots (such a leaf is
// not kept).
bool make_leaf_key(const Board& board, const PieceMaps& maps, LeafKey& key);

// The slot of `key`: it holds the key's value when slot_holds says so, and takes a new value
// (with the key) by assignment.
LeafSlot& leaf_slot(const LeafKey& key);

// True when `slot` holds the value of `key`.
bool slot_holds(const LeafSlot& slot, const LeafKey& key);

// Gives the slots back and forgets every kept value, as at start-up: the next leaf takes fresh
// slots. For a think that must start as the first of a run.
void forget_leaf_values();
