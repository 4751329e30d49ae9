#pragma once
// Division of small non-negative numbers by a small divisor as a multiplication and a shift,
// exact: with M the 2^34 / d rounded up, n * M / 2^34 rounded down is n / d rounded down for
// every n below 2^21 and d below 2^13 (n * M = n * 2^34 / d + n * e / d with e < d, so the
// excess n * e / (d * 2^34) stays below 2^21 / 2^34 = 1 / 2^13 < 1 / d and never reaches the
// next whole number). The capture search divides by the material on the board at every node.

#include <array>
#include <cstdint>

constexpr std::uint32_t RECIPROCAL_NUMERATOR_LIMIT = 1U << 21;
constexpr std::uint32_t RECIPROCAL_DIVISOR_LIMIT = 1U << 13;
constexpr std::uint32_t RECIPROCAL_SHIFT = 34;

namespace reciprocal_division_detail {

constexpr std::array<std::uint64_t, RECIPROCAL_DIVISOR_LIMIT> reciprocals()
{
    std::array<std::uint64_t, RECIPROCAL_DIVISOR_LIMIT> table{};
    for (std::uint64_t divisor = 1; divisor < RECIPROCAL_DIVISOR_LIMIT; ++divisor) {
        table[divisor] = ((std::uint64_t{1} << RECIPROCAL_SHIFT) + divisor - 1) / divisor;
    }
    return table;
}

inline constexpr std::array<std::uint64_t, RECIPROCAL_DIVISOR_LIMIT> RECIPROCALS = reciprocals();

}  // namespace reciprocal_division_detail

// True when `quotient_by_reciprocal(numerator, divisor)` is exact.
constexpr bool fits_reciprocal(std::uint32_t numerator, std::uint32_t divisor)
{
    return numerator < RECIPROCAL_NUMERATOR_LIMIT && divisor != 0 && divisor < RECIPROCAL_DIVISOR_LIMIT;
}

// numerator / divisor, rounded down, where fits_reciprocal holds.
constexpr std::uint32_t quotient_by_reciprocal(std::uint32_t numerator, std::uint32_t divisor)
{
    return static_cast<std::uint32_t>((numerator * reciprocal_division_detail::RECIPROCALS[divisor]) >>
                                      RECIPROCAL_SHIFT);
}
