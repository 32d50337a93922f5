// Image decoding through stb, and the texture cache.
#include "engine/texture.h"

#include <atomic>
#include <cstring>

#include "engine/file_utils.h"
#include "engine/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

uint64_t nextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

Texture::Texture(std::string path, int width, int height)
    : key_(path), path_(std::move(path)), width_(width), height_(height), id_(nextTextureId()) {}

Texture::Texture(std::string key, int width, int height, std::vector<uint8_t> rgba)
    : key_(std::move(key)),
      width_(width),
      height_(height),
      id_(nextTextureId()),
      decoded_(true),
      pixels_(std::move(rgba)) {}

namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Whether a PNG's chunks carry any compressed image data. A PNG whose data chunks are all
// empty sends the decoder into copying from nowhere.
bool pngHasImageData(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    uint64_t imageBytes = 0;
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = bigEndian32(data + at);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) imageBytes += length;
        at += 12 + static_cast<size_t>(length);
    }
    return imageBytes > 0;
}

}  // namespace

bool decodeImage(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& why) {
    if (!pngHasImageData(bytes)) {
        why = "no image data";
        return false;
    }
    int channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        why = reason ? reason : "not an image";
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (!decoded_) {
        decoded_ = true;
        std::string bytes, why;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!FileUtils::readFile(path_, bytes)) {
            log("texture: cannot read %s", path_.c_str());
        } else if (!decodeImage(bytes, w, h, rgba, why)) {
            log("texture: cannot decode %s (%s)", path_.c_str(), why.c_str());
        } else if (w != width_ || h != height_) {
            log("texture: %s changed size since it was loaded", path_.c_str());
        } else {
            pixels_ = std::move(rgba);
        }
    }
    return pixels_;
}

void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    decoded_ = true;
    ++version_;
}

TexturePtr TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::string path = fileUtils().fullPathForFilename(name);
    int w = 0, h = 0;
    if (path.empty() || !readImageSize(path, w, h)) {
        if (!reportedMissing_[name]) {
            reportedMissing_[name] = true;
            log("texture: missing or unreadable image \"%s\"", name.c_str());
        }
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(path, w, h);
    textures_[name] = texture;
    return texture;
}

TexturePtr TextureCache::addImageData(const std::string& key, int width, int height,
                                      std::vector<uint8_t> rgba) {
    auto texture = std::make_shared<Texture>(key, width, height, std::move(rgba));
    textures_[key] = texture;
    return texture;
}

TexturePtr TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

TextureCache& textureCache() {
    static TextureCache cache;
    return cache;
}

bool readImageSize(const std::string& path, int& width, int& height) {
    int channels = 0;
    return stbi_info(path.c_str(), &width, &height, &channels) == 1 && width > 0 && height > 0;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace engine
