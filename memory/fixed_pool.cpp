#include "memory/fixed_pool.h"

#include "memory/huge_pages.h"

#include <algorithm>
#include <limits>
#include <new>
#include <sanitizer/asan_interface.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Blocks start small, so that a lone prototype cell costs little, and double up to a few
// megabytes, each brought in whole when made, as its slots are handed out in order: a big map
// then takes its memory in a call per block, not in a fault per page.
constexpr std::size_t kMaxBlock = kHugePage;
constexpr std::size_t kFirstBlock = std::size_t(1) << 12;

// A mapped block holds objects that point to the general allocator's chunks; the leak
// checker looks for those pointers only where it is told to.
void mapped(void* block, std::size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_register_root_region(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void* mapBlock(std::size_t bytes)
{
    void* block = MapHugePages(bytes);
    if (block) {
        PrefaultPages(block, bytes);
        mapped(block, bytes);
    }
    return block;
}

void* newBlock(std::size_t bytes)
{
    if (bytes < kMaxBlock)
        return ::operator new(bytes);
    void* block = mapBlock(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void freeBlock(void* block, std::size_t bytes) noexcept
{
    // Memory mapped here later must not find the poison.
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    if (bytes < kMaxBlock) {
        ::operator delete(block);
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan_unregister_root_region(block, bytes);
#endif
    UnmapHugePages(block, bytes);
}

struct BlockHeader {
    void* next;
    std::size_t bytes;
};

constexpr std::size_t kHeader
    = (sizeof(BlockHeader) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

} // namespace

void* TFixedPool::Allocate(std::size_t size)
{
    if (size > slot_ || size + sizeof(void*) <= slot_)
        return ::operator new(size);
    void* p;
    if (free_) {
        p = free_;
        ASAN_UNPOISON_MEMORY_REGION(p, slot_);
        free_ = *static_cast<void**>(free_);
        --free_count_;
    } else {
        if (next_ == end_)
            grow();
        p = next_;
        ASAN_UNPOISON_MEMORY_REGION(p, slot_);
        next_ += slot_;
    }
    ++live_;
    return p;
}

void TFixedPool::Release(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    if (size > slot_ || size + sizeof(void*) <= slot_) {
        ::operator delete(p);
        return;
    }
    *static_cast<void**>(p) = free_;
    ASAN_POISON_MEMORY_REGION(p, slot_);
    free_ = p;
    ++free_count_;
    if (--live_ == 0)
        releaseAll();
}

void TFixedPool::grow()
{
    block_bytes_ = block_bytes_ == 0 ? kFirstBlock : std::min(block_bytes_ * 2, kMaxBlock);
    std::size_t bytes = std::max(block_bytes_, kHeader + slot_);
    if (bytes >= kMaxBlock)
        bytes = (bytes + kMaxBlock - 1) / kMaxBlock * kMaxBlock;
    char* block = static_cast<char*>(newBlock(bytes));
    reserved_ += bytes;
    *reinterpret_cast<BlockHeader*>(block) = BlockHeader{blocks_, bytes};
    blocks_ = block;
    next_ = block + kHeader;
    end_ = next_ + (bytes - kHeader) / slot_ * slot_;
    ASAN_POISON_MEMORY_REGION(next_, std::size_t(end_ - next_));
}

void TFixedPool::Reserve(std::size_t count) noexcept
{
    const std::size_t room = free_count_ + std::size_t(end_ - next_) / slot_;
    if (count <= room || (count - room) > (std::numeric_limits<std::size_t>::max() - 2 * kMaxBlock) / slot_)
        return;
    const std::size_t wanted = kHeader + (count - room) * slot_;
    // Less than the largest block comes as quickly by the usual growth.
    if (wanted < kMaxBlock)
        return;
    const std::size_t bytes = (wanted + kMaxBlock - 1) / kMaxBlock * kMaxBlock;
    void* block = mapBlock(bytes);
    if (!block)
        return;
    // What is left of the block in hand goes onto the free list, lowest slot first out.
    while (next_ != end_) {
        end_ -= slot_;
        ASAN_UNPOISON_MEMORY_REGION(end_, slot_);
        *reinterpret_cast<void**>(end_) = free_;
        ASAN_POISON_MEMORY_REGION(end_, slot_);
        free_ = end_;
        ++free_count_;
    }
    reserved_ += bytes;
    *static_cast<BlockHeader*>(block) = BlockHeader{blocks_, bytes};
    blocks_ = block;
    next_ = static_cast<char*>(block) + kHeader;
    end_ = next_ + (bytes - kHeader) / slot_ * slot_;
    ASAN_POISON_MEMORY_REGION(next_, std::size_t(end_ - next_));
    block_bytes_ = kMaxBlock;
}

void TFixedPool::releaseAll() noexcept
{
    while (blocks_) {
        auto* header = static_cast<BlockHeader*>(blocks_);
        blocks_ = header->next;
        freeBlock(header, header->bytes);
    }
    free_ = nullptr;
    free_count_ = 0;
    next_ = end_ = nullptr;
    block_bytes_ = 0;
    reserved_ = 0;
}
