// The software renderer's own ways: fills and copies into the frame in memory, kept stretched
// copies, read-back copies, the clear put off and triangles made safe.
#include "engine/render/sdl/software_paths.h"

#include <algorithm>

#include "engine/render/sdl/frame_blit.h"
#include "engine/render/sdl/locked_texels.h"

namespace engine {
namespace {

// Stretched copies of pictures are kept up to this many frames' worth of pixels.
constexpr size_t kStretchedFrames = 3;
// Floor under the budget that stretchedCopy works out: three frames of 640 by 360 at 4 bytes a
// pixel come to 2,764,800 bytes, so the 4,194,304 here count instead, while 1280 by 720 gives
// 11,059,200 and goes over it.
constexpr size_t kMinStretchedBytes = 4u << 20;

// A texture's texels as a surface of their own (the texture locked meanwhile); null when SDL
// cannot lock it.
struct LockedSurface {
    // The surface borrows the locked memory without copying it, so w and h must be the texture's
    // own size. It stays null when the lock fails, which callers must check.
    LockedSurface(SDL_Texture* texture, int w, int h) : locked(texture) {
        if (locked.texels) {
            surface = SDL_CreateRGBSurfaceWithFormatFrom(locked.texels, w, h, 32, locked.pitch,
                                                         kTextureFormat);
        }
    }
    // The surface goes first: members are destroyed after this body, so the texture is unlocked
    // only once nothing points into its texels.
    ~LockedSurface() {
        if (surface) SDL_FreeSurface(surface);
    }
    LockedSurface(const LockedSurface&) = delete;
    LockedSurface& operator=(const LockedSurface&) = delete;

