// The program under an address-space limit just above its start-up needs: every allocation
// that fails, wherever in the runtime, ends in the out-of-memory message and status 3.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/protocol/kestrova_session.h"
#include "tests/support/interface_run.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;  // its shadow memory needs far more address space
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

const std::string OUT_OF_MEMORY = "End of memory! You better stop playing!";
constexpr int OUT_OF_MEMORY_STATUS = 3;
constexpr int LOADER_FAILURE_STATUS = 127;
constexpr std::int64_t PAGE = 4096;

// The moves of the game and a think that needs more heap than start-up.
const std::string GAME = "sd 3\nnew\ne2e4\n";

class OutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (ADDRESS_SANITIZER) {
            GTEST_SKIP() << "an address-space limit cannot be combined with AddressSanitizer";
        }
        prlimit_ = find_program("prlimit");
        ASSERT_TRUE(prlimit_) << "prlimit (util-linux) is needed";
    }

    // kestrova playing GAME under an address-space limit of `bytes`.
    SessionRecord run_limited(std::int64_t bytes) const
    {
        return run_session(prlimit_->string(), {"--as=" + std::to_string(bytes), KESTROVA_BINARY}, GAME);
    }

    static bool failed_to_load(const SessionRecord& record)
    {
        return record.status && record.status->exited && record.status->code == LOADER_FAILURE_STATUS &&
               record.output.empty();
    }

    // The smallest limit, in whole pages, at which the program loads and starts.
    std::int64_t tightest_limit() const
    {
        std::int64_t fails = 1 << 20;
        std::int64_t loads = 1 << 28;
        while (loads - fails > PAGE) {
            const std::int64_t middle = (fails + loads) / 2 / PAGE * PAGE;
            (failed_to_load(run_limited(middle)) ? fails : loads) = middle;
        }
        return loads;
    }

    std::optional<std::filesystem::path> prlimit_;
};

TEST_F(OutOfMemoryTest, EveryFailedAllocationEndsWithTheMessageAndStatus3)
{
    const std::int64_t tightest = tightest_limit();
    bool ran_out = false;
    bool played = false;
    // From the tightest limit upwards the program runs out at ever later allocations, until
    // the game fits: each run must end in the message or in a played move.
    for (std::int64_t limit = tightest; !played && limit < tightest + 256 * PAGE; limit += 4 * PAGE) {
        SCOPED_TRACE(limit);
        const SessionRecord record = run_limited(limit);
        ASSERT_TRUE(record.status && record.status->exited) << record.output << record.errors;
        EXPECT_EQ(record.errors, "");
        if (record.status->code == OUT_OF_MEMORY_STATUS) {
            ran_out = true;
            const std::string output = record.replies();
            EXPECT_EQ(output.substr(output.size() - std::min(output.size(), OUT_OF_MEMORY.size())), OUT_OF_MEMORY);
        } else {
            ASSERT_EQ(record.status->code, 0) << record.output;
            EXPECT_NE(record.output.find("\nmove "), std::string::npos) << record.output;
            played = true;
        }
    }
    EXPECT_TRUE(ran_out) << "no limit made the program run out of memory";
    EXPECT_TRUE(played) << "no limit let the game be played";
}

}  // namespace
