// The debug trace: silent unless its environment variable names a file.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/trace_sink.h"

namespace {

namespace fs = std::filesystem;

// Text traced before the sink is opened must be lost, and later text must reach the file with its
// prefix, readable while the sink is still open.
TEST(TraceSink, WritesToTheNamedFileOnlyAfterItWasOpened)
{
    char pattern[] = "/tmp/folivant-trace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "trace.txt";
    trace_text("->: ", "before\n");
    ASSERT_EQ(setenv("FOLIVANT_TRACE_TEST", file.c_str(), 1), 0);
    open_trace_sink("FOLIVANT_TRACE_TEST");
    trace_text("->: ", "feature done=1\n");
    // The length is given because a plain literal would end at the zero byte. The expected text
    // has 19 + 8 = 27 bytes.
    trace_text("<-: ", std::string_view("a\0b\n", 4));
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string("->: feature done=1\n<-: a\0b\n", 27));
    fs::remove_all(pattern);
}

}  // namespace
