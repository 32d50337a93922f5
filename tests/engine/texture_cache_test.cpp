// The texture cache: sharing by name, purging without breaking what sprites still show.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextureCacheTest : public ::testing::Test {
  protected:
    TextureCacheTest() {
        std::string pattern = ::testing::TempDir() + "texture_cache_test.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        fileUtils().setSearchPaths({dir_});
        // The cache is shared by the whole run and keyed by bare name.
        textureCache().removeAllTextures();
        writeImage("red.png", 4, 2, {255, 0, 0, 255});
        writeImage("wide.png", 6, 2, {0, 0, 255, 255});
        writeImage("tall.png", 2, 6, {0, 255, 0, 255});
        // Missing names are reported once per run, so each test asks for its own.
        missing_ = "missing_" + fs::path(dir_).filename().string() + ".png";
    }
    ~TextureCacheTest() override {
        textureCache().removeAllTextures();
        fileUtils().setSearchPaths({""});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void writeImage(const std::string& name, int w, int h, std::vector<uint8_t> rgba) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        ASSERT_TRUE(writePng(dir_ + "/" + name, w, h, pixels.data()));
    }

    int loggedContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& line : harness_.logLines())
            n += line.find(part) != std::string::npos;
        return n;
    }

    Harness harness_;
    std::string dir_;
    std::string missing_;
};

