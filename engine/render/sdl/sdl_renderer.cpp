// Textured triangles, clips and off-screen images through SDL_RenderGeometry.
#include "engine/render/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/render/sdl/locked_texels.h"
#include "engine/render/sdl/quad_as_copy.h"
#include "engine/render/sdl/warp_copies.h"

namespace engine {
namespace {

// Larger off-screen images than this are not worth their memory; they are drawn smaller.
constexpr int kMaxTargetSide = 4096;
// Off-screen targets kept around unused in case the same size is asked for again.
constexpr uint64_t kIdleTargetFrames = 60;

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// A renderer whose info cannot be read counts as not software, which leaves `software_` null and
// sends drawing down the plain SDL route.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Boxes that do not meet give an all-zero rectangle, so callers test the result with `w <= 0 || h
// <= 0`.
SDL_Rect overlap(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    if (!SDL_IntersectRect(&a, &b, &both)) return {};
    return both;
}

// The part of `dst` that can show anything of `content`, when `src` is drawn stretched over
// `dst` (relative to dst's corner). Smoothing reaches a little past each texel.
SDL_Rect showingPart(const SDL_Rect& content, const SDL_Rect& src, const SDL_Rect& dst) {
    // Returning when nothing is seen also guards the divisions below: a non-empty overlap means
    // src.w and src.h are above zero.
    const SDL_Rect seen = overlap(content, src);
    if (seen.w <= 0 || seen.h <= 0) return {};
    const double perTexelX = static_cast<double>(dst.w) / src.w;
    const double perTexelY = static_cast<double>(dst.h) / src.h;
    // The margin is one texel's stretched size plus a pixel. For a src 100 texels wide on a dst of
    // 200 pixels, content in columns 10 to 30 lands on 20 to 60; with perTexelX 2 the reach is 3,
    // so the part runs from 17 to 63. The last overlap cuts it to dst's own size.
    const int reachX = static_cast<int>(std::ceil(perTexelX)) + 1;
    const int reachY = static_cast<int>(std::ceil(perTexelY)) + 1;
    const int x0 = static_cast<int>(std::floor((seen.x - src.x) * perTexelX)) - reachX;
    const int y0 = static_cast<int>(std::floor((seen.y - src.y) * perTexelY)) - reachY;
    const int x1 = static_cast<int>(std::ceil((seen.x + seen.w - src.x) * perTexelX)) + reachX;
    const int y1 = static_cast<int>(std::ceil((seen.y + seen.h - src.y) * perTexelY)) + reachY;
    return overlap({x0, y0, x1 - x0, y1 - y0}, {0, 0, dst.w, dst.h});
}

// The whole pixels a box reaches into, a pixel more on each side.
SDL_Rect outerPixels(float x0, float y0, float x1, float y1) {
    // The clamp keeps huge coordinates within what an int can hold, and the difference of two
    // clamped values still fits. For edges 2.5 and 7.2, left is 2 - 1 = 1 and the width is 8 + 1 -
    // 1 = 8, so pixels 1 to 8 are covered.
    auto rounded = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int left = rounded(std::floor(x0)) - 1, top = rounded(std::floor(y0)) - 1;
    return {left, top, rounded(std::ceil(x1)) + 1 - left, rounded(std::ceil(y1)) + 1 - top};
}

// The pixels a draw's vertices may touch.
SDL_Rect pixelsTouched(const std::vector<SDL_Vertex>& vertices) {
    // Needs at least one vertex; drawTriangles has returned by then when vertexCount is zero or
    // less.
    float x0 = vertices[0].position.x, x1 = x0;
    float y0 = vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return outerPixels(x0, y0, x1, y1);
}

}  // namespace

// `software_` is made for a software renderer and stays null otherwise. The other methods test it
// to choose between the in-memory routes and plain SDL calls.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      surfaces_(renderer),
      uploads_(renderer, isSoftware(renderer), failures_) {
    if (isSoftware(renderer)) {
        software_ = std::make_unique<SoftwarePaths>(renderer, surfaces_, failures_);
    }
}

// SDL frees a renderer's textures along with the renderer, so this object has to be destroyed
// while the renderer still exists.
SdlRenderer::~SdlRenderer() {
    for (Target& t : targets_) SDL_DestroyTexture(t.texture);
}

void SdlRenderer::setFramePixels(SDL_Surface* frame) {
    if (software_) software_->setFramePixels(frame);
}

void SdlRenderer::beginFrame(int pixelWidth, int pixelHeight, std::optional<Color4B> clear) {
    // Anything still waiting belongs to the frame before, so it is drawn before the frame number
    // and the surfaces change.
    drawWhatWaits();
    ++frame_;
    surfaces_.beginFrame(fixedDesign_ ? *fixedDesign_ : Director::get().getWinSize(), pixelWidth,
                         pixelHeight);
    if (software_) {
        // In memory the clear waits for the first draw: a backdrop copied over the whole frame
        // makes it needless (a full frame of pixels written for nothing).
        software_->beginFrame(frame_, clear);
    } else if (clear) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear->r, clear->g, clear->b, clear->a);
        SDL_RenderClear(renderer_);
    }
}

