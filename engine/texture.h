// Images in memory and the cache that shares them between sprites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// An RGBA8 image. The size is known at once; the pixels of a file-backed texture are
// decoded the first time somebody (the renderer) asks for them.
class Texture {
  public:
    Texture(std::string path, int width, int height);
    Texture(std::string key, int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& key() const { return key_; }
    // A number unique to this texture for the whole run (renderers key their copies by it).
    uint64_t id() const { return id_; }
    // Bumped whenever the pixels change, so renderers know to upload again.
    uint64_t version() const { return version_; }

    // Row-major RGBA, top row first; empty when the file could not be decoded.
    const std::vector<uint8_t>& pixels() const;
    // The memory its pixels take once decoded (0 before).
    size_t decodedBytes() const { return decoded_ ? pixels_.size() : 0; }
    // Made from a file, so it can be made again after the cache let it go.
    bool isFileBacked() const { return !path_.empty(); }
    void replacePixels(int width, int height, std::vector<uint8_t> rgba);

  private:
    std::string key_;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
    mutable bool decoded_ = false;
    mutable std::vector<uint8_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Textures by file name. A texture stays alive while any sprite uses it, whatever the cache
// drops: removing unused or all textures never invalidates what is on screen.
//
// Pictures no sprite uses any more are kept, so that going back to a screen does not wait on
// decoding them again, but only up to kUnusedBudgetBytes of their pixels: past that, the ones
// used longest ago are let go (a whole game's pictures would otherwise all stay in memory).
class TextureCache {
  public:
    static constexpr size_t kUnusedBudgetBytes = size_t{32} << 20;

    // The texture of an image found on the search paths, or null (logged once per name).
    TexturePtr addImage(const std::string& name);
    // A texture made from pixels in memory, cached under `key`.
    TexturePtr addImageData(const std::string& key, int width, int height,
                            std::vector<uint8_t> rgba);
    TexturePtr find(const std::string& key) const;
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

  private:
    struct Entry {
        TexturePtr texture;
        uint64_t lastAsked = 0;
    };
    // Lets go of unused file-backed pictures, the longest unasked first, down to the budget.
    void trimUnused();

    uint64_t clock_ = 0;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, bool> reportedMissing_;
};

TextureCache& textureCache();

// No picture of the game comes near this on a side; a header that claims more is damage, and
// decoding it would take gigabytes.
inline constexpr int kLargestImageSide = 8192;

// Reads a PNG's size without decoding it. False when the file is not a readable image or
// claims a side beyond kLargestImageSide.
bool readImageSize(const std::string& path, int& width, int& height);
// Decodes an image file's bytes into RGBA pixels. False (and `why` set) when it cannot: a cut,
// damaged or empty file, a PNG with no image data at all or one whose header claims a side
// beyond kLargestImageSide, which are refused before the decoder sees them.
bool decodeImage(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& why);
// RGBA pixels as the bytes of a PNG file; empty on failure.
std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba);
// Writes RGBA pixels as a PNG. False on failure.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace engine
