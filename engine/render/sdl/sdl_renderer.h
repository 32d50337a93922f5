// The drawing backend on SDL2's renderer: a window's renderer on the desktop, a software one
// headless.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sdl/stretched_copies.h"
#include "engine/render/sdl/triangle_fill.h"

namespace engine {

// World design points map onto the frame by the exact fit: the design area (the director's
// window size, or a size fixed with setDesignSize) is stretched over the whole frame, y up.
//
// Textures are uploaded the first time they are drawn and again whenever their version
// changes; the copy of a texture not drawn for kIdleFramesBeforeDrop frames is dropped, so
// textures that no longer exist do not pile up. An off-screen image is drawn at the frame's
// pixel density and stays inside SDL: the Texture handed back has no pixels of its own and
// draws only through the renderer that made it. Its render target is reused once the Texture
// has been let go of, so a grid redrawn every frame costs no allocation.
//
// Speed and safety on SDL's software renderer: an axis-aligned quad of one colour (most
// sprites) is drawn as a copy of a texture rectangle, an opaque image without blending, and
// every other triangle is clipped to the target and split until SDL's 32-bit texture
// interpolation cannot overflow (large triangles on large textures read far outside them),
// and no two consecutive triangles form a rectangle (SDL would copy it, ignoring their
// texture coordinates). A picture drawn at another size than its own in two frames running is
// kept stretched at that size (StretchedCopies), so that later frames only blend it.
//
// A gentle warp of an opaque image drawn one to one (the rippling backdrops) is, on the
// software renderer, one plain copy per cell (or per piece of a cell on a dense frame) shifted
// by the mesh's offset at its centre, a run that shifts alike in a row being one copy, each
// grown by half the largest step between neighbouring shifts so that no crack opens: filling
// the mesh's triangles costs many times more and looks the same at a few points of amplitude.
// Anything else goes through the triangles.
class SdlRenderer : public Renderer {
  public:
    static constexpr uint64_t kIdleFramesBeforeDrop = 120;

    // The renderer is not owned and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The pixels of the frame itself, when the frame lies in memory (a SoftwareFrame's ARGB8888
    // surface): triangles drawn on the frame are then filled straight into them, several times
    // faster than SDL's own rasterizer blends. Off-screen images still go through SDL.
    void setFramePixels(SDL_Surface* frame) { framePixels_ = frame; }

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
    Vec2 toPixel(Vec2 world) const;
    size_t uploadedTextureCount() const { return uploads_.size(); }
    size_t offscreenTargetCount() const { return targets_.size(); }
    // How many off-screen images have been begun since this renderer was made.
    size_t offscreenImagesBegun() const { return offscreenImagesBegun_; }
    size_t stretchedCopyBytes() const { return stretched_.bytes(); }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsedFrame = 0;
        bool opaque = false;  // every texel has alpha 255
        SDL_Rect content{};   // the texels that are not wholly see-through
    };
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
    // An off-screen image again in a texture whose texels can be read, for an image drawn in
    // later frames than the one that made it (a kept backdrop under its ripples). A few are
    // kept and passed from image to image, so that a screen's change allocates none.
    struct Readable {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t imageId = 0;
        uint64_t lastUsedFrame = 0;
    };
    static constexpr size_t kMaxReadables = 2;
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
    // The target's last image in a texture whose texels can be read; null when SDL cannot
    // make it.
    SDL_Texture* readableCopy(Target& target);
    // One drawing surface: the frame, or an off-screen image being drawn.
    struct Surface {
        Vec2 origin;
        Size design;
        int pixelWidth = 0, pixelHeight = 0;
        SDL_Texture* previousTarget = nullptr;
        size_t target = 0;  // index into targets_ for an off-screen surface
        // An opaque draw has covered the whole surface: with blending that never lowers
        // alpha, the finished image is opaque everywhere.
        bool coveredOpaque = false;
        // Off screen: the pixels any draw may have touched, so far.
        SDL_Rect drawn{};
        struct Clip {
            int x = 0, y = 0, w = 0, h = 0;
        };
        std::vector<Clip> clips;
    };

