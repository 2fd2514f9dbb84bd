#pragma once

#include <cstddef>

// Fresh memory in whole huge pages, for the few large blocks that a big map needs: mapped when
// asked for and unmapped when given back, so it reads zero, is never memory an old map left
// behind, and one fault brings in a whole huge page where the system allows it. Null when the
// system has none to give.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

void* MapHugePages(std::size_t bytes);
void UnmapHugePages(void* block, std::size_t bytes) noexcept;
