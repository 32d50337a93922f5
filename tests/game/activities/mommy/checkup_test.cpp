// Level 3, the mother's checkup, played with real taps and drags: the tool list and its turn,
// the moves each step takes, where the tools follow the finger, the pressure monitor running by
// itself, and the end of the activity that happens once.
#include <gtest/gtest.h>

#include <string>

#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/scroll_view.h"
#include "game/activities/mommy/mommy_checkup.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Fingers that put each tool (or its probe) on its target.
constexpr Vec2 kFever{560, 476};
constexpr Vec2 kThermometerOnRing{559, 455};
constexpr Vec2 kHeartFinger{639, 164};
constexpr Vec2 kMouth{561, 387};
constexpr Vec2 kGlassFinger{600, 314};
constexpr Vec2 kOxygenFinger{609, 262};
constexpr Vec2 kTubeFinger{665, 153};
constexpr Vec2 kOnCream{565, 153};
constexpr Vec2 kUltrasoundFinger{559, 59};
constexpr Vec2 kSpoonFinger{660, 384};
constexpr Vec2 kSweat[] = {{549, 485}, {562, 436}, {597, 406}, {525, 414}, {553, 384}};
// A point inside the ultrasound probe's box where it rests after a release.
constexpr Vec2 kUltrasoundAtRest{1000, 60};
constexpr Vec2 kAway{300, 600};

// The list's inner container: at the bottom its y is 0, at the top 350 - 1450.
constexpr float kListTopY = -1100;

class CheckupTest : public ActivityTest {
  protected:
    void SetUp() override {
        startWithOverlay(checkup_, "MommyCheckup", 3, MommyCheckup_setting);
        ASSERT_NE(MommyCheckup_Hint, nullptr);
        // The entry call-back comes 1.4 s after Skip and scrolls the list up in 1 s.
        harness_.advance(2.6);
    }

    engine::Button* button(int i) const { return checkup_->toolButtons[i]; }
    bool due(int i) const { return button(i)->getOpacity() == kOpacityDue; }
    float listY() const { return checkup_->toolList->getInnerContainerPosition().y; }

    void tapButton(int i) {
        harness_.tap(harness_.centreOf("toolButtons[" + std::to_string(i) + "]"));
    }
    // Taps the button of tool `number` and lets its tool slide in.
    void bringIn(int number) {
        tapButton(number - 1);
        harness_.advance(0.5);
    }
    // The window's point for a point of the screen's layer (the same at the 1136x640 shape).
    Vec2 world(Vec2 p) const { return checkup_->convertToWorldSpace(p); }
    void moves(Vec2 p, int times) {
        for (int i = 0; i < times; ++i) {
            harness_.touchMove(world(p + Vec2{0, (i % 2) ? 0.5f : 0.0f}));
        }
    }
    // Picks up what lies at `from`, works `times` moves at `at`, lets go away from everything.
    void work(Vec2 from, Vec2 at, int times) {
        harness_.touchDown(world(from));
        moves(at, times);
        harness_.touchUp(world(at));
    }
    Vec2 at(const engine::Node* node) const { return node->getPosition(); }

    // Steps 1 to `last`, each brought in from the list and done, with the waits they need.
    void playThrough(int last) {
        for (int step = 1; step <= last; ++step) play(step);
        harness_.audio().clear();
    }
    void play(int step) {
        MommyCheckup& c = *checkup_;
        bringIn(step);
        switch (step) {
            case 1:
                work(at(c.thermometer), kThermometerOnRing, 1);
                harness_.advance(4.1);
                break;
            case 2:
                work(at(c.feverTool), kFever, 49);
                harness_.advance(0.6);
                break;
            case 3:
                for (Vec2 drop : kSweat) work(at(c.tissue), drop, 5);
                harness_.advance(1.2);
                break;
            case 4:
                work({1100, 71}, kHeartFinger, 1);
                harness_.advance(2.6);
                break;
            case 5:
                work(at(c.tablets[0]), kMouth, 1);
                harness_.advance(1.4);
                break;
            case 6:
                work(at(c.glass), kGlassFinger, 1);
                harness_.advance(4.5);
                break;
            case 7:
                work({1100, 276}, kOxygenFinger, 1);
                harness_.advance(2.6);
                break;
            case 8:
                work(at(c.creamTube), kTubeFinger, 1);
                work(kOnCream, kOnCream, 49);
                harness_.advance(1.1);
                break;
            case 9:
                work({1000, 276}, kUltrasoundFinger, 5);
                harness_.advance(4.3);
                break;
            case 10:
                harness_.advance(4.0);
                break;
            case 11:
                work(at(c.spoon), kSpoonFinger, 1);
                harness_.advance(2.0);
                break;
        }
    }

