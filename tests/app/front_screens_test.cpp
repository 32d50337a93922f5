// The game's front screens rendered headless from the bundled pack: what must show, and where.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless.h"
#include "engine/director.h"
#include "engine/render/sdl/software_frame.h"
#include "engine/texture.h"
#include "game/core/app_delegate.h"

namespace app {
namespace {

class FrontScreensTest : public ::testing::TestWithParam<engine::Size> {
  protected:
    FrontScreensTest() : driver_(settings(), events_), frame_(width(), height()) {
        EXPECT_TRUE(driver_.launch(app_));
    }

    static int width() { return static_cast<int>(GetParam().width); }
    static int height() { return static_cast<int>(GetParam().height); }
    static HeadlessSettings settings() {
        HeadlessSettings s;
        s.width = width();
        s.height = height();
        return s;
    }

    void play(const std::string& script) {
        std::string error;
        const auto commands = parseScript(script, error);
        ASSERT_TRUE(commands) << error;
        ASSERT_EQ(driver_.play(*commands, error), 0) << error;
        frame_.drawScene();
    }

    // The pixel under a point of the layer's space (what the screens place things in).
    engine::Color4B at(engine::Vec2 layerPoint) const {
        return frame_.pixelAtDesign(driver_.layerToWorld(layerPoint));
    }

    std::ostringstream events_;
    HeadlessDriver driver_;
    game::AppDelegate app_;
    engine::SoftwareFrame frame_;
};

int brightness(engine::Color4B c) {
    return c.r + c.g + c.b;
}

TEST_P(FrontScreensTest, TheSplashShowsItsBackdropWhereNothingCoversIt) {
    play("wait 1\n");
    // The backdrop is drawn at its own size centred on the design area, so a design point
    // shows the image's pixel 132 columns right and 110 rows down of it (1400 x 860 image).
    const engine::TexturePtr backdrop = engine::textureCache().addImage("SplashScreen_BG.png");
    ASSERT_TRUE(backdrop);
    ASSERT_EQ(backdrop->width(), 1400);
    const std::vector<uint8_t>& px = backdrop->pixels();
    for (const engine::Vec2 p : {engine::Vec2{300, 600}, engine::Vec2{850, 620}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const size_t i =
            (static_cast<size_t>(640 - p.y + 110) * 1400 + static_cast<size_t>(p.x + 132)) * 4;
        const engine::Color4B shown = at(p);
        // The rippling copy on top moves by at most a few points.
        EXPECT_NEAR(shown.r, px[i], 12);
        EXPECT_NEAR(shown.g, px[i + 1], 12);
        EXPECT_NEAR(shown.b, px[i + 2], 12);
    }
}

TEST_P(FrontScreensTest, TheFrameIsWhiteHalfwayThroughTheFadeFromTitleToLevels) {
    // The title is in after 8.5 s and Play answers once its fly-in is over.
    play("wait 9.5\ntapnode playButton\n");
    engine::Director& director = engine::Director::get();
    for (int i = 0; i < 120 && !director.isTransitionRunning(); ++i) driver_.frame();
    ASSERT_TRUE(director.isTransitionRunning()) << "Play leads on within two seconds";
    // The fade's first frame counts; eight more reach the middle of 0.3 s.
    for (int i = 0; i < 8; ++i) driver_.frame();
    frame_.drawScene();
    for (const engine::Vec2 p :
         {engine::Vec2{568, 320}, engine::Vec2{20, 20}, engine::Vec2{1116, 620}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_GE(brightness(at(p)), 3 * 253);
    }
    play("wait 0.5\n");
    EXPECT_LT(brightness(at({568, 620})), 3 * 240) << "the level screen's water shows again";
}

TEST_P(FrontScreensTest, TheHiddenExitQuestionIsNotDrawnUntilTheBackKey) {
    play("wait 9.5\n");
    const int before = brightness(at({100, 400}));
    play("key back\nwait 0.2\n");
    EXPECT_LT(brightness(at({100, 400})), before * 3 / 4) << "the shade darkens the title";
    play("tapnode noButton\nwait 0.2\n");
    EXPECT_NEAR(brightness(at({100, 400})), before, 40);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrontScreensTest,
                         ::testing::Values(engine::Size{1136, 640}, engine::Size{2340, 1080},
                                           engine::Size{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace app
