#pragma once
// The engine's one policy for an exhausted heap: say so on the protocol stream and end.

#include <new>

[[noreturn]] void out_of_memory();

// Sends every allocation that fails anywhere in the program, the runtime's own included, to
// out_of_memory instead of letting it throw (with no memory left even the exception cannot be
// made, and the runtime would abort). Call once at program start.
void install_out_of_memory_handler();

// A heap block for one engine record; never returns null.
template <typename T>
T* allocate_record()
{
    T* block = new (std::nothrow) T;
    if (block == nullptr) {
        out_of_memory();
    }
    return block;
}
