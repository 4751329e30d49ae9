#include "engine/record_pool.h"

#include <cstdlib>
#include <new>

#include "engine/allocation.h"
#include "engine/engine_state.h"

namespace {

constexpr bool PASS_THROUGH = KESTROVA_POOL_PASS_THROUGH != 0;
constexpr std::size_t RECORDS_PER_CHUNK = 512;

// Records are laid end to end; each must hold a free-list link at its start.
constexpr std::size_t stride_of(std::size_t size)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    const std::size_t at_least = size < sizeof(FreeRecord) ? sizeof(FreeRecord) : size;
    return (at_least + align - 1) / align * align;
}

void refill(RecordPool& pool, std::size_t size)
{
    const std::size_t stride = stride_of(size);
    auto* const chunk = static_cast<unsigned char*>(std::malloc(stride * RECORDS_PER_CHUNK));
    if (chunk == nullptr) {
        out_of_memory();
    }
    for (std::size_t index = RECORDS_PER_CHUNK; index-- > 0;) {
        auto* const record = new (chunk + index * stride) FreeRecord{pool.free_records};
        pool.free_records = record;
    }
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
    if (pool.free_records == nullptr) {
        refill(pool, size);
    }
    FreeRecord* const record = pool.free_records;
    pool.free_records = record->next;
    ++pool.records_in_use;
    return record;
}

void* take_free_record(RecordPool& pool)
{
    FreeRecord* const record = pool.free_records;
    if (PASS_THROUGH || record == nullptr) {
        return nullptr;
    }
    pool.free_records = record->next;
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
    pool.free_records = new (record) FreeRecord{pool.free_records};
    --pool.records_in_use;
}

std::int64_t pooled_records_in_use() { return board_pool.records_in_use + move_node_pool.records_in_use; }
