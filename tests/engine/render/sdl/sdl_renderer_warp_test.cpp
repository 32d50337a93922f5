// Rippling images on the SDL renderer: warps drawn as copies look like the mesh, and a grid
// keeps its image only while its children draw the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/grid_node.h"
#include "engine/render/sdl/render_fixture.h"

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
