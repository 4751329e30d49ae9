#include "engine/leaf_cache.h"

#include <cstdlib>

#include "engine/engine_state.h"

namespace {

// Set in every key's last word, so that no key matches a slot that was never filled (all zero).
constexpr std::uint64_t KEPT = std::uint64_t{1} << 63;

// The slots, taken at the first call; false when they could not be had. They are zeroed
// (every slot empty) and kept for the life of the program.
bool have_slots()
{
    if (!leaf_cache.asked) {
        leaf_cache.asked = true;
        leaf_cache.slots = static_cast<LeafSlot*>(std::calloc(LEAF_SLOTS, sizeof(LeafSlot)));
    }
    return leaf_cache.slots != nullptr;
}

std::uint64_t pair(std::int32_t low, std::int32_t high)
{
    return static_cast<std::uint32_t>(low) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32;
}

}  // namespace

bool make_leaf_key(const Board& board, const PieceMaps& maps, LeafKey& key)
{
    // Flags of 0 or 1 and an en-passant file up to EP_NONE fit the packed word.
    const std::uint32_t flags = board.side_to_move | board.castle_white_kingside | board.castle_white_queenside |
                                board.castle_black_kingside | board.castle_black_queenside | board.ep_possible;
    if (maps.by_code[EMPTY] != 0 || flags > 1 || board.ep_file > EP_NONE || !have_slots()) {
        return false;
    }
    const SquareSet(&by_code)[BLACK_PAWN + 1] = maps.by_code;
    const std::uint64_t packed = board.side_to_move | board.castle_white_kingside << 1 |
                                 board.castle_white_queenside << 2 | board.castle_black_kingside << 3 |
                                 board.castle_black_queenside << 4 | board.ep_possible << 5 | board.ep_file << 6;
    key.words[0] = maps.occupied;
    key.words[1] = by_code[1] | by_code[3] | by_code[5] | by_code[7] | by_code[9] | by_code[11];
    key.words[2] = by_code[2] | by_code[3] | by_code[6] | by_code[7] | by_code[10] | by_code[11];
    key.words[3] = by_code[4] | by_code[5] | by_code[6] | by_code[7] | by_code[12];
    key.words[4] = by_code[8] | by_code[9] | by_code[10] | by_code[11] | by_code[12];
    key.words[5] = pair(eval_state.root_material_diff, eval_state.root_material_total);
    key.words[6] = pair(eval_state.material_diff_change, eval_state.material_total_change);
    key.words[7] = pair(eval_state.white_pawns, eval_state.black_pawns);
    key.words[8] = packed | static_cast<std::uint64_t>(search_state.game_phase) << 32 | KEPT;
    return true;
}

LeafSlot& leaf_slot(const LeafKey& key)
{
    // A product's high half depends on its factor's low half but not the other way round: each
    // step folds the high half back in, so that the top bits, which choose the slot, spread.
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = 0;
    for (std::uint64_t word : key.words) {
        hash = (hash ^ word ^ hash >> 32) * MIX;
    }
    return leaf_cache.slots[hash >> (64 - LEAF_SLOT_BITS)];
}

bool slot_holds(const LeafSlot& slot, const LeafKey& key)
{
    std::uint64_t differ = 0;
    for (std::uint32_t word = 0; word < LEAF_KEY_WORDS; ++word) {
        differ |= slot.key.words[word] ^ key.words[word];
    }
    return differ == 0;
}

void forget_leaf_values()
{
    std::free(leaf_cache.slots);
    leaf_cache = LeafCache{};
}
