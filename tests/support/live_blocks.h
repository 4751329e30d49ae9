#pragma once
// Counts the heap blocks made by operator new (all of them, and those not yet deleted), so a
// test can show that a call allocates nothing or leaves the heap as it found it. The replacement operators are defined here, so include
// this header from exactly one source file of a test executable.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/record_pool.h"

namespace live_blocks_detail {
inline std::atomic<std::int64_t> live{0};
inline std::atomic<std::int64_t> made{0};

inline void* allocate(std::size_t size) noexcept
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        live.fetch_add(1, std::memory_order_relaxed);
        made.fetch_add(1, std::memory_order_relaxed);
    }
    return block;
}

inline void release(void* block) noexcept
{
    if (block != nullptr) {
        live.fetch_sub(1, std::memory_order_relaxed);
        std::free(block);
    }
}

inline void* allocate_or_throw(std::size_t size)
{
    void* block = allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}
}  // namespace live_blocks_detail

// Blocks currently live.
inline std::int64_t live_blocks() { return live_blocks_detail::live.load(std::memory_order_relaxed); }

// Blocks the engine holds: the live blocks above and the records taken from its pools.
inline std::int64_t held_blocks() { return live_blocks() + pooled_records_in_use(); }

// Blocks made since the program started.
inline std::int64_t blocks_made() { return live_blocks_detail::made.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return live_blocks_detail::allocate_or_throw(size); }
void* operator new[](std::size_t size) { return live_blocks_detail::allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return live_blocks_detail::allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return live_blocks_detail::allocate(size); }
void operator delete(void* block) noexcept { live_blocks_detail::release(block); }
void operator delete[](void* block) noexcept { live_blocks_detail::release(block); }
void operator delete(void* block, std::size_t) noexcept { live_blocks_detail::release(block); }
void operator delete[](void* block, std::size_t) noexcept { live_blocks_detail::release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { live_blocks_detail::release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { live_blocks_detail::release(block); }
