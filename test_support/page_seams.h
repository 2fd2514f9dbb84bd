#pragma once

#include <atomic>
#include <cstddef>

// Seams for bringing pages in, defined once in page_seams.cpp (link tessark_page_seams): threads the system will not
// start, and populating it refuses.
namespace page_seam {

// How many more threads the system starts; below zero, any number.
extern std::atomic<int> threads_left;
// Populating fails with ENOMEM for any range that meets [refused_from, refused_to).
extern std::atomic<char*> refused_from;
extern std::atomic<char*> refused_to;

// Lifts every refusal however the test ends.
struct Lift {
    ~Lift()
    {
        threads_left = -1;
        refused_from = nullptr;
        refused_to = nullptr;
    }
};

inline void refuse_populating(void* from, std::size_t bytes)
{
    refused_from = static_cast<char*>(from);
    refused_to = static_cast<char*>(from) + bytes;
}

inline void refuse_all_populating()
{
    refused_from = nullptr;
    refused_to = reinterpret_cast<char*>(~std::size_t(0));
}

} // namespace page_seam
