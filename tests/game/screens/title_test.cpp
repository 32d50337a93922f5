// The title screen: Play, the switches, the title's own tap, and the exit question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game/core/globals.h"
#include "game/screens/main_screen.h"
#include "tests/game/game_fixture.h"

namespace game {
namespace {

using engine::SceneEvent;

constexpr double kFrame = engine::Harness::kFrame;

// Opens the title screen with chosen settings, taps its nodes by name and checks globals, stored
// settings, volumes, images and scene changes. Each test calls open() first, because the
// constructor only sets the resolution and the observer. The observer keeps just the starts of
// fades, so fades_ stays empty as long as no scene change has begun with one.
class TitleTest : public testing::GameTest {
  protected:
    TitleTest() {
        useDesignResolution();
        engine::Director::get().setSceneObserver([this](const SceneEvent& e) {
            if (e.kind == SceneEvent::FadeBegan)
                fades_.push_back({e.scene->getName(), e.transition});
        });
    }

    // The settings as the start-up left them, then the title screen.
    void open(int soundValue = 1, int musicValue = 1) {
        // The globals and the store get the same values before the scene is created, so a test
        // does not depend on which of them the screen reads.
        sound = soundValue;
        Music = musicValue;
        engine::settingsStore().setBool("FirstTime_Enter", true);
        engine::settingsStore().setInt("sound", soundValue);
        engine::settingsStore().setInt("Music", musicValue);
        run(MainScreen::createScene());
    }
    // Taps where the node's centre is at this moment, so a button that is still moving is hit too.
    void tapNode(const std::string& name) { harness_.tap(harness_.centreOf(name)); }
    engine::Sprite* sprite(const std::string& name) {
        return harness_.findAs<engine::Sprite>(name);
    }
    // The click sound serves as the sign that a button accepted a tap: an ignored tap leaves this
    // count unchanged.
    int clicks() { return harness_.audio().countEffect("click_Selection.mp3"); }

    struct Fade {
        std::string scene;
        engine::Transition transition;
    };
    std::vector<Fade> fades_;
};

TEST_F(TitleTest, BuildStartsAtLevelZeroWithTheTitleSound) {
    // Starts from a value other than 0, otherwise the reset by the screen could not be seen.
    CurrentNumber = 5;
    open();
    EXPECT_EQ(runningName(), "MainScreen");
    EXPECT_EQ(CurrentNumber, 0);
    EXPECT_EQ(harness_.audio().countEffect("TitleSound.mp3"), 1);
    for (const char* name :
         {"playButton", "moreButton", "musicButton", "soundButton", "rateButton", "privacyButton",
          "titleSkeleton", "gateHost", "exitLayer", "exitShade", "exitFrame", "yesButton",
          "noButton", "fish[1]", "fish[4]", "bubbles", "waveGrid", "wavingBackdrop", "backdrop"}) {
        EXPECT_NE(harness_.find(name), nullptr) << name;
    }
    // The exit question is built with the screen and kept out of sight by a scale of 0, which is
    // why its nodes can be found above.
    EXPECT_FLOAT_EQ(harness_.find("exitLayer")->getScale(), 0.0f);
    int durations = 0;
    for (const std::string& line : harness_.logLines()) {
        if (line.find(" -> duration ") != std::string::npos) ++durations;
    }
    EXPECT_GE(durations, 2) << "one line per title animation";
}

TEST_F(TitleTest, TitlePlaysEntryThenIdleForEver) {
    open();
    auto* title = harness_.findAs<engine::SkeletonAnimation>("titleSkeleton");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getCurrentAnimation(1), "Entry");
    harness_.advance(5.4);
    EXPECT_EQ(title->getCurrentAnimation(1), "Idle");
}

// The tap lands 0.3 s into the fly-in. The final position, checked 1.0 s later, shows that the
// ignored tap did not disturb the movement either.
TEST_F(TitleTest, PlayDuringTheFlyInDoesNothing) {
    open();
    harness_.advance(0.3);
    tapNode("playButton");
    harness_.advance(1.0);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(fades_.empty());
    EXPECT_FALSE(engine::Director::get().isChangePending());
    EXPECT_EQ(sprite("playButton")->getPosition(), engine::Vec2(576, 157));
}

TEST_F(TitleTest, PlayLeadsToTheLevelScreenHalfASecondLaterThroughWhite) {
    open();
    harness_.advance(0.8);
    tapNode("playButton");
    EXPECT_EQ(clicks(), 1);
    tapNode("playButton");  // during the press feedback
    EXPECT_EQ(clicks(), 1);
    // The two checks pin the delay to a single frame: nothing is pending after this wait, and one
    // more frame makes the change pending.
    harness_.advance(0.5 - 3 * kFrame);
    EXPECT_FALSE(engine::Director::get().isChangePending());
    harness_.frame();
    EXPECT_TRUE(engine::Director::get().isChangePending());
    harness_.advance(1.0);
    // Exactly one fade, although Play was tapped twice. The 1.0 s wait is longer than the 0.3 s
    // fade.
    ASSERT_EQ(fades_.size(), 1u);
    EXPECT_EQ(fades_[0].scene, "LevelScreen");
    EXPECT_DOUBLE_EQ(fades_[0].transition.duration, 0.3);
    EXPECT_EQ(fades_[0].transition.color, engine::Color3B::white());
    EXPECT_EQ(runningName(), "LevelScreen");
}

// The second tap comes 0.3 s after the first and is ignored, so sound goes from 1 to 0 and stays
// there; two toggles would have brought it back to 1. After another 0.6 s the switch accepts a tap
// again.
TEST_F(TitleTest, SoundTappedTwiceQuicklyTogglesOnceAndTheStoreFollowsTheImage) {
    open();
    tapNode("soundButton");
    harness_.advance(0.3);
    tapNode("soundButton");
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(engine::settingsStore().getInt("sound"), 0);
    EXPECT_EQ(sprite("soundButton")->getTextureFile(), "Setting_SoundOFF.png");
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), 0.0001f);
    // A second store opened on the same file reads the value back, which shows that the change was
    // written out and is not just held in memory.
    EXPECT_EQ(engine::SettingsStore(engine::settingsStore().filePath()).getInt("sound"), 0);

    harness_.advance(0.6);
    tapNode("soundButton");
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(engine::settingsStore().getInt("sound"), 1);
    EXPECT_EQ(sprite("soundButton")->getTextureFile(), "Setting_SoundON.png");
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), 1.0f);
}

