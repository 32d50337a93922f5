// How SDL's software renderer is drawn with: what it does slowly or wrongly is done another way.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/render/sdl/deferred_clear.h"
#include "engine/render/sdl/once_log.h"
#include "engine/render/sdl/safe_triangles.h"
#include "engine/render/sdl/stretched_copies.h"
#include "engine/render/sdl/surface_stack.h"
#include "engine/render/sdl/triangle_fill.h"
#include "engine/texture.h"

namespace engine {

// Owned by an SdlRenderer on SDL's software renderer (headless frames, captures, a window
// without a GPU); a GPU renderer has none.
//
// - When the frame lies in memory (a SoftwareFrame's ARGB8888 surface), triangles drawn on it
//   are filled straight into its pixels, and one-to-one copies of pictures copied or blended
//   straight into them, several times faster than SDL's own rasterizer and blitter.
// - A copy one texel to one pixel without blending has its first column copied apart when its
//   rows would start on 16-byte boundaries: SDL copies those with streaming stores, which bypass
//   the cache (several times slower, and what is drawn next reads the pixels back from memory).
// - A picture drawn at another size than its own in two frames running is kept stretched at that
//   size (StretchedCopies), so that later frames only blend it.
// - The frame's clear waits, and a backdrop copied over the whole frame is held back
//   (DeferredClear).
// - Every other triangle is made safe for SDL's rasterizer (SafeTriangles).
// - An off-screen image drawn in later frames than the one that made it is read back once into
//   a texture whose texels can be read (a kept backdrop under its ripples); a few such copies
//   are kept and passed from image to image, so that a screen's change allocates none.
class SoftwarePaths final : private DeferredClear::Painter {
  public:
    // Neither the renderer, the surfaces nor the log is owned.
    SoftwarePaths(SDL_Renderer* renderer, const SurfaceStack& surfaces, OnceLog& failures);
    ~SoftwarePaths();
    SoftwarePaths(const SoftwarePaths&) = delete;
    SoftwarePaths& operator=(const SoftwarePaths&) = delete;

    // The pixels of the frame itself, when the frame lies in memory; null when it does not.
    void setFramePixels(SDL_Surface* frame) { framePixels_ = frame; }
    bool frameInMemory() const { return framePixels_ != nullptr; }

    void beginFrame(uint64_t frame, std::optional<Color4B> clear);
    // Lets go of stretched and read-back copies idle for `idleFrames`.
    void endFrame(uint64_t idleFrames);
    DeferredClear& waiting() { return waiting_; }

    // A copy without blending or tint, one texel to one pixel, straight into the frame's pixels
    // where it can be.
    void copyPlain(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    // As copyPlain, but held back (DeferredClear) when it covers the whole frame.
    void copyOrHoldBack(bool coversFrame, SDL_Texture* texture, const SDL_Rect& src,
                        const SDL_Rect& dst);
    // Copies, or blends over untinted, `texture`'s texels `src` one to one at `dst` straight
    // into the frame's pixels, as SDL's blitter would. False (nothing drawn) unless the frame
    // is in memory and being drawn, and the texture is a picture whose texels can be read.
    bool blitOnFrame(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, bool blend);
    // The picture's texels `src` stretched over `dst`'s size, kept from earlier frames or made
    // now; null when the copy is to be drawn straight (see StretchedCopies).
    SDL_Texture* stretchedCopy(uint64_t image, uint64_t version, SDL_Texture* picture,
                               const SDL_Rect& src, const SDL_Rect& dst);
    size_t stretchedCopyBytes() const { return stretched_.bytes(); }
    // The off-screen image `image` (in target texture `target`, w by h) again in a texture whose
    // texels can be read; null when SDL cannot make it or all such copies are in use.
    SDL_Texture* readableCopy(SDL_Texture* target, int w, int h, uint64_t image);

    // Fills the draw's triangles straight into the frame's pixels. False (nothing drawn) when
    // the frame is not in memory, an off-screen image is being drawn, or SDL holds the
    // texture's only pixels.
    bool fillOnFrame(const Texture* texture, const std::vector<SDL_Vertex>& vertices,
                     const int* indices, int indexCount, SDL_BlendMode mode);
    // Hands the draw's triangles to SDL, made safe (SafeTriangles) for a texture whose longer
    // side is `textureSide`.
    void drawTriangles(SDL_Texture* texture, int textureSide,
                       const std::vector<SDL_Vertex>& vertices, const int* indices, int indexCount);

  private:
    struct Readable {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t imageId = 0;
        uint64_t lastUsedFrame = 0;
    };
    static constexpr size_t kMaxReadables = 2;

    void clear(Color4B color) override;
    void copy(const DeferredClear::Copy& copy) override {
        copyPlain(copy.texture, copy.src, copy.dst);
    }
    // The frame's pixels as a fill or copy target, cut to the frame's clip.
    PixelTarget frameTarget() const;
    bool frameDrawnInMemory() const;
    // The picture's texels `src` stretched to w by h without blending or tint, as SDL stretches
    // into its own scratch image (tint and blending come when the copy is drawn): in memory,
    // into a texture whose texels can be read again, or else through a render target. Null
    // when SDL cannot make it.
    SDL_Texture* stretchInMemory(SDL_Texture* picture, const SDL_Rect& src, int w, int h);
    SDL_Texture* stretchThroughTarget(SDL_Texture* picture, const SDL_Rect& src, int w, int h);

    SDL_Renderer* renderer_;
    const SurfaceStack& surfaces_;
    OnceLog& failures_;
    SDL_Surface* framePixels_ = nullptr;
    uint64_t frame_ = 0;
    DeferredClear waiting_{*this};
    StretchedCopies stretched_;
    std::vector<Readable> readables_;
    SafeTriangles safe_;
};

}  // namespace engine