    MommyCheckup* checkup_ = nullptr;
};

// However wide the window, the thermometer, the fever pad and the tissue wait out of sight and
// out of reach until their turn, and the used pad and tissue are put away out of sight; where
// the window does not reach their usual spots (2340x1080) they wait there.
class CheckupWideWindowTest : public InWindowOf<CheckupTest> {
  protected:
    // A touch where the game parks the hand tools picks nothing up.
    void expectParkedSpotsDead() {
        for (Vec2 spot : {Vec2{1483, 111}, Vec2{1483, 211}}) {
            if (!windowShows(checkup_, spot)) continue;
            SCOPED_TRACE(spot.y);
            const int clicks = effects(kClickSound);
            harness_.touchDown(world(spot));
            EXPECT_EQ(checkup_->dragKind, 0);
            EXPECT_EQ(effects(kClickSound), clicks);
            harness_.touchUp(world(spot));
        }
    }
};

TEST_P(CheckupWideWindowTest, HandToolsWaitAndArePutAwayOutOfSight) {
    MommyCheckup& c = *checkup_;
    if (GetParam().width == 2340) {
        EXPECT_EQ(c.thermometer->getPosition(), (Vec2{1483, 111}));
        EXPECT_EQ(c.feverTool->getPosition(), (Vec2{1483, 211}));
        EXPECT_EQ(c.tissue->getPosition(), (Vec2{1483, 211}));
    }
    for (engine::Node* tool : {c.thermometer, c.feverTool, c.tissue}) {
        EXPECT_FALSE(showsInWindow(tool)) << tool->getName();
    }
    expectParkedSpotsDead();
    play(1);
    expectParkedSpotsDead();
    play(2);
    EXPECT_EQ(c.feverTool->getTag(), checkup::kToolDoneTag) << "the fever step ended";
    EXPECT_FALSE(showsInWindow(c.feverTool)) << "the used pad is put away";
    expectParkedSpotsDead();
    play(3);
    EXPECT_EQ(c.tissue->getTag(), checkup::kToolDoneTag) << "the tissue step ended";
    EXPECT_FALSE(showsInWindow(c.tissue)) << "the used tissue is put away";
}

INSTANTIATE_TEST_SUITE_P(Windows, CheckupWideWindowTest, ::testing::ValuesIn(kWideWindows),
                         windowName);

using CheckupStoryTest = ActivityTest;

TEST_F(CheckupStoryTest, TheListShowsItsBottomDuringTheStoryAndScrollsToTheTopInOneSecond) {
    // The story left to run: its entry call-back comes at 11.4 s.
    auto* checkup = startActivity<MommyCheckup>("MommyCheckup", 3, true);
    ASSERT_NE(checkup, nullptr);
    auto listY = [&] { return checkup->toolList->getInnerContainerPosition().y; };
    EXPECT_FLOAT_EQ(listY(), 0);
    harness_.advance(11.35);
    EXPECT_FLOAT_EQ(listY(), 0);
    harness_.advance(0.5);
    EXPECT_LT(listY(), 0);
    EXPECT_GT(listY(), kListTopY);
    harness_.advance(0.6);
    EXPECT_FLOAT_EQ(listY(), kListTopY);
    EXPECT_EQ(checkup->toolButtons[0]->getOpacity(), kOpacityDue);
}

TEST_F(CheckupTest, OnlyTheDueButtonBringsItsToolAndOnlyOnce) {
    tapButton(1);
    EXPECT_EQ(effects(kItemBackSound), 0) << "the second button is not due yet";

    tapButton(0);
    tapButton(0);
    EXPECT_EQ(effects(kItemBackSound), 1);
    EXPECT_EQ(effects(kClickSound), 1);
    EXPECT_EQ(checkup_->currentTool, 1);
    EXPECT_EQ(button(0)->getOpacity(), kOpacityUsed);
    harness_.advance(0.35);
    EXPECT_EQ(at(checkup_->thermometer), (Vec2{983, 211}));

    // Done: the turn passes down the list 4 s later.
    work(at(checkup_->thermometer), kThermometerOnRing, 1);
    harness_.advance(3.9);
    EXPECT_FALSE(due(1));
    harness_.advance(0.2);
    EXPECT_TRUE(due(1));
    EXPECT_EQ(button(0)->getOpacity(), kOpacityWaiting);
}