// One row of settings with the volumes and button images expected as soon as the screen is open,
// before any time has been advanced.
struct EntryCase {
    int soundValue;
    int musicValue;
    float effectsVolume;
    float musicVolume;
    const char* soundImage;
    const char* musicImage;
};

class TitleEntry : public TitleTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TitleEntry, SetsTheVolumesAndImagesOfTheSettings) {
    const EntryCase& c = GetParam();
    open(c.soundValue, c.musicValue);
    EXPECT_FLOAT_EQ(harness_.audio().getEffectsVolume(), c.effectsVolume);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), c.musicVolume);
    EXPECT_EQ(sprite("soundButton")->getTextureFile(), c.soundImage);
    EXPECT_EQ(sprite("musicButton")->getTextureFile(), c.musicImage);
}

// With music off the title screen uses its own quiet level, 0.002.
INSTANTIATE_TEST_SUITE_P(Settings, TitleEntry,
                         ::testing::Values(EntryCase{1, 1, 1.0f, 0.1f, "Setting_SoundON.png",
                                                     "Setting_MusicOn.png"},
                                           EntryCase{0, 0, 0.0001f, 0.002f, "Setting_SoundOFF.png",
                                                     "Setting_MusicOFF.png"}));

// Switching music off here gives 0.0001, not the 0.002 that the screen sets when it is entered
// with music already off. The two levels are separate, so changing one must not change the other.
TEST_F(TitleTest, MusicSwitchUsesTheGameWideVolumes) {
    open();
    tapNode("musicButton");
    EXPECT_EQ(Music, 0);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), 0.0001f);
    EXPECT_EQ(sprite("musicButton")->getTextureFile(), "Setting_MusicOFF.png");
    harness_.advance(0.6);
    tapNode("musicButton");
    EXPECT_EQ(Music, 1);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), 0.1f);
    EXPECT_EQ(engine::settingsStore().getInt("Music"), 1);
}

// Opening plays the sound once and the first tap plays it again at once, giving 2. A tap 2.15 s
// later is still too early. At about 2.25 s the next one counts, so the refused tap did not
// restart the wait.
TEST_F(TitleTest, TitleSoundAtMostOnceEvery221Seconds) {
    open();
    const engine::Vec2 inTitle{583, 385};
    harness_.tap(inTitle);
    EXPECT_EQ(harness_.audio().countEffect("TitleSound.mp3"), 2);
    harness_.advance(2.15);
    harness_.tap(inTitle);
    EXPECT_EQ(harness_.audio().countEffect("TitleSound.mp3"), 2);
    harness_.advance(0.1);
    harness_.tap(inTitle);
    EXPECT_EQ(harness_.audio().countEffect("TitleSound.mp3"), 3);
}

// The layer's scale is the visible state: 1 right after the back key, 0 again after No. The wait
// of 0.5 s at the end would reveal an ending that comes with a delay.
TEST_F(TitleTest, BackKeyAsksAndNoKeepsTheAppRunning) {
    open();
    harness_.keyBack();
    EXPECT_FLOAT_EQ(harness_.find("exitLayer")->getScale(), 1.0f);
    // The shade swallows touches meant for the screen below.
    tapNode("soundButton");
    EXPECT_EQ(sound, 1);
    tapNode("noButton");
    EXPECT_FLOAT_EQ(harness_.find("exitLayer")->getScale(), 0.0f);
    EXPECT_TRUE(harness_.logged("print 102"));
    harness_.advance(0.5);
    EXPECT_FALSE(engine::Director::get().isEnding());
    EXPECT_EQ(runningName(), "MainScreen");
}

TEST_F(TitleTest, YesEndsTheApp) {
    open();
    harness_.keyBack();
    tapNode("yesButton");
    EXPECT_TRUE(harness_.logged("print 101"));
    EXPECT_TRUE(engine::Director::get().isEnding());
}

// The counter starts at 1 on a newly opened screen, and points are rounded to the nearest whole
// number: 20.6 gives 21 and 30.2 gives 30.
TEST_F(TitleTest, TouchEndsAreLoggedInTurn) {
    open();
    harness_.tap({10, 10});
    harness_.tap({20.6f, 30.2f});
    EXPECT_TRUE(harness_.logged("1=Vec2(10,10);"));
    EXPECT_TRUE(harness_.logged("2=Vec2(21,30);"));
}

}  // namespace
}  // namespace game