    LockedTexels locked;
    SDL_Surface* surface = nullptr;
};

}  // namespace

SoftwarePaths::SoftwarePaths(SDL_Renderer* renderer, const SurfaceStack& surfaces,
                             OnceLog& failures)
    : renderer_(renderer), surfaces_(surfaces), failures_(failures) {}

SoftwarePaths::~SoftwarePaths() {
    for (Readable& r : readables_) SDL_DestroyTexture(r.texture);
}

// Nothing is cleared here. The clear is handed to waiting_, and a frame that is covered whole may
// not need it.
void SoftwarePaths::beginFrame(uint64_t frame, std::optional<Color4B> clear) {
    frame_ = frame;
    waiting_.begin(clear);
}

void SoftwarePaths::endFrame(uint64_t idleFrames) {
    stretched_.endFrame(frame_, idleFrames);
    // Ages are counted from the last use: with 120 idle frames, a copy last used in frame 10 stays
    // through frame 130 and goes in frame 131. The texture is destroyed in the predicate because
    // the entry holds a bare pointer.
    std::erase_if(readables_, [this, idleFrames](Readable& r) {
        if (frame_ - r.lastUsedFrame <= idleFrames) return false;
        SDL_DestroyTexture(r.texture);
        return true;
    });
}

// Leaves the renderer's draw colour and blend mode changed, so a later fill through SDL has to set
// its own.
void SoftwarePaths::clear(Color4B c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SoftwarePaths::copyPlain(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    // The copy as SDL would make it from the texture's settings: plain only when they are.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    if (SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE &&
        SDL_GetTextureColorMod(texture, &r, &g, &b) == 0 && r == 255 && g == 255 && b == 255 &&
        SDL_GetTextureAlphaMod(texture, &a) == 0 && a == 255 &&
        blitOnFrame(texture, src, dst, false)) {
        return;
    }
    int result = 0;
    // Four pixels of 4 bytes are 16 bytes, so here both sides start a multiple of 16 bytes into
    // their rows. Splitting off one column moves the wide part off that step: src.x 8 with width
    // 100 becomes column 8 and columns 9 to 107. This relies on src and dst having the same size,
    // and a width of at least 2 keeps the right part from being empty.
    if (src.x % 4 == 0 && dst.x % 4 == 0 && src.w >= 2) {
        const SDL_Rect srcLeft{src.x, src.y, 1, src.h};
        const SDL_Rect dstLeft{dst.x, dst.y, 1, dst.h};
        const SDL_Rect srcRight{src.x + 1, src.y, src.w - 1, src.h};
        const SDL_Rect dstRight{dst.x + 1, dst.y, dst.w - 1, dst.h};
        // A single | runs both copies even when one fails, and either failure leaves result
        // nonzero.
        result = SDL_RenderCopy(renderer_, texture, &srcLeft, &dstLeft) |
                 SDL_RenderCopy(renderer_, texture, &srcRight, &dstRight);
    } else {
        result = SDL_RenderCopy(renderer_, texture, &src, &dst);
    }
    if (result != 0) failures_.report("cannot copy a texture");
}

void SoftwarePaths::copyOrHoldBack(bool coversFrame, SDL_Texture* texture, const SDL_Rect& src,
                                   const SDL_Rect& dst) {
    // Only a copy over the whole frame may wait. Any other is drawn at once, after what waits,
    // since that lies beneath it.
    if (coversFrame && surfaces_.onFrame()) {
        waiting_.holdBack({texture, src, dst});
        return;
    }
    waiting_.drawAll();
    copyPlain(texture, src, dst);
}

// Must hold before frameTarget is called, which dereferences the surface unchecked and treats each
// pixel as one 32-bit value.
bool SoftwarePaths::frameDrawnInMemory() const {
    return framePixels_ && surfaces_.onFrame() && framePixels_->pixels &&
           framePixels_->format->format == SDL_PIXELFORMAT_ARGB8888;
}

PixelTarget SoftwarePaths::frameTarget() const {
    // The pitch is in bytes and the target counts in pixels: 2560 bytes make a row step of 640.
    PixelTarget target{static_cast<uint32_t*>(framePixels_->pixels),
                       framePixels_->pitch / 4,
                       0,
                       0,
                       framePixels_->w,
                       framePixels_->h};
    if (const SDL_Rect* clip = surfaces_.frameClip()) {
        // Cuts the clip to the frame: on a frame 640 wide, x -10 with width 50 becomes x 0 with
        // width 40. A clip starting at x 700 would give a width of -60, so it is held at 0. The
        // right and bottom edges are worked out before clipW and clipH, which still hold the
        // frame's size, are overwritten.
        const int x0 = std::max(0, clip->x), y0 = std::max(0, clip->y);
        const int x1 = std::min(target.clipW, clip->x + clip->w);
        const int y1 = std::min(target.clipH, clip->y + clip->h);
        target.clipX = x0;
        target.clipY = y0;
        target.clipW = std::max(0, x1 - x0);
        target.clipH = std::max(0, y1 - y0);
    }
    return target;
}

// False means nothing was drawn and the caller has to copy through SDL. Only one-to-one copies
// qualify, and SDL must have no render target set, or its drawing would land somewhere other than
// these pixels.
bool SoftwarePaths::blitOnFrame(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                                bool blend) {
    if (!frameDrawnInMemory() || SDL_GetRenderTarget(renderer_) != nullptr || src.w != dst.w ||
        src.h != dst.h) {
        return false;
    }
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    // Only streaming textures can be locked. The source must lie wholly inside the texture because
    // the texels are read straight from memory, without SDL's own clipping.
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || format != kTextureFormat ||
        access != SDL_TEXTUREACCESS_STREAMING || src.x < 0 || src.y < 0 || src.x + src.w > w ||
        src.y + src.h > h) {
        return false;
    }
    const LockedTexels locked(texture);
    if (!locked.texels) return false;
    // Whatever SDL may still hold back to run in a batch lies under this copy.
    SDL_RenderFlush(renderer_);
    blitPixels(frameTarget(), {static_cast<const uint32_t*>(locked.texels), locked.pitch / 4}, src,
               {dst.x, dst.y}, blend);
    return true;
}

