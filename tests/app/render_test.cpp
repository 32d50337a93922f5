// The SDL renderer on a software frame: what must show where, through the fit, clips and fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/director.h"
#include "engine/grid_node.h"
#include "engine/render/sdl/sdl_capture_renderer.h"
#include "engine/render/sdl/software_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

TexturePtr solid(Color4B c, int w = 8, int h = 8) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return std::make_shared<Texture>("solid", w, h, std::move(px));
}

// An image of four coloured quarters: red top-left, green top-right, blue bottom-left,
// white bottom-right.
TexturePtr quarters(int w, int h) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const Color4B c = bottom
                                  ? (right ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 255, 255})
                                  : (right ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255});
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return std::make_shared<Texture>("quarters", w, h, std::move(px));
}

// A sprite of one colour covering `size` design points centred at `at`.
Sprite* block(Color4B c, Vec2 at, Size size) {
    Sprite* s = Sprite::createWithTexture(solid(c));
    s->setScale(size.width / 8, size.height / 8);
    s->setPosition(at);
    return s;
}

void expectColor(Color4B actual, Color4B expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class RenderTest : public ::testing::Test {
  protected:
    explicit RenderTest(Size frameSize = {1136, 640}) : harness_(frameSize) {
        Director::get().setDesignResolutionSize({1136, 640});
        scene_ = Node::create<Scene>();
        scene_->setName("RenderScene");
        Director::get().runWithScene(scene_);
    }

    void drawAt(int w, int h) {
        frame_ = std::make_unique<SoftwareFrame>(w, h);
        ASSERT_TRUE(frame_->ok());
        Director::get().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
        frame_->drawScene();
    }

    Harness harness_;
    Scene* scene_ = nullptr;
    std::unique_ptr<SoftwareFrame> frame_;
};

TEST_F(RenderTest, ASpriteShowsItsColourAtItsPlaceAtEveryFrameSize) {
    scene_->addChild(block(kRed, {300, 200}, {20, 20}));
    harness_.frame();
    const struct { int w, h; } sizes[] = {{1136, 640}, {2340, 1080}, {640, 480}, {2048, 1536}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        drawAt(s.w, s.h);
        expectColor(frame_->pixelAtDesign({300, 200}), kRed);
        expectColor(frame_->pixelAtDesign({300 - 9, 200 + 9}), kRed);
        expectColor(frame_->pixelAtDesign({300 - 11, 200}), kBlack);
        expectColor(frame_->pixelAtDesign({300, 200 + 11}), kBlack);
    }
}

TEST_F(RenderTest, ExactFitPutsTheDesignCentreAtThePixelCentreAndYUp) {
    drawAt(2340, 1080);
    const Vec2 centre = frame_->renderer().toPixel({568, 320});
    EXPECT_FLOAT_EQ(centre.x, 1170);
    EXPECT_FLOAT_EQ(centre.y, 540);
    const Vec2 topLeft = frame_->renderer().toPixel({0, 640});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 0);

    // A block in the lower-left quarter lands in the lower-left of the image.
    scene_->addChild(block(kGreen, {284, 160}, {100, 100}));
    harness_.frame();
    frame_->drawScene();
    expectColor(frame_->pixel(2340 / 4, 1080 * 3 / 4), kGreen);
    expectColor(frame_->pixel(2340 / 4, 1080 / 4), kBlack);
}

TEST_F(RenderTest, AHiddenNodeAndEverythingUnderItIsNotDrawn) {
    Sprite* hidden = block(kRed, {200, 200}, {40, 40});
    hidden->setVisible(false);
    scene_->addChild(hidden);
    Node* hiddenParent = Node::create<Node>();
    hiddenParent->setVisible(false);
    hiddenParent->addChild(block(kGreen, {600, 300}, {40, 40}));
    scene_->addChild(hiddenParent);
    Sprite* shown = block(kBlue, {900, 300}, {40, 40});
    scene_->addChild(shown);
    harness_.frame();
    drawAt(1136, 640);
    expectColor(frame_->pixelAtDesign({200, 200}), kBlack);
    expectColor(frame_->pixelAtDesign({600, 300}), kBlack);
    expectColor(frame_->pixelAtDesign({900, 300}), kBlue);
}

TEST_F(RenderTest, OpacityTintAndAdditiveBlendMixAsStraightAlpha) {
    Sprite* half = block(kWhite, {100, 100}, {40, 40});
    half->setOpacity(128);
    scene_->addChild(half);
    Sprite* tinted = block(kWhite, {300, 100}, {40, 40});
    tinted->setColor({255, 0, 0});
    scene_->addChild(tinted);
    scene_->addChild(block(kRed, {500, 100}, {40, 40}));
    Sprite* added = block(kGreen, {500, 100}, {40, 40});
    added->setBlendMode(BlendMode::Additive);
    scene_->addChild(added);
    harness_.frame();
    drawAt(1136, 640);
    expectColor(frame_->pixelAtDesign({100, 100}), {128, 128, 128, 255}, 3);
    expectColor(frame_->pixelAtDesign({300, 100}), kRed);
    expectColor(frame_->pixelAtDesign({500, 100}), {255, 255, 0, 255});
}

TEST_F(RenderTest, TheFrameIsWhiteAtTheMiddleOfAFadeToWhite) {
    scene_->addChild(block(kRed, {568, 320}, {1136, 640}));
    harness_.frame();
    drawAt(1136, 640);
    expectColor(frame_->pixelAtDesign({568, 320}), kRed);

    Scene* next = Node::create<Scene>();
    next->addChild(block(kBlue, {568, 320}, {1136, 640}));
    Director::get().replaceScene(next, {0.5, Color3B::white()});
    harness_.frame();  // the fade starts
    harness_.advance(0.25 - Harness::kFrame);
    frame_->drawScene();
    for (Vec2 p : {Vec2{568, 320}, Vec2{2, 2}, Vec2{1134, 638}})
        expectColor(frame_->pixelAtDesign(p), kWhite);

    // 0.35 s in: the new scene shows through 60 % white.
    harness_.advance(0.1);
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({568, 320}), {153, 153, 255, 255}, 3);
    harness_.advance(0.2);
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({568, 320}), kBlue);
}

