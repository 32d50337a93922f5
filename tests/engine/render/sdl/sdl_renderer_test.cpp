// The SDL renderer on a software frame: what must show where, through the fit, clips and fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/grid_node.h"
#include "engine/render/sdl/render_fixture.h"
#include "engine/render/sdl/sdl_capture_renderer.h"

namespace engine {
namespace {

// Draws small scenes and hand-made quads into a software frame, then reads single pixels back and
// compares them with the colour that should be there. Scene tests add nodes under scene_, step
// harness_, and draw with drawAt or drawScene, since the picture read from frame_ is the one last
// drawn. Other tests size the frame with drawAt and then talk to its renderer directly, between
// beginFrame and endFrame, to reach clips, off-screen images and raw triangles. Positions are in
// design units of 1136 x 640 with y up, while frame_->pixel counts real pixels from the top left.
TEST_F(RenderTest, ASpriteShowsItsColourAtItsPlaceAtEveryFrameSize) {
    scene_->addChild(block(kRed, {300, 200}, {20, 20}));
    harness_.frame();
    const struct { int w, h; } sizes[] = {{1136, 640}, {2340, 1080}, {640, 480}, {2048, 1536}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        drawAt(s.w, s.h);
        expectColor(frame_->pixelAtDesign({300, 200}), kRed);
        // The block is 20 wide about its centre, so its edges lie 10 away: 9 is just inside and
        // 11, below, just outside. The one-unit slack keeps rounding at the fractional scales out
        // of the result.
        expectColor(frame_->pixelAtDesign({300 - 9, 200 + 9}), kRed);
        expectColor(frame_->pixelAtDesign({300 - 11, 200}), kBlack);
        expectColor(frame_->pixelAtDesign({300, 200 + 11}), kBlack);
    }
}

// The two axes are stretched separately, by 2340 / 1136 across and 1080 / 640 = 1.6875 down, so no
// bars are left at the sides. The design centre gives y = (640 - 320) * 1.6875 = 540.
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
    // Design (284, 160) is a quarter of the way across and up: x = 2340 / 4 = 585 and y = (640 -
    // 160) * 1.6875 = 810, three quarters down the image. The next check looks at the spot where
    // the block would land if y were not turned over.
    expectColor(frame_->pixel(2340 / 4, 1080 * 3 / 4), kGreen);
    expectColor(frame_->pixel(2340 / 4, 1080 / 4), kBlack);
}

TEST_F(RenderTest, AHiddenNodeAndEverythingUnderItIsNotDrawn) {
    Sprite* hidden = block(kRed, {200, 200}, {40, 40});
    hidden->setVisible(false);
    scene_->addChild(hidden);
    Node* hiddenParent = Node::create<Node>();
    hiddenParent->setVisible(false);
    // This child is itself visible; only its parent is hidden. It must stay out of the picture
    // because the drawing stops at the parent.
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
    // Red goes under the additive green at the same place, so the order of these two children
    // matters only in that both must be there: the channels add up to yellow, with neither colour
    // covering the other.
    scene_->addChild(block(kRed, {500, 100}, {40, 40}));
    Sprite* added = block(kGreen, {500, 100}, {40, 40});
    added->setBlendMode(BlendMode::Additive);
    scene_->addChild(added);
    harness_.frame();
    drawAt(1136, 640);
    // White at opacity 128 over black gives 255 * 128 / 255 = 128 in each channel. The tolerance
    // of 3 allows for rounding in the blend.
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
    // One frame of the fade has already passed in the step above, so it is taken off here to stop
    // at 0.25 s, the exact middle of the 0.5 s fade.
    harness_.advance(0.25 - Harness::kFrame);
    frame_->drawScene();
    // Besides the centre, two points 2 units in from opposite corners are read, so a white cover
    // that falls short of the frame's edges is noticed.
    for (Vec2 p : {Vec2{568, 320}, Vec2{2, 2}, Vec2{1134, 638}})
        expectColor(frame_->pixelAtDesign(p), kWhite);

    // 0.35 s in: the new scene shows through 60 % white.
    harness_.advance(0.1);
    // The second half of the fade runs from 0.25 s to 0.5 s, so at 0.35 s the white is at (0.5 -
    // 0.35) / 0.25 = 0.6. Over blue that leaves red and green at 0.6 * 255 = 153 and blue at 255.
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({568, 320}), {153, 153, 255, 255}, 3);
    // This brings the time to 0.55 s, past the end of the fade, so no white may be left over the
    // new scene.
    harness_.advance(0.2);
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({568, 320}), kBlue);
}

