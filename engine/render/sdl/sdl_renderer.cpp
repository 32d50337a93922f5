// Textured triangles, clips and off-screen images through SDL_RenderGeometry.
#include "engine/render/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/render/sdl/frame_blit.h"
#include "engine/render/sdl/quad_as_copy.h"
#include "engine/render/sdl/triangle_fill.h"
#include "engine/render/sdl/warp_copies.h"

namespace engine {
namespace {

// The software renderer blends ARGB8888 onto ARGB8888 through its fastest path, and every
// accelerated renderer takes it too, so textures are converted once at upload.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// Larger off-screen images than this are not worth their memory; they are drawn smaller.
constexpr int kMaxTargetSide = 4096;
// Off-screen targets kept around unused in case the same size is asked for again.
constexpr uint64_t kIdleTargetFrames = 60;
// Stretched copies of pictures are kept up to this many frames' worth of pixels.
constexpr size_t kStretchedFrames = 3;
constexpr size_t kMinStretchedBytes = 4u << 20;

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, upload] : uploads_) SDL_DestroyTexture(upload.texture);
    for (Target& t : targets_) SDL_DestroyTexture(t.texture);
    for (Readable& r : readables_) SDL_DestroyTexture(r.texture);
}

void SdlRenderer::reportOnce(const char* what) {
    std::string key = what;
    if (reported_[key]) return;
    reported_[key] = true;
    log("renderer: %s: %s", what, SDL_GetError());
}

void SdlRenderer::beginFrame(int pixelWidth, int pixelHeight, std::optional<Color4B> clear) {
    drawHeldBack();
    ++frame_;
    surfaces_.clear();
    Surface frame;
    frame.design = fixedDesign_ ? *fixedDesign_ : Director::get().getWinSize();
    frame.pixelWidth = pixelWidth;
    frame.pixelHeight = pixelHeight;
    surfaces_.push_back(frame);
    SDL_RenderSetClipRect(renderer_, nullptr);
    pendingClear_ = clear;
    // In memory the clear waits for the first draw: a backdrop copied over the whole frame
    // makes it needless (a full frame of pixels written for nothing).
    if (!software_) drawPendingClear();
}

void SdlRenderer::drawPendingClear() {
    if (!pendingClear_) return;
    const Color4B c = *pendingClear_;
    pendingClear_.reset();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    drawHeldBack();
    while (surfaces_.size() > 1) {
        log("renderer: an off-screen image was begun and never ended");
        endOffscreen();
    }
    if (!surfaces_.empty() && !surfaces_.front().clips.empty()) {
        log("renderer: %zu clip rectangles were pushed and never popped",
            surfaces_.front().clips.size());
        surfaces_.front().clips.clear();
        applyClip();
    }
    dropIdle();
}

void SdlRenderer::dropIdle() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (frame_ - it->second.lastUsedFrame > kIdleFramesBeforeDrop) {
            SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
    stretched_.endFrame(frame_, kIdleFramesBeforeDrop);
    std::erase_if(targets_, [this](Target& t) {
        if (!t.image.expired() || frame_ - t.lastUsedFrame <= kIdleTargetFrames) return false;
        SDL_DestroyTexture(t.texture);
        return true;
    });
    std::erase_if(readables_, [this](Readable& r) {
        if (frame_ - r.lastUsedFrame <= kIdleFramesBeforeDrop) return false;
        SDL_DestroyTexture(r.texture);
        return true;
    });
}

Vec2 SdlRenderer::toPixel(Vec2 world) const {
    if (surfaces_.empty()) return world;
    const Surface& s = surfaces_.back();
    if (s.design.width <= 0 || s.design.height <= 0) return world;
    const float sx = static_cast<float>(s.pixelWidth) / s.design.width;
    const float sy = static_cast<float>(s.pixelHeight) / s.design.height;
    return {(world.x - s.origin.x) * sx,
            static_cast<float>(s.pixelHeight) - (world.y - s.origin.y) * sy};
}

