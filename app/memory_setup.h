// How the process's allocator is set up before the game starts.
#pragma once

namespace app {

// Large blocks (decoded pictures, their uploads) come from the allocator's heap and go back to
// it, instead of each being mapped fresh from the system and unmapped when freed: a new
// mapping's pages are faulted in one by one on first touch, most of the start-up's time on a
// small machine. Freed memory at the heap's top is kept up to a bound before it is returned.
// Does nothing where the C library has no such settings.
void keepLargeBlocksInHeap();

}  // namespace app