SDL_Texture* SoftwarePaths::stretchInMemory(SDL_Texture* picture, const SDL_Rect& src, int w,
                                            int h) {
    int pictureW = 0, pictureH = 0;
    if (SDL_QueryTexture(picture, nullptr, nullptr, &pictureW, &pictureH) != 0) return nullptr;
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!made) return nullptr;
    bool drawn = false;
    {
        // The inner block ends both locks before the new texture is destroyed or handed back for
        // drawing. A picture that cannot be locked leaves its surface null, and stretchedCopy then
        // tries stretchThroughTarget.
        const LockedSurface from(picture, pictureW, pictureH);
        const LockedSurface into(made, w, h);
        SDL_Rect part = src;
        drawn = from.surface && into.surface &&
                SDL_SoftStretchLinear(from.surface, &part, into.surface, nullptr) == 0;
    }
    if (!drawn) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    return made;
}

SDL_Texture* SoftwarePaths::stretchThroughTarget(SDL_Texture* picture, const SDL_Rect& src, int w,
                                                 int h) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    // The target in use is remembered and restored on failure too, and before the new texture is
    // destroyed, so drawing never stays pointed at a dead one.
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    bool drawn = surfaces_.drawInto(made);
    if (drawn) {
        // Without blending, the picture's alpha is written as it is instead of being mixed with
        // whatever the new target holds. These settings stay on the picture afterwards.
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(picture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture, 255);
        drawn = SDL_RenderCopy(renderer_, picture, &src, nullptr) == 0;
    }
    surfaces_.returnTo(current);
    if (!drawn) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    return made;
}

SDL_Texture* SoftwarePaths::stretchedCopy(uint64_t image, uint64_t version, SDL_Texture* picture,
                                          const SDL_Rect& src, const SDL_Rect& dst) {
    // Image 0 has no identity to keep a copy under, and a copy at its own size gains nothing from
    // being kept.
    if (image == 0 || dst.w <= 0 || dst.h <= 0 || (dst.w == src.w && dst.h == src.h)) {
        return nullptr;
    }
    // The version is part of the key, so a picture whose pixels changed does not find its old
    // copy. Each pair of source rectangle and drawn size is kept separately.
    const StretchedCopies::Key key{image, version, src.x, src.y, src.w, src.h, dst.w, dst.h};
    bool due = false;
    if (SDL_Texture* kept = stretched_.find(key, frame_, due)) return kept;
    if (!due) return nullptr;
    // A few frames' worth of pixels: enough for every still sprite of a screen.
    const Surface& frame = surfaces_.frame();
    // The cast comes first so that the product is worked out in size_t and not in int.
    const size_t budget = std::max<size_t>(
        kStretchedFrames * static_cast<size_t>(frame.pixelWidth) * frame.pixelHeight * 4,
        kMinStretchedBytes);
    if (!stretched_.makeRoom(static_cast<size_t>(dst.w) * dst.h * 4, budget, frame_)) {
        return nullptr;
    }
    SDL_Texture* made = stretchInMemory(picture, src, dst.w, dst.h);
    if (!made) made = stretchThroughTarget(picture, src, dst.w, dst.h);
    if (!made) return nullptr;
    stretched_.keep(key, made, frame_);
    return made;
}

