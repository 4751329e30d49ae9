#include "engine/leaf_cache.h"

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/engine_state.h"

namespace {

// Set in every key's last word, so that no key matches a slot that was never filled (all zero).
constexpr std::uint64_t KEPT = std::uint64_t{1} << 63;
// The packed word holds the en-passant file in bits 8 to 15 and the phase in bits 16 to 31.
constexpr GamePhase PHASE_LIMIT = 1U << 16;
static_assert(EP_NONE < 256);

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
    // The six flags, two to a word: with each flag 0 or 1 only bits 0 and 32 of a word can be
    // set, so the words shifted by 0, 2 and 4 fill distinct bits and pack without a loss.
    constexpr std::uint64_t FLAG_BITS = 0x0000000100000001ULL;
    std::uint64_t flags[3];
    std::memcpy(flags, reinterpret_cast<const unsigned char*>(&board) + offsetof(Board, side_to_move), sizeof flags);
    const std::uint64_t flags_or = flags[0] | flags[1] | flags[2];
    if (maps.by_code[EMPTY] != 0 || (flags_or & ~FLAG_BITS) != 0 || board.ep_file > EP_NONE ||
        search_state.game_phase >= PHASE_LIMIT || !have_slots()) {
        return false;
    }
    const SquareSet(&by_code)[BLACK_PAWN + 1] = maps.by_code;
    key.words[0] = maps.occupied;
    key.words[1] = by_code[1] | by_code[3] | by_code[5] | by_code[7] | by_code[9] | by_code[11];
    key.words[2] = by_code[2] | by_code[3] | by_code[6] | by_code[7] | by_code[10] | by_code[11];
    key.words[3] = by_code[4] | by_code[5] | by_code[6] | by_code[7] | by_code[12];
    key.words[4] = by_code[8] | by_code[9] | by_code[10] | by_code[11] | by_code[12];
    key.words[5] = pair(eval_state.root_material_diff, eval_state.root_material_total);
    key.words[6] = pair(eval_state.material_diff_change, eval_state.material_total_change);
    key.words[7] = pair(eval_state.white_pawns, eval_state.black_pawns);
    key.words[8] = flags[0] | flags[1] << 2 | flags[2] << 4 | std::uint64_t{board.ep_file} << 8 |
                   std::uint64_t{search_state.game_phase} << 16 | KEPT;
    return true;
}

LeafSlot& leaf_slot(const LeafKey& key)
{
    // The words are folded into two, each turned by its own amount so that no two words'
    // squares line up, and the two multiplied in: the top bits of a product depend on every
    // bit of its factor, and they choose the slot.
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t MIX_TOO = 0xD6E8FEB86659FD93ULL;
    const std::uint64_t* const w = key.words;
    const std::uint64_t first = w[0] ^ std::rotl(w[2], 21) ^ std::rotl(w[4], 42) ^ w[6] ^ std::rotl(w[8], 11);
    const std::uint64_t second = w[1] ^ std::rotl(w[3], 21) ^ std::rotl(w[5], 42) ^ std::rotl(w[7], 53);
    const std::uint64_t hash = (first * MIX + second) * MIX_TOO;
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
