#include "engine/node_cache.h"

#include <bit>
#include <cstddef>
#include <cstdlib>

#include "engine/engine_state.h"

namespace {

// A killer in 32 bits: its squares, piece, capture, promotion and en-passant flag, all a move
// of the list it may equal is compared by. A killer is a copy of a generated move, so its
// squares lie on the board and its codes are pieces' codes.
constexpr std::uint32_t KILLER_BITS = 32;
constexpr std::uint32_t COUNT_SHIFT = 32;
static_assert(BLACK_PAWN < 16);
static_assert(NODE_KEY_WORDS % 2 == 0, "the hash folds the words two at a time");

bool have_slots()
{
    if (!node_cache.asked) {
        node_cache.asked = true;
        node_cache.slots = static_cast<NodeSlot*>(std::calloc(NODE_SLOTS, sizeof(NodeSlot)));
    }
    return node_cache.slots != nullptr;
}

std::uint64_t pair(std::int32_t low, std::int32_t high)
{
    return static_cast<std::uint32_t>(low) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32;
}

std::uint64_t killer_word(const MoveNode& killer)
{
    return (killer.from.file << 3 | killer.from.rank) | (killer.to.file << 3 | killer.to.rank) << 6 |
           killer.piece << 12 | killer.captured << 16 | killer.promotion << 20 | (killer.en_passant != 0 ? 1U : 0U) << 24;
}

// The killers in order, two to a word; their number.
std::uint32_t killer_words(const KillerList& killers, std::uint64_t* words)
{
    for (std::uint32_t word = 0; word < NODE_KILLER_WORDS; ++word) {
        words[word] = 0;
    }
    std::uint32_t index = 0;
    for (const MoveNode* killer = killers.head; killer != nullptr && index < 2 * NODE_KILLER_WORDS;
         killer = killer->next, ++index) {
        words[index / 2] |= killer_word(*killer) << (KILLER_BITS * (index % 2));
    }
    return index;
}

}  // namespace

bool make_node_key(const LeafKey& position, const KillerList& killers, std::uint32_t side_to_move,
                   std::int32_t alpha, std::int32_t beta, std::int32_t ply, NodeKey& key)
{
    if (killers.count > 2 * NODE_KILLER_WORDS || !have_slots()) {
        return false;
    }
    for (std::uint32_t word = 0; word < LEAF_KEY_WORDS; ++word) {
        key.words[word] = position.words[word];
    }
    const bool white = side_to_move == SIDE_WHITE;
    key.words[LEAF_KEY_WORDS] = pair(alpha, beta);
    key.words[LEAF_KEY_WORDS + 1] =
        white ? pair(eval_state.black_move_count, eval_state.black_target_count)
              : pair(eval_state.white_move_count, eval_state.white_target_count);
    const std::uint32_t count = killer_words(killers, key.words + LEAF_KEY_WORDS + 3);
    key.words[LEAF_KEY_WORDS + 2] = static_cast<std::uint32_t>(ply) | std::uint64_t{count} << COUNT_SHIFT;
    return true;
}

NodeSlot& node_slot(const NodeKey& key)
{
    // The words are folded into two, each turned by its own amount so that no two words line
    // up, and the two multiplied in: the top bits of a product depend on every bit of its
    // factor, and they choose the slot.
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t MIX_TOO = 0xD6E8FEB86659FD93ULL;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    for (std::uint32_t word = 0; word + 1 < NODE_KEY_WORDS; word += 2) {
        first ^= std::rotl(key.words[word], static_cast<int>(word * 5));
        second ^= std::rotl(key.words[word + 1], static_cast<int>(word * 5 + 3));
    }
    const std::uint64_t hash = (first * MIX + second) * MIX_TOO;
    return node_cache.slots[hash >> (64 - NODE_SLOT_BITS)];
}

bool node_slot_holds(const NodeSlot& slot, const NodeKey& key)
{
    std::uint64_t differ = 0;
    for (std::uint32_t word = 0; word < NODE_KEY_WORDS; ++word) {
        differ |= slot.key.words[word] ^ key.words[word];
    }
    return differ == 0;
}

void forget_node_results()
{
    std::free(node_cache.slots);
    node_cache = NodeCache{};
}