TEST_F(RenderTest, ClipsIntersectAndAnEmptyClipDrawsNothing) {
    drawAt(1136, 640);
    SdlRenderer& r = frame_->renderer();
    r.beginFrame(1136, 640);
    r.pushClipRect({100, 100, 200, 200});
    r.pushClipRect({200, 200, 300, 300});
    drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kRed);
    r.popClipRect();
    r.pushClipRect({700, 0, 10, 10});
    r.pushClipRect({800, 0, 10, 10});
    drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kGreen);
    r.popClipRect();
    r.popClipRect();
    r.popClipRect();
    // Unclipped again.
    drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, 1000, 500}, {20, 20}, {}, kBlue);
    r.endFrame();

    const struct {
        Vec2 at;
        Color4B expected;
    } cases[] = {
        {{250, 250}, kRed},   {{150, 150}, kBlack}, {{290, 290}, kRed},   {{310, 250}, kBlack},
        {{250, 310}, kBlack}, {{205, 205}, kRed},   {{195, 250}, kBlack}, {{705, 5}, kBlack},
        {{805, 5}, kBlack},   {{1010, 510}, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        expectColor(frame_->pixelAtDesign(c.at), c.expected);
    }
}

TEST_F(RenderTest, AnOffscreenImageDrawsBackWhereItWasTakenAndItsTargetIsReused) {
    drawAt(2340, 1080);
    SdlRenderer& r = frame_->renderer();
    for (int i = 0; i < 5; ++i) {
        r.beginFrame(2340, 1080);
        r.beginOffscreen({0, 0}, {1136, 640});
        drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, 100, 100}, {50, 50}, {}, kGreen);
        TexturePtr image = r.endOffscreen();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 2340) << "drawn at the frame's density";
        drawTexturedQuad(
            r, image.get(), Affine::identity(), {1136, 640},
            {0, 0, static_cast<float>(image->width()), static_cast<float>(image->height())},
            kWhite);
        image.reset();
        r.endFrame();
    }
    EXPECT_EQ(r.offscreenTargetCount(), 1u);
    expectColor(frame_->pixelAtDesign({125, 125}), kGreen);
    expectColor(frame_->pixelAtDesign({90, 125}), kBlack);
}

TEST_F(RenderTest, AReusedOffscreenImageKeepsNothingOfWhatWasDrawnBefore) {
    // Each frame draws its block (and, every other frame, a turned one) somewhere else into the
    // same off-screen image; only the current frame's may show.
    drawAt(1136, 640);
    SdlRenderer& r = frame_->renderer();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const float x = 100.0f + 150.0f * static_cast<float>(i);
        r.beginFrame(1136, 640);
        r.beginOffscreen({0, 0}, {1136, 640});
        drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, x, 100}, {50, 50}, {}, kGreen);
        if (i % 2 == 0) {
            drawTexturedQuad(r, nullptr, Affine{0.8f, 0.6f, -0.6f, 0.8f, x, 400}, {60, 60}, {},
                             kRed);
        }
        TexturePtr image = r.endOffscreen();
        // As two loose triangles, so that the whole image is drawn, not just what was drawn
        // into it this time.
        const Vertex corners[6] = {{{0, 0}, {0, 1}, kWhite},      {{1136, 0}, {1, 1}, kWhite},
                                   {{1136, 640}, {1, 0}, kWhite}, {{0, 0}, {0, 1}, kWhite},
                                   {{1136, 640}, {1, 0}, kWhite}, {{0, 640}, {0, 0}, kWhite}};
        r.drawTriangles(image.get(), corners, 6, nullptr, 0, BlendMode::Alpha);
        image.reset();
        r.endFrame();
        expectColor(frame_->pixelAtDesign({x + 25, 125}), kGreen);
        for (int earlier = 0; earlier < i; ++earlier) {
            const float e = 100.0f + 150.0f * static_cast<float>(earlier);
            expectColor(frame_->pixelAtDesign({e + 25, 125}), kBlack);
            expectColor(frame_->pixelAtDesign({e + 5, 430}), kBlack);
        }
    }
    EXPECT_EQ(r.offscreenTargetCount(), 1u);
}

TEST_F(RenderTest, MirroredAndOversizedSpritesShowTheRightQuarterWhereItBelongs) {
    // One sprite three times the frame and partly off it, one mirrored, one turned upside
    // down: each path (a cut-down copy, the mirror) must land every quarter in its place.
    Sprite* big = Sprite::createWithTexture(quarters(1136, 640));
    big->setScale(3);
    big->setPosition(568 + 500, 320);
    scene_->addChild(big);
    harness_.frame();
    drawAt(2340, 1080);
    expectColor(frame_->pixelAtDesign({400, 500}), kRed);
    expectColor(frame_->pixelAtDesign({1100, 500}), kGreen);
    expectColor(frame_->pixelAtDesign({400, 100}), kBlue);
    expectColor(frame_->pixelAtDesign({1100, 100}), kWhite);

    big->removeFromParent();
    Sprite* mirrored = Sprite::createWithTexture(quarters(64, 64));
    mirrored->setPosition(200, 200);
    mirrored->setScale(2);
    mirrored->setFlippedX(true);
    scene_->addChild(mirrored);
    Sprite* upsideDown = Sprite::createWithTexture(quarters(64, 64));
    upsideDown->setPosition(600, 200);
    upsideDown->setScale(2);
    upsideDown->setFlippedY(true);
    scene_->addChild(upsideDown);
    harness_.frame();
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({170, 230}), kGreen);
    expectColor(frame_->pixelAtDesign({230, 230}), kRed);
    expectColor(frame_->pixelAtDesign({170, 170}), kWhite);
    expectColor(frame_->pixelAtDesign({570, 230}), kBlue);
    expectColor(frame_->pixelAtDesign({630, 170}), kGreen);
}

