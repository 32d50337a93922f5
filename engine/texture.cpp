// Image decoding through stb, PNG writing through libdeflate (or zlib), and the texture cache.
#include "engine/texture.h"

#include <zlib.h>

#ifdef TOVANI_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {
namespace {

// Ids start at 1 and are handed out once each, so two textures with the same key can still be told
// apart. The atomic counter keeps this true across threads.
uint64_t nextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

// Only the size is known here; pixels() decodes the file on first use. key_ copies `path` and
// path_ then moves from it, so key_ has to be declared before path_ in the class.
Texture::Texture(std::string path, int width, int height)
    : key_(path), path_(std::move(path)), width_(width), height_(height), id_(nextTextureId()) {}

// Pixels given in memory count as decoded from the start, so pixels() never looks for a file
// behind them.
Texture::Texture(std::string key, int width, int height, std::vector<uint8_t> rgba)
    : key_(std::move(key)),
      width_(width),
      height_(height),
      id_(nextTextureId()),
      decoded_(true),
      pixels_(std::move(rgba)) {}

namespace {

// Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int. Bytes 0, 0, 1, 2 give 258.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// What is wrong with a PNG's chunk layout before the decoder sees it, or empty. A PNG whose
// data chunks are all empty sends the decoder into copying from nowhere, and one whose chunk
// claims more bytes than the file holds has it reserve that much first (two gigabytes for a
// file of two kilobytes).
std::string pngChunkProblem(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Anything without the PNG signature passes as no problem; the decoder is left to refuse it
    // with its own reason.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return {};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    uint64_t imageBytes = 0;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. A first chunk of
    // 13 data bytes at offset 8 puts the next one at 8 + 12 + 13 = 33. The loop condition also
    // keeps the subtraction in the length test from wrapping below zero.
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = bigEndian32(data + at);
        const std::string type(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8) {
            return "its " + type + " chunk claims " + std::to_string(length) +
                   " bytes, more than the file holds";
        }
        if (type == "IDAT") imageBytes += length;
        at += 12 + static_cast<size_t>(length);
    }
    return imageBytes > 0 ? std::string() : "no image data";
}

}  // namespace

// Checks run from cheap to costly: chunk layout, then the size claimed in the header, then the
// full decode, so an oversized picture is refused before memory for its pixels is reserved. On
// failure `why` is set and `rgba` is left as it was, but width and height may already have
// changed.
bool decodeImage(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& why) {
    if (std::string problem = pngChunkProblem(bytes); !problem.empty()) {
        why = std::move(problem);
        return false;
    }
    int channels = 0;
    const auto* raw = reinterpret_cast<const stbi_uc*>(bytes.data());
    // If the header cannot be read this test is passed over, and the full decode below reports the
    // reason.
    if (stbi_info_from_memory(raw, static_cast<int>(bytes.size()), &width, &height, &channels) &&
        (width > kLargestImageSide || height > kLargestImageSide)) {
        why = "the picture claims " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels, larger than " + std::to_string(kLargestImageSide) + " on a side";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds, so `channels` (the file's own count)
    // plays no part in the buffer size.
    stbi_uc* data =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        why = reason ? reason : "not an image";
        return false;
    }
    // Widening width first makes the whole product size_t: 1136x640 takes 2,908,160 bytes. The
    // copy lets the decoder's buffer go back through its own free function.
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (!decoded_) {
        // Set before the attempt, so a file that fails is tried and logged once; later calls
        // return the empty vector.
        decoded_ = true;
        std::string bytes, why;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!FileUtils::readFile(path_, bytes)) {
            log("texture: cannot read %s", path_.c_str());
        } else if (!decodeImage(bytes, w, h, rgba, why)) {
            log("texture: cannot decode %s (%s)", path_.c_str(), why.c_str());
        } else if (w != width_ || h != height_) {
            // width_ and height_ were fixed at creation, so a buffer of another size would not
            // match them and is dropped.
            log("texture: %s changed size since it was loaded", path_.c_str());
        } else {
            pixels_ = std::move(rgba);
        }
    }
    return pixels_;
}

// The id stays the same while the version goes up, so a holder of a copy of the pixels has to
// compare versions to notice the change. `rgba` must hold width * height * 4 bytes; this is not
// checked.
void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    decoded_ = true;
    ++version_;
}

// A hit only refreshes the entry's place in the trimming order. A miss reads just the image's size
// and leaves decoding to pixels(). Failures are not cached: the lookup runs again on each request,
// and only the log line is held to one per name.
TexturePtr TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        it->second.lastAsked = ++clock_;
        return it->second.texture;
    }
    const std::string path = fileUtils().fullPathForFilename(name);
    int w = 0, h = 0;
    if (path.empty() || !readImageSize(path, w, h)) {
        if (!reportedMissing_[name]) {
            reportedMissing_[name] = true;
            log("texture: missing or unreadable image \"%s\"", name.c_str());
        }
        return nullptr;
    }
    // Trimming happens only when a new file image enters the cache, not on hits or in
    // addImageData().
    trimUnused();
    auto texture = std::make_shared<Texture>(path, w, h);
    textures_[name] = {texture, ++clock_};
    return texture;
}