// Draws a clear put off by beginFrame and leaves a held-back copy alone, whereas drawWhatWaits
// draws both. Any route that writes pixels without replacing the whole frame has to come through
// one of the two first.
void SdlRenderer::drawClearIfWaiting() {
    if (software_) software_->waiting().drawClear();
}

void SdlRenderer::drawWhatWaits() {
    if (software_) software_->waiting().drawAll();
}

// Puts right unbalanced begin/end and push/pop calls so that they do not leak into the next frame.
// The bottom surface is the frame itself, hence the loop down to one; endOffscreen pops a surface
// on each pass, so the loop ends.
void SdlRenderer::endFrame() {
    drawWhatWaits();
    while (surfaces_.size() > 1) {
        log("renderer: an off-screen image was begun and never ended");
        endOffscreen();
    }
    if (!surfaces_.empty() && !surfaces_.current().clips.empty()) {
        log("renderer: %zu clip rectangles were pushed and never popped",
            surfaces_.current().clips.size());
        surfaces_.current().clips.clear();
        surfaces_.applyClip();
    }
    // Dropping targets shifts the indices of those behind them, and an open off-screen surface
    // remembers its target by index. This is why it waits until the loop above has closed them
    // all.
    dropIdle();
}

void SdlRenderer::dropIdle() {
    uploads_.dropIdle(frame_, kIdleFramesBeforeDrop);
    if (software_) software_->endFrame(kIdleFramesBeforeDrop);
    std::erase_if(targets_, [this](Target& t) {
        // A target whose image is still held by someone is kept however old it is. One let go and
        // last used in frame 100 survives up to frame 160 and is destroyed at the end of frame
        // 161.
        if (!t.image.expired() || frame_ - t.lastUsedFrame <= kIdleTargetFrames) return false;
        SDL_DestroyTexture(t.texture);
        return true;
    });
}

// Finds the SDL texture behind an engine texture. Off-screen images are looked up first, by id,
// because their Texture object carries no pixels to upload; using one also renews its age. A null
// `texture` in the result means there is nothing to draw from.
SdlRenderer::Source SdlRenderer::sourceFor(const Texture& texture) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (t.imageId == texture.id() && !t.image.expired()) {
            t.lastUsedFrame = frame_;
            Source made{t.texture, t.width, t.height, t.opacity == Target::Opacity::Opaque};
            made.content = t.content;
            // An index and not a pointer, since acquireTarget may grow `targets_` and move its
            // elements. It holds until dropIdle runs.
            made.target = i;
            return made;
        }
    }
    const TextureUploads::Upload* u = uploads_.upload(texture, frame_);
    if (!u) return {};
    return {u->texture, u->width, u->height, u->opaque, texture.id(), u->version, u->content};
}

