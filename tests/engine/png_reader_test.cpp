// The quick PNG reader against stb_image, the general decoder it stands in for: the same
// pixels for every picture of the pack and for every row filter, and every other kind of PNG
// and every damaged one handed back untouched.
#include "engine/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks decodeCommonPng against stb_image, on picture files from the assets tree and on PNGs
// built here in memory. byStb supplies the expected RGBA pixels in a Picture. makePng filters a
// computed pattern, compresses it and wraps it in chunks through putChunk and putBigEndian, while
// Layout changes header fields to get kinds the reader must refuse. A refusal means that
// decodeCommonPng returns false and leaves the pixel vector empty.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Asks for four channels, so RGB files gain an alpha byte and compare directly with the reader's
// RGBA. When stb_image cannot decode the bytes, rgba stays empty.
Picture byStb(const std::string& bytes) {
    Picture p;
    int channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &p.width, &p.height, &channels, 4);
    if (data) p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shifts of 24, 16, 8 and 0 put the highest byte first, as PNG stores its integers: 16 becomes 00
// 00 00 10 in hex.
void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

// The length counts the body alone but the CRC covers type and body, so the two are joined before
// the checksum is taken. type must hold at least four characters.
void putChunk(std::string& png, const char* type, const std::string& body) {
    putBigEndian(png, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    putBigEndian(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
}

// These values go into IHDR only; makePng does not rearrange the pixel bytes to match. Colour uses
// -1 for unset because 0 is a real colour type, grey.
struct Layout {
    uint8_t depth = 8;
    int colour = -1;  // by default RGB or RGBA, from the channels
    uint8_t interlace = 0;
};

// A PNG of `width` x `height` pixels of a pattern, each row under filter (row % 5) unless
// `filter` says which; the filters are applied for real, so the reader must undo them.
std::string makePng(int width, int height, int channels, int filter = -1, Layout layout = {},
                    const std::string& extraChunk = "") {
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height),
                                           std::vector<uint8_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < rowBytes; ++i) {
            // The i * y term makes the step from row to row vary along the row. For y = 1, i = 2
            // the byte is 74 + 91 + 2 = 167.
            rows[static_cast<size_t>(y)][i] = static_cast<uint8_t>((i * 37 + y * 91 + i * y) & 255);
        }
    }
    std::string raw;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        const std::vector<uint8_t>& row = rows[static_cast<size_t>(y)];
        // PNG treats the row above the first as zeros. Both row and prior hold unfiltered bytes,
        // because predictions are made from original values.
        const std::vector<uint8_t>& prior = y > 0 ? rows[static_cast<size_t>(y - 1)] : zeros;
        const int f = filter >= 0 ? filter : y % 5;
        raw.push_back(static_cast<char>(f));
        for (size_t i = 0; i < rowBytes; ++i) {
            const size_t bpp = static_cast<size_t>(channels);
            // The neighbours are one whole pixel to the left, above, and above left; anything left
            // of the first pixel counts as 0.
            const int a = i >= bpp ? row[i - bpp] : 0, b = prior[i],
                      c = i >= bpp ? prior[i - bpp] : 0;
            int predicted = 0;
            if (f == 1) predicted = a;
            if (f == 2) predicted = b;
            if (f == 3) predicted = (a + b) / 2;
            if (f == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                // Ties go to a, then b, then c, and the reader must break them the same way. With
                // a = 10, b = 20, c = 15, p is 15 and the distances are 5, 5 and 0, so c is
                // chosen.
                predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            }
            // The difference wraps modulo 256: 5 - 10 is stored as 251, and adding 10 back gives
            // 5.
            raw.push_back(static_cast<char>(row[i] - predicted));
        }
    }
    // size goes in as the buffer's capacity and comes back as the compressed length, hence the
    // resize afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6);
    packed.resize(size);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    const int colour = layout.colour >= 0 ? layout.colour : (channels == 4 ? 6 : 2);
    header += {static_cast<char>(layout.depth), static_cast<char>(colour), 0, 0,
               static_cast<char>(layout.interlace)};
    putChunk(png, "IHDR", header);
    // The first four characters are the chunk type and the rest its body. It goes before the
    // IDATs, where PLTE and tRNS have to be.
    if (!extraChunk.empty()) putChunk(png, extraChunk.substr(0, 4).c_str(), extraChunk.substr(4));
    // Split in two, as encoders often do, so the reader has to join them.
    putChunk(png, "IDAT", packed.substr(0, packed.size() / 2));
    putChunk(png, "IDAT", packed.substr(packed.size() / 2));
    putChunk(png, "IEND", "");
    return png;
}

class PngReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!commonPngDecoderAvailable()) GTEST_SKIP() << "built without libdeflate";
    }
};

TEST_F(PngReaderTest, EveryPictureOfThePackReadsAsTheGeneralDecoderReadsIt) {
    int quick = 0, left = 0;
    for (const auto& f : fs::recursive_directory_iterator(fs::path(TOVANI_SOURCE_DIR) / "assets")) {
        if (f.path().extension() != ".png") continue;
        SCOPED_TRACE(f.path().string());
        const std::string bytes = readBytes(f.path());
        Picture p;
        if (!decodeCommonPng(bytes, p.width, p.height, p.rgba)) {
            // A refused picture is no failure here, since the general decoder handles it.
            ++left;
            continue;
        }
        ++quick;
        const Picture expected = byStb(bytes);
        EXPECT_EQ(p.width, expected.width);
        EXPECT_EQ(p.height, expected.height);
        EXPECT_TRUE(p.rgba == expected.rgba);
    }
    std::cout << quick << " pictures read quickly, " << left << " left to the general decoder\n";
    // Without this the test would pass on a tree with no pictures, or with a reader that refused
    // them all.
    EXPECT_GT(quick, 0);
}

TEST_F(PngReaderTest, EveryRowFilterIsUndoneForRgbAndRgba) {
    // Filter -1 cycles through the five filters, so 11 rows meet each at least twice. A fixed
    // filter also applies to the first row, which has nothing above it.
    const struct {
        int width, height, channels, filter;
    } cases[] = {
        {1, 1, 4, -1}, {7, 11, 4, -1}, {64, 20, 3, -1}, {5, 9, 3, -1}, {33, 6, 4, 0},
        {33, 6, 4, 1}, {33, 6, 4, 2},  {33, 6, 3, 3},   {33, 6, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " with " << c.channels
                                        << " channels, filter " << c.filter);
        const std::string png = makePng(c.width, c.height, c.channels, c.filter);
        const Picture expected = byStb(png);
        ASSERT_FALSE(expected.rgba.empty()) << "the test's own file must be valid";
        Picture p;
        ASSERT_TRUE(decodeCommonPng(png, p.width, p.height, p.rgba));
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_TRUE(p.rgba == expected.rgba);
    }
}

TEST_F(PngReaderTest, OtherKindsAndDamagedFilesAreHandedBack) {
    const std::string good = makePng(16, 8, 4);
    std::string wrongChecksum = good;
    // The last byte of the zlib stream (its checksum) sits just before the last IDAT's CRC.
    const size_t end = wrongChecksum.rfind("IEND") - 4 - 4;  // IEND's length, then the CRC
    // XOR with a non-zero mask changes the byte whatever its value was.
    wrongChecksum[end - 1] = static_cast<char>(wrongChecksum[end - 1] ^ 0x55);
    // "16 bits" passes 8 channels to get four samples of two bytes. "cut short" loses the 12-byte
    // IEND chunk, the last IDAT's 4-byte CRC and 4 bytes of its data; "no end" loses exactly IEND.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"palette", makePng(16, 8, 1, 0, {8, 3, 0}, "PLTE" + std::string(768, '\x40'))},
        {"grey", makePng(16, 8, 1, 0, {8, 0, 0})},
        {"16 bits", makePng(16, 8, 8, 0, {16, 6, 0})},
        {"interlaced", makePng(16, 8, 4, 0, {8, 6, 1})},
        {"a transparent colour", makePng(16, 8, 3, 0, {8, 2, 0}, "tRNS" + std::string(6, '\0'))},
        {"cut short", good.substr(0, good.size() - 20)},
        {"no end", good.substr(0, good.rfind("IEND") - 4)},
        {"wrong checksum", wrongChecksum},
        {"not a PNG", "GIF89a"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1;
        // Starts non-empty, so the check below proves that the reader clears it on refusal.
        std::vector<uint8_t> rgba(3, 1);
        EXPECT_FALSE(decodeCommonPng(c.bytes, w, h, rgba));
        EXPECT_TRUE(rgba.empty());
    }
}

}  // namespace
}  // namespace engine
