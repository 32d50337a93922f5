// What the renderer tests share: plain pictures, sprites of one colour, the backdrops' waves and
// a scene drawn on a software frame of any size.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/director.h"
#include "engine/render/sdl/software_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"

namespace engine {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

inline TexturePtr solid(Color4B c, int w = 8, int h = 8) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return std::make_shared<Texture>("solid", w, h, std::move(px));
}

// An image of four coloured quarters: red top-left, green top-right, blue bottom-left,
// white bottom-right.
inline TexturePtr quarters(int w, int h) {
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
inline Sprite* block(Color4B c, Vec2 at, Size size) {
    Sprite* s = Sprite::createWithTexture(solid(c));
    s->setScale(size.width / 8, size.height / 8);
    s->setPosition(at);
    return s;
}

inline void expectColor(Color4B actual, Color4B expected, int tolerance = 2) {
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

// The warp of the rippling backdrops: the whole design area through a 30 x 30 mesh.
constexpr int kWarpCells = 30;
constexpr Size kDesign{1136, 640};
constexpr Color4B kMagenta{255, 0, 255, 255};

// Waves like the backdrops' at the moment `phase`: `amplitude` points both ways.
inline std::vector<Vec2> waveOffsets(float amplitude, float phase = 2.1f) {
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
inline TexturePtr pattern(int w, int h, bool smooth, uint8_t alpha = 255) {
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

}  // namespace engine
