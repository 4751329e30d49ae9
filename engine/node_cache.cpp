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

std::uint64_t move_word(const MoveNode& move)
{
    return square_index(move.from.file, move.from.rank) | square_index(move.to.file, move.to.rank) << 6 |
           move.promotion << PROMOTION_SHIFT;
}

// The moves of `list` in order, four to a word, and their number; false when there are more
// than a key names or a square or code is out of range.
bool order_words(const MoveNode* list, NodeKey& key, std::uint32_t& count)
{
    count = 0;
    for (std::uint32_t word = 0; word < NODE_ORDER_WORDS; ++word) {
        key.words[LEAF_KEY_WORDS + 3 + word] = 0;
    }
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        if (count == NODE_MOVES || (move->from.file | move->from.rank | move->to.file | move->to.rank) >= 8 ||
            move->promotion > BLACK_PAWN) {
            return false;
        }
        key.words[LEAF_KEY_WORDS + 3 + count / NODE_MOVES_PER_WORD] |= move_word(*move)
                                                                      << (MOVE_BITS * (count % NODE_MOVES_PER_WORD));
        ++count;
    }
    return true;
}

}  // namespace

bool make_node_key(const LeafKey& position, const MoveNode* list, std::int32_t alpha, std::int32_t beta,
                   std::int32_t ply, NodeKey& key)
{
    std::uint32_t count = 0;
    if (!order_words(list, key, count) || !have_slots()) {
        return false;
    }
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
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = 0;
    for (std::uint32_t word = 0; word < NODE_KEY_WORDS; ++word) {
        hash = std::rotl(hash ^ key.words[word], 23) * MIX;
    }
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
