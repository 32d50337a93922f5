// The overlay in an activity: the exit question, the back key, the music switch, the home
// button's press feedback, and the exit shade that blocks the activity but not the menus.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/store.h"
#include "game/core/globals.h"
#include "game/screens/parental_gate.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

// The last volume the music channel was given, or -1.
float lastMusicVolume(engine::Harness& harness) {
    // Calls are recorded in order, so the search runs from the end and stops at the latest volume.
    // The -1 cannot be mistaken for a volume, as even the music's off state uses a value above
    // zero.
    const auto& calls = harness.audio().calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->op == "musicVolume") return it->value;
    }
    return -1;
}

// The switch shows its state through its picture, so the file name tells on from off. The music
// item must exist.
std::string musicImage(const setting_panel& overlay) {
    return overlay.musicItem->getNormalImage()->getTextureFile();
}

// Past the two seconds in which the back key does nothing.
constexpr double kSettled = 2.5;

// One way to bring up the exit question. The lambdas below capture nothing, so they convert to
// this plain function pointer.
struct Opener {
    const char* name;
    void (*open)(engine::Harness&);
};

class ExitQuestionTest : public OverlayTest, public ::testing::WithParamInterface<Opener> {};

// Home button and back key must lead to the same question, so one body serves both. It starts
// after the settling time, because the back key would be ignored before.
TEST_P(ExitQuestionTest, ShowsNoHidesItAndTheActivityGoesOn) {
    TestActivity* spa = runActivity("MommySpa", 1, false);
    harness_.advance(kSettled);
    ASSERT_FALSE(overlay()->isExitQuestionShown());

    GetParam().open(harness_);
    EXPECT_TRUE(overlay()->isExitQuestionShown());

    harness_.tap(kNoPoint);
    EXPECT_FALSE(overlay()->isExitQuestionShown());
    // The call-back runs for every event of the press.
    EXPECT_EQ(harness_.countLogged("print 102"), 2);

    // Yes leaves only after a delay, so a full second passes before the test concludes that No
    // does not leave. The touch that follows shows that the shade no longer blocks the activity.
    harness_.advance(1.0);
    EXPECT_TRUE(fades.empty());
    harness_.tap(kActivityPoint);
    EXPECT_EQ(spa->touchesEnded, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, ExitQuestionTest,
    ::testing::Values(Opener{"home", [](engine::Harness& h) { h.tap(kHomePoint); }},
                      Opener{"back_key", [](engine::Harness& h) { h.keyBack(); }}),
    [](const ::testing::TestParamInfo<Opener>& info) { return std::string(info.param.name); });

// The tap is split into press and release so that the time of the press can be noted; the fifth of
// a second is measured from there.
TEST_F(OverlayTest, YesLeavesForTheLevelScreenAfterAFifthOfASecond) {
    runActivity("BabyCheckupView", 6, false);
    harness_.advance(kSettled);
    harness_.tap(kHomePoint);

    harness_.touchDown(kYesPoint);
    const double pressed = harness_.time();
    harness_.touchUp(kYesPoint);
    EXPECT_FALSE(overlay()->isExitQuestionShown());
    // Stops two frames short of the delay, when no fade may have begun.
    harness_.advance(0.2 - 2 * engine::Harness::kFrame);
    EXPECT_TRUE(fades.empty());

    harness_.advance(1.0);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].to, "LevelScreen");
    EXPECT_DOUBLE_EQ(fades[0].seconds, 0.5);
    EXPECT_EQ(fades[0].colour, engine::Color3B::white());
    // Delays end on a frame and not between frames, so the start may be off by up to two of them.
    EXPECT_NEAR(fades[0].at - pressed, 0.2, 2 * engine::Harness::kFrame);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_EQ(Islevel, 1);
}

// The question is opened and answered a second time within the delay of the first Yes. A second
// departure would show up as a second fade.
TEST_F(OverlayTest, YesPressedAgainBeforeTheSceneChangesLeavesOnce) {
    runActivity("BabyCheckupView", 6, false);
    harness_.advance(kSettled);
    harness_.tap(kHomePoint);
    harness_.tap(kYesPoint);
    harness_.tap(kHomePoint);
    harness_.tap(kYesPoint);
    harness_.advance(1.0);
    EXPECT_EQ(fades.size(), 1u);
    EXPECT_EQ(runningName(), "LevelScreen");
}