TEST_F(RenderTest, HugeTurnedAndSlightlyShrunkImagesDrawWithoutFault) {
    // Sizes at which SDL's own software triangles read far outside the image.
    Sprite* turned = Sprite::createWithTexture(quarters(1136, 640));
    turned->setScale(4);
    turned->setRotation(45);
    turned->setPosition(568, 320);
    scene_->addChild(turned);
    harness_.frame();
    drawAt(1136, 640);
    // Reading outside the image shows as colours that are not in it.
    auto strayPixels = [this](std::initializer_list<Color4B> allowed) {
        int stray = 0;
        for (int y = 4; y < 636; y += 4) {
            for (int x = 4; x < 1132; x += 4) {
                const Color4B p = frame_->pixel(x, y);
                bool known = false;
                for (Color4B a : allowed) {
                    known = known || (std::abs(p.r - a.r) < 8 && std::abs(p.g - a.g) < 8 &&
                                      std::abs(p.b - a.b) < 8);
                }
                stray += known ? 0 : 1;
            }
        }
        return stray;
    };
    EXPECT_EQ(strayPixels({kRed, kGreen, kBlue, kWhite}), 0);
    turned->removeFromParent();
    Sprite* shrunk = Sprite::createWithTexture(solid(kBlue, 1136, 640));
    shrunk->setScale(1135.0f / 1136.0f, 639.0f / 640.0f);
    shrunk->setPosition(568, 320);
    shrunk->setRotation(0.01f);  // through triangles, not a copy
    scene_->addChild(shrunk);
    harness_.frame();
    frame_->drawScene();
    EXPECT_EQ(strayPixels({kBlue}), 0);

    // The very triangle on which SDL 2.26's software renderer reads 1 MB outside the image.
    shrunk->removeFromParent();
    harness_.frame();
    TexturePtr green = solid(kGreen, 1136, 640);
    const Vertex corners[3] = {
        {{0, 1}, {0, 1}, kWhite}, {{1135, 1}, {1, 1}, kWhite}, {{1135, 640}, {1, 0}, kWhite}};
    SdlRenderer& r = frame_->renderer();
    r.beginFrame(1136, 640);
    r.drawTriangles(green.get(), corners, 3, nullptr, 0, BlendMode::Alpha);
    r.endFrame();
    int wrong = 0;
    for (int y = 4; y < 636; y += 3) {
        for (int x = 4; x < 1132; x += 3) {
            // Right of the long edge from (0, 639) to (1135, 0), inside the other two.
            const bool inside = x + 4 < 1135 && y + 4 < 639 && y > 639 - x * 639 / 1135 + 4;
            if (inside && frame_->pixel(x, y) != kGreen) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    expectColor(frame_->pixelAtDesign({100, 500}), kBlack);
}

TEST_F(RenderTest, TurnedPicturesLayerInDrawingOrderWhateverDrawsThem) {
    // On a frame in memory turned pictures are filled straight into its pixels while copies and
    // off-screen images (whose pixels only SDL has) go through SDL: the layers must still land
    // in the order drawn.
    drawAt(1136, 640);
    SdlRenderer& r = frame_->renderer();
    r.beginFrame(1136, 640);
    r.beginOffscreen({0, 0}, {1136, 640});
    drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, 100, 100}, {200, 100}, {}, kGreen);
    TexturePtr offscreen = r.endOffscreen();
    ASSERT_TRUE(offscreen);
    drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kBlue);
    TexturePtr red = solid(kRed, 16, 16);
    const Affine turned{std::cos(0.3f), std::sin(0.3f), -std::sin(0.3f), std::cos(0.3f), 300, 200};
    drawTexturedQuad(r, red.get(), turned, {200, 200}, {0, 0, 16, 16}, kWhite);
    drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, 380, 280}, {40, 40}, {}, kWhite);
    // The off-screen picture, a quarter turn about its lower-left corner at (1136, 0).
    const Affine quarterTurn{0, 1, -1, 0, 1136, 0};
    drawTexturedQuad(
        r, offscreen.get(), quarterTurn, {1136, 640},
        {0, 0, static_cast<float>(offscreen->width()), static_cast<float>(offscreen->height())},
        kWhite);
    r.endFrame();
    expectColor(frame_->pixelAtDesign({50, 600}), kBlue);
    expectColor(frame_->pixelAtDesign({330, 300}), kRed);
    expectColor(frame_->pixelAtDesign({400, 300}), kWhite);
    // (200, 150) of the picture lands at (1136 - 150, 200).
    expectColor(frame_->pixelAtDesign({986, 200}), kGreen);
    expectColor(frame_->pixelAtDesign({986, 320}), kBlue);
}

TEST_F(RenderTest, AnOffscreenImageWithSeeThroughPartsIsStillBlended) {
    drawAt(1136, 640);
    SdlRenderer& r = frame_->renderer();
    const Affine at{1, 0, 0, 1, 100, 100};
    for (const bool coverFirst : {true, false}) {
        SCOPED_TRACE(coverFirst);
        r.beginFrame(1136, 640);
        drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kBlue);
        r.beginOffscreen({0, 0}, {1136, 640});
        if (coverFirst) drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kGreen);
        drawTexturedQuad(r, nullptr, at, {50, 50}, {}, {255, 0, 0, 128});
        TexturePtr image = r.endOffscreen();
        // Drawn as a mesh, the way grids draw theirs.
        const Vertex mesh[4] = {{{0, 0}, {0, 1}, kWhite},
                                {{1136, 0}, {1, 1}, kWhite},
                                {{1136, 640}, {1, 0}, kWhite},
                                {{0, 640}, {0, 0}, kWhite}};
        const int indices[] = {0, 1, 2, 0, 2, 3, 0, 1, 2};
        r.drawTriangles(image.get(), mesh, 4, indices, 9, BlendMode::Alpha);
        r.endFrame();
        if (coverFirst) {
            expectColor(frame_->pixelAtDesign({125, 125}), {128, 127, 0, 255}, 3);
            expectColor(frame_->pixelAtDesign({500, 500}), kGreen);
        } else {
            // Half-transparent red over nothing, then over the blue frame.
            const Color4B c = frame_->pixelAtDesign({125, 125});
            EXPECT_GT(c.b, 60) << "the blue underneath shows through";
            EXPECT_GT(c.r, 30);
            expectColor(frame_->pixelAtDesign({500, 500}), kBlue);
        }
    }
}

// The warp of the rippling backdrops: the whole design area through a 30 x 30 mesh.
constexpr int kWarpCells = 30;
constexpr Size kDesign{1136, 640};
constexpr Color4B kMagenta{255, 0, 255, 255};

// Waves like the backdrops' at the moment `phase`: `amplitude` points both ways.
std::vector<Vec2> waveOffsets(float amplitude, float phase = 2.1f) {
    std::vector<Vec2> offsets;
    for (int j = 0; j <= kWarpCells; ++j) {
        for (int i = 0; i <= kWarpCells; ++i) {
            const float x = kDesign.width * static_cast<float>(i) / kWarpCells;
            const float y = kDesign.height * static_cast<float>(j) / kWarpCells;
            offsets.push_back(
                {std::sin(phase + y * 0.01f) * amplitude, std::sin(phase + x * 0.01f) * amplitude});
        }
    }
    return offsets;
}

