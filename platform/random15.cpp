/*
 * Steps a 32-bit state by multiply and add unless a replacement is set; seeding and drawing each
 * test their own pointer.
 */
#include "platform/random15.h"

namespace {

// The classic linear congruential sequence, taking bits 16 to 30 of each state.
constexpr std::uint32_t MULTIPLIER = 1103515245u;
constexpr std::uint32_t INCREMENT = 12345u;

std::uint32_t generator_state = 1;
Random15Source replacement{};

}  // namespace

void seed_random15(std::uint32_t seed)
{
    if (replacement.seed != nullptr) {
        replacement.seed(seed);
        return;
    }
    generator_state = seed;
}

std::uint32_t next_random15()
{
    if (replacement.next != nullptr) {
        return replacement.next() & RANDOM15_MAX;
    }
    // Unsigned arithmetic wraps modulo 2^32 as the sequence needs; state 1 becomes 1103527590,
    // whose shifted result is 16838.
    generator_state = generator_state * MULTIPLIER + INCREMENT;
    return (generator_state >> 16) & RANDOM15_MAX;
}

void set_random15_source(Random15Source source) { replacement = source; }
