#include "engine/node_cache.h"

#include <bit>
#include <cstddef>
#include <cstdlib>

#include "engine/engine_state.h"

namespace {

// A move as it names its child: from square, to square and promoted code, in 16 bits.
constexpr std::uint32_t MOVE_BITS = 16;
constexpr std::uint32_t PROMOTION_SHIFT = 12;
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

// The node's own generated moves have their squares on the board and promote to a piece's
// code, so these 16 bits name each of them.
std::uint64_t move_word(const MoveNode& move)
{
    return (move.from.file << 3 | move.from.rank) | (move.to.file << 3 | move.to.rank) << 6 |
           move.promotion << PROMOTION_SHIFT;
}

// The moves of `list` in order, four to a word.
void order_words(const MoveNode* list, NodeKey& key)
{
    std::uint64_t* const words = key.words + LEAF_KEY_WORDS + 3;
    for (std::uint32_t word = 0; word < NODE_ORDER_WORDS; ++word) {
        words[word] = 0;
    }
    std::uint32_t index = 0;
    for (const MoveNode* move = list; move != nullptr; move = move->next, ++index) {
        words[index / NODE_MOVES_PER_WORD] |= move_word(*move) << (MOVE_BITS * (index % NODE_MOVES_PER_WORD));
    }
}

}  // namespace

bool make_node_key(const LeafKey& position, const MoveNode* list, std::uint32_t count, std::int32_t alpha,
                   std::int32_t beta, std::int32_t ply, NodeKey& key)
{
    if (count > NODE_MOVES || !have_slots()) {
        return false;
    }
    order_words(list, key);
    for (std::uint32_t word = 0; word < LEAF_KEY_WORDS; ++word) {
        key.words[word] = position.words[word];
    }
    key.words[LEAF_KEY_WORDS] = pair(alpha, beta);
    key.words[LEAF_KEY_WORDS + 1] = std::uint64_t{eval_state.white_move_count} |
                                    std::uint64_t{eval_state.black_move_count} << 16 |
                                    std::uint64_t{eval_state.white_target_count} << 32 |
                                    std::uint64_t{eval_state.black_target_count} << 48;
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