// Red rises to the right, green upwards; unless `smooth`, blue changes from texel to texel so
// that a misplaced pixel shows.
TexturePtr pattern(int w, int h, bool smooth, uint8_t alpha = 255) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            px.insert(px.end(),
                      {static_cast<uint8_t>(x * 255 / (w - 1)),
                       static_cast<uint8_t>(255 - y * 255 / (h - 1)),
                       static_cast<uint8_t>(smooth ? 128 : (x * 7 + y * 13) & 255), alpha});
        }
    }
    return std::make_shared<Texture>("pattern", w, h, std::move(px));
}

class WarpTest : public RenderTest {
  protected:
    // `picture` drawn off screen reaching a little past the design area, as the backdrops do,
    // so that the image is known to be opaque.
    TexturePtr takeOffscreen(const Texture& picture) {
        SdlRenderer& r = frame_->renderer();
        r.beginOffscreen({0, 0}, kDesign);
        drawTexturedQuad(
            r, &picture, Affine{1, 0, 0, 1, -2, -2}, {kDesign.width + 4, kDesign.height + 4},
            {0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())},
            kWhite);
        return r.endOffscreen();
    }

    // The frame after drawing `picture` off screen over the design area and then warping it,
    // through the renderer's own way or through the triangle mesh, over magenta.
    std::vector<uint8_t> warped(const Texture& picture, const std::vector<Vec2>& offsets,
                                bool asMesh, const Affine& world = Affine::identity()) {
        SdlRenderer& r = frame_->renderer();
        r.beginFrame(frame_->width(), frame_->height(), kMagenta);
        TexturePtr image = takeOffscreen(picture);
        if (asMesh) {
            r.Renderer::drawWarpedImage(image.get(), world, kDesign, kWarpCells, kWarpCells,
                                        offsets, kWhite, BlendMode::Alpha);
        } else {
            r.drawWarpedImage(image.get(), world, kDesign, kWarpCells, kWarpCells, offsets, kWhite,
                              BlendMode::Alpha);
        }
        r.endFrame();
        return frame_->rgba();
    }
};

TEST_F(WarpTest, AFlatWarpIsThePlainImagePixelForPixel) {
    for (const Size frame : {Size{1136, 640}, Size{2340, 1080}}) {
        SCOPED_TRACE(frame.width);
        drawAt(static_cast<int>(frame.width), static_cast<int>(frame.height));
        const TexturePtr picture = pattern(1136, 640, false);
        const std::vector<uint8_t> flat =
            warped(*picture, std::vector<Vec2>((kWarpCells + 1) * (kWarpCells + 1)), false);
        SdlRenderer& r = frame_->renderer();
        r.beginFrame(frame_->width(), frame_->height(), kMagenta);
        TexturePtr image = takeOffscreen(*picture);
        drawTexturedQuad(
            r, image.get(), Affine::identity(), kDesign,
            {0, 0, static_cast<float>(image->width()), static_cast<float>(image->height())},
            kWhite);
        r.endFrame();
        EXPECT_TRUE(flat == frame_->rgba());
    }
}

// A see-through picture (as the grass over the play room is) is warped through the same copies
// as an opaque one, blended once: where pieces overlap it must not show twice as strong.
TEST_F(WarpTest, AGentleWarpLooksLikeTheMeshAndOpensNoCrack) {
    struct Case {
        Size frame;
        float phase;
        uint8_t alpha;
        bool bottomOnly = false;  // wholly see-through over its top, like the grass
    };
    const Case cases[] = {{{1136, 640}, 0.0f, 255},       {{1136, 640}, 2.1f, 255},
                          {{2340, 1080}, 4.4f, 255},      {{2340, 1080}, 2.1f, 255},
                          {{1500, 1000}, 5.3f, 255},      {{1136, 640}, 2.1f, 200},
                          {{2340, 1080}, 4.4f, 120},      {{1136, 640}, 0.0f, 0},
                          {{1136, 640}, 2.1f, 255, true}, {{2340, 1080}, 4.4f, 200, true}};
    for (const auto& [frame, phase, alpha, bottomOnly] : cases) {
        SCOPED_TRACE(testing::Message()
                     << frame.width << " at phase " << phase << ", alpha "
                     << static_cast<int>(alpha) << (bottomOnly ? ", bottom" : ""));
        drawAt(static_cast<int>(frame.width), static_cast<int>(frame.height));
        const TexturePtr picture = pattern(256, 256, true, alpha);
        if (bottomOnly) {
            // Clear over the top quarter, then fading in (a hard edge would show the copies'
            // whole-pixel steps).
            std::vector<uint8_t> px = picture->pixels();
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 256; ++x) {
                    uint8_t& a = px[(static_cast<size_t>(y) * 256 + x) * 4 + 3];
                    a = static_cast<uint8_t>(y < 64 ? 0 : a * (y - 64) / 192);
                }
            }
            picture->replacePixels(256, 256, px);
        }
        const std::vector<Vec2> offsets = waveOffsets(5, phase);
        const std::vector<uint8_t> copies = warped(*picture, offsets, false);
        const std::vector<uint8_t> mesh = warped(*picture, offsets, true);
        // The edges move by up to the amplitude; inside them the image shows everywhere.
        const int marginX = static_cast<int>(std::ceil(6 * frame.width / kDesign.width));
        const int marginY = static_cast<int>(std::ceil(6 * frame.height / kDesign.height));
        int cracks = 0, unlike = 0, largest = 0;
        for (int y = marginY; y < frame_->height() - marginY; ++y) {
            for (int x = marginX; x < frame_->width() - marginX; ++x) {
                const size_t at = (static_cast<size_t>(y) * frame_->width() + x) * 4;
                if (alpha == 255 && !bottomOnly && copies[at] == 255 && copies[at + 1] == 0 &&
                    copies[at + 2] == 255) {
                    ++cracks;
                }
                int diff = 0;
                for (size_t c = 0; c < 3; ++c)
                    diff = std::max(diff, std::abs(copies[at + c] - mesh[at + c]));
                largest = std::max(largest, diff);
                // Where the alpha changes steeply the copies' whole-pixel steps show a shade more.
                if (diff > (bottomOnly ? 4 : 3)) ++unlike;
            }
        }
        EXPECT_EQ(cracks, 0);
        EXPECT_EQ(unlike, 0) << "largest difference " << largest;
        if (alpha > 0) {
            EXPECT_TRUE(copies != mesh) << "drawn as copies, not as the mesh";
        }
    }
}