TEST_F(CheckupTest, TheThermometerIsTestedWithItsOwnBoxOnTheHeadRing) {
    bringIn(1);
    // Picking it up freezes its pulse wherever it was, and with it the size of its box.
    harness_.touchDown(at(checkup_->thermometer));
    const float halfWidth = checkup_->thermometer->getBoundingBox().size.width / 2;
    harness_.touchMove(kThermometerOnRing + Vec2{halfWidth + 0.5f, 0});
    EXPECT_EQ(checkup_->dragKind, 1);
    EXPECT_TRUE(checkup_->ringHead->isVisible());
    harness_.touchMove(kThermometerOnRing + Vec2{halfWidth - 0.5f, 0});
    EXPECT_EQ(checkup_->dragKind, 0);
    EXPECT_FALSE(checkup_->ringHead->isVisible());
    EXPECT_EQ(effects(checkup::kBeepSound), 1);
    harness_.touchUp(kAway);
    harness_.advance(3.45);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    harness_.advance(0.1);
    EXPECT_EQ(effects(kStepDoneSound), 1);
}

TEST_F(CheckupTest, TheFeverGoesAfterFortyNineMovesAndBringsTheSweatOut) {
    playThrough(1);
    bringIn(2);
    harness_.touchDown(at(checkup_->feverTool));
    moves(kFever, 39);
    EXPECT_EQ(checkup_->sweatDrops[0]->getOpacity(), 195);
    moves(kFever, 1);
    EXPECT_EQ(checkup_->sweatDrops[0]->getOpacity(), kOpacityDue) << "full from 200 on";
    moves(kFever, 8);
    EXPECT_EQ(checkup_->fever->getOpacity(), 15);
    EXPECT_EQ(checkup_->dragKind, 2);
    moves(kFever, 1);
    EXPECT_EQ(checkup_->fever->getOpacity(), 0);
    EXPECT_EQ(checkup_->dragKind, 0);
    EXPECT_EQ(checkup_->feverTool->getTag(), checkup::kToolDoneTag);
    for (engine::Sprite* drop : checkup_->sweatDrops) EXPECT_EQ(drop->getOpacity(), kOpacityDue);
    harness_.touchUp(kAway);
    harness_.advance(0.6);
    EXPECT_TRUE(due(2));
}

TEST_F(CheckupTest, EachSweatDropGoesAfterFiveWipesAndFiveDropsEndTheTissueStep) {
    playThrough(2);
    bringIn(3);
    harness_.touchDown(at(checkup_->tissue));
    moves(kSweat[0], 4);
    EXPECT_EQ(checkup_->sweatDrops[0]->getOpacity(), 55);
    EXPECT_EQ(checkup_->sweatWipeCount, 0);
    EXPECT_EQ(effects(checkup::kTowelSound), 1) << "paced: one wipe sound for quick moves";
    moves(kSweat[0], 1);
    EXPECT_EQ(checkup_->sweatDrops[0]->getOpacity(), 0);
    EXPECT_EQ(checkup_->sweatWipeCount, 1);
    harness_.touchUp(kAway);
    for (int k = 1; k < checkup::kSweatDropCount; ++k) {
        work(at(checkup_->tissue), kSweat[k], 5);
    }
    EXPECT_EQ(checkup_->sweatWipeCount, 5);
    EXPECT_EQ(checkup_->tissue->getTag(), checkup::kToolDoneTag);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    // The list scrolls on so that the heart monitor's button shows.
    harness_.advance(1.1);
    EXPECT_TRUE(due(3));
    EXPECT_FLOAT_EQ(listY(), kListTopY + 0.36f * 1100);
}

// Letting the tissue go reopens the wipe sound's gate: picked again at once, it is heard on its
// first wipe instead of wiping silently for the rest of the 0.68 s.
TEST_F(CheckupTest, ATissuePickedAgainIsHeardOnItsFirstWipe) {
    playThrough(2);
    bringIn(3);
    work(at(checkup_->tissue), kSweat[0], 1);
    ASSERT_EQ(effects(checkup::kTowelSound), 1);
    work(at(checkup_->tissue), kSweat[1], 1);
    EXPECT_EQ(effects(checkup::kTowelSound), 2);
}

