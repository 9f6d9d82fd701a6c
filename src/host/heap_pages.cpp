#include "host/heap_pages.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#endif

namespace plotwright::host {

#if defined(__linux__) && defined(__GLIBC__)
void useLargeHeapPages() {
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    // About what the start allocates; kept when freed memory is trimmed, so the region stays.
    constexpr int reserve = 32 << 20;
    // One heap for every thread, so the type loader's allocations land in the same region.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TOP_PAD, reserve);
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Blocks just under the size malloc would map on its own, until the heap grows by one and
    // the pad (the free end of the heap may hold the first).
    std::array<void*, 4> blocks{};
    std::size_t taken = 0;
    while (taken < blocks.size()) {
        blocks[taken++] = std::malloc(120 << 10);
        if (reinterpret_cast<std::uintptr_t>(sbrk(0)) != before) {
            break;
        }
    }
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    while (taken > 0) {
        std::free(blocks[--taken]);
    }
    const std::uintptr_t first = (before + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = after & ~(hugePage - 1);
    if (after > before && last > first) {
        // Advice only: without transparent huge pages the heap is as it always was.
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}
#else
void useLargeHeapPages() {}
#endif

}  // namespace plotwright::host
