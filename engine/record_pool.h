#pragma once
// Pools of same-size records. Boards and move nodes come from here instead of the general
// allocator: each is still its own block, taken and returned at the same points, but a returned
// record waits in its pool for the next taker. A pool takes memory from the system in chunks
// and never gives a chunk back. Where the pools pass blocks through (the sanitizer build) every
// record is a block of the general allocator, so the address checker sees each one.

#include <cstddef>
#include <cstdint>

struct FreeRecord {
    FreeRecord* next;
};

struct RecordPool {
    FreeRecord* free_records;
    std::int64_t records_in_use;  // taken from the pool's chunks and not yet returned
};

// A block of `size` bytes (the pool's record size), never null: an exhausted heap ends the
// program through out_of_memory.
void* take_record(RecordPool& pool, std::size_t size);

// The pool's next free record, taken, or null when the pool holds none (always where blocks
// pass through): a taker's fast path without a call, which falls back on take_record.
void* take_free_record(RecordPool& pool);

// Gives back a block taken from the same pool; null does nothing.
void return_record(RecordPool& pool, void* record);

// Records of all pools taken from their chunks and not returned (0 where blocks pass through):
// with the live blocks of the general allocator, every block the engine holds.
std::int64_t pooled_records_in_use();