namespace {

// The smallest box holding every texel of RGBA `rgba` that is not wholly see-through; empty when
// there is none. Each row is only searched from its ends up to the box found so far.
SDL_Rect visibleBox(const uint8_t* rgba, int w, int h) {
    auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    auto rowShows = [&](int y) {
        for (int x = 0; x < w; ++x) {
            if (alpha(x, y) != 0) return true;
        }
        return false;
    };
    int top = 0;
    while (top < h && !rowShows(top)) ++top;
    if (top == h) return {};
    int bottom = h - 1;
    while (bottom > top && !rowShows(bottom)) --bottom;
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < left; ++x) {
            if (alpha(x, y) != 0) {
                left = x;
                break;
            }
        }
        for (int x = w - 1; x > right; --x) {
            if (alpha(x, y) != 0) {
                right = x;
                break;
            }
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

SDL_Rect overlap(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    if (!SDL_IntersectRect(&a, &b, &both)) return {};
    return both;
}

// The part of `dst` that can show anything of `content`, when `src` is drawn stretched over
// `dst` (relative to dst's corner). Smoothing reaches a little past each texel.
SDL_Rect showingPart(const SDL_Rect& content, const SDL_Rect& src, const SDL_Rect& dst) {
    const SDL_Rect seen = overlap(content, src);
    if (seen.w <= 0 || seen.h <= 0) return {};
    const double perTexelX = static_cast<double>(dst.w) / src.w;
    const double perTexelY = static_cast<double>(dst.h) / src.h;
    const int reachX = static_cast<int>(std::ceil(perTexelX)) + 1;
    const int reachY = static_cast<int>(std::ceil(perTexelY)) + 1;
    const int x0 = static_cast<int>(std::floor((seen.x - src.x) * perTexelX)) - reachX;
    const int y0 = static_cast<int>(std::floor((seen.y - src.y) * perTexelY)) - reachY;
    const int x1 = static_cast<int>(std::ceil((seen.x + seen.w - src.x) * perTexelX)) + reachX;
    const int y1 = static_cast<int>(std::ceil((seen.y + seen.h - src.y) * perTexelY)) + reachY;
    return overlap({x0, y0, x1 - x0, y1 - y0}, {0, 0, dst.w, dst.h});
}

// A streaming texture's texels, locked for as long as this lives; `texels` is null when SDL
// cannot lock them.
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

// The whole pixels a box reaches into, a pixel more on each side.
SDL_Rect outerPixels(float x0, float y0, float x1, float y1) {
    auto rounded = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int left = rounded(std::floor(x0)) - 1, top = rounded(std::floor(y0)) - 1;
    return {left, top, rounded(std::ceil(x1)) + 1 - left, rounded(std::ceil(y1)) + 1 - top};
}

}  // namespace

SdlRenderer::Source SdlRenderer::sourceFor(const Texture& texture) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (t.imageId == texture.id() && !t.image.expired()) {
            t.lastUsedFrame = frame_;
            Source made{t.texture, t.width, t.height, t.opacity == Target::Opacity::Opaque};
            made.content = t.content;
            made.target = i;
            return made;
        }
    }
    auto found = uploads_.find(texture.id());
    if (found != uploads_.end() && found->second.version == texture.version()) {
        found->second.lastUsedFrame = frame_;
        const Upload& u = found->second;
        return {u.texture, u.width, u.height, u.opaque, texture.id(), u.version, u.content};
    }
    const std::vector<uint8_t>& rgba = texture.pixels();
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        return {};
    }
    Upload upload = found != uploads_.end() ? found->second : Upload{};
    if (upload.texture && (upload.width != w || upload.height != h)) {
        SDL_DestroyTexture(upload.texture);
        upload.texture = nullptr;
    }
    if (!upload.texture) {
        // A software renderer's streaming texture is its image in memory: the pixels are
        // converted straight into it, with no copy between.
        upload.texture = SDL_CreateTexture(
            renderer_, kTextureFormat,
            software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
        if (!upload.texture) {
            reportOnce("cannot create a texture");
            if (found != uploads_.end()) uploads_.erase(found);
            return {};
        }
        SDL_SetTextureScaleMode(upload.texture, SDL_ScaleModeLinear);
        upload.width = w;
        upload.height = h;
    }
    bool converted = false;
    if (software_) {
        const LockedTexels locked(upload.texture);
        if (locked.texels) {
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, kTextureFormat,
                              locked.texels, locked.pitch);
            converted = true;
        }
    }
    if (!converted) {
        convertBuffer_.resize(rgba.size());
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, kTextureFormat,
                          convertBuffer_.data(), w * 4);
        if (SDL_UpdateTexture(upload.texture, nullptr, convertBuffer_.data(), w * 4) != 0) {
            reportOnce("cannot upload a texture");
        }
    }
    upload.opaque = true;
    for (size_t i = 3; i < rgba.size() && upload.opaque; i += 4) upload.opaque = rgba[i] == 255;
    upload.content = upload.opaque ? SDL_Rect{0, 0, w, h} : visibleBox(rgba.data(), w, h);
    upload.version = texture.version();
    upload.lastUsedFrame = frame_;
    uploads_[texture.id()] = upload;
    return {upload.texture, upload.width,   upload.height, upload.opaque,
            texture.id(),   upload.version, upload.content};
}

namespace {

// Twice the signed area, in square pixels.
float doubledArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return (b.position.x - a.position.x) * (c.position.y - a.position.y) -
           (c.position.x - a.position.x) * (b.position.y - a.position.y);
}

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g),
             mixByte(a.color.b, b.color.b), mixByte(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// Keeps the part of `in` on the inner side of one edge of the clip box.
void clipPolygon(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out, int edge,
                 float bound) {
    out.clear();
    auto inside = [edge, bound](const SDL_Vertex& v) {
        switch (edge) {
            case 0:
                return v.position.x >= bound;
            case 1:
                return v.position.x <= bound;
            case 2:
                return v.position.y >= bound;
            default:
                return v.position.y <= bound;
        }
    };
    // Cut from the same end whichever triangle the edge belongs to, so that two triangles
    // sharing an edge are cut at bit-identical points and no crack opens between them.
    auto crossing = [edge, bound](const SDL_Vertex& p, const SDL_Vertex& q) {
        const bool swap = p.position.x > q.position.x ||
                          (p.position.x == q.position.x && p.position.y > q.position.y);
        const SDL_Vertex& a = swap ? q : p;
        const SDL_Vertex& b = swap ? p : q;
        const float from = edge < 2 ? a.position.x : a.position.y;
        const float to = edge < 2 ? b.position.x : b.position.y;
        SDL_Vertex cut = lerp(a, b, (bound - from) / (to - from));
        // Exactly on the line: SDL truncates positions, and 127.99998 would leave row 127
        // to neither tile.
        (edge < 2 ? cut.position.x : cut.position.y) = bound;
        return cut;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % in.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(crossing(a, b));
    }
}

}  // namespace

