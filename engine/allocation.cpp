/*
 * Turns a failed allocation into a message and a distinct exit status.
 */
#include "engine/allocation.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
constexpr int EXIT_OUT_OF_MEMORY = 3;
}

void out_of_memory()
{
    // std::exit flushes stdout, so the message appears without a newline.
    std::printf("End of memory! You better stop playing!");
    std::exit(EXIT_OUT_OF_MEMORY);
}

void install_out_of_memory_handler() { std::set_new_handler(out_of_memory); }
