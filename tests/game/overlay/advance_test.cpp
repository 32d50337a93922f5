// The Next button: its pulse, the advance by exactly one level, the input that stays off until
// the next screen, and what happens when no activity follows.
#include <gtest/gtest.h>

#include <string>

#include "game/core/globals.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

// Reads the switch for all input, not the state of a single button, so it tells whether any touch
// or key can get through.
bool inputOn() {
    return engine::Director::get().eventDispatcher().isEnabled();
}

// Three calls leave three actions on the button, but they run in step: at 0.2 s it is at 0.9, not
// at a product of three shrinks, and at 0.4 s it is back at 1.
TEST_F(OverlayTest, NextPulsesAfterThreeCallsAndStillAdvancesOneLevel) {
    runActivity("MommyCheckup", 3, false);
    setting_panel* o = overlay();
    o->OpenSetting_Pannal();
    o->OpenSetting_Pannal();
    o->OpenSetting_Pannal();
    EXPECT_EQ(o->nextItem->getNumberOfRunningActions(), 3);
    harness_.advance(0.2);
    EXPECT_NEAR(o->nextItem->getScale(), 0.9f, 0.01f);
    harness_.advance(0.2);
    EXPECT_NEAR(o->nextItem->getScale(), 1.0f, 0.01f);
    EXPECT_TRUE(o->nextItem->isVisible());

    harness_.tap(kNextPoint);
    // The number rises and input goes off during the tap, before the button's nod and the fade
    // have run.
    EXPECT_EQ(CurrentNumber, 4);
    EXPECT_FALSE(inputOn());

    harness_.advance(1.0);
    // One line of each kind shows that the three pulses did not turn one tap into several
    // advances.
    EXPECT_EQ(harness_.countLogged("log Print 4"), 1);
    EXPECT_EQ(harness_.countLogged("log3"), 1);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].to, "MummyDressup");
    EXPECT_DOUBLE_EQ(fades[0].seconds, 0.5);
    EXPECT_EQ(fades[0].colour, engine::Color3B::white());
    EXPECT_EQ(runningName(), "MummyDressup");
    EXPECT_EQ(CurrentNumber, 4);
    EXPECT_EQ(Islevel, 0);
    EXPECT_TRUE(inputOn());
}

// The second tap falls 0.25 s into the fade. If it were taken, the number would reach 5 while the
// screen shows level 4.
TEST_F(OverlayTest, ASecondNextTapMidFadeDoesNotSkipALevel) {
    runActivity("MommyCheckup", 3, false);
    harness_.tap(kNextPoint);
    // The nod takes 0.2 s; the fade to the next level then runs for 0.5 s.
    harness_.advance(0.45);
    // Guards the timing: if the nod or the fade gets shorter, the test stops here instead of
    // tapping outside the fade and passing for the wrong reason.
    ASSERT_TRUE(engine::Director::get().isTransitionRunning());
    harness_.tap(kNextPoint);
    harness_.advance(1.0);
    EXPECT_EQ(CurrentNumber, 4);
    EXPECT_EQ(runningName(), "MummyDressup");
    EXPECT_EQ(fades.size(), 1u);

    // The new screen's own Next leads on by one again.
    harness_.tap(kNextPoint);
    harness_.advance(1.0);
    EXPECT_EQ(CurrentNumber, 5);
    EXPECT_EQ(runningName(), "BabyCareView");
}

// Tries the music switch, the home button and the back key right after Next.
TEST_F(OverlayTest, NoButtonActsBetweenTheTapOnNextAndTheNextScreen) {
    Music = 1;
    runActivity("MommyCheckup", 3, false);
    // Goes past the first two seconds, in which the back key is ignored anyway. Its silence below
    // is therefore due to the input being off.
    harness_.advance(2.5);
    harness_.tap(kNextPoint);
    harness_.tap(kMusicPoint);
    harness_.tap(kHomePoint);
    harness_.keyBack();
    EXPECT_EQ(Music, 1);
    EXPECT_FALSE(overlay()->isExitQuestionShown());
    harness_.advance(1.0);
    EXPECT_EQ(runningName(), "MummyDressup");
    // Checked again on the new screen, because a tap that was only held back would change the
    // setting by now.
    EXPECT_EQ(Music, 1);
}

// A level that no startable activity follows, with the activity that stands at it.
struct DeadEndCase {
    const char* activity;
    int level;
};

class NextDeadEndTest : public OverlayTest, public ::testing::WithParamInterface<DeadEndCase> {};

// From level 6 the tap tries 7, logs that it cannot be started and returns to 6. The 0.3 s cover
// the button's 0.2 s nod, after which the attempt is made.
TEST_P(NextDeadEndTest, PutsTheNumberBackAndSwitchesInputOn) {
    const DeadEndCase& c = GetParam();
    TestActivity* screen = runActivity(c.activity, c.level, false);
    harness_.tap(kNextPoint);
    harness_.advance(0.3);
    const std::string next = std::to_string(c.level + 1);
    EXPECT_TRUE(harness_.logged("log Print " + next));
    EXPECT_TRUE(harness_.logged("level " + next + " cannot be started: level " +
                                std::to_string(c.level) + " stays, input is on again"));
    EXPECT_EQ(CurrentNumber, c.level);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(runningName(), c.activity);
    EXPECT_TRUE(fades.empty());

    // A touch that reaches the activity proves more than the flag does: the screen can really be
    // played on.
    harness_.tap(kActivityPoint);
    EXPECT_EQ(screen->touchesEnded, 1);
    harness_.tap(kNextPoint);
    harness_.advance(0.3);
    // The second tap must try the same level again. Had the number stayed raised after the first
    // try, this line would name the level after it and the count would stay at 1.
    EXPECT_EQ(harness_.countLogged("log Print " + next), 2);
    EXPECT_EQ(CurrentNumber, c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextDeadEndTest,
                         ::testing::Values(DeadEndCase{"BabyCheckupView", 6},
                                           DeadEndCase{"SleepingView", 11}),
                         [](const ::testing::TestParamInfo<DeadEndCase>& info) {
                             return "from_level_" + std::to_string(info.param.level);
                         });

// Yes leaves after a short wait, and Next is tapped within it. The number must stay at 3, since
// the screen that follows is the level screen and not level 4.
TEST_F(OverlayTest, NextAfterYesIsDroppedSoTheNumberAgreesWithTheScreen) {
    runActivity("MommyCheckup", 3, false);
    harness_.advance(2.5);
    harness_.tap(kHomePoint);
    harness_.tap(kYesPoint);
    harness_.tap(kNextPoint);
    EXPECT_TRUE(harness_.logged("Next ignored: this screen is already leaving"));
    EXPECT_EQ(CurrentNumber, 3);

    harness_.advance(1.0);
    // Looked for only after the scene change, so an advance that was merely delayed would be found
    // as well.
    EXPECT_FALSE(harness_.logged("log Print 4"));
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(runningName(), "LevelScreen");
}

}  // namespace
}  // namespace game::testing