// An entry already under this key is replaced; whoever holds the old texture keeps it alive
// through their own pointer.
TexturePtr TextureCache::addImageData(const std::string& key, int width, int height,
                                      std::vector<uint8_t> rgba) {
    auto texture = std::make_shared<Texture>(key, width, height, std::move(rgba));
    textures_[key] = {texture, ++clock_};
    return texture;
}

// Does not touch lastAsked, so looking a texture up here does not protect it from trimming.
TexturePtr TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.texture;
}

// Drops the least recently asked textures until the unused ones fit the budget. With a budget of 5
// MB and unused textures of 3, 2 and 4 MB, oldest first, the 9 MB total falls to 6, then 4, and
// the last one stays.
void TextureCache::trimUnused() {
    struct Unused {
        uint64_t lastAsked;
        size_t bytes;
        std::string key;
    };
    std::vector<Unused> unused;
    size_t unusedBytes = 0;
    for (const auto& [key, entry] : textures_) {
        const size_t bytes = entry.texture->decodedBytes();
        // A use count of 1 means the cache is the only owner. Textures without a file could not be
        // loaded again, and those with no decoded bytes would free no pixels, so both are left
        // alone.
        if (entry.texture.use_count() != 1 || !entry.texture->isFileBacked() || bytes == 0)
            continue;
        // The key is copied because the entry that owns it is erased further down.
        unused.push_back({entry.lastAsked, bytes, key});
        unusedBytes += bytes;
    }
    if (unusedBytes <= kUnusedBudgetBytes) return;
    std::sort(unused.begin(), unused.end(),
              [](const Unused& a, const Unused& b) { return a.lastAsked < b.lastAsked; });
    for (const Unused& u : unused) {
        if (unusedBytes <= kUnusedBudgetBytes) break;
        unusedBytes -= u.bytes;
        textures_.erase(u.key);
    }
}

// Ignores the budget and also drops unused textures made from memory, which have to be supplied
// again through addImageData().
void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.texture.use_count() == 1; });
}

// Textures held elsewhere live on, but asking for the same name again makes a second texture with
// a new id.
void TextureCache::removeAllTextures() {
    textures_.clear();
}

TextureCache& textureCache() {
    static TextureCache cache;
    return cache;
}

// Reads the image's header without decoding the pixels, so a file can pass here and still fail
// later in pixels().
bool readImageSize(const std::string& path, int& width, int& height) {
    int channels = 0;
    return stbi_info(path.c_str(), &width, &height, &channels) == 1 && width > 0 && height > 0 &&
           width <= kLargestImageSide && height <= kLargestImageSide;
}

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data but not the length,
// hence `start` is taken after the length is written. `data` may be null when size is 0, as for
// IEND.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    putBigEndian(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

// Screenshots are written often and read rarely, so the PNG is made for speed: every row
// with the "up" filter (cheap, and the game's flat art compresses well with it) and deflate
// at its fastest level, several times quicker than a thorough encoder for files a little
// larger.
// The fastest compression level: a shot is read by people and tests, not shipped.
constexpr int kScreenshotLevel = 1;

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> filtered((stride + 1) * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        uint8_t* row = filtered.data() + y * (stride + 1);
        const uint8_t* now = rgba + y * stride;
        row[0] = y == 0 ? 0 : 2;  // none for the first row, then up
        if (y == 0) {
            std::memcpy(row + 1, now, stride);
        } else {
            const uint8_t* above = now - stride;
            for (size_t i = 0; i < stride; ++i)
                row[1 + i] = static_cast<uint8_t>(now[i] - above[i]);
        }
    }
#ifdef TOVANI_HAVE_LIBDEFLATE
    // libdeflate's fastest level is quicker than zlib's and packs the game's flat art tighter,
    // which keeps a screenshot cheap enough to take during a scripted run.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kScreenshotLevel);
    if (!compressor) return {};
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const size_t packedSize = libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(),
                                                       packed.data(), packed.size());
    libdeflate_free_compressor(compressor);
    if (packedSize == 0) return {};
#else
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                  kScreenshotLevel) != Z_OK) {
        return {};
    }
#endif

    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> file(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    putChunk(file, "IHDR", header.data(), header.size());
    putChunk(file, "IDAT", packed.data(), packedSize);
    putChunk(file, "IEND", nullptr, 0);
    return file;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    const std::vector<uint8_t> file = encodePng(width, height, rgba);
    if (file.empty()) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace engine
