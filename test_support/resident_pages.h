/*
 * Asks the kernel through mincore which pages are resident, without touching the block and so
 * bringing pages in.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

inline const std::size_t kPage = std::size_t(sysconf(_SC_PAGESIZE));

// Which pages of a block are in memory, one flag a page.
inline std::vector<bool> resident(const void* block, std::size_t bytes)
{
    // Rounded up for a partly used last page: with 4096-byte pages, 4097 bytes need 2 entries.
    std::vector<unsigned char> in((bytes + kPage - 1) / kPage);
    // The block must start on a page boundary, or mincore fails.
    if (mincore(const_cast<void*>(block), bytes, in.data()) != 0)
        ADD_FAILURE() << "mincore failed";
    std::vector<bool> flags(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        flags[i] = (in[i] & 1) != 0;
    return flags;
}

inline std::size_t count_resident(const void* block, std::size_t bytes)
{
    std::size_t n = 0;
    for (bool in : resident(block, bytes))
        n += in;
    return n;
}
