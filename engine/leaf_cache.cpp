#include "engine/leaf_cache.h"

#include <cstdlib>
#include <cstring>

#include "engine/engine_state.h"

namespace {

LeafSlot& slot_of(const LeafKey& key)
{
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = 0;
    for (SquareSet pieces : key.pieces) {
        hash = (hash ^ pieces) * MIX;
    }
    std::uint64_t words[(sizeof key - sizeof key.pieces) / sizeof(std::uint64_t)];
    std::memcpy(words, &key.words[0], sizeof words);
    for (std::uint64_t word : words) {
        hash = (hash ^ word) * MIX;
    }
    return leaf_cache.slots[hash >> (64 - LEAF_SLOT_BITS)];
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
    if (maps.by_code[EMPTY] != 0 || !have_slots()) {
        return false;
    }
    for (PieceCode code = WHITE_KING; code <= BLACK_PAWN; ++code) {
        key.pieces[code - 1] = maps.by_code[code];
    }
    key.words[0] = board.side_to_move;
    key.words[1] = board.castle_white_kingside;
    key.words[2] = board.castle_white_queenside;
    key.words[3] = board.castle_black_kingside;
    key.words[4] = board.castle_black_queenside;
    key.words[5] = board.ep_possible;
    key.words[6] = board.ep_file;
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
