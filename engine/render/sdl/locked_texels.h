// The texels of the renderer's textures: their one format, and a streaming texture's locked.
#pragma once

#include <SDL.h>

namespace engine {

// `texels` is null when SDL cannot lock them.
class LockedTexels {
  public:
    explicit LockedTexels(SDL_Texture* texture) : texture_(texture) {
        if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) texels = nullptr;
    }
    ~LockedTexels() {
        if (texels) SDL_UnlockTexture(texture_);
    }
    LockedTexels(const LockedTexels&) = delete;
    LockedTexels& operator=(const LockedTexels&) = delete;

    void* texels = nullptr;
    int pitch = 0;

  private:
    SDL_Texture* texture_;
};

// The software renderer blends ARGB8888 onto ARGB8888 through its fastest path, and every
// accelerated renderer takes it too, so textures are converted once at upload.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

}  // namespace engine