// Reads a render target, which cannot be locked, back into a streaming texture, which can. The
// image id must change whenever the target is redrawn, or the old texels are returned.
SDL_Texture* SoftwarePaths::readableCopy(SDL_Texture* target, int w, int h, uint64_t image) {
    Readable* spare = nullptr;
    for (Readable& r : readables_) {
        if (r.width != w || r.height != h) continue;
        if (r.imageId == image) {
            r.lastUsedFrame = frame_;
            return r.texture;
        }
        // The spare is the least recently used copy of this size, and one used in this frame is
        // never overwritten: in frame 10, of copies last used in frames 7, 9 and 10, the first is
        // taken. The loop goes on because a match may still follow.
        if (r.lastUsedFrame < frame_ && (!spare || r.lastUsedFrame < spare->lastUsedFrame)) {
            spare = &r;
        }
    }
    if (!spare) {
        if (readables_.size() >= kMaxReadables) return nullptr;
        SDL_Texture* made =
            SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!made) return nullptr;
        readables_.push_back({made, w, h});
        // Taken after push_back, which may move the entries.
        spare = &readables_.back();
    }
    // Forgets the old image before its texels are overwritten, so a failed read cannot leave a
    // half-written copy that still matches.
    spare->imageId = 0;
    bool read = false;
    {
        const LockedTexels locked(spare->texture);
        if (!locked.texels) return nullptr;
        SDL_Texture* current = SDL_GetRenderTarget(renderer_);
        // SDL writes straight into the locked texels, so the target must be w by h. A null
        // rectangle reads all of it.
        read =
            surfaces_.drawInto(target) && SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat,
                                                               locked.texels, locked.pitch) == 0;
        surfaces_.returnTo(current);
    }
    if (!read) return nullptr;
    spare->imageId = image;
    spare->lastUsedFrame = frame_;
    return spare->texture;
}

// True means the draw is dealt with, even if nothing was filled; false means nothing was touched
// and another way must be used.
bool SoftwarePaths::fillOnFrame(const Texture* texture, const std::vector<SDL_Vertex>& vertices,
                                const int* indices, int indexCount, SDL_BlendMode mode) {
    if (!frameDrawnInMemory()) return false;
    TexelSource texels;
    if (texture) {
        const std::vector<uint8_t>& rgba = texture->pixels();
        const int w = texture->width(), h = texture->height();
        // An off-screen image has no pixels of its own and is turned away here. A 64 by 64 picture
        // needs 16,384 bytes.
        if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
            return false;
        }
        texels = {rgba.data(), w, h};
    }
    const int count = indexCount > 0 ? indexCount : static_cast<int>(vertices.size());
    auto corner = [&](int t) { return drawCorner(vertices, t, indices, indexCount); };
    // All corners are checked before any pixel is written, so a bad index drops the whole draw
    // instead of leaving part of it. Leftover corners are ignored: of 8, the first 6 are used.
    for (int t = 0; t < count - count % 3; ++t) {
        if (!corner(t)) {
            failures_.report("a triangle index is out of range");
            return true;
        }
    }

    const PixelTarget target = frameTarget();
    if (target.clipW <= 0 || target.clipH <= 0) return true;
    // Whatever SDL may still hold back to run in a batch lies under these triangles.
    SDL_RenderFlush(renderer_);
    // Any mode other than none and additive is filled as alpha blending.
    const FillBlend blend = mode == SDL_BLENDMODE_NONE  ? FillBlend::Copy
                            : mode == SDL_BLENDMODE_ADD ? FillBlend::Additive
                                                        : FillBlend::Alpha;
    for (int t = 0; t + 2 < count; t += 3) {
        fillTriangle(target, texels, *corner(t), *corner(t + 1), *corner(t + 2), blend);
    }
    return true;
}

void SoftwarePaths::drawTriangles(SDL_Texture* texture, int textureSide,
                                  const std::vector<SDL_Vertex>& vertices, const int* indices,
                                  int indexCount) {
    const Surface& s = surfaces_.current();
    // The limits are those of the current target, be it the frame or an off-screen image. The
    // result is a plain list of corners, hence no indices in the SDL call.
    if (!safe_.make(vertices, indices, indexCount, static_cast<float>(textureSide),
                    static_cast<float>(s.pixelWidth), static_cast<float>(s.pixelHeight))) {
        failures_.report("a triangle index is out of range");
        return;
    }
    const std::vector<SDL_Vertex>& safe = safe_.triangles();
    if (safe.empty()) return;
    if (SDL_RenderGeometry(renderer_, texture, safe.data(), static_cast<int>(safe.size()), nullptr,
                           0) != 0) {
        failures_.report("cannot draw triangles");
    }
}

}  // namespace engine