TEST_F(CheckupTest, LeftOfFiveHundredTheCableStaysAndThePipeKeepsItsXWhileTheirProbesFollow) {
    playThrough(3);
    bringIn(4);
    harness_.touchDown({1100, 71});
    harness_.touchMove({499.5f, 300});
    EXPECT_EQ(at(checkup_->heartCable), (Vec2{1031, 71}));
    EXPECT_EQ(at(checkup_->probe), (Vec2{449.5f, 400}));
    harness_.touchMove({500, 300});
    EXPECT_EQ(at(checkup_->heartCable), (Vec2{500, 300}));
    // Left of the line the probe still works: the chest ring is reached with the cable away.
    harness_.touchMove({420, 300});
    harness_.touchMove(kHeartFinger);
    EXPECT_EQ(checkup_->heartCable->getTag(), checkup::kToolDoneTag);
    harness_.touchUp(kAway);
    harness_.advance(2.6);
    for (int step = 5; step <= 6; ++step) play(step);

    bringIn(7);
    harness_.touchDown({1100, 276});
    harness_.touchMove({499.5f, 300});
    EXPECT_EQ(at(checkup_->oxygenPipe), (Vec2{1024, 300}));
    EXPECT_EQ(at(checkup_->probe), (Vec2{449.5f, 450}));
    harness_.touchMove({500, 310});
    EXPECT_EQ(at(checkup_->oxygenPipe), (Vec2{500, 310}));
    harness_.touchUp(kAway);
    EXPECT_EQ(at(checkup_->oxygenPipe), (Vec2{1024, 276})) << "back where it waits";
}

TEST_F(CheckupTest, TheCreamTakesFiftyMovesWithNewPicturesAfterTwentyAndThirty) {
    playThrough(7);
    bringIn(8);
    work(at(checkup_->creamTube), kTubeFinger, 1);
    EXPECT_EQ(checkup_->creamRubCount, 1);
    EXPECT_EQ(checkup_->dragKind, 8) << "after the release any drag rubs";
    const struct {
        int rubsSoFar;
        const char* picture;
    } cases[] = {
        {19, "MB_Cream1.png"}, {20, "MB_Cream2.png"}, {29, "MB_Cream2.png"},
        {30, "MB_Cream3.png"}, {49, "MB_Cream3.png"}, {50, "MB_Cream4.png"},
    };
    harness_.touchDown(kOnCream);
    for (const auto& c : cases) {
        moves(kOnCream, c.rubsSoFar - checkup_->creamRubCount);
        SCOPED_TRACE(c.rubsSoFar);
        EXPECT_EQ(checkup_->cream->getTextureFile(), c.picture);
        EXPECT_EQ(checkup_->dragKind, c.rubsSoFar < 50 ? 8 : 0);
    }
    harness_.touchUp(kOnCream);
    harness_.advance(1.05);
    EXPECT_TRUE(due(8));
}

// The first release of the cream shows how to rub it in; the hint, hidden by rubbing, does
// not come back at later releases.
TEST_F(CheckupTest, TheRubHintShowsOnTheCreamsFirstReleaseOnly) {
    playThrough(7);
    bringIn(8);
    work(at(checkup_->creamTube), kTubeFinger, 1);
    ASSERT_EQ(checkup_->creamRubCount, 1);
    EXPECT_GT(MommyCheckup_Hint->hand->getNumberOfRunningActions(), 0);
    EXPECT_EQ(MommyCheckup_Hint->hand->getPosition(), checkup::kRubFrom);
    work(kOnCream, kOnCream, 3);
    EXPECT_EQ(checkup_->creamRubCount, 4);
    EXPECT_EQ(MommyCheckup_Hint->hand->getNumberOfRunningActions(), 0) << "shown again";
    harness_.advance(1.0);
    EXPECT_EQ(MommyCheckup_Hint->hand->getOpacity(), 0);
}

