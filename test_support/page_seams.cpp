/*
 * Takes the place of the C library's pthread_create and madvise, failing the calls that the shared
 * atomics refuse and passing the others on.
 */
#include "test_support/page_seams.h"

#include <cerrno>
#include <cstddef>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>

// Defined once for every binary whose cases refuse threads or populating (see page_seams.h).
namespace page_seam {
std::atomic<int> threads_left = -1;
std::atomic<char*> refused_from = nullptr;
std::atomic<char*> refused_to = nullptr;
} // namespace page_seam

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // RTLD_NEXT looks past this definition; calling pthread_create by name here would recurse.
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    int left = page_seam::threads_left;
    // A failed exchange reloads left and tries again, so simultaneous callers can't take the same
    // slot: from 1, one starts and the other gets EAGAIN.
    while (left >= 0) {
        if (left == 0)
            return EAGAIN;
        if (page_seam::threads_left.compare_exchange_weak(left, left - 1))
            break;
    }
    return real(thread, attributes, run, argument);
}

extern "C" int madvise(void* address, std::size_t length, int advice) noexcept
{
    using Advise = int (*)(void*, std::size_t, int);
    static const auto real = reinterpret_cast<Advise>(dlsym(RTLD_NEXT, "madvise"));
#ifdef MADV_POPULATE_WRITE
    char* const from = static_cast<char*>(address);
    // Both ranges are half-open, so a block ending exactly at refused_from still goes through.
    if (advice == MADV_POPULATE_WRITE && from < page_seam::refused_to.load()
        && from + length > page_seam::refused_from.load()) {
        errno = ENOMEM;
        return -1;
    }
#endif
    return real(address, length, advice);
}
