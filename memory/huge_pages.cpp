#include "memory/huge_pages.h"

#include "memory/recent_release.h"
#include "threads/parallel_for.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Whole huge pages, so a slice never splits one; small enough that the lanes end together.
constexpr std::size_t kPrefaultSlice = kHugePage;

// Never destroyed: a map in a static may be given back after it would be.
TRecentRelease& recent()
{
    static auto* released = new TRecentRelease;
    return *released;
}

} // namespace

// A huge page only comes to a region that starts on one, so a little more is mapped and the
// ends are cut off.
void* MapHugePages(std::size_t bytes)
{
#ifdef __linux__
    void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(mapped);
    char* block = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
    char* end = start + bytes + kHugePage;
    if (block > start)
        munmap(start, std::size_t(block - start));
    if (block + bytes < end)
        munmap(block + bytes, std::size_t(end - (block + bytes)));
    if (recent().Take(bytes, TRecentRelease::Clock::now()))
        madvise(block, bytes, MADV_HUGEPAGE);
    return block;
#else
    return std::calloc(1, bytes);
#endif
}

void PrefaultPages(void* block, std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::size_t slices = (bytes + kPrefaultSlice - 1) / kPrefaultSlice;
    if (slices > std::size_t(std::numeric_limits<int>::max())) {
        madvise(block, bytes, MADV_POPULATE_WRITE);
        return;
    }
    // Slice by slice even on one thread: the system stops a call at the first page it refuses,
    // and such a page only comes in when it is first written, as without this call.
    const struct {
        char* start;
        std::size_t bytes;
    } range{static_cast<char*>(block), bytes};
    const auto populate = [&range](int slice, int) {
        const std::size_t offset = std::size_t(slice) * kPrefaultSlice;
        madvise(range.start + offset, std::min(kPrefaultSlice, range.bytes - offset), MADV_POPULATE_WRITE);
    };
    TParallelFor::Run(int(slices), TParallelFor::Lanes(), populate);
#else
    (void)block;
    (void)bytes;
#endif
}

void UnmapHugePages(void* block, std::size_t bytes) noexcept
{
#ifdef __linux__
    munmap(block, bytes);
    recent().Released(bytes, TRecentRelease::Clock::now());
#else
    (void)bytes;
    std::free(block);
#endif
}
