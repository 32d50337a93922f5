// Pictures converted once into the renderer's textures, with what is opaque and what shows.
#include "engine/render/sdl/texture_uploads.h"

#include "engine/render/sdl/locked_texels.h"

namespace engine {
namespace {

// The smallest box holding every texel of RGBA `rgba` that is not wholly see-through; empty when
// there is none. Each row is only searched from its ends up to the box found so far.
SDL_Rect visibleBox(const uint8_t* rgba, int w, int h) {
    // Alpha is the fourth byte of a texel; widening y first keeps the product out of int range
    // limits.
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
    // These starting values make the first row be searched in full. Row `top` has a visible texel,
    // so both are set before the box is built. If it shows columns 3 to 4 of 8, the next row is
    // searched only in 0 to 2 and 7 to 5.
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

}  // namespace

// Must run while the renderer still lives, since SDL_DestroyRenderer frees its textures too.
TextureUploads::~TextureUploads() {
    for (auto& [id, upload] : uploads_) SDL_DestroyTexture(upload.texture);
}

// An unchanged version only refreshes lastUsedFrame; otherwise the texture is reused when the size
// still fits and made anew when not. The pointer returned leads into the map: inserting other
// pictures leaves it valid, dropIdle may end it, and a later upload of the same picture changes
// what it points at.
const TextureUploads::Upload* TextureUploads::upload(const Texture& texture, uint64_t frame) {
    auto found = uploads_.find(texture.id());
    if (found != uploads_.end() && found->second.version == texture.version()) {
        found->second.lastUsedFrame = frame;
        return &found->second;
    }
    const std::vector<uint8_t>& rgba = texture.pixels();
    const int w = texture.width(), h = texture.height();
    // A 2 by 2 picture needs 16 bytes; with fewer, the conversion would read past the end.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        return nullptr;
    }
    // Work is done on a copy, so from here until the end the map's entry may name a texture
    // already destroyed.
    Upload upload = found != uploads_.end() ? found->second : Upload{};
    if (upload.texture && (upload.width != w || upload.height != h)) {
        SDL_DestroyTexture(upload.texture);
        upload.texture = nullptr;
    }
    if (!upload.texture) {
        upload.texture = SDL_CreateTexture(
            renderer_, kTextureFormat,
            streaming_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
        if (!upload.texture) {
            failures_.report("cannot create a texture");
            // The entry may still hold the old texture destroyed above; left in place, it would be
            // destroyed a second time later.
            if (found != uploads_.end()) uploads_.erase(found);
            return nullptr;
        }
        SDL_SetTextureScaleMode(upload.texture, SDL_ScaleModeLinear);
        upload.width = w;
        upload.height = h;
    }
    bool converted = false;
    if (streaming_) {
        const LockedTexels locked(upload.texture);
        if (locked.texels) {
            // Rows are written at the locked image's own pitch, which may be wider than w * 4.
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, kTextureFormat,
                              locked.texels, locked.pitch);
            converted = true;
        }
    }
    // Taken for static textures, and for streaming ones that could not be locked.
    if (!converted) {
        convertBuffer_.resize(rgba.size());
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, kTextureFormat,
                          convertBuffer_.data(), w * 4);
        if (SDL_UpdateTexture(upload.texture, nullptr, convertBuffer_.data(), w * 4) != 0) {
            failures_.report("cannot upload a texture");
        }
    }
    upload.opaque = true;
    // Reads bytes 3, 7, 11 and so on, stopping at the first alpha below 255.
    for (size_t i = 3; i < rgba.size() && upload.opaque; i += 4) upload.opaque = rgba[i] == 255;
    upload.content = upload.opaque ? SDL_Rect{0, 0, w, h} : visibleBox(rgba.data(), w, h);
    upload.version = texture.version();
    upload.lastUsedFrame = frame;
    Upload& kept = uploads_[texture.id()];
    kept = upload;
    return &kept;
}

void TextureUploads::dropIdle(uint64_t frame, uint64_t idleFrames) {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        // With idleFrames 60, a texture last used in frame 100 stays through 160 and goes in 161.
        // The subtraction is unsigned, so `frame` must not lie before lastUsedFrame.
        if (frame - it->second.lastUsedFrame > idleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