TEST_F(RenderTest, ClipsIntersectAndAnEmptyClipDrawsNothing) {
    drawAt(1136, 640);
    SdlRenderer& r = frame_->renderer();
    r.beginFrame(1136, 640);
    r.pushClipRect({100, 100, 200, 200});
    // Clips are x, y, width, height, and a new one narrows those already pushed: 100 to 300 and
    // 200 to 500 leave 200 to 300 on both axes. The quad below covers the whole design area, so
    // its visible part is decided by the clips alone.
    r.pushClipRect({200, 200, 300, 300});
    drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kRed);
    r.popClipRect();
    // The first clip, 100 to 300, is still in force, so this one at 700 to 710 already leaves
    // nothing, and the next one at 800 must not open an area again. The green fill may show
    // nowhere.
    r.pushClipRect({700, 0, 10, 10});
    r.pushClipRect({800, 0, 10, 10});
    drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kGreen);
    // Three pops close the two empty clips and the first one. Together with the earlier pop they
    // match the four pushes, which the unclipped blue quad below depends on.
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
    // The points sit 5 to 10 units either side of the edges of the shared 200 to 300 square, and
    // inside both of the green clips. The last one is the middle of the blue quad at (1000, 500).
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
        // The origin and size are given in design units, but the image comes back in frame pixels:
        // 1136 units on this frame make it 2340 wide.
        r.beginOffscreen({0, 0}, {1136, 640});
        drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, 100, 100}, {50, 50}, {}, kGreen);
        TexturePtr image = r.endOffscreen();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 2340) << "drawn at the frame's density";
        // The target rectangle is in design units and the source rectangle in the image's own
        // pixels. Using the design size for the source would draw back only part of the image,
        // enlarged.
        drawTexturedQuad(
            r, image.get(), Affine::identity(), {1136, 640},
            {0, 0, static_cast<float>(image->width()), static_cast<float>(image->height())},
            kWhite);
        // The image is let go before the next pass asks for another. That is what allows one
        // target to serve the five passes, as the count after the loop requires.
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
        // The steps of 150 are wider than the 50-unit block, so blocks from different passes do
        // not overlap: 100 to 150, then 250 to 300, and so on to 850 to 900.
        const float x = 100.0f + 150.0f * static_cast<float>(i);
        r.beginFrame(1136, 640);
        r.beginOffscreen({0, 0}, {1136, 640});
        drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, x, 100}, {50, 50}, {}, kGreen);
        // The turned block comes only in even passes, so the area drawn into changes from pass to
        // pass. A clearing that covered only the current pass's area would leave the earlier red
        // behind.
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
        // No index list is given, so the six corners are taken in threes as they stand. Texture v
        // is 1 at the bottom corners and 0 at the top, as image rows run downwards while design y
        // runs up.
        r.drawTriangles(image.get(), corners, 6, nullptr, 0, BlendMode::Alpha);
        image.reset();
        r.endFrame();
        expectColor(frame_->pixelAtDesign({x + 25, 125}), kGreen);
        // The first point is the middle of an earlier green block. The second lies inside an
        // earlier turned block: from its corner (e, 400), the offset (5, 30) becomes (22, 21)
        // along its own sides of 60.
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
    // At three times its size the sprite is 3408 x 1920 and spans x from -636 to 2772, far past
    // the frame. Its quarters meet at (1068, 320), so x = 400 is in the left half and x = 1100
    // just inside the right.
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
    // A picture of 64 at scale 2 spans 136 to 264 here, and the points read are 30 units from its
    // centre. Flipping across swaps red with green and blue with white; the other sprite's
    // upside-down flip swaps red with blue and green with white.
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
    // At 4544 x 2560 the image still covers the frame at 45 degrees: a frame corner is about 652
    // units from the centre, less than the 1280 to the nearest side. Black is therefore absent
    // from the allowed colours, and a hole counts as stray.
    turned->setScale(4);
    turned->setRotation(45);
    turned->setPosition(568, 320);
    scene_->addChild(turned);
    harness_.frame();
    drawAt(1136, 640);
    // Reading outside the image shows as colours that are not in it.
    auto strayPixels = [this](std::initializer_list<Color4B> allowed) {
        int stray = 0;
        // One pixel in four is read each way, starting 4 in from the edge. The shrunk image below
        // stops half a pixel short of the frame on each side, and that border would otherwise be
        // counted as stray.
        for (int y = 4; y < 636; y += 4) {
            for (int x = 4; x < 1132; x += 4) {
                const Color4B p = frame_->pixel(x, y);
                bool known = false;
                for (Color4B a : allowed) {
                    // A pixel is known when its three colour channels are each within 7 of one
                    // allowed colour. Alpha is left out of the comparison.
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
    // From here the scene is not drawn at all, so the frame holds just this triangle over the
    // clear. The texture is passed as a bare pointer, and the local green keeps it alive through
    // the draw.
    r.beginFrame(1136, 640);
    r.drawTriangles(green.get(), corners, 3, nullptr, 0, BlendMode::Alpha);
    r.endFrame();
    int wrong = 0;
    for (int y = 4; y < 636; y += 3) {
        for (int x = 4; x < 1132; x += 3) {
            // Right of the long edge from (0, 639) to (1135, 0), inside the other two.
            const bool inside = x + 4 < 1135 && y + 4 < 639 && y > 639 - x * 639 / 1135 + 4;
            // The 4-pixel margin leaves out the edges, where rounding may go either way. At x =
            // 568 the long edge is at 639 - 319 = 320, so rows from 325 to 634 are checked.
            if (inside && frame_->pixel(x, y) != kGreen) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // At x = 100 the long edge is only about 57 units up, so this point lies well outside the
    // triangle and must still show the clear.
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
    // Only this rectangle of the off-screen image is painted. The rest stays see-through, and the
    // layers under it must remain visible when the image is laid over them at the end.
    drawTexturedQuad(r, nullptr, Affine{1, 0, 0, 1, 100, 100}, {200, 100}, {}, kGreen);
    TexturePtr offscreen = r.endOffscreen();
    ASSERT_TRUE(offscreen);
    drawTexturedQuad(r, nullptr, Affine::identity(), {1136, 640}, {}, kBlue);
    TexturePtr red = solid(kRed, 16, 16);
    const Affine turned{std::cos(0.3f), std::sin(0.3f), -std::sin(0.3f), std::cos(0.3f), 300, 200};
    // The turned red picture goes over the blue fill, and the white square after it lies wholly on
    // the red. A layer landing out of turn would change the colour at (330, 300) or (400, 300).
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
    // This is 20 units above the turned green but still within the off-screen picture, so blue
    // here shows that its empty part was blended and not copied.
    expectColor(frame_->pixelAtDesign({986, 320}), kBlue);
}

TEST_F(RenderTest, AnOffscreenImageWithSeeThroughPartsIsStillBlended) {
    drawAt(1136, 640);
    SdlRenderer& r = frame_->renderer();
    const Affine at{1, 0, 0, 1, 100, 100};
    // The first pass fills the image with opaque green before the half-clear red, the second
    // leaves the ground empty. Both go back through the same mesh, so a picture with gaps must not
    // be treated like a full one.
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
        // The first triangle is listed twice, so the lower-right half of the image is drawn over
        // itself. Both points read below lie above the diagonal, in the triangle drawn once, and
        // the repeat cannot change their colours.
        const int indices[] = {0, 1, 2, 0, 2, 3, 0, 1, 2};
        r.drawTriangles(image.get(), mesh, 4, indices, 9, BlendMode::Alpha);
        r.endFrame();
        if (coverFirst) {
            // Red at alpha 128 over green leaves 128 of red and 255 * 127 / 255 = 127 of green. No
            // blue may come through, because the green made the image opaque before the red was
            // blended in.
            expectColor(frame_->pixelAtDesign({125, 125}), {128, 127, 0, 255}, 3);
            expectColor(frame_->pixelAtDesign({500, 500}), kGreen);
        } else {
            // Half-transparent red over nothing, then over the blue frame.
            const Color4B c = frame_->pixelAtDesign({125, 125});
            // Only lower bounds are set, so the test asks that red and blue both be visible and
            // does not fix the exact mix.
            EXPECT_GT(c.b, 60) << "the blue underneath shows through";
            EXPECT_GT(c.r, 30);
            expectColor(frame_->pixelAtDesign({500, 500}), kBlue);
        }
    }
}

// A rectangle of one colour without a picture.
class FlatQuad : public Node {
  public:
    explicit FlatQuad(Color4B color) : color_(color) {}
    void draw(Renderer& renderer, const Affine& world, const DrawState&) override {
        // Without a texture the source rectangle has no meaning and is left empty. The size comes
        // from the node, so one without a content size has no area to fill; the draw state is
        // ignored, and color_ alone sets the colour.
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
    // Larger than the design area by 132 units at each side and 110 at top and bottom, so moving
    // it by a few units still leaves the frame covered.
    const TexturePtr large = solid(kGreen, 1400, 860);
    auto atCentre = [](Node* n) {
        n->setPosition(568, 320);
        return n;
    };
    // The tint multiplies the sprite's yellow channel by channel: 255 * 200 / 255 = 200, then 255,
    // then 0. Blue stays at zero, as the scan for leftovers needs.
    constexpr Color4B tint{200, 255, 0, 255};
    const struct {
        const char* name;
        std::function<void(Node*)> build;
        Color4B centre;
        // Left empty where the corner pixel is only partly covered and its shade is not fixed; the
        // scan for blue still includes that pixel.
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
             // The anchor goes to the middle, so that placing the quad at (568, 320) centres it on
             // the point that is read.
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
             // Moved 0.6 units to the right, the backdrop starts inside the first pixel column. It
             // no longer covers the whole frame, so the frame must be cleared first or blue would
             // show at the left edge.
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
             // The enlargement keeps the corners covered after the turn: a frame corner lies about
             // 584 units along the picture's width, beyond the 568 of half its plain size but
             // within the 682 of half the enlarged one.
             s->setScale(1.2f);
             r->addChild(atCentre(s));
         },
         kGreen, kGreen},
        {"a backdrop under its rippling copy",
         [&](Node* r) {
             r->addChild(atCentre(Sprite::createWithTexture(large)));
             GridNode* grid = GridNode::create();
             grid->setGridSize(kWarpCells, kWarpCells);
             // There is one offset for each grid line, hence one more than the number of cells.
             // Equal values along an axis shift the copy as a whole without bending it.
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
        // The blue frame must really be there first; otherwise finding no blue later would prove
        // nothing.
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
            // Bytes run red, green, blue, alpha, so starting at 2 and stepping by 4 visits the
            // blue of each pixel. Anything above zero counts, without tolerance, which works
            // because no case draws any blue.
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
    // The new pixels are 8 x 8 with four bytes each, 256 bytes in all. The same Texture object is
    // changed in place, so the renderer has to notice new contents behind a pointer it already
    // knows.
    t->replacePixels(8, 8, green);
    frame_->drawScene();
    expectColor(frame_->pixelAtDesign({400, 400}), kGreen);
    // The new upload must take the place of the old copy, not be kept beside it.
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
    // The bound is inclusive, so this draws one frame more than the idle limit. The sprite has
    // left the scene by then, and nothing renews the use of its copy.
    for (uint64_t i = 0; i <= SdlRenderer::kIdleFramesBeforeDrop; ++i) frame_->drawScene();
    EXPECT_EQ(frame_->renderer().uploadedTextureCount(), 0u);
}

TEST_F(RenderTest, ATextureWithoutPixelsDrawsNothing) {
    scene_->addChild(block(kBlue, {400, 400}, {40, 40}));
    // The texture claims 8 x 8 but holds no bytes, so an upload trusting its size would read past
    // the end. It lies over the blue block, which must show through as if nothing had been drawn.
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
    // Row 19 is the last of 20 and column 39 the last of 40, so this is the lower-right pixel, at
    // byte 799 * 4 = 3196. It is set before the capture to show that the buffer is not cleared.
    pixels[(19 * 40 + 39) * 4 + 2] = 255;  // a blue corner that must stay
    pixels[(19 * 40 + 39) * 4 + 3] = 255;
    SdlCaptureRenderer capture;
    capture.capture(root, 40, 20, pixels);
    auto at = [&](int x, int yUp) {
        // Rows are stored from the top while the checks count y upwards, so yUp 0 reads row 19 and
        // yUp 10 reads row 9.
        const size_t i = (static_cast<size_t>(19 - yUp) * 40 + static_cast<size_t>(x)) * 4;
        return Color4B{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_EQ(at(10, 10), kRed);
    // The block of 4 about (10, 10) covers 8 to 12, so at one pixel per unit (8, 8) is its lowest,
    // leftmost pixel. Column 5 is outside it and keeps the zeros the buffer started with.
    EXPECT_EQ(at(8, 8), kRed);
    EXPECT_EQ(at(5, 10), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(at(39, 0), kBlue);
}

}  // namespace
}  // namespace engine
