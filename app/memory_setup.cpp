#include "app/memory_setup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {

// Larger than any picture the game decodes, so that all of them are served from the heap.
constexpr int kMapThresholdBytes = 32 << 20;
// Free memory kept at the heap's top before it is given back: about two large pictures with
// their working buffers.
constexpr int kKeptFreeBytes = 64 << 20;

}  // namespace

void keepLargeBlocksInHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

}  // namespace app