TEST_F(CheckupTest, TheUltrasoundIgnoresMovesLeftOfFourHundredAndShowsTheBabiesAtTheFifth) {
    playThrough(8);
    bringIn(9);
    harness_.touchDown({1000, 276});
    const Vec2 before = at(checkup_->ultrasoundProbe);
    harness_.touchMove({399.5f, 59});
    EXPECT_EQ(at(checkup_->ultrasoundProbe), before);
    harness_.touchMove({400, 59});
    EXPECT_EQ(at(checkup_->ultrasoundProbe), (Vec2{750, 59}));
    moves(kUltrasoundFinger, 4);
    EXPECT_EQ(checkup_->sonoScreen->getScale(), 0);
    moves(kUltrasoundFinger, 1);
    EXPECT_EQ(checkup_->sonoScreen->getScale(), 1);
    moves(kUltrasoundFinger, 3);
    harness_.touchUp(kAway);
    harness_.advance(3.1);
    EXPECT_EQ(checkup_->sonoScreen->getScale(), 0);
    EXPECT_EQ(effects(kStepDoneSound), 1) << "one sparkle, however many moves";
    harness_.advance(1.1);
    EXPECT_TRUE(due(9));
    EXPECT_FLOAT_EQ(listY(), 0) << "scrolled to the bottom";
}

// Mend: held on through the screen's 3 s, the probe was picked a second time and its release
// came after the call-back, so the belly ring stayed on for the rest of the level.
TEST_F(CheckupTest, TheUltrasoundProbeCannotBePickedAgainWhileTheBabiesShow) {
    playThrough(8);
    bringIn(9);
    work({1000, 276}, kUltrasoundFinger, 5);
    EXPECT_EQ(at(checkup_->ultrasoundProbe), (Vec2{1300, 60}));
    harness_.touchDown(kUltrasoundAtRest);
    EXPECT_EQ(checkup_->dragKind, 0);
    EXPECT_FALSE(checkup_->ringBelly->isVisible());
    harness_.advance(3.2);
    harness_.touchUp(kUltrasoundAtRest);
    EXPECT_FALSE(checkup_->ringBelly->isVisible());
    EXPECT_EQ(checkup_->dragKind, 0);
}

TEST_F(CheckupTest, ThePressureStepNeedsNoTouch) {
    playThrough(9);
    tapButton(9);
    harness_.advance(2.95);
    EXPECT_FALSE(due(10));
    harness_.advance(0.1);
    EXPECT_TRUE(due(10));
    EXPECT_EQ(effects(kStepDoneSound), 0);
    harness_.advance(0.7);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    harness_.advance(0.1);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_FLOAT_EQ(checkup_->pressureGauge->getPercentage(), 100);
    // A second tap on its button while it measures starts nothing.
    EXPECT_EQ(effects(kItemBackSound), 1);
}

// Mend: the finger that has just fed is usually still on the spoon while it rests at the mouth;
// picked again it fed again and ended the activity a second time, and let go away it stayed.
TEST_F(CheckupTest, TheSyrupEndsTheActivityOnceEvenWhenTheSpoonIsTouchedAgain) {
    playThrough(10);
    bringIn(11);
    work(at(checkup_->spoon), kSpoonFinger, 1);
    harness_.advance(0.3);
    harness_.touchDown({601, 391});
    EXPECT_EQ(checkup_->dragKind, 0);
    moves(kSpoonFinger, 3);
    harness_.touchUp(kAway);
    harness_.advance(3);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(at(checkup_->spoon), (Vec2{2101, 391}));
    EXPECT_EQ(checkup_->getChildByName("celebration") != nullptr, true);
    EXPECT_EQ(button(10)->getOpacity(), kOpacityWaiting);
    EXPECT_GT(MommyCheckup_setting->nextItem->getNumberOfRunningActions(), 0) << "Next pulses";
}

TEST_F(CheckupTest, AfterTheSyrupNothingCanBePickedUp) {
    playThrough(11);
    ASSERT_EQ(button(10)->getOpacity(), kOpacityWaiting) << "the activity has ended";
    for (float x = 200; x < 1136; x += 37) {
        for (float y = 10; y < 640; y += 37) {
            harness_.touchDown({x, y});
            ASSERT_EQ(checkup_->dragKind, 0) << x << ", " << y;
            harness_.touchMove({561, 387});
            harness_.touchUp({561, 387});
        }
    }
    harness_.advance(2);
    EXPECT_EQ(effects(kActivityDoneSound), 0) << "it does not end again";
}

}  // namespace
}  // namespace game::testing
