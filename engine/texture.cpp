// Image decoding through stb, and the texture cache.
#include "engine/texture.h"

#include <atomic>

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

const std::vector<uint8_t>& Texture::pixels() const {
    if (!decoded_) {
        decoded_ = true;
        int w = 0, h = 0, channels = 0;
        stbi_uc* data = stbi_load(path_.c_str(), &w, &h, &channels, 4);
        if (data && w == width_ && h == height_) {
            pixels_.assign(data, data + static_cast<size_t>(w) * h * 4);
        } else {
            log("texture: cannot decode %s", path_.c_str());
        }
        stbi_image_free(data);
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
