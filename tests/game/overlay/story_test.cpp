// The story card: its text and layout, the typewriter, the timed end, Skip, the entry
// call-back and the shade that keeps the activity's touches away while the card shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/label.h"
#include "game/core/globals.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

constexpr double kFrame = engine::Harness::kFrame;

class StoryTest : public OverlayTest {
  protected:
    // Advances to `t` seconds after the activity started.
    void advanceTo(double t) { harness_.advance(t - harness_.time()); }
    // Height of the card's layer: 0 while the card is at rest, 2200 once it has left.
    float cardY() const { return overlay()->introLayer->getPositionY(); }
};

// One level's expected page. The text is compared whole, so a moved line break fails the row.
struct PageCase {
    int level;
    const char* text;
    float duration;
    float scale;
    engine::Vec2 position;
};

class StoryPageTest : public StoryTest, public ::testing::WithParamInterface<PageCase> {};

// Each row runs under the class name MommySpa, because the page follows from the level number,
// which runActivity sets before it builds the scene.
TEST_P(StoryPageTest, ShowsTheLevelsTextPictureAndLayout) {
    const PageCase& c = GetParam();
    runActivity("MommySpa", c.level);
    const setting_panel& o = *overlay();
    EXPECT_EQ(o.storyLabel->getString(), c.text);
    EXPECT_FLOAT_EQ(o.storyDuration, c.duration);
    EXPECT_FLOAT_EQ(o.storyLabel->getScale(), c.scale);
    EXPECT_EQ(o.storyLabel->getPosition(), c.position);
    EXPECT_EQ(o.storyLabel->getFontFile(), "Arial Rounded Bold.ttf");
    EXPECT_EQ(o.storyPicture->getTextureFile(), "Story_Thumb" + std::to_string(c.level) + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoryPageTest,
    ::testing::Values(
        PageCase{1,
                 "Help this cute tovani look beautiful \nwith a spa salon session. The tovani \nis "
                 "waiting for the complete spa treatment.",
                 9.0f,
                 0.8f,
                 {578, 158}},
        PageCase{5, "Be the perfect babysitter for newborn \ntovani baby.", 6.3f, 0.9f, {578, 160}},
        PageCase{9, "It's time for Bath.", 8.9f, 0.8f, {578, 158}},
        PageCase{11,
                 "It's a very good day today. Now it's time\nto sleep! get the baby ready for "
                 "sleep and\nplay the lullaby before the tovani\nfalls asleep.",
                 10.0f,
                 0.8f,
                 {578, 158}},
        // No story: empty text, the duration of a new overlay.
        PageCase{0, "", 0.0f, 0.9f, {578, 160}}),
    [](const ::testing::TestParamInfo<PageCase>& info) {
        return "level_" + std::to_string(info.param.level);
    });

TEST_F(StoryTest, LevelNinesLastLetterIsFullyShownAt2_95) {
    runActivity("BabyBathView", 9);
    engine::Label* label = overlay()->storyLabel;
    ASSERT_EQ(label->getStringLength(), 19);
    // Letter indexes count the blanks too: of the 19 characters, 18 is the closing full stop and 4
    // the blank after "It's".
    engine::Sprite* last = label->getLetter(18);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(label->getLetter(4), nullptr);  // a blank has no letter
    EXPECT_EQ(label->getLetter(0)->getOpacity(), 0);

    // The checks bracket 2.95 by a few frames instead of asking for the exact moment, which need
    // not fall on a frame.
    advanceTo(2.95 - 2 * kFrame);
    EXPECT_LT(last->getOpacity(), 255);
    advanceTo(2.95 + kFrame);
    EXPECT_EQ(last->getOpacity(), 255);
    EXPECT_EQ(label->getLetter(0)->getOpacity(), 255);
}

TEST_F(StoryTest, LevelNinesCardLeavesAt10_9AndIsGoneAt11_9) {
    runActivity("BabyBathView", 9);
    advanceTo(1.5);
    EXPECT_FLOAT_EQ(cardY(), 0);
    EXPECT_EQ(overlay()->storyShade->getOpacity(), 255);

    // Level 9's storyDuration is 8.9, so the card starts to leave 2 seconds after that, at 10.9,
    // and takes one more second to reach 2200.
    advanceTo(10.9 - kFrame);
    EXPECT_FLOAT_EQ(cardY(), 0);
    advanceTo(10.9 + 2 * kFrame);
    EXPECT_GT(cardY(), 0);
    advanceTo(11.9 + 2 * kFrame);
    EXPECT_FLOAT_EQ(cardY(), 2200);
    EXPECT_EQ(overlay()->storyShade->getOpacity(), 0);
    EXPECT_FLOAT_EQ(overlay()->storyShade->getPositionY(), 2200);
}

struct EntryCase {
    const char* name;
    double skipAt;  // 0: no Skip
    // Seconds since the activity started. Timed: level 5's duration 6.3 plus the 2 seconds before
    // the card leaves gives 8.3, and 1.4 more gives 9.7. Skipped at 3.0: the same 1.4 gives 4.4.
    double entryAt;
};

class EntryCallTest : public StoryTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryCallTest, LevelFivesEntryComesOnce) {
    // The class name has to be BabyCareView, the one level 5's story looks for on the overlay's
    // parent; under another name no entry comes.
    TestActivity* care = runActivity("BabyCareView", 5);
    if (GetParam().skipAt > 0) {
        advanceTo(GetParam().skipAt);
        harness_.tap(kSkipPoint);
        EXPECT_EQ(overlay()->skipButton->getScale(), 0);
    }
    advanceTo(GetParam().entryAt - 2 * kFrame);
    EXPECT_TRUE(care->entryTimes.empty());
    // Running on to 20 goes well past 9.7, so in the skipped case a second call from the timed end
    // would show up in the size.
    advanceTo(20);
    ASSERT_EQ(care->entryTimes.size(), 1u);
    EXPECT_NEAR(care->entryTimes[0], GetParam().entryAt, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Level5, EntryCallTest,
                         ::testing::Values(EntryCase{"timed", 0, 9.7},
                                           EntryCase{"skipped_at_3", 3.0, 4.4}),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StoryTest, EntryIsCalledOnlyOnTheActivityTheStoryNames) {
    // Level 5's story over an activity that is not BabyCareView.
    TestActivity* spa = runActivity("MommySpa", 5);
    advanceTo(12);
    EXPECT_TRUE(spa->entryTimes.empty());
    EXPECT_TRUE(
        harness_.logged("story of level 5: no entry call-back, the overlay's parent is MommySpa, "
                        "not BabyCareView"));
}

// Here the name matches and the type does not: PlainActivity is no StoryEntryTarget, so the logged
// line names MommyCheckup on both sides. The scene is run by hand since runActivity builds a
// TestActivity.
TEST_F(StoryTest, EntryIsNotCalledOnAParentThatHasNone) {
    CurrentNumber = 3;
    run(PlainActivity::createScene("MommyCheckup"));
    advanceTo(12);
    EXPECT_TRUE(harness_.logged(
        "story of level 3: no entry call-back, the overlay's parent is MommyCheckup, not "
        "MommyCheckup"));
}

TEST_F(StoryTest, LevelsWithoutEntryGetNoCall) {
    TestActivity* spa = runActivity("MommySpa", 1);
    // With level 1's duration of 9.0 and level 5's delay of 3.4, an entry would come at 12.4,
    // before this check.
    advanceTo(13);
    EXPECT_TRUE(spa->entryTimes.empty());
}

TEST_F(StoryTest, SkipTakesOneTapAndTheTimedEndChangesNothingLater) {
    runActivity("MommyCare", 2);
    advanceTo(2);
    harness_.audio().clear();
    harness_.tap(kSkipPoint);
    harness_.tap(kSkipPoint);
    EXPECT_EQ(harness_.audio().countEffect("click_Selection.mp3"), 1);
    EXPECT_EQ(overlay()->storyShade->getOpacity(), 0);
    advanceTo(3.2);
    EXPECT_FLOAT_EQ(cardY(), 2200);
    // A timed end that still ran after Skip would show here as a card moved or a shade made
    // visible again.
    advanceTo(12);
    EXPECT_FLOAT_EQ(cardY(), 2200);
    EXPECT_EQ(overlay()->storyShade->getOpacity(), 0);
}

TEST_F(StoryTest, TheActivityHearsNoTapDuringTheStoryWhileTheMusicButtonWorks) {
    Music = 1;
    TestActivity* spa = runActivity("MommySpa", 1);
    advanceTo(0.1);
    harness_.tap(kActivityPoint);
    advanceTo(3);
    harness_.tap(kActivityPoint);
    EXPECT_EQ(spa->touchesEnded, 0);
    harness_.tap(kMusicPoint);
    EXPECT_EQ(Music, 0);

    // Level 1's card leaves at 9.0 + 2 = 11 and is gone at 12, so by 12.5 the activity hears taps
    // again.
    advanceTo(12.5);
    harness_.tap(kActivityPoint);
    EXPECT_EQ(spa->touchesEnded, 1);
}

TEST_F(StoryTest, SkipBeforeTheShadeHasFadedInLeavesTheActivityFree) {
    TestActivity* bath = runActivity("BabyBathView", 9);
    // Calls the handler directly before any time is advanced, so the shade's fade-in is still
    // ahead. If Skip left that fade running, the shade would come back and hold the touch.
    overlay()->SkipStroty(overlay()->skipButton, engine::TouchEventType::Began);
    advanceTo(1.0);
    EXPECT_EQ(overlay()->storyShade->getOpacity(), 0);
    harness_.tap(kActivityPoint);
    EXPECT_EQ(bath->touchesEnded, 1);
}

}  // namespace
}  // namespace game::testing
