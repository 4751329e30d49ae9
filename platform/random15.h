#pragma once
// Pseudo-random numbers from 0 to 32767, the range the book's weighted choice is written for
// (the C library's generator on Linux has a far larger range). One generator per process,
// used from one thread; tests put a source of their own in its place.

#include <cstdint>

constexpr std::uint32_t RANDOM15_MAX = 32767;

// Starts the sequence afresh from `seed`.
void seed_random15(std::uint32_t seed);

// The next number of the sequence, 0 to RANDOM15_MAX.
std::uint32_t next_random15();

// A replacement generator: both functions are called instead of the built-in ones.
struct Random15Source {
    void (*seed)(std::uint32_t seed);
    std::uint32_t (*next)();
};

// Puts `source` in place of the built-in generator; a source with null functions restores it.
void set_random15_source(Random15Source source);