// A moment after the start at which the key is pressed, and whether the question should then
// appear.
struct BackKeyCase {
    double at;
    bool shows;
};

class BackKeyTest : public OverlayTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, IsIgnoredForTheFirstTwoSeconds) {
    runActivity("MommySpa", 1, false);
    harness_.advance(GetParam().at);
    harness_.keyBack();
    EXPECT_EQ(overlay()->isExitQuestionShown(), GetParam().shows);
}

// 1.9 s and 2.05 s enclose the two-second limit closely enough to notice if it moves.
INSTANTIATE_TEST_SUITE_P(Boundary, BackKeyTest,
                         ::testing::Values(BackKeyCase{1.9, false}, BackKeyCase{2.05, true}));

// A stored setting with the picture and the volume that the overlay must give it while it is being
// built.
struct MusicCase {
    const char* name;
    int stored;
    const char* image;
    float buildVolume;
};

class MusicBuildTest : public OverlayTest, public ::testing::WithParamInterface<MusicCase> {};

// The setting is placed in Music before the activity runs, since the overlay takes its picture and
// first volume from it. The built volume is checked before the tap, which sets another one.
TEST_P(MusicBuildTest, ShowsTheSettingAndAnyValueButOneIsOff) {
    Music = GetParam().stored;
    runActivity("MommySpa", 1, false);
    ASSERT_NE(overlay()->musicItem, nullptr);
    EXPECT_EQ(musicImage(*overlay()), GetParam().image);
    EXPECT_FLOAT_EQ(lastMusicVolume(harness_), GetParam().buildVolume);

    // The first tap always leads to the other state, and a damaged value counts as off.
    const bool wasOn = GetParam().stored == 1;
    // A stored 7 counts as off, so the tap gives 1 and volume 0.1; a stored 1 gives 0 and 0.0002.
    // A plain "not zero means on" would send the damaged value the wrong way.
    harness_.tap(kMusicPoint);
    EXPECT_EQ(Music, wasOn ? 0 : 1);
    EXPECT_EQ(engine::settingsStore().getInt("Music"), Music);
    // Off has two volumes: 0.00001 when the overlay is built and 0.0002 after a tap. Neither is
    // zero, so a check against zero would not recognise the off state.
    EXPECT_FLOAT_EQ(lastMusicVolume(harness_), wasOn ? 0.0002f : 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, MusicBuildTest,
    ::testing::Values(MusicCase{"on", 1, "Setting_MusicOn.png", 0.1f},
                      MusicCase{"off", 0, "Setting_MusicOFF.png", 0.00001f},
                      MusicCase{"damaged", 7, "Setting_MusicOFF.png", 0.00001f}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

// Goes through both changes on one screen. After each tap the volume, the stored value and the
// picture must agree, so that the next start shows what the player last chose.
TEST_F(OverlayTest, MusicToggledTwiceComesBackOnAndStoreAndImageFollow) {
    Music = 1;
    runActivity("MommySpa", 1, false);

    harness_.tap(kMusicPoint);
    EXPECT_FLOAT_EQ(lastMusicVolume(harness_), 0.0002f);
    EXPECT_EQ(engine::settingsStore().getInt("Music"), 0);
    EXPECT_EQ(musicImage(*overlay()), "Setting_MusicOFF.png");

    harness_.advance(0.5);
    harness_.tap(kMusicPoint);
    EXPECT_FLOAT_EQ(lastMusicVolume(harness_), 0.1f);
    EXPECT_EQ(engine::settingsStore().getInt("Music"), 1);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(musicImage(*overlay()), "Setting_MusicOn.png");
}

// The taps come faster than one nod can finish. If a nod took the current, shrunken scale as its
// resting size, each tap would leave the button a little smaller; after half a second both axes
// must be back at 1.
TEST_F(OverlayTest, QuickHomeTapsDoNotShrinkTheButtonForGood) {
    runActivity("MommySpa", 1, false);
    harness_.advance(kSettled);
    for (int i = 0; i < 3; ++i) harness_.tap(kHomePoint);
    harness_.advance(0.5);
    EXPECT_FLOAT_EQ(overlay()->previousItem->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(overlay()->previousItem->getScaleY(), 1.0f);
}

// Touches the activity itself and one of its tools, which the shade must both cover. The same two
// points are tapped again after No, and their counts of 1 show that the first taps were blocked
// and did not simply miss.
TEST_F(OverlayTest, ExitShadeSwallowsTouchesOnTheActivityWhateverItsDrawOrder) {
    TestActivity* spa = runActivity("MommySpa", 1, false);
    harness_.advance(kSettled);
    harness_.tap(kHomePoint);

    harness_.tap(kActivityPoint);
    harness_.tap(kToolPoint);
    EXPECT_EQ(spa->touchesEnded, 0);
    EXPECT_EQ(spa->toolPresses, 0);

    harness_.tap(kNoPoint);
    harness_.tap(kActivityPoint);
    harness_.tap(kToolPoint);
    EXPECT_EQ(spa->touchesEnded, 1);
    EXPECT_EQ(spa->toolPresses, 1);
}

// A menu button, where to tap it, and a check that its own effect took place.
struct MenuCase {
    const char* name;
    engine::Vec2 point;
    bool (*acted)(const setting_panel&, const engine::Harness&);
};

class MenusUnderExitQuestionTest : public OverlayTest,
                                   public ::testing::WithParamInterface<MenuCase> {};

// The shade stops touches meant for the activity, but the overlay's buttons must keep working
// above it. The activity's count stays 0, so the tap acts on the button alone. Starting at level 2
// makes 3 the number that Next must reach.
TEST_P(MenusUnderExitQuestionTest, StayUsable) {
    Music = 1;
    TestActivity* care = runActivity("MommyCare", 2, false);
    harness_.advance(kSettled);
    harness_.tap(kHomePoint);
    ASSERT_TRUE(overlay()->isExitQuestionShown());
    // The home button's own nod is over before the tap under test.
    harness_.advance(0.3);

    harness_.tap(GetParam().point);
    EXPECT_TRUE(GetParam().acted(*overlay(), harness_));
    EXPECT_EQ(care->touchesEnded, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenusUnderExitQuestionTest,
    ::testing::Values(
        MenuCase{"home", kHomePoint,
                 [](const setting_panel& o, const engine::Harness&) {
                     // A tap on Home leaves the open question as it is, so the nod is the only
                     // sign that the button reacted.
                     return o.isExitQuestionShown() &&
                            o.previousItem->getNumberOfRunningActions() > 0;
                 }},
        MenuCase{"music", kMusicPoint,
                 [](const setting_panel&, const engine::Harness&) { return Music == 0; }},
        MenuCase{"rate", kRatePoint,
                 [](const setting_panel& o, const engine::Harness&) {
                     // Both are needed: the gate is open, and its host carries the tag 1 that the
                     // Rate button gives it.
                     return ParentalGate::isOpen(o.gateHost) && o.gateHost->getTag() == 1;
                 }},
        MenuCase{"next", kNextPoint,
                 [](const setting_panel&, const engine::Harness&) { return CurrentNumber == 3; }}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// Two layers lie over the activity here, the question and the gate above it. The tap on the close
// key must reach the gate through the shade and close that layer alone.
TEST_F(OverlayTest, GateOpenedOverTheExitQuestionTakesItsOwnTouches) {
    runActivity("MommySpa", 1, false);
    harness_.advance(kSettled);
    harness_.tap(kHomePoint);
    harness_.tap(kRatePoint);
    ASSERT_TRUE(ParentalGate::isOpen(overlay()->gateHost));
    // Lets the gate come in before its key is located and tapped.
    harness_.advance(0.6);

    // The key's place is asked for at this moment and not written as a constant, so the test
    // follows the gate's layout.
    harness_.tap(harness_.centreOf("closeKey"));
    harness_.advance(1.1);
    EXPECT_FALSE(ParentalGate::isOpen(overlay()->gateHost));
    // Closing the gate must not answer the question beneath it, so the player still has to choose
    // Yes or No.
    EXPECT_TRUE(overlay()->isExitQuestionShown());
}

}  // namespace
}  // namespace game::testing
