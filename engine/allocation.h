#pragma once
// The engine's one policy for an exhausted heap: say so on the protocol stream and end.

#include <new>

[[noreturn]] void out_of_memory();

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
