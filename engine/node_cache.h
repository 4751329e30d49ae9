#pragma once
// Results of full-width nodes one ply above the leaves, kept by everything they depend on: the
// position and the evaluation state's part of it (as a leaf's key holds them), the window, the
// ply, the counts of the other side that the leaves' evaluation reads, and the killers of the
// side to move, which with the position decide the order the node tries its moves in. A node
// met again with all of these the same gives what it gave before: the counts of its moves and
// destinations, its value, the line it found and the nodes it counted.

#include <cstdint>

#include "engine/board.h"
#include "engine/leaf_cache.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "engine/search_types.h"

// The words of a key: a leaf key's seven, the window, the other side's counts, the ply with the
// number of killers, and the killers, two to a word.
constexpr std::uint32_t NODE_KILLER_WORDS = (MAX_KILLERS + 1) / 2;
constexpr std::uint32_t NODE_KEY_WORDS = LEAF_KEY_WORDS + 3 + NODE_KILLER_WORDS;

struct NodeKey {
    std::uint64_t words[NODE_KEY_WORDS];
};

// What a node gave: its value, the nodes it counted, its line (one ply above the leaves empty
// or one move), and what its generation gathered.
struct NodeResult {
    std::int32_t value;
    std::uint32_t nodes;
    std::int32_t line_count;
    char move[PV_MOVE_TEXT];
    MoveTargets targets;
};

struct NodeSlot {
    NodeKey key;
    NodeResult result;
};

// 0.6 MB of slots: a table that stays near the processor serves the nodes met again better than
// a larger one that keeps more of them.
constexpr std::uint32_t NODE_SLOT_BITS = 12;
constexpr std::uint32_t NODE_SLOTS = 1U << NODE_SLOT_BITS;

// One slot per hash of a key; a new result takes the slot over. The slots are taken from the
// system at the first node, once: a program that cannot have them keeps no results.
struct NodeCache {
    NodeSlot* slots;
    bool asked;
};

// The key of the node whose position has the leaf key `position`, `side_to_move` to move with
// `killers`, searched with the window `alpha` to `beta` at `ply`; false when there are no slots
// (such a node is not kept).
bool make_node_key(const LeafKey& position, const KillerList& killers, std::uint32_t side_to_move,
                   std::int32_t alpha, std::int32_t beta, std::int32_t ply, NodeKey& key);

// The slot of `key`: it holds the key's result when node_slot_holds says so, and takes a new
// result (with the key) by assignment.
NodeSlot& node_slot(const NodeKey& key);

// True when `slot` holds the result of `key`.
bool node_slot_holds(const NodeSlot& slot, const NodeKey& key);

// Gives the slots back and forgets every kept result, as at start-up. For a think that must
// start as the first of a run.
void forget_node_results();
