#include "app/memory_setup.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

#if defined(__GLIBC__)
namespace {

// Larger than any picture the game decodes, so that all of them are served from the heap.
constexpr int kMapThresholdBytes = 32 << 20;
// Free memory kept at the heap's top before it is given back: about a large picture's decoding
// buffers. (Pictures in the heap leave holes: the drawn whole game's peak is some 5 MB higher.)
constexpr int kKeptFreeBytes = 16 << 20;

}  // namespace
#endif

void keepLargeBlocksInHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

}  // namespace app