TEST_F(TextureCacheTest, AddImageSharesOneTexturePerNameAndReportsAMissingOneOnce) {
    const TexturePtr first = textureCache().addImage("red.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 4);
    EXPECT_EQ(first->height(), 2);
    EXPECT_EQ(textureCache().addImage("red.png"), first);
    EXPECT_EQ(textureCache().find("red.png"), first);

    EXPECT_EQ(textureCache().addImage(missing_), nullptr);
    EXPECT_EQ(textureCache().addImage(missing_), nullptr);
    EXPECT_EQ(loggedContaining(missing_), 1);
    const std::string other = "other_" + missing_;
    EXPECT_EQ(textureCache().addImage(other), nullptr);
    EXPECT_EQ(loggedContaining(other), 1) << "each missing name is reported";
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyTexturesNoSpriteHolds) {
    Sprite* sprite = Sprite::create("red.png");
    ASSERT_NE(textureCache().addImage("wide.png"), nullptr);
    textureCache().removeUnusedTextures();
    EXPECT_EQ(textureCache().find("red.png"), sprite->getTexture());
    EXPECT_EQ(textureCache().find("wide.png"), nullptr);

    harness_.frame();  // the sprite was never added: it is freed at the end of the frame
    textureCache().removeUnusedTextures();
    EXPECT_EQ(textureCache().find("red.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveAllKeepsHeldTexturesDrawableAndLaterLoadsReadTheFileAgain) {
    Sprite* sprite = Sprite::create("red.png");
    const TexturePtr held = sprite->getTexture();
    ASSERT_NE(held, nullptr);
    textureCache().removeAllTextures();
    EXPECT_EQ(textureCache().find("red.png"), nullptr);

    // The pixels had not been decoded yet: the held texture still reads them.
    const std::vector<uint8_t>& pixels = held->pixels();
    ASSERT_EQ(pixels.size(), 4u * 2u * 4u);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(sprite->getTexture(), held);

    writeImage("red.png", 5, 5, {0, 255, 0, 255});
    const TexturePtr again = textureCache().addImage("red.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, held);
    EXPECT_EQ(again->width(), 5) << "the file is read again";
    EXPECT_EQ(held->width(), 4);
}

TEST_F(TextureCacheTest, SpriteContentSizeFollowsItsImage) {
    Sprite* sprite = Sprite::create("wide.png");
    EXPECT_EQ(sprite->getContentSize(), Size(6, 2));
    sprite->setTexture("tall.png");
    EXPECT_EQ(sprite->getContentSize(), Size(2, 6));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 2, 6));
    sprite->setTexture(textureCache().addImage("red.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    sprite->setTexture(missing_);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

// Pictures no sprite uses stay decoded for a quick way back, up to the budget; past it the one
// asked for longest ago goes first, and a picture in use never does.
TEST_F(TextureCacheTest, UnusedPicturesAreKeptUpToABudgetTheLongestUnaskedLeavingFirst) {
    // Three of these fill the budget exactly.
    const int side = static_cast<int>(std::sqrt(TextureCache::kUnusedBudgetBytes / 3 / 4));
    const char* names[] = {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"};
    for (const char* name : names) writeImage(name, side, side, {10, 20, 30, 255});
    auto loadAndDecode = [](const char* name) {
        TexturePtr t = textureCache().addImage(name);
        EXPECT_NE(t, nullptr) << name;
        if (t) {
            EXPECT_FALSE(t->pixels().empty()) << name;
        }
        return t;
    };
    const TexturePtr held = loadAndDecode("a.png");  // the oldest, but in use
    loadAndDecode("b.png");
    loadAndDecode("c.png");
    loadAndDecode("d.png");  // b, c and d unused: exactly the budget, all kept
    loadAndDecode("b.png");  // asked again: now the most recent
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        EXPECT_NE(textureCache().find(name), nullptr) << name;
    }
    loadAndDecode("e.png");  // now over the budget, which the next new picture sees
    EXPECT_NE(textureCache().find("c.png"), nullptr);
    loadAndDecode("f.png");  // c, asked longest ago and unused, leaves
    EXPECT_EQ(textureCache().find("c.png"), nullptr);
    for (const char* name : {"a.png", "b.png", "d.png", "e.png", "f.png"}) {
        EXPECT_NE(textureCache().find(name), nullptr) << name;
    }
    // Asked for again, it is read from its file anew.
    const TexturePtr again = loadAndDecode("c.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width(), side);
}

TEST_F(TextureCacheTest, AMissingImageGivesAnEmptySprite) {
    Sprite* sprite = Sprite::create(missing_);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(loggedContaining(missing_), 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A PNG's bytes rebuilt with every image-data chunk emptied (and a cut copy of it), as a
// damaged download may leave them.
std::string withEmptyImageData(const std::string& png) {
    std::string out = png.substr(0, 8);
    for (size_t at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        const uint32_t length =
            (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        const std::string type = png.substr(at + 4, 4);
        if (type == "IDAT") {
            out += std::string("\0\0\0\0IDAT\0\0\0\0", 12);
        } else {
            out += png.substr(at, 12 + length);
        }
        at += 12 + length;
    }
    return out;
}

TEST(ImageDecoding, AnEmptyOrCutPictureIsRefusedWithAReason) {
    const std::string path = ::testing::TempDir() + "decode_source.png";
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    ASSERT_TRUE(writePng(path, 4, 4, pixels.data()));
    std::string png;
    ASSERT_TRUE(FileUtils::readFile(path, png));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    ASSERT_TRUE(decodeImage(png, w, h, rgba, why)) << why;
    EXPECT_EQ(rgba.size(), pixels.size());

    // The first image-data chunk's length claimed as two gigabytes: the decoder would reserve
    // that much before finding the file a few bytes long.
    std::string claimsTooMuch = png;
    const size_t idat = claimsTooMuch.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    claimsTooMuch.replace(idat - 4, 4, std::string("\x80\0\0\0", 4));
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the reason, where it is ours
    } bad[] = {
        {"empty image data", withEmptyImageData(png), "no image data"},
        {"cut in half", png.substr(0, png.size() / 2), ""},
        {"a chunk claiming 2 GB", claimsTooMuch, "IDAT chunk claims 2147483648 bytes"},
        {"nothing", "", ""},
        {"not a picture", "GIF89a this is something else", ""},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        why.clear();
        EXPECT_FALSE(decodeImage(b.bytes, w, h, rgba, why));
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(b.reason), std::string::npos) << why;
    }
}

// The same picture with the size in its header changed (CRCs are not checked by the reader).
std::string withClaimedSize(std::string png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + static_cast<size_t>(i)] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + static_cast<size_t>(i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

// A header claiming a huge picture would have the decoder reserve gigabytes for it.
TEST(ImageDecoding, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
    const std::string path = ::testing::TempDir() + "decode_huge.png";
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    ASSERT_TRUE(writePng(path, 4, 4, pixels.data()));
    std::string png;
    ASSERT_TRUE(FileUtils::readFile(path, png));
    const struct {
        uint32_t width, height;
        bool refusedForSize;
    } cases[] = {
        {kLargestImageSide, 4, false},
        {kLargestImageSide + 1, 4, true},
        {4, kLargestImageSide + 1, true},
        {60000, 60000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string claimed = withClaimedSize(png, c.width, c.height);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        EXPECT_FALSE(decodeImage(claimed, w, h, rgba, why)) << "the data holds 4x4 pixels";
        EXPECT_EQ(why.find("large") != std::string::npos, c.refusedForSize) << why;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << claimed;
        EXPECT_EQ(readImageSize(path, w, h), !c.refusedForSize);
    }
}

}  // namespace
}  // namespace engine
