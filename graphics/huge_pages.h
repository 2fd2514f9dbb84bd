#pragma once

#include <cstddef>

// Fresh memory for the few large blocks that a big map needs, mapped when asked for and unmapped
// when given back, so it reads zero and is never memory an old map left behind. It starts on a
// huge page, so a system that gives huge pages unasked may give them here; none is asked for:
// where free memory is handed back to a host, or has to be compacted first, the first touch of a
// huge page waits several times as long as that of ordinary pages. Null when the system has none
// to give.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

void* MapHugePages(std::size_t bytes);
void UnmapHugePages(void* block, std::size_t bytes) noexcept;
// Brings in at once the pages of a block that is about to be written whole: one call instead of
// a fault for every page. Where the system cannot, each page comes in when first written.
void PrefaultPages(void* block, std::size_t bytes) noexcept;
