#pragma once
// Values of capture-search leaves kept by everything they depend on: the position (every
// square's code and the words of its record), the material counters of the evaluation state
// and the game phase. A leaf met again, by another order of the same moves, takes its value from here
// instead of searching it again.

#include <cstdint>

#include "engine/board.h"
#include "engine/piece_maps.h"

// The position as its occupied squares and, for each of the four bits of a piece code, the
// squares whose code has that bit: together they name every square's code.
constexpr std::uint32_t CODE_BITS = 4;
static_assert(BLACK_PAWN < (1U << CODE_BITS));

struct LeafKey {
    SquareSet occupied;
    SquareSet code_bits[CODE_BITS];
    std::int32_t counters[6];  // the root's material and its changes, the pawn counts
    std::uint32_t words;       // side to move, the four castling rights and en passant, packed
    std::uint32_t phase;
};
// Keys are compared as bytes: there is no padding to leave undefined.
static_assert(sizeof(LeafKey) == (1 + CODE_BITS) * sizeof(SquareSet) + 8 * sizeof(std::uint32_t));

constexpr std::uint32_t LEAF_SLOT_BITS = 17;

struct LeafSlot {
    LeafKey key;
    std::int32_t value;
    std::uint32_t used;
};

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

// The value kept for `key`, if there is one.
bool find_leaf_value(const LeafKey& key, std::int32_t& value);

// Keeps `value` for `key`, in place of whatever shared its slot.
void keep_leaf_value(const LeafKey& key, std::int32_t value);
