#include "engine/leaf_cache.h"

#include <cstdlib>
#include <cstring>

#include "engine/engine_state.h"

namespace {

LeafSlot& slot_of(const LeafKey& key)
{
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    std::uint64_t words[sizeof key / sizeof(std::uint64_t)];
    std::memcpy(words, &key, sizeof words);
    std::uint64_t hash = 0;
    // A product's high half depends on its factor's low half but not the other way round: each
    // step folds the high half back in, so that the top bits, which choose the slot, spread.
    for (std::uint64_t word : words) {
        hash = (hash ^ word ^ hash >> 32) * MIX;
    }
    return leaf_cache.slots[hash >> (64 - LEAF_SLOT_BITS)];
}

// The board's words packed in one, or false when one lies outside what play gives them:
// flags of 0 or 1, an en-passant file up to EP_NONE.
bool pack_words(const Board& board, std::uint32_t& packed)
{
    const std::uint32_t flags[] = {board.side_to_move,          board.castle_white_kingside,
                                   board.castle_white_queenside, board.castle_black_kingside,
                                   board.castle_black_queenside, board.ep_possible};
    packed = board.ep_file;
    for (std::uint32_t flag : flags) {
        if (flag > 1) {
            return false;
        }
        packed = packed << 1 | flag;
    }
    return board.ep_file <= EP_NONE;
}

// The slots, taken at the first call; false when they could not be had. They are zeroed
// (every slot unused) and kept for the life of the program.
bool have_slots()
{
    if (!leaf_cache.asked) {
        leaf_cache.asked = true;
        leaf_cache.slots = static_cast<LeafSlot*>(std::calloc(LEAF_SLOTS, sizeof(LeafSlot)));
    }
    return leaf_cache.slots != nullptr;
}

}  // namespace

bool make_leaf_key(const Board& board, const PieceMaps& maps, LeafKey& key)
{
    if (maps.by_code[EMPTY] != 0 || !pack_words(board, key.words) || !have_slots()) {
        return false;
    }
    const SquareSet(&by_code)[BLACK_PAWN + 1] = maps.by_code;
    key.occupied = maps.occupied;
    key.code_bits[0] = by_code[1] | by_code[3] | by_code[5] | by_code[7] | by_code[9] | by_code[11];
    key.code_bits[1] = by_code[2] | by_code[3] | by_code[6] | by_code[7] | by_code[10] | by_code[11];
    key.code_bits[2] = by_code[4] | by_code[5] | by_code[6] | by_code[7] | by_code[12];
    key.code_bits[3] = by_code[8] | by_code[9] | by_code[10] | by_code[11] | by_code[12];
    key.counters[0] = eval_state.root_material_diff;
    key.counters[1] = eval_state.root_material_total;
    key.counters[2] = eval_state.material_diff_change;
    key.counters[3] = eval_state.material_total_change;
    key.counters[4] = eval_state.white_pawns;
    key.counters[5] = eval_state.black_pawns;
    key.phase = search_state.game_phase;
    return true;
}

bool find_leaf_value(const LeafKey& key, std::int32_t& value)
{
    const LeafSlot& slot = slot_of(key);
    if (slot.used == 0 || std::memcmp(&slot.key, &key, sizeof key) != 0) {
        return false;
    }
    value = slot.value;
    return true;
}

void keep_leaf_value(const LeafKey& key, std::int32_t value)
{
    LeafSlot& slot = slot_of(key);
    slot.key = key;
    slot.value = value;
    slot.used = 1;
}
