// Pictures uploaded into the renderer's textures, again when their pixels change.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/sdl/once_log.h"
#include "engine/texture.h"

namespace engine {

// A picture is converted into a texture of the renderer's the first time it is drawn and again
// whenever its version changes; the copy of one not drawn for `idleFrames` is dropped, so that
// textures that no longer exist do not pile up. On a software renderer the texture is a
// streaming one, its image in memory: the pixels are converted straight into it, with no copy
// between, and its texels can be read again.
class TextureUploads {
  public:
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsedFrame = 0;
        bool opaque = false;  // every texel has alpha 255
        SDL_Rect content{};   // the texels that are not wholly see-through
    };

    // Neither the renderer nor the log is owned.
    TextureUploads(SDL_Renderer* renderer, bool streaming, OnceLog& failures)
        : renderer_(renderer), streaming_(streaming), failures_(failures) {}
    ~TextureUploads();
    TextureUploads(const TextureUploads&) = delete;
    TextureUploads& operator=(const TextureUploads&) = delete;

    // The texture holding `texture`'s current pixels, uploaded now if need be; null when it has
    // no pixels or SDL cannot make it.
    const Upload* upload(const Texture& texture, uint64_t frame);
    void dropIdle(uint64_t frame, uint64_t idleFrames);
    size_t size() const { return uploads_.size(); }

  private:
    SDL_Renderer* renderer_;
    bool streaming_;
    OnceLog& failures_;
    std::unordered_map<uint64_t, Upload> uploads_;
    std::vector<uint8_t> convertBuffer_;
};

}  // namespace engine
