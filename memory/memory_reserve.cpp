#include "memory/memory_reserve.h"

#include <sys/mman.h>

namespace {

// Never touched: the pages cost no memory, only the address space a limit counts.
void* map(std::size_t size)
{
    void* block = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

} // namespace

TMemoryReserve::~TMemoryReserve() { Release(); }

bool TMemoryReserve::Take()
{
    if (!block_)
        block_ = map(kSize);
    return Held();
}

bool TMemoryReserve::TakeAgain()
{
    if (Held())
        return true;
    // The room for both must be there at once.
    void* both = map(2 * kSize);
    if (!both)
        return false;
    ::munmap(both, 2 * kSize);
    return Take();
}

void TMemoryReserve::Release() noexcept
{
    if (block_)
        ::munmap(block_, kSize);
    block_ = nullptr;
}

bool TMemoryReserve::RoomLeft()
{
    void* probe = map(kSize);
    if (probe)
        ::munmap(probe, kSize);
    return probe != nullptr;
}
