// The quotient by a reciprocal equals the rounded-down quotient wherever it claims to fit.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/reciprocal_division.h"

namespace {

// A rounded-down quotient can only go wrong next to a multiple of the divisor: every multiple
// below the numerator limit and the number just before it, for every divisor.
TEST(ReciprocalDivision, ExactBesideEveryMultipleOfEveryDivisor)
{
    std::uint64_t wrong = 0;
    for (std::uint32_t divisor = 1; divisor < RECIPROCAL_DIVISOR_LIMIT; ++divisor) {
        for (std::uint32_t multiple = divisor; multiple < RECIPROCAL_NUMERATOR_LIMIT; multiple += divisor) {
            wrong += quotient_by_reciprocal(multiple, divisor) != multiple / divisor;
            wrong += quotient_by_reciprocal(multiple - 1, divisor) != (multiple - 1) / divisor;
        }
        const std::uint32_t largest = RECIPROCAL_NUMERATOR_LIMIT - 1;
        wrong += quotient_by_reciprocal(largest, divisor) != largest / divisor;
    }
    EXPECT_EQ(wrong, 0U);
}

TEST(ReciprocalDivision, FitsOnlyWithinItsLimits)
{
    EXPECT_TRUE(fits_reciprocal(RECIPROCAL_NUMERATOR_LIMIT - 1, RECIPROCAL_DIVISOR_LIMIT - 1));
    EXPECT_FALSE(fits_reciprocal(RECIPROCAL_NUMERATOR_LIMIT, 1));
    EXPECT_FALSE(fits_reciprocal(1, RECIPROCAL_DIVISOR_LIMIT));
    EXPECT_FALSE(fits_reciprocal(1, 0));
}

}  // namespace
