// Pictures drawn at another size than their own, kept at that size.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

// SDL's software renderer stretches a blended or tinted copy into a fresh scratch image on
// every draw, then blends that: on a large frame most of the cost. Most sprites are drawn at
// the same size frame after frame, so such a sprite is stretched once and kept; each frame
// then only blends the kept copy.
//
// A size seen in one frame alone (a sprite growing or shrinking) is never kept: a copy is made
// only for a size asked for in two frames running. Copies not asked for in a while are let go,
// and the whole stays within a budget of bytes, the least recently used going first; a copy in
// use in this frame or the last is never let go to make room, the draw goes without instead.
class StretchedCopies {
  public:
    struct Key {
        uint64_t image = 0, version = 0;  // the picture and its contents
        int x = 0, y = 0, w = 0, h = 0;   // the texels drawn
        int width = 0, height = 0;        // the pixels they cover
        bool operator==(const Key&) const = default;
    };

    StretchedCopies() = default;
    ~StretchedCopies();
    StretchedCopies(const StretchedCopies&) = delete;
    StretchedCopies& operator=(const StretchedCopies&) = delete;

    // The copy kept for key, or null; `due` tells when it should be made now (asked for in the
    // frame before as well).
    SDL_Texture* find(const Key& key, uint64_t frame, bool& due);
    // Lets older copies go until `bytes` more fit in `budget`. False when they cannot.
    bool makeRoom(size_t bytes, size_t budget, uint64_t frame);
    // Keeps `texture` (owned from now on) as the copy for key.
    void keep(const Key& key, SDL_Texture* texture, uint64_t frame);
    // Forgets sizes not asked for in this frame and lets go of copies idle for `idleFrames`.
    void endFrame(uint64_t frame, uint64_t idleFrames);

    size_t bytes() const { return bytes_; }

  private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // null while only a size seen
        size_t bytes = 0;
        uint64_t firstAsked = 0, lastAsked = 0;
    };

    std::unordered_map<Key, Entry, KeyHash> entries_;
    size_t bytes_ = 0;
};

}  // namespace engine
