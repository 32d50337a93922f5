// Pictures copied rather than drawn as triangles: see-through margins skipped and stretched
// copies kept, without a pixel's difference.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sdl/render_fixture.h"

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
