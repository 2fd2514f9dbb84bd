#include "memory/huge_pages.h"

#include "test_support/page_seams.h"
#include "test_support/resident_pages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Every page reads zero and keeps what is written to it.
::testing::AssertionResult zero_and_writable(void* block, std::size_t bytes)
{
    auto* bytes_of = static_cast<unsigned char*>(block);
    for (std::size_t at = 0; at < bytes; at += kPage)
        if (bytes_of[at] != 0 || bytes_of[at + kPage - 1] != 0)
            return ::testing::AssertionFailure() << "page " << at / kPage << " does not read zero";
    for (std::size_t at = 0; at < bytes; at += kPage)
        bytes_of[at] = static_cast<unsigned char>(at / kPage + 1);
    for (std::size_t at = 0; at < bytes; at += kPage)
        if (bytes_of[at] != static_cast<unsigned char>(at / kPage + 1))
            return ::testing::AssertionFailure() << "page " << at / kPage << " lost what was written";
    return ::testing::AssertionSuccess();
}

class Block {
public:
    explicit Block(std::size_t bytes) : bytes_(bytes), data_(MapHugePages(bytes)) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block()
    {
        if (data_)
            UnmapHugePages(data_, bytes_);
    }
    char* data() const { return static_cast<char*>(data_); }
    std::size_t bytes() const { return bytes_; }

private:
    std::size_t bytes_;
    void* data_;
};

TEST(HugePages, BringsInEveryPageOfBlocksOfEverySize)
{
    const std::size_t sizes[]
        = {kPage, kHugePage - kPage, kHugePage, kHugePage + kPage, 9 * kHugePage + 3 * kPage, 64 * kHugePage};
    for (std::size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        const Block block(bytes);
        ASSERT_NE(block.data(), nullptr);
        PrefaultPages(block.data(), bytes);
        EXPECT_EQ(count_resident(block.data(), bytes), bytes / kPage);
        EXPECT_TRUE(zero_and_writable(block.data(), bytes));
    }
}

// The threads are started at the first big block, so in a process of its own (as the suite runs
// every case) this is that block.
TEST(HugePages, WithNoThreadToBeHadTheCallerBringsInEveryPage)
{
    const page_seam::Lift lift;
    const std::size_t bytes = 64 * kHugePage;
    const Block block(bytes);
    ASSERT_NE(block.data(), nullptr);
    page_seam::threads_left = 0;
    // A call that waited for a thread that never comes would hang the suite.
    alarm(60);
    PrefaultPages(block.data(), bytes);
    alarm(0);
    page_seam::threads_left = -1;
    EXPECT_EQ(count_resident(block.data(), bytes), bytes / kPage);
    EXPECT_TRUE(zero_and_writable(block.data(), bytes));
}

// What the system refuses to bring in ahead comes in when first written; the rest still comes.
TEST(HugePages, PagesTheSystemRefusesComeInWhenWrittenAndTheOthersAhead)
{
    const std::size_t bytes = 16 * kHugePage;
    struct Refusal {
        const char* name;
        std::size_t from, length;
    };
    const Refusal refusals[] = {
        {"one slice", 3 * kHugePage, kHugePage},
        {"the last page", bytes - kPage, kPage},
        {"everything", 0, bytes},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const page_seam::Lift lift;
        const Block block(bytes);
        ASSERT_NE(block.data(), nullptr);
        page_seam::refuse_populating(block.data() + r.from, r.length);
        PrefaultPages(block.data(), bytes);
        page_seam::refused_to = nullptr;
        const std::vector<bool> in = resident(block.data(), bytes);
        for (std::size_t page = 0; page < in.size(); ++page) {
            const std::size_t at = page * kPage;
            const bool refused_slice
                = at / kHugePage >= r.from / kHugePage && at / kHugePage <= (r.from + r.length - 1) / kHugePage;
            if (!refused_slice) {
                ASSERT_TRUE(in[page]) << "page " << page << " was not brought in";
            }
        }
        EXPECT_LT(count_resident(block.data(), bytes), bytes / kPage);
        EXPECT_TRUE(zero_and_writable(block.data(), bytes));
    }
}

// A block starts on a huge page, for which a little more is mapped: nothing past the block is
// kept, so that a map's blocks take the address space they need and no more.
TEST(MapHugePages, KeepsNothingMappedPastTheBlock)
{
    const std::size_t sizes[] = {kPage, 5 * kPage, kHugePage, 3 * kHugePage + kPage};
    for (std::size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        const Block block(bytes);
        ASSERT_NE(block.data(), nullptr);
        unsigned char in = 0;
        EXPECT_EQ(mincore(block.data(), bytes, std::vector<unsigned char>(bytes / kPage).data()), 0);
        // The page after the block was part of the mapping: it must be gone, not merely unused.
        errno = 0;
        EXPECT_EQ(mincore(block.data() + bytes, kPage, &in), -1);
        EXPECT_EQ(errno, ENOMEM);
    }
}

} // namespace
