// The render target: capture through the installed backend, and saving the picture safely.
#include "engine/render_texture.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/render/renderer.h"
#include "tests/engine/engine_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Paints a fixed rectangle of the image and remembers what it was asked to draw.
class FakeCaptureRenderer : public CaptureRenderer {
  public:
    // Paints the top left 3 x 2 pixels only, so the rest keeps what the caller put there. The
    // vector must already hold width * height * 4 bytes, with width at least 3 and height at least
    // 2.
    void capture(Node* node, int width, int height, std::vector<uint8_t>& pixels) override {
        captured.push_back(node);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = 10, p[1] = 200, p[2] = 30, p[3] = 255;
            }
        }
        lastSize = {static_cast<float>(width), static_cast<float>(height)};
    }
    std::vector<Node*> captured;
    Size lastSize;
};

// Installs a renderer for one scope and leaves none installed afterwards, also when an ASSERT
// returns early. It does not own the renderer: declare it after the fake, so that it is destroyed
// first and no pointer to a dead fake stays installed.
class InstalledCapture {
  public:
    explicit InstalledCapture(CaptureRenderer* r) { setCaptureRenderer(r); }
    ~InstalledCapture() { setCaptureRenderer(nullptr); }
};

struct Pixel {
    uint8_t r, g, b, a;
};

// Decodes a saved PNG; an empty vector when it does not decode.
std::vector<uint8_t> decode(const std::string& path, int& width, int& height) {
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so the data is width *
    // height * 4 bytes; channels gets the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return {};
    std::vector<uint8_t> out(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return out;
}

Pixel at(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

class RenderTextureTest : public testing::EngineTest {
  protected:
    bool loggedContaining(const std::string& part) const {
        for (const std::string& line : harness_.logLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // The two strings are simply joined, so the writable path has to end with its separator.
    std::string saved(const std::string& name) const { return harness_.writablePath() + name; }
};

TEST_F(RenderTextureTest, SaveWritesAPngOfTheTargetSizeReplacingAnOlderOne) {
    // An older picture of another size, with every byte 90, so neither its size nor its pixels
    // could pass for the new ones.
    const std::vector<uint8_t> old(3 * 3 * 4, 90);
    ASSERT_TRUE(writePng(saved("Image_Save.png"), 3, 3, old.data()));

    RenderTexture* target = RenderTexture::create(20, 10);
    scene_->addChild(target);
    target->beginWithClear(0, 0, 0, 0);
    target->end();
    ASSERT_TRUE(target->saveToFile("Image_Save.png"));

    int w = 0, h = 0;
    ASSERT_TRUE(readImageSize(saved("Image_Save.png"), w, h));
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    for (const auto& e : fs::directory_iterator(harness_.writablePath())) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << e.path() << ": the temporary file is renamed";
    }
    const auto pixels = decode(saved("Image_Save.png"), w, h);
    ASSERT_FALSE(pixels.empty());
    // Pixel (19, 9) is the last of 20 x 10, starting at byte (9 * 20 + 19) * 4 = 796 of 800.
    EXPECT_EQ(at(pixels, w, 19, 9).a, 0) << "cleared to transparent";
}

TEST_F(RenderTextureTest, AFailedSaveReturnsFalseAndIsLogged) {
    const std::string regularFile = harness_.writablePath() + "not_a_folder";
    // The temporary stream closes at the end of the statement, so the file exists before a folder
    // is asked for beneath it.
    std::ofstream(regularFile) << "x";
    struct Case {
        const char* what;
        int width, height;
        std::string folder;
        std::string name;
    };
    const Case cases[] = {
        {"folder under a regular file", 4, 4, regularFile + "/pictures", "Image_Save.png"},
        {"empty image", 0, 0, harness_.writablePath(), "Image_Save.png"},
        {"name with a folder", 4, 4, harness_.writablePath(), "sub/Image_Save.png"},
        {"no name", 4, 4, harness_.writablePath(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied for each case, or the line from an earlier failure would satisfy the
        // check below.
        harness_.clearLog();
        fileUtils().setWritablePath(c.folder);
        RenderTexture* target = RenderTexture::create(c.width, c.height);
        target->beginWithClear(0, 0, 0, 0);
        target->end();
        EXPECT_FALSE(target->saveToFile(c.name));
        EXPECT_TRUE(loggedContaining("render texture: cannot save"));
    }
    // The cases moved the shared writable path; a failed EXPECT in the loop, unlike an ASSERT,
    // still lets this line put it back.
    fileUtils().setWritablePath(harness_.writablePath());
    EXPECT_FALSE(fs::exists(regularFile + "/pictures"));
}

TEST_F(RenderTextureTest, CapturedPixelsEndUpInTheSavedPicture) {
    FakeCaptureRenderer fake;
    InstalledCapture installed(&fake);
    Node* layer = Node::create<Node>();
    scene_->addChild(layer);
    RenderTexture* target = RenderTexture::create(8, 4);
    layer->addChild(target);

    target->beginWithClear(1, 0, 0, 1);
    target->capture(layer);
    target->end();
    ASSERT_EQ(fake.captured.size(), 1u);
    EXPECT_EQ(fake.captured[0], layer);
    EXPECT_EQ(fake.lastSize, Size(8, 4));
    ASSERT_TRUE(target->saveToFile("Image_Save.png"));

    int w = 0, h = 0;
    const auto pixels = decode(saved("Image_Save.png"), w, h);
    ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
    // (2, 1) is the far corner of the painted 3 x 2 block; (7, 3) lies outside it and shows the
    // red from beginWithClear.
    const Pixel painted = at(pixels, w, 2, 1);
    EXPECT_EQ(painted.r, 10);
    EXPECT_EQ(painted.g, 200);
    EXPECT_EQ(painted.b, 30);
    const Pixel cleared = at(pixels, w, 7, 3);
    EXPECT_EQ(cleared.r, 255);
    EXPECT_EQ(cleared.g, 0);
    EXPECT_EQ(cleared.a, 255);
    // PNG loses nothing, so the decoded bytes can be compared exactly with those in memory.
    EXPECT_EQ(target->getImage()->pixels(), pixels) << "the texture holds the same picture";

    target->clear(0, 0, 0, 0);
    // The first byte held the painted 10, so 0 shows that clear also works after end.
    EXPECT_EQ(target->getImage()->pixels()[0], 0) << "clearing after the save";
}

TEST_F(RenderTextureTest, WithoutABackendTheCaptureIsLoggedOnceAndStaysClear) {
    RenderTexture* target = RenderTexture::create(4, 4);
    scene_->addChild(target);
    target->beginWithClear(0, 0, 1, 1);
    target->capture(scene_);
    target->capture(scene_);
    target->end();
    int lines = 0;
    for (const std::string& line : harness_.logLines()) {
        // Each matching line adds 1, so the two captures above must have logged a single line
        // between them.
        lines += line.find("no capture renderer") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
    const auto& pixels = target->getImage()->pixels();
    ASSERT_EQ(pixels.size(), 64u);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[0], 0);
}

TEST_F(RenderTextureTest, CaptureOutsideBeginAndEndDrawsNothing) {
    FakeCaptureRenderer fake;
    // With a backend installed, an empty list means the target itself held the call back, not that
    // a backend was lacking.
    InstalledCapture installed(&fake);
    RenderTexture* target = RenderTexture::create(4, 4);
    scene_->addChild(target);
    target->capture(scene_);
    EXPECT_TRUE(fake.captured.empty());
    EXPECT_TRUE(loggedContaining("capture outside begin and end"));
}

}  // namespace
}  // namespace engine
