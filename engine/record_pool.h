#pragma once
// Pools of same-size records. Boards and move nodes come from here instead of the general
// allocator: each is still its own block, taken and returned at the same points, but a returned
// record waits in its pool for the next taker. A pool takes memory from the system in chunks
// and never gives a chunk back. Where the pools pass blocks through (the sanitizer build) every
// record is a block of the general allocator, so the address checker sees each one.

#include <cstddef>
#include <cstdint>
#include <new>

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

// True where the pools pass every block through to the general allocator.
bool records_pass_through();

// Gives back a chain of blocks taken from the same pool: `first`, then the block that
// `next_of` names for each one (read before that one is given back), up to a null one.
template <typename Record, typename Next>
void return_chain(RecordPool& pool, Record* first, Next next_of)
{
    if (records_pass_through()) {
        while (first != nullptr) {
            Record* const next = next_of(first);
            return_record(pool, first);
            first = next;
        }
        return;
    }
    // The pool's words stay in registers while the chain is walked.
    FreeRecord* free_records = pool.free_records;
    std::int64_t returned = 0;
    while (first != nullptr) {
        Record* const next = next_of(first);
        free_records = new (first) FreeRecord{free_records};
        ++returned;
        first = next;
    }
    pool.free_records = free_records;
    pool.records_in_use -= returned;
}

// Records of all pools taken from their chunks and not returned (0 where blocks pass through):
// with the live blocks of the general allocator, every block the engine holds.
std::int64_t pooled_records_in_use();