TEST_F(WarpTest, WarpsTheCopiesCannotDrawGoThroughTheMesh) {
    drawAt(1136, 640);
    struct Case {
        const char* what;
        uint8_t alpha;
        float amplitude;
        Affine world;
    };
    const Case cases[] = {
        {"waves too steep for copies", 255, 60, Affine::identity()},
        {"a mirrored grid", 255, 5, Affine{-1, 0, 0, 1, 1136, 0}},
        {"a stretched grid", 255, 5, Affine{2, 0, 0, 1, -568, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TexturePtr picture = pattern(256, 256, true, c.alpha);
        const std::vector<Vec2> offsets = waveOffsets(c.amplitude);
        EXPECT_TRUE(warped(*picture, offsets, false, c.world) ==
                    warped(*picture, offsets, true, c.world));
    }
}

// What a grid's children look like at one step of the test below.
struct GridChildren {
    Vec2 aAt{400, 300};
    Color3B aTint{255, 255, 255};
    uint8_t bOpacity = 255;
    bool bVisible = true;
    bool withC = false;
};

// A rippling grid over two sprites (and a third when asked), the ripples held still.
GridNode* gridOver(const GridChildren& c, const TexturePtr& a, const TexturePtr& b) {
    GridNode* grid = GridNode::create();
    grid->setGridSize(kWarpCells, kWarpCells);
    std::vector<float> rise, sway;
    for (int i = 0; i <= kWarpCells; ++i)
        rise.push_back(4 * std::sin(0.7f * static_cast<float>(i)));
    for (int j = 0; j <= kWarpCells; ++j)
        sway.push_back(3 * std::cos(0.5f * static_cast<float>(j)));
    grid->setSeparableOffsets(rise, sway);
    // At their own sizes: a picture stretched afresh and one kept stretched may differ by a
    // shade at an edge, which is not what this is about.
    Sprite* spriteA = Sprite::createWithTexture(a);
    spriteA->setPosition(c.aAt);
    spriteA->setColor(c.aTint);
    grid->addChild(spriteA);
    Sprite* spriteB = Sprite::createWithTexture(b);
    spriteB->setPosition(700, 320);
    spriteB->setOpacity(c.bOpacity);
    spriteB->setVisible(c.bVisible);
    grid->addChild(spriteB);
    if (c.withC) grid->addChild(Sprite::createWithTexture(solid(kBlue)));
    return grid;
}

TEST_F(RenderTest, AGridKeepsItsChildrensImageOnlyWhileTheyDrawTheSame) {
    // One grid lives through every step, changed as it goes; at each step a new grid built the
    // way the first one now is must look exactly like it.
    drawAt(1136, 640);
    const TexturePtr a = pattern(64, 48, false);
    const TexturePtr b = pattern(80, 60, true, 200);
    GridChildren now;
    GridNode* lasting = gridOver(now, a, b);
    scene_->addChild(lasting);
    auto sprite = [&](int index) { return static_cast<Sprite*>(lasting->getChildren()[index]); };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawsAgain;
    };
    std::vector<uint8_t> blue;
    for (int i = 0; i < 64 * 48; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
    const Step steps[] = {
        {"first frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"moved",
         [&] {
             now.aAt = {430, 310};
             sprite(0)->setPosition(now.aAt);
         },
         true},
        {"faded",
         [&] {
             now.bOpacity = 120;
             sprite(1)->setOpacity(120);
         },
         true},
        {"new pixels", [&] { a->replacePixels(64, 48, blue); }, true},
        {"hidden",
         [&] {
             now.bVisible = false;
             sprite(1)->setVisible(false);
         },
         true},
        {"a child added",
         [&] {
             now.withC = true;
             lasting->addChild(Sprite::createWithTexture(solid(kBlue)));
         },
         true},
        {"tinted",
         [&] {
             now.aTint = {255, 120, 60};
             sprite(0)->setColor(now.aTint);
         },
         true},
        {"nothing changed again", [] {}, false},
    };
    SdlRenderer& r = frame_->renderer();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const size_t begun = r.offscreenImagesBegun();
        frame_->drawNode(lasting);
        EXPECT_EQ(r.offscreenImagesBegun() - begun, step.drawsAgain ? 1u : 0u);
        const std::vector<uint8_t> kept = frame_->rgba();
        GridNode* fresh = gridOver(now, a, b);
        scene_->addChild(fresh);
        frame_->drawNode(fresh);
        EXPECT_TRUE(frame_->rgba() == kept);
        fresh->removeFromParent();
    }
}

TEST_F(RenderTest, AKeptRipplingImageLooksInLaterFramesAsInTheFrameThatMadeIt) {
    // From its second frame on, a kept image is copied from texels read back once; a new image
    // (another picture in the grid) must show at once, and keep showing, in place of the old.
    GridNode* grid = GridNode::create();
    grid->setGridSize(kWarpCells, kWarpCells);
    std::vector<float> rise, sway;
    for (int i = 0; i <= kWarpCells; ++i) rise.push_back(4 * std::sin(0.7f + 0.31f * i));
    for (int j = 0; j <= kWarpCells; ++j) sway.push_back(4 * std::sin(1.9f + 0.23f * j));
    grid->setSeparableOffsets(rise, sway);
    Sprite* picture = Sprite::createWithTexture(pattern(1400, 860, false));
    picture->setPosition(568, 320);
    grid->addChild(picture);
    scene_->addChild(grid);
    for (const Size frame : {Size{1136, 640}, Size{2340, 1080}}) {
        SCOPED_TRACE(frame.width);
        picture->setTexture(pattern(1400, 860, false));
        harness_.frame();
        drawAt(static_cast<int>(frame.width), static_cast<int>(frame.height));
        const std::vector<uint8_t> made = frame_->rgba();
        for (int i = 0; i < 2; ++i) frame_->drawScene();
        EXPECT_TRUE(frame_->rgba() == made);

        picture->setTexture(pattern(1400, 860, true));
        frame_->drawScene();
        const std::vector<uint8_t> remade = frame_->rgba();
        EXPECT_FALSE(remade == made);
        for (int i = 0; i < 2; ++i) frame_->drawScene();
        EXPECT_TRUE(frame_->rgba() == remade);
    }
}

TEST_F(RenderTest, AStillBackdropUnderItsRipplingCopyLooksAsWhenDrawnWhole) {
    // The backdrops' arrangement: a picture over the whole frame, the same picture rippling
    // over it. The still one is copied only where the ripples may leave it showing; a frame with
    // any draw in between (a sprite at no opacity) copies it whole, and must look the same.
    const TexturePtr picture = pattern(1400, 860, false);
    struct Case {
        Size frame;
        float phase, amplitude;
    };
    const Case cases[] = {{{1136, 640}, 0.3f, 5},  {{1136, 640}, 2.1f, 5},
                          {{2340, 1080}, 4.4f, 5}, {{2340, 1080}, 1.2f, 8},
                          {{1500, 1000}, 5.3f, 5}, {{1136, 640}, 3.7f, 12}};
    for (const auto& [frame, phase, amplitude] : cases) {
        SCOPED_TRACE(testing::Message()
                     << frame.width << " at phase " << phase << ", amplitude " << amplitude);
        std::vector<uint8_t> shots[2];
        for (const bool between : {false, true}) {
            Node* root = Node::create<Node>();
            Sprite* still = Sprite::createWithTexture(picture);
            still->setPosition(568, 320);
            root->addChild(still);
            if (between) {
                Sprite* nothing = Sprite::createWithTexture(solid(kRed));
                nothing->setOpacity(0);
                root->addChild(nothing);
            }
            GridNode* grid = GridNode::create();
            grid->setGridSize(kWarpCells, kWarpCells);
            std::vector<float> rise, sway;
            for (int i = 0; i <= kWarpCells; ++i) {
                rise.push_back(amplitude * std::sin(phase + 37.9f * static_cast<float>(i) * 0.01f));
            }
            for (int j = 0; j <= kWarpCells; ++j) {
                sway.push_back(amplitude * std::sin(phase + 21.3f * static_cast<float>(j) * 0.01f));
            }
            grid->setSeparableOffsets(rise, sway);
            Sprite* rippling = Sprite::createWithTexture(picture);
            rippling->setPosition(568, 320);
            grid->addChild(rippling);
            root->addChild(grid);
            scene_->addChild(root);
            drawAt(static_cast<int>(frame.width), static_cast<int>(frame.height));
            // From the second frame on the grid reuses its image, as a still backdrop's does in
            // every later frame, and nothing else comes between the two backdrops.
            frame_->drawNode(root, kMagenta);
            frame_->drawNode(root, kMagenta);
            shots[between ? 1 : 0] = frame_->rgba();
            root->removeFromParent();
        }
        size_t unlike = 0;
        for (size_t k = 0; k < shots[0].size(); ++k) unlike += shots[0][k] != shots[1][k];
        EXPECT_EQ(unlike, 0u);
    }
}

// A rectangle of one colour without a picture.
class FlatQuad : public Node {
  public:
    explicit FlatQuad(Color4B color) : color_(color) {}
    void draw(Renderer& renderer, const Affine& world, const DrawState&) override {
        drawTexturedQuad(renderer, nullptr, world, getContentSize(), {}, color_);
    }

  private:
    Color4B color_;
};

TEST_F(RenderTest, WhatTheFirstDrawsLeaveUncoveredShowsTheClearNeverTheFrameBefore) {
    // A frame in memory is cleared only once something draws that does not cover it whole with
    // an opaque copy, and before that draw. After a blue frame, none of these frames (nothing
    // in them is blue) may keep a trace of it, and each shows what it draws, in the first frame
    // of a scene and once its pictures are kept stretched.
    const TexturePtr backdrop = solid(kGreen, 1136, 640);
    const TexturePtr large = solid(kGreen, 1400, 860);
    auto atCentre = [](Node* n) {
        n->setPosition(568, 320);
        return n;
    };
    constexpr Color4B tint{200, 255, 0, 255};
    const struct {
        const char* name;
        std::function<void(Node*)> build;
        Color4B centre;
        std::optional<Color4B> corner;  // the top-left pixel
    } cases[] = {
        {"nothing", [](Node*) {}, kBlack, kBlack},
        {"a small sprite",
         [](Node* r) {
             r->addChild(block(kRed, {568, 320}, {40, 40}));
         },
         kRed, kBlack},
        {"a flat quad",
         [&](Node* r) {
             Node* quad = Node::create<FlatQuad>(kRed);
             quad->setContentSize({40, 40});
             quad->setAnchorPoint({0.5f, 0.5f});
             r->addChild(atCentre(quad));
         },
         kRed, kBlack},
        {"a backdrop at its own size, then a sprite",
         [&](Node* r) {
             r->addChild(atCentre(Sprite::createWithTexture(backdrop)));
             r->addChild(block(kRed, {100, 100}, {40, 40}));
         },
         kGreen, kGreen},
        {"a stretched backdrop",
         [](Node* r) {
             r->addChild(block(kGreen, {568, 320}, {1136, 640}));
         },
         kGreen, kGreen},
        {"a tinted stretched backdrop",
         [&](Node* r) {
             Sprite* s = block({255, 255, 0, 255}, {568, 320}, {1136, 640});
             s->setColor({tint.r, tint.g, tint.b});
             r->addChild(s);
         },
         tint, tint},
        {"a backdrop a little short of the left edge",
         [](Node* r) {
             r->addChild(block(kGreen, {568.6f, 320}, {1136, 640}));
         },
         kGreen, std::nullopt},
        {"a see-through cover",
         [&](Node* r) {
             r->addChild(atCentre(Sprite::createWithTexture(solid({255, 0, 0, 128}, 1136, 640))));
         },
         {128, 0, 0, 255},
         Color4B{128, 0, 0, 255}},
        {"a mirrored backdrop",
         [&](Node* r) {
             Sprite* s = Sprite::createWithTexture(backdrop);
             s->setFlippedX(true);
             r->addChild(atCentre(s));
         },
         kGreen, kGreen},
        {"a turned backdrop",
         [&](Node* r) {
             Sprite* s = Sprite::createWithTexture(backdrop);
             s->setRotation(3);
             s->setScale(1.2f);
             r->addChild(atCentre(s));
         },
         kGreen, kGreen},
        {"a backdrop under its rippling copy",
         [&](Node* r) {
             r->addChild(atCentre(Sprite::createWithTexture(large)));
             GridNode* grid = GridNode::create();
             grid->setGridSize(kWarpCells, kWarpCells);
             grid->setSeparableOffsets(std::vector<float>(kWarpCells + 1, 4.0f),
                                       std::vector<float>(kWarpCells + 1, -3.0f));
             grid->addChild(atCentre(Sprite::createWithTexture(large)));
             r->addChild(grid);
         },
         kGreen, kGreen},
    };
    drawAt(1136, 640);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* blue = block(kBlue, {568, 320}, {1200, 700});
        scene_->addChild(blue);
        harness_.frame();
        frame_->drawScene();
        ASSERT_EQ(frame_->pixel(5, 5).b, 255);
        blue->removeFromParent();
        Node* root = Node::create<Node>();
        c.build(root);
        scene_->addChild(root);
        for (int i = 0; i < 3; ++i) {
            harness_.frame();
            frame_->drawScene();
            const std::vector<uint8_t> drawn = frame_->rgba();
            size_t blueLeft = 0;
            for (size_t k = 2; k < drawn.size(); k += 4) blueLeft += drawn[k] != 0;
            EXPECT_EQ(blueLeft, 0u) << "frame " << i;
            expectColor(frame_->pixelAtDesign({568, 320}), c.centre, 3);
            if (c.corner) expectColor(frame_->pixel(0, 0), *c.corner, 3);
        }
        root->removeFromParent();
    }
}

