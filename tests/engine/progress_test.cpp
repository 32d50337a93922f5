// The bar-type progress display: shown part, drawing of its source, and the fill actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/progress_timer.h"
#include "engine/texture.h"
#include "engine_fixture.h"
#include "recording_renderer.h"

namespace engine {
namespace {

// Checks ProgressTimer as a bar: the rectangle it shows for a midpoint, change rate and
// percentage, what it draws from its source sprite, and how actions move the percentage. The
// fixture's bar() builds each timer around a 100 x 40 sprite and adds it to the scene. Drawing is
// examined through a RecordingRenderer handed to drawScene, and the action tests advance time by
// frame counts after startActions.
constexpr Vec2 kLeftToRightMid{0, 0.5f}, kLeftToRightRate{1, 0};
// A rate of 0 on an axis keeps the full extent there, and a midpoint of 0 pins the low edge while
// the other rate grows.
constexpr Vec2 kBottomToTopMid{0, 0}, kBottomToTopRate{0, 1};

class ProgressTest : public testing::EngineTest {
  protected:
    // A 100 x 40 picture, like a loading-bar fill.
    Sprite* fill() {
        // Four bytes per pixel, all 255, give opaque white.
        std::vector<uint8_t> rgba(100 * 40 * 4, 255);
        return Sprite::createWithTexture(
            textureCache().addImageData("progress_test_fill", 100, 40, std::move(rgba)));
    }
    // The timer must be in the scene for drawScene to reach it, so it is added here.
    ProgressTimer* bar(Vec2 midpoint, Vec2 rate, float percent) {
        ProgressTimer* b = ProgressTimer::create(fill());
        b->setMidpoint(midpoint);
        b->setBarChangeRate(rate);
        b->setPercentage(percent);
        scene_->addChild(b);
        return b;
    }
};

TEST_F(ProgressTest, ShownRectGrowsAlongTheChangeAxisFromTheMidpoint) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
    };
    // The centre case shows 50 of 100 units and splits the hidden 50 evenly, so it starts at 25.
    // At 30 percent, bottom to top gives 40 * 0.3 = 12.
    const Case cases[] = {
        {"left to right 0", kLeftToRightMid, kLeftToRightRate, 0, {0, 0, 0, 40}},
        {"left to right 30", kLeftToRightMid, kLeftToRightRate, 30, {0, 0, 30, 40}},
        {"left to right 100", kLeftToRightMid, kLeftToRightRate, 100, {0, 0, 100, 40}},
        {"bottom to top 0", kBottomToTopMid, kBottomToTopRate, 0, {0, 0, 100, 0}},
        {"bottom to top 30", kBottomToTopMid, kBottomToTopRate, 30, {0, 0, 100, 12}},
        {"bottom to top 100", kBottomToTopMid, kBottomToTopRate, 100, {0, 0, 100, 40}},
        {"from the centre 50", {0.5f, 0.5f}, {1, 0}, 50, {25, 0, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect r = bar(c.midpoint, c.rate, c.percent)->shownRect();
        EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-3);
    }
}

TEST_F(ProgressTest, PercentageIsClampedAndTheBarTakesItsSourcesSize) {
    ProgressTimer* b = bar(kLeftToRightMid, kLeftToRightRate, -5);
    EXPECT_EQ(b->getPercentage(), 0);
    b->setPercentage(130);
    EXPECT_EQ(b->getPercentage(), 100);
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(ProgressTest, DrawsOnlyTheShownPartOfTheSourceWithItsTintAtTheBarsPlace) {
    ProgressTimer* b = bar(kLeftToRightMid, kLeftToRightRate, 30);
    b->setPosition(200, 100);
    Sprite* source = b->getSprite();
    source->setColor({10, 20, 30});
    // The source's own position and visibility must not affect the bar; only its texture and
    // colour are expected to carry over.
    source->setPosition(900, 900);
    source->setVisible(false);

    testing::RecordingRenderer renderer;
    Director::get().drawScene(renderer);
    ASSERT_EQ(renderer.drawCount(), 1);
    const auto& batch = renderer.batches[0];
    EXPECT_EQ(batch.texture, source->getTexture().get());
    const Rect drawn = batch.bounds();
    // Centred on (200, 100), the full bar spans 150 to 250 and 80 to 120. Its first 30 units end
    // at 180, and the anchor still refers to the full size.
    EXPECT_NEAR(drawn.minX(), 150, 1e-3);
    EXPECT_NEAR(drawn.maxX(), 180, 1e-3);
    EXPECT_NEAR(drawn.minY(), 80, 1e-3);
    EXPECT_NEAR(drawn.maxY(), 120, 1e-3);
    float maxU = 0;
    for (const Vertex& v : batch.vertices) maxU = std::max(maxU, v.uv.x);
    // The texture is cropped rather than squeezed: 30 of 100 units reach u = 0.3.
    EXPECT_NEAR(maxU, 0.3f, 1e-4);
    EXPECT_EQ(batch.vertices[0].color, (Color4B{10, 20, 30, 255}));

    b->setPercentage(0);
    // Drops the first frame's batches, so the count below belongs to the empty bar alone.
    renderer.clear();
    Director::get().drawScene(renderer);
    EXPECT_EQ(renderer.drawCount(), 0);
}

TEST_F(ProgressTest, TheSourceLivesAsTheBarsChildAndANewPictureShowsNextFrame) {
    ProgressTimer* b = bar(kBottomToTopMid, kBottomToTopRate, 100);
    Sprite* source = b->getSprite();
    EXPECT_EQ(source->getParent(), b);
    frames(3);
    std::vector<uint8_t> rgba(50 * 80 * 4, 255);
    source->setTexture(textureCache().addImageData("progress_test_tall", 50, 80, std::move(rgba)));
    testing::RecordingRenderer renderer;
    Director::get().drawScene(renderer);
    // The size is read after drawScene, the frame in which the bar must have taken up the new
    // picture's size.
    EXPECT_EQ(b->getContentSize(), Size(50, 80));
    ASSERT_EQ(renderer.drawCount(), 1);
    EXPECT_EQ(renderer.batches[0].texture, source->getTexture().get());
}

TEST_F(ProgressTest, ProgressToReachesItsTargetExactlyAtItsDuration) {
    ProgressTimer* b = bar(kLeftToRightMid, kLeftToRightRate, 0);
    b->runAction(progressTo(7, 100));
    startActions();
    struct Boundary {
        int frame;  // frames after the one that started the action
        float low, high;
    };
    // At 60 frames a second, 7 s is 420 frames. Frame 414 gives 414 / 420 = 98.57 percent and
    // frame 419 gives 99.76; frame 421 checks that the value stays at 100.
    const Boundary boundaries[] = {
        {210, 49.99f, 50.01f},  // 3.5 s
        {414, 98.5f, 98.6f},    // 6.9 s
        {419, 99.7f, 99.9f},    // one frame before 7 s
        {420, 100, 100},        // 7.0 s
        {421, 100, 100},
    };
    int done = 0;
    for (const Boundary& at : boundaries) {
        // Frame numbers count from the start, so only the difference is run: 414 - 210 = 204
        // frames.
        frames(at.frame - done);
        done = at.frame;
        EXPECT_GE(b->getPercentage(), at.low) << "frame " << at.frame;
        EXPECT_LE(b->getPercentage(), at.high) << "frame " << at.frame;
    }
    EXPECT_EQ(b->getNumberOfRunningActions(), 0);
}

TEST_F(ProgressTest, ProgressToStartsFromTheCurrentPercentageAndFromToFromItsOwn) {
    ProgressTimer* up = bar(kBottomToTopMid, kBottomToTopRate, 40);
    ProgressTimer* down = bar(kBottomToTopMid, kBottomToTopRate, 40);
    up->runAction(progressTo(2, 100));
    down->runAction(progressFromTo(1, 100, 0));
    startActions();
    EXPECT_FLOAT_EQ(up->getPercentage(), 40);
    // The starting frame already replaces the bar's own 40 with the action's 100.
    EXPECT_FLOAT_EQ(down->getPercentage(), 100);
    frames(30);
    // After 0.5 s the 2 s action is a quarter done, 40 + 60 / 4 = 55, while the 1 s action is
    // halfway at 50.
    EXPECT_NEAR(up->getPercentage(), 55, 1e-3);
    EXPECT_NEAR(down->getPercentage(), 50, 1e-3);
    frames(30);
    EXPECT_EQ(down->getPercentage(), 0);
    frames(60);
    EXPECT_EQ(up->getPercentage(), 100);
}

}  // namespace
}  // namespace engine
