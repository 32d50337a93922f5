/*
 * Keeps a table from key to the frame it was last asked for and, once one is handed in, the
 * texture it owns. A draw asks find first; when that reports due, makeRoom and then keep are meant
 * to follow, and endFrame prunes the table after the frame's draws. Ages are differences of frame
 * numbers, so callers must count frames up by one. bytes_ stays the sum over entries holding a
 * texture, so whatever drops a texture from the table subtracts its bytes too.
 */
#include "engine/render/sdl/stretched_copies.h"

#include <functional>

namespace engine {

StretchedCopies::~StretchedCopies() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

size_t StretchedCopies::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<uint64_t>{}(k.image);
    auto mix = [&h](uint64_t v) {
        h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    mix(k.version);
    // The inner cast to 32 bits stops a negative y from sign-extending over the half that holds x.
    mix((static_cast<uint64_t>(static_cast<uint32_t>(k.x)) << 32) | static_cast<uint32_t>(k.y));
    mix((static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 32) | static_cast<uint32_t>(k.h));
    mix((static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32) |
        static_cast<uint32_t>(k.height));
    return h;
}

SDL_Texture* StretchedCopies::find(const Key& key, uint64_t frame, bool& due) {
    due = false;
    auto [it, added] = entries_.try_emplace(key);
    Entry& e = it->second;
    if (added) {
        e.firstAsked = e.lastAsked = frame;
        return nullptr;
    }
    // Asked in frames 7 and 8, a key is due at 8; a second ask within 8 is not, since lastAsked is
    // then already 8.
    if (!e.texture) due = e.lastAsked + 1 == frame;
    e.lastAsked = frame;
    return e.texture;
}

bool StretchedCopies::makeRoom(size_t bytes, size_t budget, uint64_t frame) {
    if (bytes > budget) return false;
    while (bytes_ + bytes > budget) {
        Entry* oldest = nullptr;
        for (auto& [key, entry] : entries_) {
            // At frame 10, entries last asked for in 9 or 10 are passed over; 8 may go.
            if (!entry.texture || entry.lastAsked + 1 >= frame) continue;
            if (!oldest || entry.lastAsked < oldest->lastAsked) oldest = &entry;
        }
        if (!oldest) return false;
        SDL_DestroyTexture(oldest->texture);
        // The entry itself stays, now only a size seen, and endFrame erases it unless it is asked
        // for again this frame.
        oldest->texture = nullptr;
        bytes_ -= oldest->bytes;
        oldest->bytes = 0;
    }
    return true;
}

void StretchedCopies::keep(const Key& key, SDL_Texture* texture, uint64_t frame) {
    Entry& e = entries_[key];
    if (e.texture) {
        SDL_DestroyTexture(e.texture);
        bytes_ -= e.bytes;
    }
    e.texture = texture;
    e.bytes = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
    e.lastAsked = frame;
    bytes_ += e.bytes;
}

void StretchedCopies::endFrame(uint64_t frame, uint64_t idleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // With idleFrames 60, a copy last asked for in frame 40 survives frame 100 and goes at
        // 101.
        const bool drop = e.texture ? frame - e.lastAsked > idleFrames : e.lastAsked != frame;
        if (!drop) {
            ++it;
            continue;
        }
        if (e.texture) {
            SDL_DestroyTexture(e.texture);
            bytes_ -= e.bytes;
        }
        it = entries_.erase(it);
    }
}

}  // namespace engine