TEST_F(RenderTest, ATextureIsUploadedAgainWhenItsPixelsChange) {
    drawAt(1136, 640);
    TexturePtr t = solid(kRed);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(400, 400);
    scene_->addChild(s);
    harness_.frame();
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({400, 400}), kRed);
    std::vector<uint8_t> green;
    for (int i = 0; i < 64; ++i) green.insert(green.end(), {0, 255, 0, 255});
    t->replacePixels(8, 8, green);
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({400, 400}), kGreen);
    EXPECT_EQ(frame_->renderer().uploadedTextureCount(), 1u);
}

TEST_F(RenderTest, CopiesOfTexturesNotDrawnForAWhileAreDropped) {
    drawAt(1136, 640);
    Sprite* s = block(kRed, {400, 400}, {10, 10});
    scene_->addChild(s);
    harness_.frame();
    frame_->drawScene();
    EXPECT_EQ(frame_->renderer().uploadedTextureCount(), 1u);
    s->removeFromParent();
    harness_.frame();
    for (uint64_t i = 0; i <= SdlRenderer::kIdleFramesBeforeDrop; ++i) frame_->drawScene();
    EXPECT_EQ(frame_->renderer().uploadedTextureCount(), 0u);
}

// A soft-edged picture: colour from the position, alpha falling off to the right.
TexturePtr gradient(int w, int h) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            px.insert(px.end(),
                      {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 128,
                       static_cast<uint8_t>(255 - x * 200 / w)});
        }
    }
    return std::make_shared<Texture>("gradient", w, h, std::move(px));
}

