#pragma once

#include <cstddef>

// Fresh memory for the few large blocks that a big map needs, mapped when asked for and unmapped
// when given back, so it reads zero and is never memory an old map left behind. It starts on a
// huge page and asks for huge pages only when memory as large was given back moments before
// (see TRecentRelease): that is free in whole huge pages, so a map opened after another is
// brought in several times faster. Otherwise huge pages may first have to be compacted, or
// fetched back from a host the system handed them to, and wait several times as long as
// ordinary pages. Null when the system has none to give.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

void* MapHugePages(std::size_t bytes);
void UnmapHugePages(void* block, std::size_t bytes) noexcept;
// Brings in at once the pages of a block that is about to be written whole: a call for every
// few megabytes instead of a fault for every page, shared among a few threads when the block is
// big. Where the system cannot, each page comes in when first written.
void PrefaultPages(void* block, std::size_t bytes) noexcept;