void SdlRenderer::copyOrHoldBack(bool coversFrame, SDL_Texture* texture, const SDL_Rect& src,
                                 const SDL_Rect& dst) {
    if (software_) return software_->copyOrHoldBack(coversFrame, texture, src, dst);
    if (SDL_RenderCopy(renderer_, texture, &src, &dst) != 0) {
        failures_.report("cannot copy a texture");
    }
}

SDL_Texture* SdlRenderer::keptStretched(const Source& source, const SDL_Rect& src,
                                        const SDL_Rect& dst) {
    if (!software_) return nullptr;
    return software_->stretchedCopy(source.image, source.version, source.texture, src, dst);
}

void SdlRenderer::copyBlended(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                              bool untintedBlend) {
    // When the software route reports that it has done the blit, the SDL copy is skipped;
    // otherwise SDL draws it, with the blend mode and tint already set on the texture.
    if (untintedBlend && software_ && software_->blitOnFrame(texture, src, dst, true)) return;
    if (SDL_RenderCopy(renderer_, texture, &src, &dst) != 0) {
        failures_.report("cannot copy a texture");
    }
}

// Tries to draw the quad in `vertexBuffer_`, which the caller has filled, as a fill or a copy.
// True means the draw is settled, even when nothing of it shows; false means the caller must still
// draw the triangles.
bool SdlRenderer::drawAsRect(const Source& source, const int* indices, SDL_BlendMode blend) {
    const std::optional<QuadCopy> quad = quadAsCopy(vertexBuffer_.data(), indices);
    if (!quad) return false;
    const float x0 = quad->x0, y0 = quad->y0, x1 = quad->x1, y1 = quad->y1;

    Surface& s = surfaces_.current();
    // With a clip in force, even a quad larger than the surface may leave pixels untouched, so it
    // does not count as covering.
    const bool covers = x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(s.pixelWidth) &&
                        y1 >= static_cast<float>(s.pixelHeight) && s.clips.empty();
    const SDL_Color c = quad->color;
    // Only an opaque copy over the whole frame may be held back in place of the clear.
    if (!covers || blend != SDL_BLENDMODE_NONE || !source.texture) drawClearIfWaiting();
    if (!source.texture) {
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        surfaces_.noteDrawn(outerPixels(x0, y0, x1, y1));
    } else {
        const CopiedTexels texels =
            copiedTexels(*quad, source.width, source.height, surfaces_.visibleBox());
        if (texels.kind == CopiedTexels::Kind::OutsideImage) return false;
        if (texels.kind == CopiedTexels::Kind::Hidden) return true;
        // SDL's software renderer mirrors through its rotation code, slower than triangles.
        if (software_ && (texels.flipX || texels.flipY)) return false;
        copyTexels(source, texels, c, covers, blend);
    }
    // endOffscreen reads this to mark the image opaque, which later lets it be copied where it
    // would otherwise be blended.
    if (covers && blend == SDL_BLENDMODE_NONE) s.coveredOpaque = true;
    return true;
}