// Wholly see-through but for a patterned box at (`x`, `y`) of `w` by `h` texels; the clear
// texels carry colour, so that a misplaced copy of them would still not show.
TexturePtr margined(int side, int x, int y, int w, int h) {
    std::vector<uint8_t> px;
    for (int ty = 0; ty < side; ++ty) {
        for (int tx = 0; tx < side; ++tx) {
            const bool inside = tx >= x && tx < x + w && ty >= y && ty < y + h;
            px.insert(px.end(), {static_cast<uint8_t>(tx * 4), static_cast<uint8_t>(ty * 4),
                                 static_cast<uint8_t>((tx * 7 + ty * 13) & 255),
                                 static_cast<uint8_t>(inside ? 80 + (tx * 5 + ty * 3) % 176 : 0)});
        }
    }
    return std::make_shared<Texture>("margined", side, side, std::move(px));
}

TEST_F(RenderTest, APicturesSeeThroughMarginsAreSkippedWithoutChangingAPixel) {
    // Pictures drawn one texel to one pixel and stretched, tinted, faded and added, over a
    // patterned frame: what shows must be what SDL draws when copying the whole picture.
    struct Draw {
        int x, y;  // top-left pixel
        int side;  // pixels on screen across
        SDL_BlendMode blend;
        SDL_Color tint;
        SDL_Rect part{0, 0, 64, 64};  // of the picture
    };
    const Draw draws[] = {
        {100, 80, 64, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
        {300, 90, 64, SDL_BLENDMODE_BLEND, {200, 255, 120, 170}},
        {500, 70, 64, SDL_BLENDMODE_ADD, {255, 180, 255, 255}},
        {90, 300, 160, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
        {400, 280, 211, SDL_BLENDMODE_BLEND, {255, 120, 200, 200}},
        {700, 260, 150, SDL_BLENDMODE_ADD, {255, 255, 255, 255}},
        {900, 60, 30, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, {25, 9, 30, 20}},
        {900, 300, 90, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, {25, 9, 30, 20}}};
    const TexturePtr picture = margined(64, 21, 17, 19, 26);
    const TexturePtr backdrop = pattern(1136, 640, false);

    // SDL on its own, every picture copied whole.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    auto upload = [&](const Texture& t) {
        // In the renderer's own format, so that SDL blends through the same code.
        SDL_Texture* made = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        std::vector<uint8_t> argb(t.pixels().size());
        SDL_ConvertPixels(t.width(), t.height(), SDL_PIXELFORMAT_RGBA32, t.pixels().data(),
                          t.width() * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), t.width() * 4);
        SDL_UpdateTexture(made, nullptr, argb.data(), t.width() * 4);
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        return made;
    };
    SDL_Texture* under = upload(*backdrop);
    SDL_Texture* over = upload(*picture);
    SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, under, nullptr, nullptr);
    for (const Draw& d : draws) {
        SDL_SetTextureBlendMode(over, d.blend);
        SDL_SetTextureColorMod(over, d.tint.r, d.tint.g, d.tint.b);
        SDL_SetTextureAlphaMod(over, d.tint.a);
        const SDL_Rect at{d.x, d.y, d.side, d.side * d.part.h / d.part.w};
        SDL_RenderCopy(sdl, over, &d.part, &at);
    }
    SDL_RenderPresent(sdl);
    std::vector<uint8_t> expected(1136u * 640u * 4u);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), 1136 * 4);
    SDL_DestroyTexture(under);
    SDL_DestroyTexture(over);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);

    Sprite* back = Sprite::createWithTexture(backdrop);
    back->setPosition(568, 320);
    scene_->addChild(back);
    for (const Draw& d : draws) {
        Sprite* s = Sprite::createWithTexture(picture);
        s->setTextureRect({static_cast<float>(d.part.x), static_cast<float>(d.part.y),
                           static_cast<float>(d.part.w), static_cast<float>(d.part.h)});
        s->setAnchorPoint({0, 1});
        s->setPosition(static_cast<float>(d.x), 640.0f - static_cast<float>(d.y));
        s->setScale(static_cast<float>(d.side) / static_cast<float>(d.part.w));
        s->setColor({d.tint.r, d.tint.g, d.tint.b});
        s->setOpacity(d.tint.a);
        if (d.blend == SDL_BLENDMODE_ADD) s->setBlendMode(BlendMode::Additive);
        scene_->addChild(s);
    }
    harness_.frame();
    drawAt(1136, 640);
    // The first frame stretches afresh; later ones blend the kept copies' visible parts.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) frame_->drawScene();
        const std::vector<uint8_t> drawn = frame_->rgba();
        size_t unlike = 0;
        for (size_t k = 0; k < drawn.size(); ++k) unlike += drawn[k] != expected[k];
        EXPECT_EQ(unlike, 0u);
    }
    EXPECT_GT(frame_->renderer().stretchedCopyBytes(), 0u);
}