    Source sourceFor(const Texture& texture);
    bool drawAsRect(const Source& source, const int* indices, SDL_BlendMode blend);
    // A copy one texel to one pixel without blending. SDL's software blitter copies rows that
    // start on 16-byte boundaries with streaming stores, which bypass the cache: several times
    // slower than its ordinary copy, and what is drawn next reads the pixels back from memory.
    // Such a copy has its first column copied apart so that SDL takes the ordinary one.
    void copyPlain(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    // The picture's texels `src` stretched over `dst`'s size, kept from earlier frames or made
    // now; null when the copy is drawn straight (see StretchedCopies).
    SDL_Texture* stretchedCopy(const Source& source, const SDL_Rect& src, const SDL_Rect& dst);
    // The picture's texels `src` stretched to w by h without blending or tint, as SDL stretches
    // into its own scratch image (tint and blending come when the copy is drawn): in memory,
    // into a texture whose texels can be read again, or else through a render target. Null when
    // SDL cannot make it.
    SDL_Texture* stretchInMemory(SDL_Texture* picture, const SDL_Rect& src, int w, int h);
    SDL_Texture* stretchThroughTarget(SDL_Texture* picture, const SDL_Rect& src, int w, int h);
    // Fills the draw's triangles straight into the frame's pixels. False (nothing drawn) when
    // the frame is not in memory, an off-screen image is being drawn, or SDL holds the
    // texture's only pixels.
    bool fillOnFrame(const Texture* texture, int vertexCount, const int* indices, int indexCount,
                     SDL_BlendMode mode);
    // The frame's pixels as a fill or copy target, cut to the current clip.
    PixelTarget frameTarget() const;
    // Copies, or blends over untinted, `texture`'s texels `src` one to one at `dst` straight
    // into the frame's pixels, as SDL's blitter would: several times faster, as most of a
    // picture is wholly see-through or wholly opaque. False (nothing drawn) unless the frame is
    // in memory and being drawn, and the texture is a picture whose texels can be read.
    bool blitOnFrame(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, bool blend);
    // Software renderer only: appends to triangleBuffer_ what SDL draws right.
    void addTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void addTiledTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float tile,
                          float width, float height);
    // False when the warp is not one the copies draw right; nothing is drawn then.
    bool drawWarpAsCopies(const Texture& image, const Affine& world, Size size, int cellsX,
                          int cellsY, const std::vector<Vec2>& vertexOffsets, Color4B color,
                          BlendMode blend);
    // A copy covering the whole frame without blending is held back until the next draw: when
    // that is an opaque warp drawn as copies over it (a still backdrop under its rippling copy),
    // only the bands at the edges that the warp's pieces may leave open are copied.
    void copyOrHoldBack(bool coversFrame, SDL_Texture* texture, const SDL_Rect& src,
                        const SDL_Rect& dst);
    void drawHeldBack();
    // The clear the frame began with, when no draw has yet made it needless.
    void drawPendingClear();
    // Draws the held-back copy but for `covered` (pixels the next draw is known to cover).
    void drawHeldBackAround(const SDL_Rect& covered);
    size_t acquireTarget(int width, int height);
    // The pixel size of an off-screen image of `size` design points on the current surface.
    std::pair<int, int> offscreenPixels(Size size) const;
    // Makes the target see-through again where it may not be.
    void clearTarget(Target& target);
    // Off screen, widens the current surface's drawn box by `box` (pixels).
    void noteDrawn(const SDL_Rect& box);
    // Points SDL at an off-screen texture with no clip; false when SDL refuses.
    bool drawInto(SDL_Texture* target);
    // Points SDL back at `target` (null: the frame) with the current surface's clip.
    void returnTo(SDL_Texture* target);
    // The draw's vertex at corner t, through the indices when there are any; null when the
    // index is out of range.
    const SDL_Vertex* cornerOf(int t, const int* indices, int indexCount) const;
    void applyClip();
    void dropIdle();
    void reportOnce(const char* what);

    SDL_Renderer* renderer_;
    SDL_Surface* framePixels_ = nullptr;
    std::optional<Size> fixedDesign_;
    std::unordered_map<uint64_t, Upload> uploads_;
    std::vector<Target> targets_;
    std::vector<Readable> readables_;
    StretchedCopies stretched_;
    std::vector<Surface> surfaces_;  // front is the frame
    std::vector<uint8_t> convertBuffer_;
    std::vector<SDL_Vertex> vertexBuffer_;    // the draw's vertices in pixels, reused
    std::vector<SDL_Vertex> triangleBuffer_;  // the safe triangles handed to SDL, reused
    std::vector<SDL_Vertex> clipBuffer_[2];
    struct HeldBack {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, dst{};
    } heldBack_;
    std::optional<Color4B> pendingClear_;
    bool software_ = false;
    uint64_t frame_ = 0;
    size_t offscreenImagesBegun_ = 0;
    std::unordered_map<std::string, bool> reported_;
};

}  // namespace engine
