// createSprite and the Scale_In_out squeeze.
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/core/sprite_helpers.h"
#include "tests/game/game_fixture.h"

namespace game {
namespace {

// Both helpers are tried on a scene that is already running, because the squeeze is an action and
// needs frames to move. The constructor sets the design resolution, then builds and runs scene_,
// and each test hangs its sprite on that scene. The squeeze test counts frames to find the lowest
// scale and the exact frame in which the action ends.
class HelpersTest : public testing::GameTest {
  protected:
    HelpersTest() {
        useDesignResolution();
        scene_ = engine::Node::create<engine::Scene>();
        scene_->setName("HelperScene");
        run(scene_);
    }
    engine::Scene* scene_ = nullptr;
};

TEST_F(HelpersTest, CreateSpritePlacesScalesAndAddsAtItsZ) {
    // The two scales differ so that swapped axes would show.
    engine::Sprite* sprite = createSprite(scene_, "Fish1.png", {120, 80}, 0.5f, 2.0f, 7);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), scene_);
    EXPECT_EQ(sprite->getLocalZOrder(), 7);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(120, 80));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.0f);
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_GT(sprite->getContentSize().width, 0.0f);
}

// A file that cannot be found still gives a sprite of size 0 x 0 that hangs in the scene, so
// callers get no null. The closing frame runs the scene with it.
TEST_F(HelpersTest, CreateSpriteWithAMissingImageGivesAnEmptySprite) {
    engine::Sprite* sprite = createSprite(scene_, "no_such_image.png", {1, 2}, 1, 1, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), scene_);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
    harness_.frame();
}

// The squeeze takes off a fixed 0.1, not a share: 0.5 goes to 0.4, not 0.45. The length is delay +
// repeat * 0.6 s, so 0.1 + 1 * 0.6 = 0.7.
struct SqueezeCase {
    float startScale;
    float delay;
    int repeat;
    float lowest;
    double lasts;
};

class ScaleInOut : public HelpersTest, public ::testing::WithParamInterface<SqueezeCase> {};

TEST_P(ScaleInOut, SqueezesFromItsOwnScaleAndComesBack) {
    const SqueezeCase& c = GetParam();
    engine::Sprite* node =
        createSprite(scene_, "Fish1.png", {500, 300}, c.startScale, c.startScale, 0);
    Scale_In_out(node, c.delay, c.repeat);
    harness_.frame();  // the squeeze takes its first step at t = 0
    float lowest = c.startScale;
    const long frames = std::lround(c.lasts / engine::Harness::kFrame);
    // For 1.2 s this is 72 frames: the loop runs 71, after which the action must still be there,
    // and the frame after it must end it.
    for (long i = 1; i < frames; ++i) {
        harness_.frame();
        lowest = std::min(lowest, node->getScale());
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1) << "ended early";
    harness_.frame();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_NEAR(lowest, c.lowest, 1e-5);
    EXPECT_FLOAT_EQ(node->getScaleX(), c.startScale);
    EXPECT_FLOAT_EQ(node->getScaleY(), c.startScale);
}

// The last case has a repeat of 0: only the 0.1 s delay runs, 6 frames, and the scale stays at 1.
INSTANTIATE_TEST_SUITE_P(Squeezes, ScaleInOut,
                         ::testing::Values(SqueezeCase{1.0f, 0, 2, 0.9f, 1.2},
                                           SqueezeCase{0.5f, 0, 2, 0.4f, 1.2},
                                           SqueezeCase{1.0f, 0.1f, 1, 0.9f, 0.7},
                                           SqueezeCase{1.0f, 0.1f, 0, 1.0f, 0.1}));

}  // namespace
}  // namespace game
