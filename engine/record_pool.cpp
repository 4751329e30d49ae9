/*
 * Hands out and takes back fixed-size blocks through chains threaded inside the free blocks
 * themselves. take_record serves from the free chain, then from a waiting chain, and only then
 * from a new chunk. A whole move list comes back in constant time by becoming the free chain. With
 * PASS_THROUGH set, blocks go to operator new and delete and the pool's fields stay untouched.
 */
#include "engine/record_pool.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/allocation.h"
#include "engine/engine_state.h"

namespace {

constexpr bool PASS_THROUGH = KESTROVA_POOL_PASS_THROUGH != 0;
constexpr std::size_t RECORDS_PER_CHUNK = 512;

// Records are laid end to end; each must hold a free-list link at FREE_LINK_AT.
constexpr std::size_t stride_of(std::size_t size)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    constexpr std::size_t least = FREE_LINK_AT + sizeof(void*);
    const std::size_t at_least = size < least ? least : size;
    // Rounding up keeps each record in a chunk aligned: with align 16, 40 bytes take 55 / 16 * 16
    // = 48.
    return (at_least + align - 1) / align * align;
}

void refill(RecordPool& pool, std::size_t size)
{
    const std::size_t stride = stride_of(size);
    auto* const chunk = static_cast<unsigned char*>(std::malloc(stride * RECORDS_PER_CHUNK));
    if (chunk == nullptr) {
        out_of_memory();
    }
    // Linking from the last record down puts the lowest address at the head, so a new chunk is
    // handed out in address order.
    for (std::size_t index = RECORDS_PER_CHUNK; index-- > 0;) {
        void* const record = chunk + index * stride;
        link_free_record(record, pool.free_records);
        pool.free_records = record;
    }
}

// The next waiting chain becomes the free records; false when none waits.
bool take_up_waiting_chain(RecordPool& pool)
{
    // Call this only when no free records are left, since the chain replaces free_records.
    void* const chain = pool.waiting_chains;
    if (chain == nullptr) {
        return false;
    }
    std::memcpy(&pool.waiting_chains, chain, sizeof pool.waiting_chains);
    pool.free_records = chain;
    return true;
}

}  // namespace

bool records_pass_through() { return PASS_THROUGH; }

void* take_record(RecordPool& pool, std::size_t size)
{
    if constexpr (PASS_THROUGH) {
        void* const block = ::operator new(size, std::nothrow);
        if (block == nullptr) {
            out_of_memory();
        }
        return block;
    }
    if (pool.free_records == nullptr && !take_up_waiting_chain(pool)) {
        refill(pool, size);
    }
    void* const record = pool.free_records;
    pool.free_records = next_free_record(record);
    ++pool.records_in_use;
    return record;
}

void* take_free_record(RecordPool& pool)
{
    void* record = pool.free_records;
    if (PASS_THROUGH) {
        return nullptr;
    }
    if (record == nullptr) {
        if (!take_up_waiting_chain(pool)) {
            return nullptr;
        }
        record = pool.free_records;
    }
    pool.free_records = next_free_record(record);
    ++pool.records_in_use;
    return record;
}

void return_record(RecordPool& pool, void* record)
{
    if (record == nullptr) {
        return;
    }
    if constexpr (PASS_THROUGH) {
        ::operator delete(record);
        return;
    }
    link_free_record(record, pool.free_records);
    pool.free_records = record;
    --pool.records_in_use;
}

void return_move_chain(RecordPool& pool, MoveNode* first, std::int64_t count)
{
    if constexpr (PASS_THROUGH) {
        return_chain(pool, first, [](MoveNode* node) { return node->next; });
        return;
    }
    if (first == nullptr) {
        return;
    }
    // The chain given back is taken from first, its records being the likeliest to be cached;
    // the free records it displaces wait behind it.
    if (pool.free_records != nullptr) {
        // With free chain A, waiting chain B and returned chain C, C becomes free and A waits with
        // B behind it. The address goes at A's start, leaving A's own link at FREE_LINK_AT intact.
        std::memcpy(pool.free_records, &pool.waiting_chains, sizeof pool.waiting_chains);
        pool.waiting_chains = pool.free_records;
    }
    pool.free_records = first;
    // The count is not compared with the chain, so a wrong one skews records_in_use.
    pool.records_in_use -= count;
}

std::int64_t pooled_records_in_use() { return board_pool.records_in_use + move_node_pool.records_in_use; }
