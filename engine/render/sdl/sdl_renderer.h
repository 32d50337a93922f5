// The drawing backend on SDL2's renderer: a window's renderer on the desktop, a software one
// headless.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sdl/once_log.h"
#include "engine/render/sdl/quad_as_copy.h"
#include "engine/render/sdl/software_paths.h"
#include "engine/render/sdl/surface_stack.h"
#include "engine/render/sdl/texture_uploads.h"
#include "engine/render/sdl/warp_copies.h"

namespace engine {

// World design points map onto the frame by the exact fit: the design area (the director's
// window size, or a size fixed with setDesignSize) is stretched over the whole frame, y up.
//
// Pictures are uploaded when first drawn (TextureUploads). An off-screen image is drawn at the
// frame's pixel density and stays inside SDL: the Texture handed back has no pixels of its own
// and draws only through the renderer that made it. Its render target is reused once the
// Texture has been let go of, so a grid redrawn every frame costs no allocation.
//
// A draw of two triangles that are an upright rectangle of one colour (most sprites) is a copy
// of a texture rectangle (quadAsCopy), an opaque one without blending. On a GPU the rest is
// geometry handed to SDL as it is. SDL's software renderer is drawn with through SoftwarePaths:
// triangles are filled straight into a frame in memory or else made safe for SDL's rasterizer,
// and a gentle warp of an opaque image drawn one to one (the rippling backdrops) is a set of
// shifted plain copies (planWarpCopies). Anything else goes through the triangles.
class SdlRenderer : public Renderer {
  public:
    // Uploads and kept copies not drawn for this many frames are let go.
    static constexpr uint64_t kIdleFramesBeforeDrop = 120;

    // The renderer is not owned and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The pixels of the frame itself, when the frame lies in memory (a SoftwareFrame's ARGB8888
    // surface): triangles drawn on the frame are then filled straight into them, several times
    // faster than SDL's own rasterizer blends. Off-screen images still go through SDL.
    void setFramePixels(SDL_Surface* frame);

    // The design size to fit; without one the director's window size is read at each frame.
    void setDesignSize(std::optional<Size> design) { fixedDesign_ = design; }

    // Starts a frame on the SDL renderer's current target, which is `pixelWidth` by
    // `pixelHeight`, clearing it unless `clear` is null.
    void beginFrame(int pixelWidth, int pixelHeight,
                    std::optional<Color4B> clear = Color4B{0, 0, 0, 255});
    // Ends the frame: unbalanced clips and off-screen images are closed, idle copies dropped.
    void endFrame();

    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    void beginOffscreen(Vec2 origin, Size size) override;
    TexturePtr endOffscreen() override;
    bool stillHolds(const Texture* image, Vec2 origin, Size size) const override;
    void drawWarpedImage(const Texture* image, const Affine& world, Size size, int cellsX,
                         int cellsY, const std::vector<Vec2>& vertexOffsets, Color4B color,
                         BlendMode blend) override;

    // The current target as RGBA, top row first. False when SDL cannot read it.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    bool savePng(const std::string& path) const;

    // Where a world point lands on the current target, in pixels (origin top-left).
    Vec2 toPixel(Vec2 world) const { return surfaces_.toPixel(world); }
    size_t uploadedTextureCount() const { return uploads_.size(); }
    size_t offscreenTargetCount() const { return targets_.size(); }
    // How many off-screen images have been begun since this renderer was made.
    size_t offscreenImagesBegun() const { return offscreenImagesBegun_; }
    size_t stretchedCopyBytes() const { return software_ ? software_->stretchedCopyBytes() : 0; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    // A render target; `image` is the Texture last handed out for it.
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::weak_ptr<Texture> image;
        uint64_t imageId = 0;
        uint64_t lastUsedFrame = 0;
        enum class Opacity { Unknown, Opaque, Translucent } opacity = Opacity::Unknown;
        // Where the last image drawn into it has anything (empty when nothing was drawn), and
        // where it may hold pixels that are not see-through (all of it when it is new).
        SDL_Rect content{};
        SDL_Rect dirty{};
        // The world area the last image was taken of.
        Vec2 origin;
        Size design;
        uint64_t madeFrame = 0;
    };
    // What drawTriangles draws with.
    struct Source {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;
        uint64_t image = 0, version = 0;  // a picture's, not an off-screen image's
        // Texels outside it are wholly see-through: blending them changes nothing.
        SDL_Rect content{};
        size_t target = kNoTarget;  // index into targets_ for an off-screen image
    };
    static constexpr size_t kNoTarget = ~size_t{0};

    Source sourceFor(const Texture& texture);
    // The draw in vertexBuffer_ as a copy or a filled rectangle; false when it is not one.
    bool drawAsRect(const Source& source, const int* indices, SDL_BlendMode blend);
    // The copy of a picture's texels that quadAsCopy found, drawn the cheapest way that gives
    // SDL's pixels: held back, kept stretched, cut to what shows, or straight.
    void copyTexels(const Source& source, const CopiedTexels& texels, SDL_Color color, bool covers,
                    SDL_BlendMode blend);
    // The picture's texels `src` kept stretched over `dst`'s size; null when the copy is to be
    // drawn straight.
    SDL_Texture* keptStretched(const Source& source, const SDL_Rect& src, const SDL_Rect& dst);
    // A copy one texel to one pixel without blending or tint; a software frame may hold one that
    // covers it whole back (DeferredClear).
    void copyOrHoldBack(bool coversFrame, SDL_Texture* texture, const SDL_Rect& src,
                        const SDL_Rect& dst);
    // A copy with the texture's own blending and tint; with `untintedBlend`, straight into a
    // frame in memory where it can be.
    void copyBlended(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                     bool untintedBlend);
    // On the software renderer, the warp as shifted plain copies (planWarpCopies). False when
    // the warp is not one the copies draw right; nothing is drawn then.
    bool drawWarpAsCopies(const Texture& image, const Affine& world, Size size, int cellsX,
                          int cellsY, const std::vector<Vec2>& vertexOffsets, Color4B color,
                          BlendMode blend);
    // On a software frame: the clear, and the held-back copy, that wait for a draw.
    void drawClearIfWaiting();
    void drawWhatWaits();
    size_t acquireTarget(int width, int height);
    // Makes the target see-through again where it may not be.
    void clearTarget(Target& target);
    void dropIdle();

    SDL_Renderer* renderer_;
    OnceLog failures_;
    SurfaceStack surfaces_;
    TextureUploads uploads_;
    std::unique_ptr<SoftwarePaths> software_;  // only on SDL's software renderer
    std::optional<Size> fixedDesign_;
    std::vector<Target> targets_;
    std::vector<SDL_Vertex> vertexBuffer_;  // the draw's vertices in pixels, reused
    WarpCopies warpPlan_;                   // a warp's copies, reused
    uint64_t frame_ = 0;
    size_t offscreenImagesBegun_ = 0;
};

}  // namespace engine
