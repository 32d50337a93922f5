// The common PNG kind read with libdeflate: several times faster than the general decoder on
// the large backdrops, which is most of the time to the first frame.
#include "engine/png_reader.h"

#ifdef TOVANI_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/texture.h"

namespace engine {

#ifndef TOVANI_HAVE_LIBDEFLATE

bool commonPngDecoderAvailable() {
    return false;
}

bool decodeCommonPng(const std::string&, int&, int&, std::vector<uint8_t>& rgba) {
    rgba.clear();
    return false;
}

#else

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kColourRgb = 2;
constexpr uint8_t kColourRgba = 6;
// Deflate cannot expand data by more than about this much; a header claiming more pixels than
// its data could ever hold is damage, and is not given the memory it asks for.
constexpr uint64_t kMostInflation = 1032;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Header {
    uint32_t width = 0, height = 0;
    int channels = 0;
};

// The header, and the image data of every IDAT chunk joined; false for any other kind of PNG
// or a chunk layout that does not add up.
bool readChunks(const std::string& bytes, Header& header, std::string& data) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    bool seenHeader = false, seenEnd = false;
    for (size_t at = 8; at + 12 <= bytes.size() && !seenEnd;) {
        const uint32_t length = bigEndian32(p + at);
        if (length > bytes.size() - at - 12) return false;
        const unsigned char* type = p + at + 4;
        const unsigned char* body = p + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (seenHeader || length != 13) return false;
            seenHeader = true;
            header.width = bigEndian32(body);
            header.height = bigEndian32(body + 4);
            const uint8_t depth = body[8], colour = body[9];
            const uint8_t compression = body[10], filter = body[11], interlace = body[12];
            if (depth != 8 || (colour != kColourRgb && colour != kColourRgba) || compression != 0 ||
                filter != 0 || interlace != 0) {
                return false;
            }
            header.channels = colour == kColourRgba ? 4 : 3;
        } else if (!seenHeader) {
            return false;  // the header comes first
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            data.append(reinterpret_cast<const char*>(body), length);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return false;  // a transparent colour: the general decoder applies it
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            seenEnd = true;
        }
        at += 12 + static_cast<size_t>(length);
    }
    return seenHeader && seenEnd && !data.empty() && header.width > 0 && header.height > 0 &&
           header.width <= kLargestImageSide && header.height <= kLargestImageSide;
}

// The Paeth predictor without branches: |p - a| = |b - c|, |p - b| = |a - c| and
// |p - c| = |a + b - 2c|, where p = a + b - c.
inline uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bc = pb <= pc ? b : c;
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : bc);
}

// Undoes one row's filter from `in` into `out`; `prior` is the row above, already undone
// (zeros for the first row). The first pixel has no left neighbour, so it is done apart and
// the rest of the row runs without a test. False for an unknown filter.
template <int kBpp>
bool unfilterRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prior,
                 size_t length) {
    constexpr size_t step = kBpp;
    const size_t first = std::min(step, length);
    switch (filter) {
        case 0:
            std::memcpy(out, in, length);
            return true;
        case 1:
            std::memcpy(out, in, first);
            for (size_t i = step; i < length; ++i)
                out[i] = static_cast<uint8_t>(in[i] + out[i - step]);
            return true;
        case 2:
            for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < first; ++i)
                out[i] = static_cast<uint8_t>(in[i] + (prior[i] >> 1));
            for (size_t i = step; i < length; ++i) {
                out[i] = static_cast<uint8_t>(in[i] + ((out[i - step] + prior[i]) >> 1));
            }
            return true;
        case 4: {
            // With no left or upper-left neighbour, Paeth predicts the pixel above.
            for (size_t i = 0; i < first; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);
            // The left and upper-left pixels stay in registers: reading them back from the row
            // just written would make every byte wait for the store before it.
            int left[kBpp], upLeft[kBpp];
            for (int k = 0; k < kBpp && static_cast<size_t>(k) < length; ++k) {
                left[k] = out[k];
                upLeft[k] = prior[k];
            }
            for (size_t i = step; i + step <= length; i += step) {
                for (int k = 0; k < kBpp; ++k) {
                    const int up = prior[i + k];
                    const int value = (in[i + k] + paeth(left[k], up, upLeft[k])) & 0xff;
                    out[i + k] = static_cast<uint8_t>(value);
                    left[k] = value;
                    upLeft[k] = up;
                }
            }
            return true;
        }
        default:
            return false;
    }
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor* decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(
        libdeflate_alloc_decompressor());
    return d.get();
}

}  // namespace

bool commonPngDecoderAvailable() {
    return true;
}

bool decodeCommonPng(const std::string& bytes, int& width, int& height,
                     std::vector<uint8_t>& rgba) {
    rgba.clear();
    Header header;
    std::string compressed;
    if (!readChunks(bytes, header, compressed)) return false;
    const size_t rowBytes = static_cast<size_t>(header.width) * header.channels;
    const size_t rawBytes = (rowBytes + 1) * header.height;
    // The zlib stream's two-byte header and four-byte checksum come on top of the deflate data.
    if (rawBytes > (compressed.size() + 1) * kMostInflation) return false;
    libdeflate_decompressor* d = decompressor();
    if (!d) return false;
    const std::unique_ptr<uint8_t[]> raw(new uint8_t[rawBytes]);
    // Without a place for the size it came to, libdeflate insists on exactly this many bytes.
    if (libdeflate_zlib_decompress(d, compressed.data(), compressed.size(), raw.get(), rawBytes,
                                   nullptr) != LIBDEFLATE_SUCCESS) {
        return false;
    }
    // RGBA rows are undone straight into the picture; RGB rows into a pair of rows (this one
    // and the one above) and then given their alpha.
    const bool rgb = header.channels == 3;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    std::vector<uint8_t> rgbRows(rgb ? 2 * rowBytes : 0);
    rgba.resize(static_cast<size_t>(header.width) * header.height * 4);
    const uint8_t* prior = zeros.data();
    for (size_t y = 0; y < header.height; ++y) {
        const uint8_t* in = raw.get() + y * (rowBytes + 1);
        uint8_t* out = rgb ? rgbRows.data() + (y % 2) * rowBytes : rgba.data() + y * rowBytes;
        const bool undone = rgb ? unfilterRow<3>(in[0], in + 1, out, prior, rowBytes)
                                : unfilterRow<4>(in[0], in + 1, out, prior, rowBytes);
        if (!undone) {
            rgba.clear();
            return false;
        }
        prior = out;
        if (!rgb) continue;
        uint8_t* pixel = rgba.data() + y * header.width * 4;
        for (size_t x = 0; x < header.width; ++x, pixel += 4) {
            pixel[0] = out[3 * x];
            pixel[1] = out[3 * x + 1];
            pixel[2] = out[3 * x + 2];
            pixel[3] = 255;
        }
    }
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

#endif

}  // namespace engine