// Picks the cheapest route for a copy: texel for pixel without blending, then a stretched version
// kept from before, then a blend of the part that shows, and last a general SDL copy that can
// stretch and mirror. On entry a waiting clear has been drawn unless the copy is unblended and
// covers the surface, so the routes that cannot be held back draw it themselves.
void SdlRenderer::copyTexels(const Source& source, const CopiedTexels& texels, SDL_Color c,
                             bool covers, SDL_BlendMode blend) {
    const SDL_Rect& src = texels.src;
    const SDL_FRect& dst = texels.dst;
    const int flip =
        (texels.flipX ? SDL_FLIP_HORIZONTAL : 0) | (texels.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureBlendMode(source.texture, blend);
    SDL_SetTextureColorMod(source.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(source.texture, c.a);
    const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                         static_cast<int>(dst.h)};
    // The casts drop fractions, so comparing back with dst tells whether it lies on whole pixels.
    // A dst.x of 10.5 becomes 10, differs, and rules the plain copy out even when the sizes match.
    const bool oneToOne =
        flip == 0 && whole.w == src.w && whole.h == src.h && static_cast<float>(whole.x) == dst.x &&
        static_cast<float>(whole.y) == dst.y && static_cast<float>(whole.w) == dst.w &&
        static_cast<float>(whole.h) == dst.h;
    // Blended, a picture's see-through margins change nothing: only the part of it that
    // shows is copied (most of a full-screen overlay such as the play room's grass is such
    // a margin).
    const bool blended = blend != SDL_BLENDMODE_NONE;
    const bool white = c.r == 255 && c.g == 255 && c.b == 255;
    const bool untinted = white && c.a == 255;
    if (blend == SDL_BLENDMODE_NONE && oneToOne) {
        copyOrHoldBack(covers, source.texture, src, whole);
        surfaces_.noteDrawn(whole);
    } else if (SDL_Texture* stretched =
                   oneToOne || flip != 0 ? nullptr : keptStretched(source, src, whole)) {
        // The kept copy is a texture of its own, so the blend mode and tint set on the source
        // above do not reach it.
        SDL_SetTextureBlendMode(stretched, blend);
        SDL_SetTextureColorMod(stretched, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(stretched, c.a);
        // Relative to the corner of the stretched copy, which has one texel per pixel of `whole`.
        // The same rectangle therefore serves as the source and, moved by whole's corner, as the
        // place: with whole.x at 100 and all.x at 17, it is drawn from 117.
        const SDL_Rect all =
            blended ? showingPart(source.content, src, whole) : SDL_Rect{0, 0, whole.w, whole.h};
        const SDL_Rect at{whole.x + all.x, whole.y + all.y, all.w, all.h};
        if (all.w <= 0 || all.h <= 0) {
            // wholly see-through
        } else if (blend == SDL_BLENDMODE_NONE && white) {
            // Held back or not, this copy takes no tint with it, so a coloured one goes through
            // the other branch, after the clear.
            copyOrHoldBack(covers, stretched, all, at);
        } else {
            drawClearIfWaiting();
            copyBlended(stretched, all, at, untinted && blend == SDL_BLENDMODE_BLEND);
        }
        surfaces_.noteDrawn(at);
    } else if (oneToOne) {
        // This branch is reached with blending on, as the unblended one-to-one case was taken
        // first. Texels and pixels match here, so cutting src down to the content moves the place
        // by the same number of pixels.
        const SDL_Rect part = overlap(src, source.content);
        const SDL_Rect at{whole.x + part.x - src.x, whole.y + part.y - src.y, part.w, part.h};
        if (part.w > 0 && part.h > 0) {
            copyBlended(source.texture, part, at, untinted && blend == SDL_BLENDMODE_BLEND);
        }
        surfaces_.noteDrawn(at);
    } else {
        drawClearIfWaiting();
        if (SDL_RenderCopyExF(renderer_, source.texture, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip)) != 0) {
            failures_.report("cannot copy a texture");
        }
        surfaces_.noteDrawn(outerPixels(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
    }
}

// Turns the draw into pixels in `vertexBuffer_`, makes it a plain copy where blending would change
// nothing, and then tries the routes from cheap to dear: a rectangle, a fill straight on the
// frame, and general triangles. The vertices are converted before drawAsRect, which reads them
// from the buffer.
void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendMode blend) {
    // A copy held back means no clear is pending; a pending clear may yet be made needless by
    // this draw (drawAsRect), so only a draw that writes pixels draws it.
    if (software_ && software_->waiting().holdsCopy()) software_->waiting().drawAll();
    if (surfaces_.empty() || !vertices || vertexCount <= 0 || surfaces_.clippedAway()) return;

    Source source;
    if (texture) {
        source = sourceFor(*texture);
        // A texture without pixels (an image that failed to decode) draws nothing.
        if (!source.texture) return;
    }

    // Blended or added at no opacity, a draw changes no pixel (a faded-out curtain over the
    // whole screen would otherwise cost a full-screen blend every frame).
    bool invisible = true;
    for (int i = 0; i < vertexCount && invisible; ++i) invisible = vertices[i].color.a == 0;
    if (invisible) return;

    vertexBuffer_.resize(static_cast<size_t>(vertexCount));
    bool opaqueColor = true;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = toPixel(v.position);
        vertexBuffer_[static_cast<size_t>(i)] = {
            {p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
        opaqueColor = opaqueColor && v.color.a == 255;
    }
    // Over an opaque source, blending is copying, and copying is several times faster.
    SDL_BlendMode mode = sdlBlend(blend);
    // Additive draws keep their mode even when opaque, because adding to what is there is not the
    // same as replacing it.
    if (blend == BlendMode::Alpha && opaqueColor && (!texture || source.opaque)) {
        mode = SDL_BLENDMODE_NONE;
    }
    // Both triangles must use the four corners through six indices. If drawAsRect declines,
    // nothing has been drawn beyond perhaps the waiting clear, so going on to the triangles does
    // not draw the quad twice.
    if (vertexCount == 4 && indices && indexCount == 6 && drawAsRect(source, indices, mode)) {
        return;
    }
    drawClearIfWaiting();
    // endOffscreen takes an image's content, and the area to wipe before reuse, from what is noted
    // here. A draw left out would be cut from later copies and stay behind in the target.
    if (surfaces_.size() > 1) surfaces_.noteDrawn(pixelsTouched(vertexBuffer_));
    if (source.texture) {
        SDL_SetTextureBlendMode(source.texture, mode);
        // A copy may have left a tint on the texture; triangles carry their own colours.
        SDL_SetTextureColorMod(source.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(source.texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (!software_) {
        if (SDL_RenderGeometry(renderer_, source.texture, vertexBuffer_.data(), vertexCount,
                               indexCount > 0 ? indices : nullptr,
                               indexCount > 0 ? indexCount : 0) != 0) {
            failures_.report("cannot draw triangles");
        }
        return;
    }
    if (software_->fillOnFrame(texture, vertexBuffer_, indices, indexCount, mode)) return;
    // The longer side is passed because the limit of SDL's texture arithmetic depends on it (see
    // SafeTriangles).
    software_->drawTriangles(source.texture, std::max(source.width, source.height), vertexBuffer_,
                             indices, indexCount);
}

void SdlRenderer::drawWarpedImage(const Texture* image, const Affine& world, Size size, int cellsX,
                                  int cellsY, const std::vector<Vec2>& vertexOffsets, Color4B color,
                                  BlendMode blend) {
    if (software_ && image &&
        drawWarpAsCopies(*image, world, size, cellsX, cellsY, vertexOffsets, color, blend)) {
        return;
    }
    Renderer::drawWarpedImage(image, world, size, cellsX, cellsY, vertexOffsets, color, blend);
}

// Draws a gently warped image as shifted rectangular pieces. False hands the image back to
// drawWarpedImage for the general route, so every false return comes before anything of the image
// reaches the current surface. True also covers an image that is clipped away or has nothing to
// show.
bool SdlRenderer::drawWarpAsCopies(const Texture& image, const Affine& world, Size size, int cellsX,
                                   int cellsY, const std::vector<Vec2>& vertexOffsets,
                                   Color4B color, BlendMode blend) {
    // The offsets belong to the corners of the cells, one more than the cells each way: 4 by 3
    // cells need 5 * 4 = 20.
    if (surfaces_.empty() || cellsX <= 0 || cellsY <= 0 ||
        vertexOffsets.size() != static_cast<size_t>(cellsX + 1) * static_cast<size_t>(cellsY + 1)) {
        return false;
    }
    if (blend != BlendMode::Alpha || color.a != 255) return false;
    // Pieces are upright copies, so a world transform that turns, skews or mirrors the image is
    // left to the general route.
    if (world.b != 0 || world.c != 0 || world.a <= 0 || world.d <= 0) return false;
    if (size.width <= 0 || size.height <= 0) return false;
    if (surfaces_.clippedAway()) return true;
    const Source source = sourceFor(image);
    if (!source.texture) return false;

    // Local y runs up and pixel rows run down, so the image's top left is at its full height and
    // its bottom right at height zero.
    const Vec2 topLeft = toPixel(world.apply({0, size.height}));
    const Vec2 bottomRight = toPixel(world.apply({size.width, 0}));
    const float pixelsWide = bottomRight.x - topLeft.x, pixelsHigh = bottomRight.y - topLeft.y;
    // One texel to one pixel, or the copies would have to stretch.
    if (std::fabs(pixelsWide - static_cast<float>(source.width)) >= 1.0f ||
        std::fabs(pixelsHigh - static_cast<float>(source.height)) >= 1.0f) {
        return false;
    }
    if (!planWarpCopies(vertexOffsets, {cellsX, cellsY},
                        {pixelsWide / size.width, pixelsHigh / size.height},
                        {source.width, source.height}, warpPlan_)) {
        return false;
    }

    int originX = static_cast<int>(std::lround(topLeft.x));
    int originY = static_cast<int>(std::lround(topLeft.y));
    // Overlapping copies would blend twice where a see-through image shows, so such an image
    // is copied into a scratch image first, where a later copy simply replaces an earlier
    // one, and that is blended once. Pieces may move out of the image by their shift.
    int reach = warpPlan_.reach;
    if (source.opaque && surfaces_.onFrame() && color.r == 255 && color.g == 255 &&
        color.b == 255) {
        // The pieces cover the image's place but for a band at its edges as wide as they move.
        software_->waiting().drawAllBut({originX + reach, originY + reach, source.width - 2 * reach,
                                         source.height - 2 * reach});
    } else {
        software_->waiting().drawAll();
    }
    // Rounded up, so that the scratch image keeps its size (and is reused) as the waves move.
    reach = (reach + 7) / 8 * 8;
    const int scratchWidth = source.width + 2 * reach, scratchHeight = source.height + 2 * reach;
    size_t scratch = targets_.size();
    SDL_Texture* frameTarget = nullptr;
    SDL_Rect shown{0, 0, source.width, source.height};
    SDL_Rect scratchPart{0, 0, scratchWidth, scratchHeight};
    if (!source.opaque) {
        if (scratchWidth > kMaxTargetSide || scratchHeight > kMaxTargetSide) return false;
        // May add to `targets_` and move its elements, so the reference is taken after it. The
        // source image cannot be picked as its own scratch: the caller still holds it, and
        // acquireTarget passes over targets whose image is alive.
        scratch = acquireTarget(scratchWidth, scratchHeight);
        if (scratch >= targets_.size()) return false;
        Target& pieces = targets_[scratch];
        pieces.lastUsedFrame = frame_;
        frameTarget = SDL_GetRenderTarget(renderer_);
        if (!surfaces_.drawInto(pieces.texture)) {
            surfaces_.returnTo(frameTarget);
            return false;
        }
        // Has to follow drawInto, since clearTarget wipes whatever is the current render target.
        clearTarget(pieces);
        // Only the pieces of what was drawn into the image are copied: beyond it, it is
        // see-through (the grass fills the bottom of a screen-sized image).
        shown = overlap(source.content, {0, 0, source.width, source.height});
        if (shown.w <= 0 || shown.h <= 0) {
            surfaces_.returnTo(frameTarget);
            return true;
        }
        // Texel x of the image lies at x + reach in the scratch image and may move by reach either
        // way, so a content starting at 100 can show from 100 in scratch coordinates, and the box
        // is wider by twice the reach.
        scratchPart = {shown.x, shown.y, shown.w + 2 * reach, shown.h + 2 * reach};
        pieces.dirty = scratchPart;
        // From here the pieces are placed in scratch coordinates; the place on the surface is
        // worked out again from topLeft below.
        originX = originY = reach;
    }

    // A backdrop kept from an earlier frame is copied from texels that can be read, straight
    // into the frame's.
    SDL_Texture* from = source.texture;
    // An image finished in the current frame is not read back this way; one from an earlier frame
    // has settled contents.
    if (source.opaque && source.target != kNoTarget && software_->frameInMemory() &&
        targets_[source.target].madeFrame < frame_) {
        const Target& kept = targets_[source.target];
        if (SDL_Texture* readable =
                software_->readableCopy(kept.texture, kept.width, kept.height, kept.imageId)) {
            from = readable;
        }
    }
    // Without blending a piece replaces what an earlier one left, see-through texels included. The
    // tint goes in here, which is why the scratch image is later blended with a plain 255 colour.
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(from, 255);
    for (const WarpPiece& piece : warpPlan_.pieces) {
        if (!SDL_HasIntersection(&piece.src, &shown)) continue;
        const SDL_Rect dst{originX + piece.src.x + piece.shift.x,
                           originY + piece.src.y + piece.shift.y, piece.src.w, piece.src.h};
        software_->copyPlain(from, piece.src, dst);
    }
    if (!source.opaque) {
        surfaces_.returnTo(frameTarget);
        SDL_Texture* pieces = targets_[scratch].texture;
        SDL_SetTextureBlendMode(pieces, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(pieces, 255, 255, 255);
        SDL_SetTextureAlphaMod(pieces, 255);
        // For an image at x 200 with reach 8 and content from 100, the box is drawn at 200 - 8 +
        // 100 = 292. Texel 100, at 108 in the scratch image, then lands on 300 when unshifted, as
        // it should.
        const SDL_Rect at{static_cast<int>(std::lround(topLeft.x)) - reach + scratchPart.x,
                          static_cast<int>(std::lround(topLeft.y)) - reach + scratchPart.y,
                          scratchPart.w, scratchPart.h};
        if (SDL_RenderCopy(renderer_, pieces, &scratchPart, &at) != 0)
            failures_.report("cannot copy a texture");
    }
    surfaces_.noteDrawn({static_cast<int>(std::lround(topLeft.x)) - reach + shown.x,
                         static_cast<int>(std::lround(topLeft.y)) - reach + shown.y,
                         shown.w + 2 * reach, shown.h + 2 * reach});
    return true;
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    // Waiting draws were asked for under the old clip, so they are drawn before it changes;
    // popClipRect keeps the same order.
    drawWhatWaits();
    surfaces_.pushClip(worldRect);
}

void SdlRenderer::popClipRect() {
    drawWhatWaits();
    if (!surfaces_.popClip()) log("renderer: popClipRect without a matching push");
}

// Gives the index of a target of exactly this size, reused or new, or `targets_.size()` when SDL
// cannot make one. A reused target still holds its old pixels, so the caller binds it and calls
// clearTarget.
size_t SdlRenderer::acquireTarget(int width, int height) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (t.width == width && t.height == height && t.image.expired()) {
            // A target being drawn into has no living image yet and looks free; without this check
            // a nested image of the same size would be given its parent's target.
            if (!surfaces_.drawsInto(i)) return i;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return targets_.size();
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Target made{texture, width, height, {}, 0, 0};
    made.dirty = {0, 0, width, height};  // whatever a new texture holds
    targets_.push_back(made);
    return targets_.size() - 1;
}

// Whether the image can be used again in place of drawing it anew. The pixel size is worked out
// afresh, so an image made at another resolution is refused even when origin and design size match
// exactly.
bool SdlRenderer::stillHolds(const Texture* image, Vec2 origin, Size size) const {
    if (!image || surfaces_.empty()) return false;
    const auto [w, h] = surfaces_.offscreenPixels(size, kMaxTargetSide);
    for (const Target& t : targets_) {
        if (t.imageId != image->id() || t.image.expired()) continue;
        return t.width == w && t.height == h && t.origin.x == origin.x && t.origin.y == origin.y &&
               t.design.width == size.width && t.design.height == size.height;
    }
    return false;
}

void SdlRenderer::beginOffscreen(Vec2 origin, Size size) {
    drawWhatWaits();
    ++offscreenImagesBegun_;
    // Called outside a frame, this begins one without a clear, so that a bottom surface lies under
    // the image and endOffscreen finds the two it needs.
    if (surfaces_.empty())
        beginFrame(static_cast<int>(size.width), static_cast<int>(size.height), std::nullopt);
    const auto [w, h] = surfaces_.offscreenPixels(size, kMaxTargetSide);

    Surface s;
    s.origin = origin;
    s.design = size;
    s.pixelWidth = w;
    s.pixelHeight = h;
    s.previousTarget = SDL_GetRenderTarget(renderer_);
    const size_t index = acquireTarget(w, h);
    if (index >= targets_.size()) {
        failures_.report("cannot create an off-screen image");
        // Zero stands for no target, and a real one is stored as its index plus one, so index 0
        // becomes 1. The surface is pushed even then, which keeps begin and end calls paired.
        s.target = 0;
    } else {
        s.target = index + 1;
        Target& t = targets_[index];
        t.lastUsedFrame = frame_;
        // Cuts the tie to the image that used this target before, so that neither sourceFor nor
        // stillHolds can match it to the new contents.
        t.image.reset();
        t.imageId = 0;
        t.opacity = Target::Opacity::Unknown;
        if (!surfaces_.drawInto(t.texture)) failures_.report("cannot draw off screen");
        clearTarget(t);
    }
    surfaces_.push(std::move(s));
}

TexturePtr SdlRenderer::endOffscreen() {
    if (surfaces_.size() < 2) {
        log("renderer: endOffscreen without a matching beginOffscreen");
        return nullptr;
    }
    Surface s = surfaces_.pop();
    if (s.target == 0) return nullptr;  // an image that could not be made: nothing was drawn
    surfaces_.returnTo(s.previousTarget);
    Target& t = targets_[s.target - 1];
    // The Texture has a size and an id but no pixels; sourceFor finds the target through the id.
    // The target does not keep the image alive, so once callers let go of it the target is free
    // for reuse.
    auto image = std::make_shared<Texture>("offscreen", t.width, t.height, std::vector<uint8_t>{});
    t.image = image;
    t.imageId = image->id();
    t.opacity = s.coveredOpaque ? Target::Opacity::Opaque : Target::Opacity::Translucent;
    // Content limits later copies to what was drawn, and the same box is what clearTarget must
    // wipe before the next use. An image covered by an opaque copy counts in full.
    t.content = s.coveredOpaque ? SDL_Rect{0, 0, t.width, t.height}
                                : overlap(s.drawn, {0, 0, t.width, t.height});
    t.dirty = t.content;
    t.origin = s.origin;
    t.design = s.design;
    t.lastUsedFrame = frame_;
    t.madeFrame = frame_;
    return image;
}

// Wipes to see-through what the last use left, and nothing when the target is already blank. The
// target must be the current render target: both SDL calls act on that one and not on the
// argument.
void SdlRenderer::clearTarget(Target& target) {
    if (target.dirty.w <= 0 || target.dirty.h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    if (target.dirty.w >= target.width && target.dirty.h >= target.height) {
        SDL_RenderClear(renderer_);
    } else {
        SDL_RenderFillRect(renderer_, &target.dirty);
    }
    target.dirty = {};
}

// Reads the current surface, or the renderer's whole output when no frame has begun, as four bytes
// a pixel with no padding between rows. On failure width and height keep their old values, though
// `rgba` may already have been resized.
bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    int w = 0, h = 0;
    if (!surfaces_.empty()) {
        w = surfaces_.current().pixelWidth;
        h = surfaces_.current().pixelHeight;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        return false;
    }
    if (w <= 0 || h <= 0) return false;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool SdlRenderer::savePng(const std::string& path) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        log("renderer: cannot read the frame for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    if (!writePng(path, w, h, rgba.data())) {
        log("renderer: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
