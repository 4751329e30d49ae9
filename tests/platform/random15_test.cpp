// The book's generator: numbers stay in 0..32767, a seed fixes the sequence, and a test source
// takes its place and can be removed again.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random15.h"

namespace {

// Seeds the generator and collects a run of numbers, so that two sequences can be compared as a
// whole. The tests use it to compare seeds and to show that the built-in generator returns once an
// injected source is removed.
std::vector<std::uint32_t> draws(std::uint32_t seed, int count)
{
    seed_random15(seed);
    std::vector<std::uint32_t> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(next_random15());
    }
    return numbers;
}

TEST(Random15Test, StaysInRangeCoversItAndRepeatsForTheSameSeed)
{
    const std::vector<std::uint32_t> first = draws(12345, 200000);
    EXPECT_EQ(first, draws(12345, 200000));
    EXPECT_NE(first, draws(12346, 200000));
    std::set<std::uint32_t> seen(first.begin(), first.end());
    // The set is sorted, so its ends are the smallest and largest number drawn. 200000 draws over
    // 32768 values are about six for each value.
    EXPECT_LE(*seen.rbegin(), RANDOM15_MAX);
    EXPECT_EQ(*seen.rbegin(), RANDOM15_MAX);
    EXPECT_EQ(*seen.begin(), 0u);
    EXPECT_GT(seen.size(), 30000u) << "the range is not covered";
}

std::uint32_t last_seed = 0;

TEST(Random15Test, AnInjectedSourceReplacesSeedAndDrawUntilRemoved)
{
    const std::vector<std::uint32_t> built_in = draws(7, 3);
    set_random15_source({[](std::uint32_t seed) { last_seed = seed; }, [] { return 40000u; }});
    seed_random15(99);
    EXPECT_EQ(last_seed, 99u);
    // 40000 masked with 32767 leaves 7232.
    EXPECT_EQ(next_random15(), 40000u & RANDOM15_MAX) << "an injected number is kept in range";
    set_random15_source({});
    EXPECT_EQ(draws(7, 3), built_in);
}

}  // namespace