void SdlRenderer::copyPlain(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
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
    if (software_ && src.x % 4 == 0 && dst.x % 4 == 0 && src.w >= 2) {
        const SDL_Rect srcLeft{src.x, src.y, 1, src.h};
        const SDL_Rect dstLeft{dst.x, dst.y, 1, dst.h};
        const SDL_Rect srcRight{src.x + 1, src.y, src.w - 1, src.h};
        const SDL_Rect dstRight{dst.x + 1, dst.y, dst.w - 1, dst.h};
        result = SDL_RenderCopy(renderer_, texture, &srcLeft, &dstLeft) |
                 SDL_RenderCopy(renderer_, texture, &srcRight, &dstRight);
    } else {
        result = SDL_RenderCopy(renderer_, texture, &src, &dst);
    }
    if (result != 0) reportOnce("cannot copy a texture");
}

bool SdlRenderer::drawAsRect(const Source& source, const int* indices, SDL_BlendMode blend) {
    const std::optional<QuadCopy> quad = quadAsCopy(vertexBuffer_.data(), indices);
    if (!quad) return false;
    const float x0 = quad->x0, y0 = quad->y0, x1 = quad->x1, y1 = quad->y1;

    Surface& s = surfaces_.back();
    const bool covers = x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(s.pixelWidth) &&
                        y1 >= static_cast<float>(s.pixelHeight) && s.clips.empty();
    const SDL_Color c = quad->color;
    // Only an opaque copy over the whole frame may be held back in place of the clear.
    if (!covers || blend != SDL_BLENDMODE_NONE || !source.texture) drawPendingClear();
    if (!source.texture) {
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        noteDrawn(outerPixels(x0, y0, x1, y1));
    } else {
        SDL_FRect visible{0, 0, static_cast<float>(s.pixelWidth),
                          static_cast<float>(s.pixelHeight)};
        if (!s.clips.empty()) {
            const Surface::Clip& clip = s.clips.back();
            visible = {static_cast<float>(clip.x), static_cast<float>(clip.y),
                       static_cast<float>(clip.w), static_cast<float>(clip.h)};
        }
        const CopiedTexels texels = copiedTexels(*quad, source.width, source.height, visible);
        if (texels.kind == CopiedTexels::Kind::OutsideImage) return false;
        if (texels.kind == CopiedTexels::Kind::Hidden) return true;
        // SDL's software renderer mirrors through its rotation code, slower than triangles.
        if (software_ && (texels.flipX || texels.flipY)) return false;
        const SDL_Rect& src = texels.src;
        const SDL_FRect& dst = texels.dst;
        const int flip =
            (texels.flipX ? SDL_FLIP_HORIZONTAL : 0) | (texels.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureBlendMode(source.texture, blend);
        SDL_SetTextureColorMod(source.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(source.texture, c.a);
        const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y),
                             static_cast<int>(dst.w), static_cast<int>(dst.h)};
        const bool oneToOne =
            flip == 0 && whole.w == src.w && whole.h == src.h &&
            static_cast<float>(whole.x) == dst.x && static_cast<float>(whole.y) == dst.y &&
            static_cast<float>(whole.w) == dst.w && static_cast<float>(whole.h) == dst.h;
        // Blended, a picture's see-through margins change nothing: only the part of it that
        // shows is copied (most of a full-screen overlay such as the play room's grass is such
        // a margin).
        const bool blended = blend != SDL_BLENDMODE_NONE;
        const bool white = c.r == 255 && c.g == 255 && c.b == 255;
        const bool untinted = white && c.a == 255;
        if (blend == SDL_BLENDMODE_NONE && oneToOne) {
            copyOrHoldBack(covers, source.texture, src, whole);
            noteDrawn(whole);
        } else if (SDL_Texture* stretched =
                       oneToOne || flip != 0 ? nullptr : stretchedCopy(source, src, whole)) {
            SDL_SetTextureBlendMode(stretched, blend);
            SDL_SetTextureColorMod(stretched, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(stretched, c.a);
            const SDL_Rect all = blended ? showingPart(source.content, src, whole)
                                         : SDL_Rect{0, 0, whole.w, whole.h};
            const SDL_Rect at{whole.x + all.x, whole.y + all.y, all.w, all.h};
            if (all.w <= 0 || all.h <= 0) {
                // wholly see-through
            } else if (blend == SDL_BLENDMODE_NONE && white) {
                copyOrHoldBack(covers, stretched, all, at);
            } else {
                drawPendingClear();
                if (!(untinted && blend == SDL_BLENDMODE_BLEND &&
                      blitOnFrame(stretched, all, at, true)) &&
                    SDL_RenderCopy(renderer_, stretched, &all, &at) != 0) {
                    reportOnce("cannot copy a texture");
                }
            }
            noteDrawn(at);
        } else if (oneToOne) {
            const SDL_Rect part = overlap(src, source.content);
            const SDL_Rect at{whole.x + part.x - src.x, whole.y + part.y - src.y, part.w, part.h};
            if (part.w > 0 && part.h > 0 &&
                !(untinted && blend == SDL_BLENDMODE_BLEND &&
                  blitOnFrame(source.texture, part, at, true)) &&
                SDL_RenderCopy(renderer_, source.texture, &part, &at) != 0) {
                reportOnce("cannot copy a texture");
            }
            noteDrawn(at);
        } else {
            drawPendingClear();
            if (SDL_RenderCopyExF(renderer_, source.texture, &src, &dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip)) != 0) {
                reportOnce("cannot copy a texture");
            }
            noteDrawn(outerPixels(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
        }
    }
    if (covers && blend == SDL_BLENDMODE_NONE) s.coveredOpaque = true;
    return true;
}

namespace {

// SDL 2's software rasterizer interpolates texture coordinates in 32 bits: past about 2^29
// (twice a triangle's area in pixels times the texture's longer side) it reads far outside
// the texture. Triangles are kept well below.
constexpr float kMaxAreaTimesSide = static_cast<float>(1 << 27);

// The side of the square tiles big triangles are cut into for a texture of `side` texels.
float tileFor(float side) {
    float tile = 1024;
    while (tile > 16 && 2 * tile * tile * std::max(side, 256.0f) > kMaxAreaTimesSide) tile /= 2;
    return tile;
}

bool samePoint(const SDL_FPoint& a, const SDL_FPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Whether two triangles together are an axis-aligned rectangle: SDL's software renderer
// turns such a pair into a rectangle copy that ignores their texture coordinates.
bool formRectangle(const SDL_Vertex* p, const SDL_Vertex* t) {
    SDL_FPoint corners[6];
    int n = 0;
    for (const SDL_Vertex* tri : {p, t}) {
        for (int i = 0; i < 3; ++i) {
            bool known = false;
            for (int k = 0; k < n; ++k) known = known || samePoint(corners[k], tri[i].position);
            if (!known) corners[n++] = tri[i].position;
        }
    }
    if (n != 4) return false;
    float xs[2] = {corners[0].x, corners[0].x}, ys[2] = {corners[0].y, corners[0].y};
    for (int k = 0; k < 4; ++k) {
        if (corners[k].x != xs[0] && corners[k].x != xs[1]) {
            if (xs[0] != xs[1]) return false;
            xs[1] = corners[k].x;
        }
        if (corners[k].y != ys[0] && corners[k].y != ys[1]) {
            if (ys[0] != ys[1]) return false;
            ys[1] = corners[k].y;
        }
    }
    return xs[0] != xs[1] && ys[0] != ys[1];
}

}  // namespace

void SdlRenderer::addTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    if (std::fabs(doubledArea(a, b, c)) < 1e-4f) return;
    const size_t n = triangleBuffer_.size();
    const SDL_Vertex next[3] = {a, b, c};
    if (n >= 3 && formRectangle(&triangleBuffer_[n - 3], next)) {
        // A triangle of no area in between, off the target, keeps the two apart.
        const SDL_Vertex apart{{-16, -16}, {0, 0, 0, 0}, {0, 0}};
        triangleBuffer_.insert(triangleBuffer_.end(), {apart, apart, apart});
    }
    triangleBuffer_.insert(triangleBuffer_.end(), {a, b, c});
}

void SdlRenderer::addTiledTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                   float tile, float width, float height) {
    // The tiles lie on one grid for the whole draw, so neighbours are cut along the same lines.
    const float minX = std::max(-1.0f, std::min({a.position.x, b.position.x, c.position.x}));
    const float maxX = std::min(width + 1, std::max({a.position.x, b.position.x, c.position.x}));
    const float minY = std::max(-1.0f, std::min({a.position.y, b.position.y, c.position.y}));
    const float maxY = std::min(height + 1, std::max({a.position.y, b.position.y, c.position.y}));
    if (minX >= maxX || minY >= maxY) return;
    for (float ty = std::floor(minY / tile) * tile; ty < maxY; ty += tile) {
        for (float tx = std::floor(minX / tile) * tile; tx < maxX; tx += tile) {
            const float bounds[4] = {std::max(tx, -1.0f), std::min(tx + tile, width + 1),
                                     std::max(ty, -1.0f), std::min(ty + tile, height + 1)};
            clipBuffer_[0] = {a, b, c};
            int from = 0;
            for (int edge = 0; edge < 4 && clipBuffer_[from].size() >= 3; ++edge) {
                clipPolygon(clipBuffer_[from], clipBuffer_[1 - from], edge, bounds[edge]);
                from = 1 - from;
            }
            const std::vector<SDL_Vertex>& poly = clipBuffer_[from];
            for (size_t j = 2; j < poly.size(); ++j) addTriangle(poly[0], poly[j - 1], poly[j]);
        }
    }
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendMode blend) {
    // A copy held back means no clear is pending; a pending clear may yet be made needless by
    // this draw (drawAsRect), so only a draw that writes pixels draws it.
    if (heldBack_.texture) drawHeldBack();
    if (surfaces_.empty() || !vertices || vertexCount <= 0) return;
    const Surface& s = surfaces_.back();
    if (!s.clips.empty() && (s.clips.back().w <= 0 || s.clips.back().h <= 0)) return;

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
    if (blend == BlendMode::Alpha && opaqueColor && (!texture || source.opaque)) {
        mode = SDL_BLENDMODE_NONE;
    }
    if (vertexCount == 4 && indices && indexCount == 6 && drawAsRect(source, indices, mode)) {
        return;
    }
    drawPendingClear();
    if (surfaces_.size() > 1) {
        float x0 = vertexBuffer_[0].position.x, x1 = x0;
        float y0 = vertexBuffer_[0].position.y, y1 = y0;
        for (const SDL_Vertex& v : vertexBuffer_) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        noteDrawn(outerPixels(x0, y0, x1, y1));
    }

    if (source.texture) {
        SDL_SetTextureBlendMode(source.texture, mode);
        // A copy may have left a tint on the texture; triangles carry their own colours.
        SDL_SetTextureColorMod(source.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(source.texture, 255);
    }
    if (!source.texture) SDL_SetRenderDrawBlendMode(renderer_, mode);
    int result = 0;
    if (!software_) {
        result =
            SDL_RenderGeometry(renderer_, source.texture, vertexBuffer_.data(), vertexCount,
                               indexCount > 0 ? indices : nullptr, indexCount > 0 ? indexCount : 0);
    } else if (fillOnFrame(texture, vertexCount, indices, indexCount, mode)) {
        return;
    } else {
        triangleBuffer_.clear();
        const float side = static_cast<float>(std::max(source.width, source.height));
        const float w = static_cast<float>(s.pixelWidth), h = static_cast<float>(s.pixelHeight);
        const int count = indexCount > 0 ? indexCount : vertexCount;
        auto corner = [&](int t) { return cornerOf(t, indices, indexCount); };
        // One triangle too large for SDL's arithmetic puts the whole draw on the tile grid.
        bool tiled = false;
        for (int t = 0; t + 2 < count; t += 3) {
            const SDL_Vertex *a = corner(t), *b = corner(t + 1), *c = corner(t + 2);
            if (!a || !b || !c) {
                reportOnce("a triangle index is out of range");
                return;
            }
            tiled = tiled ||
                    std::fabs(doubledArea(*a, *b, *c)) * std::max(side, 256.0f) > kMaxAreaTimesSide;
        }
        const float tile = tileFor(side);
        for (int t = 0; t + 2 < count; t += 3) {
            const SDL_Vertex &a = *corner(t), &b = *corner(t + 1), &c = *corner(t + 2);
            if (tiled) {
                addTiledTriangle(a, b, c, tile, w, h);
            } else {
                addTriangle(a, b, c);
            }
        }
        if (triangleBuffer_.empty()) return;
        result = SDL_RenderGeometry(renderer_, source.texture, triangleBuffer_.data(),
                                    static_cast<int>(triangleBuffer_.size()), nullptr, 0);
    }
    if (result != 0) reportOnce("cannot draw triangles");
}

bool SdlRenderer::fillOnFrame(const Texture* texture, int vertexCount, const int* indices,
                              int indexCount, SDL_BlendMode mode) {
    if (!framePixels_ || surfaces_.size() != 1 || !framePixels_->pixels ||
        framePixels_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    TexelSource texels;
    if (texture) {
        const std::vector<uint8_t>& rgba = texture->pixels();
        const int w = texture->width(), h = texture->height();
        if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
            return false;
        }
        texels = {rgba.data(), w, h};
    }
    const int count = indexCount > 0 ? indexCount : vertexCount;
    auto corner = [&](int t) { return cornerOf(t, indices, indexCount); };
    for (int t = 0; t < count - count % 3; ++t) {
        if (!corner(t)) {
            reportOnce("a triangle index is out of range");
            return true;
        }
    }

    const PixelTarget target = frameTarget();
    if (target.clipW <= 0 || target.clipH <= 0) return true;
    // Whatever SDL may still hold back to run in a batch lies under these triangles.
    SDL_RenderFlush(renderer_);
    const FillBlend blend = mode == SDL_BLENDMODE_NONE  ? FillBlend::Copy
                            : mode == SDL_BLENDMODE_ADD ? FillBlend::Additive
                                                        : FillBlend::Alpha;
    for (int t = 0; t + 2 < count; t += 3) {
        fillTriangle(target, texels, *corner(t), *corner(t + 1), *corner(t + 2), blend);
    }
    return true;
}

PixelTarget SdlRenderer::frameTarget() const {
    PixelTarget target{static_cast<uint32_t*>(framePixels_->pixels),
                       framePixels_->pitch / 4,
                       0,
                       0,
                       framePixels_->w,
                       framePixels_->h};
    const Surface& s = surfaces_.front();
    if (!s.clips.empty()) {
        const Surface::Clip& clip = s.clips.back();
        const int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
        const int x1 = std::min(target.clipW, clip.x + clip.w);
        const int y1 = std::min(target.clipH, clip.y + clip.h);
        target.clipX = x0;
        target.clipY = y0;
        target.clipW = std::max(0, x1 - x0);
        target.clipH = std::max(0, y1 - y0);
    }
    return target;
}

bool SdlRenderer::blitOnFrame(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                              bool blend) {
    if (!framePixels_ || surfaces_.size() != 1 || !framePixels_->pixels ||
        framePixels_->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetRenderTarget(renderer_) != nullptr || src.w != dst.w || src.h != dst.h) {
        return false;
    }
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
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

namespace {

// A texture's texels as a surface of their own (the texture locked meanwhile); null when SDL
// cannot lock it.
struct LockedSurface {
    LockedSurface(SDL_Texture* texture, int w, int h) : locked(texture) {
        if (locked.texels) {
            surface = SDL_CreateRGBSurfaceWithFormatFrom(locked.texels, w, h, 32, locked.pitch,
                                                         kTextureFormat);
        }
    }
    ~LockedSurface() {
        if (surface) SDL_FreeSurface(surface);
    }
    LockedSurface(const LockedSurface&) = delete;
    LockedSurface& operator=(const LockedSurface&) = delete;

    LockedTexels locked;
    SDL_Surface* surface = nullptr;
};

}  // namespace

SDL_Texture* SdlRenderer::stretchInMemory(SDL_Texture* picture, const SDL_Rect& src, int w, int h) {
    int pictureW = 0, pictureH = 0;
    if (SDL_QueryTexture(picture, nullptr, nullptr, &pictureW, &pictureH) != 0) return nullptr;
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!made) return nullptr;
    bool drawn = false;
    {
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

SDL_Texture* SdlRenderer::stretchThroughTarget(SDL_Texture* picture, const SDL_Rect& src, int w,
                                               int h) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    bool drawn = drawInto(made);
    if (drawn) {
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(picture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture, 255);
        drawn = SDL_RenderCopy(renderer_, picture, &src, nullptr) == 0;
    }
    returnTo(current);
    if (!drawn) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    return made;
}

SDL_Texture* SdlRenderer::stretchedCopy(const Source& source, const SDL_Rect& src,
                                        const SDL_Rect& dst) {
    if (!software_ || source.image == 0 || dst.w <= 0 || dst.h <= 0 ||
        (dst.w == src.w && dst.h == src.h)) {
        return nullptr;
    }
    const StretchedCopies::Key key{source.image, source.version, src.x, src.y,
                                   src.w,        src.h,          dst.w, dst.h};
    bool due = false;
    if (SDL_Texture* kept = stretched_.find(key, frame_, due)) return kept;
    if (!due) return nullptr;
    // A few frames' worth of pixels: enough for every still sprite of a screen.
    const Surface& frame = surfaces_.front();
    const size_t budget = std::max<size_t>(
        kStretchedFrames * static_cast<size_t>(frame.pixelWidth) * frame.pixelHeight * 4,
        kMinStretchedBytes);
    if (!stretched_.makeRoom(static_cast<size_t>(dst.w) * dst.h * 4, budget, frame_)) {
        return nullptr;
    }
    SDL_Texture* made = stretchInMemory(source.texture, src, dst.w, dst.h);
    if (!made) made = stretchThroughTarget(source.texture, src, dst.w, dst.h);
    if (!made) return nullptr;
    stretched_.keep(key, made, frame_);
    return made;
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

bool SdlRenderer::drawWarpAsCopies(const Texture& image, const Affine& world, Size size, int cellsX,
                                   int cellsY, const std::vector<Vec2>& vertexOffsets,
                                   Color4B color, BlendMode blend) {
    if (surfaces_.empty() || cellsX <= 0 || cellsY <= 0 ||
        vertexOffsets.size() != static_cast<size_t>(cellsX + 1) * static_cast<size_t>(cellsY + 1)) {
        return false;
    }
    if (blend != BlendMode::Alpha || color.a != 255) return false;
    if (world.b != 0 || world.c != 0 || world.a <= 0 || world.d <= 0) return false;
    if (size.width <= 0 || size.height <= 0) return false;
    const Surface& s = surfaces_.back();
    if (!s.clips.empty() && (s.clips.back().w <= 0 || s.clips.back().h <= 0)) return true;
    const Source source = sourceFor(image);
    if (!source.texture) return false;

    const Vec2 topLeft = toPixel(world.apply({0, size.height}));
    const Vec2 bottomRight = toPixel(world.apply({size.width, 0}));
    const float pixelsWide = bottomRight.x - topLeft.x, pixelsHigh = bottomRight.y - topLeft.y;
    // One texel to one pixel, or the copies would have to stretch.
    if (std::fabs(pixelsWide - static_cast<float>(source.width)) >= 1.0f ||
        std::fabs(pixelsHigh - static_cast<float>(source.height)) >= 1.0f) {
        return false;
    }
    const std::optional<WarpCopies> plan = planWarpCopies(
        vertexOffsets, {cellsX, cellsY}, {pixelsWide / size.width, pixelsHigh / size.height},
        {source.width, source.height});
    if (!plan) return false;

    int originX = static_cast<int>(std::lround(topLeft.x));
    int originY = static_cast<int>(std::lround(topLeft.y));
    // Overlapping copies would blend twice where a see-through image shows, so such an image
    // is copied into a scratch image first, where a later copy simply replaces an earlier
    // one, and that is blended once. Pieces may move out of the image by their shift.
    int reach = plan->reach;
    if (source.opaque && surfaces_.size() == 1 && color.r == 255 && color.g == 255 &&
        color.b == 255) {
        // The pieces cover the image's place but for a band at its edges as wide as they move.
        drawHeldBackAround({originX + reach, originY + reach, source.width - 2 * reach,
                            source.height - 2 * reach});
    } else {
        drawHeldBack();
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
        scratch = acquireTarget(scratchWidth, scratchHeight);
        if (scratch >= targets_.size()) return false;
        Target& pieces = targets_[scratch];
        pieces.lastUsedFrame = frame_;
        frameTarget = SDL_GetRenderTarget(renderer_);
        if (!drawInto(pieces.texture)) {
            returnTo(frameTarget);
            return false;
        }
        clearTarget(pieces);
        // Only the pieces of what was drawn into the image are copied: beyond it, it is
        // see-through (the grass fills the bottom of a screen-sized image).
        shown = overlap(source.content, {0, 0, source.width, source.height});
        if (shown.w <= 0 || shown.h <= 0) {
            returnTo(frameTarget);
            return true;
        }
        scratchPart = {shown.x, shown.y, shown.w + 2 * reach, shown.h + 2 * reach};
        pieces.dirty = scratchPart;
        originX = originY = reach;
    }

    // A backdrop kept from an earlier frame is copied from texels that can be read, straight
    // into the frame's.
    SDL_Texture* from = source.texture;
    if (source.opaque && source.target != kNoTarget && framePixels_ &&
        targets_[source.target].madeFrame < frame_) {
        if (SDL_Texture* readable = readableCopy(targets_[source.target])) from = readable;
    }
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(from, 255);
    for (const WarpPiece& piece : plan->pieces) {
        if (!SDL_HasIntersection(&piece.src, &shown)) continue;
        const SDL_Rect dst{originX + piece.src.x + piece.shift.x,
                           originY + piece.src.y + piece.shift.y, piece.src.w, piece.src.h};
        copyPlain(from, piece.src, dst);
    }
    if (!source.opaque) {
        returnTo(frameTarget);
        SDL_Texture* pieces = targets_[scratch].texture;
        SDL_SetTextureBlendMode(pieces, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(pieces, 255, 255, 255);
        SDL_SetTextureAlphaMod(pieces, 255);
        const SDL_Rect at{static_cast<int>(std::lround(topLeft.x)) - reach + scratchPart.x,
                          static_cast<int>(std::lround(topLeft.y)) - reach + scratchPart.y,
                          scratchPart.w, scratchPart.h};
        if (SDL_RenderCopy(renderer_, pieces, &scratchPart, &at) != 0)
            reportOnce("cannot copy a texture");
    }
    noteDrawn({static_cast<int>(std::lround(topLeft.x)) - reach + shown.x,
               static_cast<int>(std::lround(topLeft.y)) - reach + shown.y, shown.w + 2 * reach,
               shown.h + 2 * reach});
    return true;
}

void SdlRenderer::copyOrHoldBack(bool coversFrame, SDL_Texture* texture, const SDL_Rect& src,
                                 const SDL_Rect& dst) {
    const bool holdBack = coversFrame && software_ && surfaces_.size() == 1;
    // Every pixel of the frame is about to be copied over.
    if (holdBack) pendingClear_.reset();
    drawHeldBack();
    if (holdBack) {
        heldBack_ = {texture, src, dst};
        return;
    }
    copyPlain(texture, src, dst);
}

void SdlRenderer::drawHeldBack() {
    drawPendingClear();
    if (!heldBack_.texture) return;
    const HeldBack held = heldBack_;
    heldBack_ = {};
    copyPlain(held.texture, held.src, held.dst);
}

void SdlRenderer::drawHeldBackAround(const SDL_Rect& covered) {
    drawPendingClear();
    if (!heldBack_.texture) return;
    if (covered.w <= 0 || covered.h <= 0) return drawHeldBack();
    const HeldBack held = heldBack_;
    heldBack_ = {};
    const int x0 = covered.x, y0 = covered.y, x1 = covered.x + covered.w,
              y1 = covered.y + covered.h;
    const int left = held.dst.x, top = held.dst.y, right = held.dst.x + held.dst.w,
              bottom = held.dst.y + held.dst.h;
    // Above, below, then left and right of the covered part.
    const SDL_Rect bands[] = {{left, top, held.dst.w, y0 - top},
                              {left, y1, held.dst.w, bottom - y1},
                              {left, y0, x0 - left, y1 - y0},
                              {x1, y0, right - x1, y1 - y0}};
    for (const SDL_Rect& band : bands) {
        const SDL_Rect part = overlap(band, held.dst);
        if (part.w <= 0 || part.h <= 0) continue;
        const SDL_Rect from{held.src.x + part.x - held.dst.x, held.src.y + part.y - held.dst.y,
                            part.w, part.h};
        copyPlain(held.texture, from, part);
    }
}

bool SdlRenderer::drawInto(SDL_Texture* target) {
    const bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return ok;
}

void SdlRenderer::returnTo(SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
    applyClip();
}

const SDL_Vertex* SdlRenderer::cornerOf(int t, const int* indices, int indexCount) const {
    const int k = indexCount > 0 ? indices[t] : t;
    return k >= 0 && static_cast<size_t>(k) < vertexBuffer_.size()
               ? &vertexBuffer_[static_cast<size_t>(k)]
               : nullptr;
}

void SdlRenderer::applyClip() {
    if (surfaces_.empty()) return;
    const Surface& s = surfaces_.back();
    if (s.clips.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Surface::Clip& c = s.clips.back();
    // An empty clip is never handed to SDL (some backends read a zero size as "no clip");
    // drawTriangles skips drawing instead.
    if (c.w <= 0 || c.h <= 0) return;
    const SDL_Rect rect{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    drawHeldBack();
    if (surfaces_.empty()) return;
    Surface& s = surfaces_.back();
    const Vec2 a = toPixel({worldRect.minX(), worldRect.maxY()});
    const Vec2 b = toPixel({worldRect.maxX(), worldRect.minY()});
    // Edges round to the nearest pixel so that two clips sharing an edge neither overlap
    // nor leave a gap between them.
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s.pixelWidth);
    y1 = std::min(y1, s.pixelHeight);
    if (!s.clips.empty()) {
        const Surface::Clip& outer = s.clips.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    s.clips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClipRect() {
    drawHeldBack();
    if (surfaces_.empty() || surfaces_.back().clips.empty()) {
        log("renderer: popClipRect without a matching push");
        return;
    }
    surfaces_.back().clips.pop_back();
    applyClip();
}

size_t SdlRenderer::acquireTarget(int width, int height) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (t.width == width && t.height == height && t.image.expired()) {
            bool inUse = false;
            for (const Surface& s : surfaces_) inUse = inUse || (s.target == i + 1);
            if (!inUse) return i;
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

std::pair<int, int> SdlRenderer::offscreenPixels(Size size) const {
    const Surface& parent = surfaces_.back();
    const float density = parent.design.width > 0 ? parent.pixelWidth / parent.design.width : 1.0f;
    const float densityY =
        parent.design.height > 0 ? parent.pixelHeight / parent.design.height : 1.0f;
    return {
        std::clamp(static_cast<int>(std::ceil(size.width * density - 1e-3f)), 1, kMaxTargetSide),
        std::clamp(static_cast<int>(std::ceil(size.height * densityY - 1e-3f)), 1, kMaxTargetSide)};
}

bool SdlRenderer::stillHolds(const Texture* image, Vec2 origin, Size size) const {
    if (!image || surfaces_.empty()) return false;
    const auto [w, h] = offscreenPixels(size);
    for (const Target& t : targets_) {
        if (t.imageId != image->id() || t.image.expired()) continue;
        return t.width == w && t.height == h && t.origin.x == origin.x && t.origin.y == origin.y &&
               t.design.width == size.width && t.design.height == size.height;
    }
    return false;
}

void SdlRenderer::beginOffscreen(Vec2 origin, Size size) {
    drawHeldBack();
    ++offscreenImagesBegun_;
    if (surfaces_.empty())
        beginFrame(static_cast<int>(size.width), static_cast<int>(size.height), std::nullopt);
    const auto [w, h] = offscreenPixels(size);

    Surface s;
    s.origin = origin;
    s.design = size;
    s.pixelWidth = w;
    s.pixelHeight = h;
    s.previousTarget = SDL_GetRenderTarget(renderer_);
    const size_t index = acquireTarget(w, h);
    if (index >= targets_.size()) {
        reportOnce("cannot create an off-screen image");
        s.target = 0;
    } else {
        s.target = index + 1;
        Target& t = targets_[index];
        t.lastUsedFrame = frame_;
        t.image.reset();
        t.imageId = 0;
        t.opacity = Target::Opacity::Unknown;
        if (!drawInto(t.texture)) reportOnce("cannot draw off screen");
        clearTarget(t);
    }
    surfaces_.push_back(std::move(s));
}

TexturePtr SdlRenderer::endOffscreen() {
    if (surfaces_.size() < 2) {
        log("renderer: endOffscreen without a matching beginOffscreen");
        return nullptr;
    }
    Surface s = std::move(surfaces_.back());
    surfaces_.pop_back();
    if (s.target == 0) return nullptr;  // an image that could not be made: nothing was drawn
    returnTo(s.previousTarget);
    Target& t = targets_[s.target - 1];
    auto image = std::make_shared<Texture>("offscreen", t.width, t.height, std::vector<uint8_t>{});
    t.image = image;
    t.imageId = image->id();
    t.opacity = s.coveredOpaque ? Target::Opacity::Opaque : Target::Opacity::Translucent;
    t.content = s.coveredOpaque ? SDL_Rect{0, 0, t.width, t.height}
                                : overlap(s.drawn, {0, 0, t.width, t.height});
    t.dirty = t.content;
    t.origin = s.origin;
    t.design = s.design;
    t.lastUsedFrame = frame_;
    t.madeFrame = frame_;
    return image;
}

SDL_Texture* SdlRenderer::readableCopy(Target& t) {
    Readable* spare = nullptr;
    for (Readable& r : readables_) {
        if (r.width != t.width || r.height != t.height) continue;
        if (r.imageId == t.imageId) {
            r.lastUsedFrame = frame_;
            return r.texture;
        }
        if (r.lastUsedFrame < frame_ && (!spare || r.lastUsedFrame < spare->lastUsedFrame)) {
            spare = &r;
        }
    }
    if (!spare) {
        if (readables_.size() >= kMaxReadables) return nullptr;
        SDL_Texture* made = SDL_CreateTexture(renderer_, kTextureFormat,
                                              SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
        if (!made) return nullptr;
        readables_.push_back({made, t.width, t.height});
        spare = &readables_.back();
    }
    spare->imageId = 0;
    bool read = false;
    {
        const LockedTexels locked(spare->texture);
        if (!locked.texels) return nullptr;
        SDL_Texture* current = SDL_GetRenderTarget(renderer_);
        read = drawInto(t.texture) && SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat,
                                                           locked.texels, locked.pitch) == 0;
        returnTo(current);
    }
    if (!read) return nullptr;
    spare->imageId = t.imageId;
    spare->lastUsedFrame = frame_;
    return spare->texture;
}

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

void SdlRenderer::noteDrawn(const SDL_Rect& box) {
    if (surfaces_.size() < 2) return;
    Surface& s = surfaces_.back();
    s.drawn = unite(s.drawn, overlap(box, {0, 0, s.pixelWidth, s.pixelHeight}));
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    int w = 0, h = 0;
    if (!surfaces_.empty()) {
        w = surfaces_.back().pixelWidth;
        h = surfaces_.back().pixelHeight;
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
