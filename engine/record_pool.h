#pragma once
// Pools of same-size records. Boards and move nodes come from here instead of the general
// allocator: each is still its own block, taken and returned at the same points, but a returned
// record waits in its pool for the next taker. A pool takes memory from the system in chunks
// and never gives a chunk back. Where the pools pass blocks through (the sanitizer build) every
// record is a block of the general allocator, so the address checker sees each one.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/move.h"

// A free record holds the address of the next free one at FREE_LINK_AT: where a move node
// keeps its `next`, so that a move list given back whole is a chain of free records as it
// stands. Links are read and written as bytes, whatever type the record had.
constexpr std::size_t FREE_LINK_AT = offsetof(MoveNode, next);
// A chain waiting behind the free records is linked at its first record's start.
static_assert(FREE_LINK_AT >= sizeof(void*));

inline void* next_free_record(const void* record)
{
    void* next = nullptr;
    std::memcpy(&next, static_cast<const unsigned char*>(record) + FREE_LINK_AT, sizeof next);
    return next;
}

inline void link_free_record(void* record, void* next)
{
    std::memcpy(static_cast<unsigned char*>(record) + FREE_LINK_AT, &next, sizeof next);
}

// The free records: a chain, and behind it the chains given back whole while it was not empty,
// each one's first record holding the address of the next one's at its start.
struct RecordPool {
    void* free_records;           // the first free record, or null
    std::int64_t records_in_use;  // taken from the pool's chunks and not yet returned
    void* waiting_chains;         // the first record of the next chain, or null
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
    void* free_records = pool.free_records;
    std::int64_t returned = 0;
    while (first != nullptr) {
        Record* const next = next_of(first);
        link_free_record(first, free_records);
        free_records = first;
        ++returned;
        first = next;
    }
    pool.free_records = free_records;
    pool.records_in_use -= returned;
}

// Gives back a whole move list of `count` nodes taken from the pool without a walk: its nodes
// are linked through `next` already, the last one to null.
void return_move_chain(RecordPool& pool, MoveNode* first, std::int64_t count);

// Records of all pools taken from their chunks and not returned (0 where blocks pass through):
// with the live blocks of the general allocator, every block the engine holds.
std::int64_t pooled_records_in_use();
