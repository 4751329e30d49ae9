#pragma once
// For tests of an exhausted heap: a cap on the process's address space, and the end such a
// test expects. Only where the general allocator is the program's own (not the sanitizers').

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

inline bool ended_with_failure_status(int wait_status) { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) != 0; }

// Caps the address space a little above what the process uses now.
inline void limit_address_space()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64u << 20);
    rlimit cap{limit, limit};
    setrlimit(RLIMIT_AS, &cap);
}

// Runs `grow` (one more move into a game record) for ever under a capped address space, in a
// child process: the program must say "End of memory! You better stop playing!" on its standard
// output, without a line end, and end with a failure status.
template <typename Grow>
void expect_record_runs_out_of_memory(Grow grow)
{
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the message goes to standard output
            limit_address_space();
            for (;;) {
                grow();
            }
        },
        ended_with_failure_status, "End of memory! You better stop playing!$");
}