TEST_F(RenderTest, APictureStretchedOnceLooksFrameAfterFrameAsWhenStretchedAfresh) {
    // Tinted, faded, see-through and opaque pictures drawn larger than their own size, on a
    // frame where everything is stretched: the copies kept from the first frames must give the
    // very pixels the first frame had.
    Sprite* soft = Sprite::createWithTexture(gradient(64, 48));
    soft->setScale(3.3f, 2.7f);
    soft->setPosition(300, 300);
    soft->setColor({255, 200, 120});
    soft->setOpacity(190);
    Sprite* plain = Sprite::createWithTexture(quarters(40, 40));
    plain->setScale(2.5f);
    plain->setPosition(800, 350);
    Sprite* tinted = Sprite::createWithTexture(quarters(40, 40));
    tinted->setScale(1.7f);
    tinted->setPosition(700, 150);
    tinted->setColor({120, 255, 255});
    for (Sprite* s : {soft, plain, tinted}) scene_->addChild(s);
    harness_.frame();
    drawAt(2340, 1080);
    const std::vector<uint8_t> fresh = frame_->rgba();
    EXPECT_EQ(frame_->renderer().stretchedCopyBytes(), 0u);
    for (int i = 0; i < 3; ++i) frame_->drawScene();
    EXPECT_GT(frame_->renderer().stretchedCopyBytes(), 0u);
    EXPECT_TRUE(frame_->rgba() == fresh);
}

TEST_F(RenderTest, AStretchedPictureShowsNewPixelsAndAGrowingOneIsNeverKept) {
    TexturePtr t = solid(kRed);
    Sprite* still = Sprite::createWithTexture(t);
    still->setScale(10);
    still->setPosition(300, 300);
    scene_->addChild(still);
    harness_.frame();
    drawAt(1136, 640);
    for (int i = 0; i < 3; ++i) frame_->drawScene();
    const size_t keptForStill = 80u * 80u * 4u;
    EXPECT_EQ(frame_->renderer().stretchedCopyBytes(), keptForStill);

    Sprite* growing = block(kBlue, {800, 300}, {40, 40});
    scene_->addChild(growing);
    std::vector<uint8_t> green;
    for (int i = 0; i < 64; ++i) green.insert(green.end(), {0, 255, 0, 255});
    t->replacePixels(8, 8, green);
    for (int i = 0; i < 10; ++i) {
        growing->setScale(static_cast<float>(6 + i));
        harness_.frame();
        frame_->drawScene();
        expectColor(frame_->pixelAtDesign({300, 300}), kGreen);
        expectColor(frame_->pixelAtDesign({800 + 2.5f * static_cast<float>(i), 300}), kBlue);
    }
    // A copy of the green picture besides the red one, idle now; none of the growing one.
    EXPECT_EQ(frame_->renderer().stretchedCopyBytes(), 2 * keptForStill);
    for (uint64_t i = 0; i <= SdlRenderer::kIdleFramesBeforeDrop; ++i) frame_->drawScene();
    // The red copy has gone; the grown sprite, still at last, is kept (15 times 8 pixels wide).
    EXPECT_EQ(frame_->renderer().stretchedCopyBytes(), keptForStill + 120u * 120u * 4u);
}

TEST_F(RenderTest, StretchedCopiesStayWithinAFewFramesOfPixels) {
    // Forty different pictures, each nearly a quarter of the frame: far more than is kept.
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(solid({static_cast<uint8_t>(i * 6), 100, 50, 200}));
        s->setScale(60.0f + static_cast<float>(i) * 0.25f, 40);
        s->setPosition(568, 320);
        scene_->addChild(s);
    }
    harness_.frame();
    drawAt(1136, 640);
    const std::vector<uint8_t> fresh = frame_->rgba();
    for (int i = 0; i < 5; ++i) frame_->drawScene();
    const size_t framePixels = 1136u * 640u * 4u;
    EXPECT_GT(frame_->renderer().stretchedCopyBytes(), 0u);
    EXPECT_LE(frame_->renderer().stretchedCopyBytes(), 3 * framePixels);
    EXPECT_TRUE(frame_->rgba() == fresh);
}

TEST_F(RenderTest, ATextureWithoutPixelsDrawsNothing) {
    scene_->addChild(block(kBlue, {400, 400}, {40, 40}));
    auto broken = std::make_shared<Texture>("broken", 8, 8, std::vector<uint8_t>{});
    Sprite* s = Sprite::createWithTexture(broken);
    s->setPosition(400, 400);
    scene_->addChild(s);
    harness_.frame();
    drawAt(1136, 640);
    expectColor(frame_->pixelAtDesign({400, 400}), kBlue);
}

TEST_F(RenderTest, ACaptureDrawsOnePixelPerPointOverWhatIsThere) {
    Node* root = Node::create<Node>();
    root->addChild(block(kRed, {10, 10}, {4, 4}));
    scene_->addChild(root);
    std::vector<uint8_t> pixels(40 * 20 * 4, 0);
    pixels[(19 * 40 + 39) * 4 + 2] = 255;  // a blue corner that must stay
    pixels[(19 * 40 + 39) * 4 + 3] = 255;
    SdlCaptureRenderer capture;
    capture.capture(root, 40, 20, pixels);
    auto at = [&](int x, int yUp) {
        const size_t i = (static_cast<size_t>(19 - yUp) * 40 + static_cast<size_t>(x)) * 4;
        return Color4B{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(8, 8), kRed);
    EXPECT_EQ(at(5, 10), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(at(39, 0), kBlue);
}

}  // namespace
}  // namespace engine
