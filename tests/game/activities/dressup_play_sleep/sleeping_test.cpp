// Level 11, bedtime, played with real taps and drags: the order of the five steps, the drops,
// the drinking, the returns, falling asleep, and leaving bedtime.
#include <gtest/gtest.h>

#include <string>

#include "engine/particle_system.h"
#include "engine/scene.h"
#include "game/activities/dressup_play_sleep/sleeping_view.h"
#include "game/core/globals.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using namespace sleeping;

// One harness step. The timing tests stop one step before a deadline, then cross it by two, so a
// change that comes early or late fails on one of the two sides.
constexpr double kFrame = engine::Harness::kFrame;
constexpr Vec2 kBedPoint{568, 83};
constexpr Vec2 kMouth{569, 284};
constexpr Vec2 kMilkTarget{573, 220};
constexpr Vec2 kEyes{569, 346};
constexpr Vec2 kPlayerPoint{937, 419};
constexpr Vec2 kNowhere{800, 600};

// The helpers build on one another: putMaskOn calls giveMilk, which calls givePacifier, which
// calls raiseBed. A test calls just the last one it needs, on a fresh view, because calling two
// would replay the earlier steps.
class SleepingTest : public ActivityTest {
  protected:
    void SetUp() override { startWithOverlay(view_, "SleepingView", 11, Sleeping_setting); }

    void tap(Vec2 p) { harness_.tap(p); }
    void raiseBed() {
        tap(kBedPoint);
        // The bed has to be up and the pacifier due before the next drag. The pacifier's pulse
        // starts half a second after the tap, so 0.6 s covers both.
        harness_.advance(0.6);
    }
    void givePacifier() {
        raiseBed();
        drag(kPacifierHome, kMouth);
        harness_.advance(0.6);
    }
    void giveMilk() {
        givePacifier();
        drag(kMilkBottleHome, kMilkTarget);
        // Drinking and the bottle's way back take 5 × 0.7 + 0.4 + 0.2 = 4.1 s. The mask cannot be
        // picked before that, so a shorter wait would make the next drag do nothing.
        harness_.advance(4.2);
    }
    void putMaskOn() {
        giveMilk();
        drag(kEyeMaskHome, kEyes);
        harness_.advance(0.6);
    }
    int notes() const {
        int n = 0;
        // Looks at the view's direct children only, and adds one for each whose name matches.
        for (engine::Node* child : view_->getChildren()) n += child->getName() == "noteParticles";
        return n;
    }

    SleepingView* view_ = nullptr;
};

TEST_F(SleepingTest, TheOverlaySitsAboveAtZ100WithNextHidden) {
    EXPECT_EQ(Sleeping_setting->getLocalZOrder(), kOverlayZ);
    EXPECT_FALSE(Sleeping_setting->nextMenu->isVisible());
    EXPECT_EQ(view_->bedPart4->getTag(), kActiveTag);
}

// Each tool waits for its turn: touched before it, nothing is picked and nothing is heard.
TEST_F(SleepingTest, ToolsBeforeTheirStepDoNothing) {
    // Each tool is carried right to the mouth, so a tool picked too early would have the chance to
    // be used there and not just be touched.
    for (Vec2 p : {kPacifierHome, kMilkBottleHome, kEyeMaskHome, kPlayerPoint}) {
        harness_.touchDown(p);
        harness_.touchMove(kMouth);
        harness_.touchUp(kMouth);
        EXPECT_EQ(view_->heldTool, 0);
    }
    EXPECT_EQ(effects(kClickSound), 0);
    EXPECT_FALSE(view_->pacifierInUse->isVisible());
    raiseBed();
    // The bottle still waits while the pacifier is due.
    drag(kMilkBottleHome, kMilkTarget);
    EXPECT_FALSE(view_->milkInUse->isVisible());
}

TEST_F(SleepingTest, TheBedSlidesUpAndThePacifierPulsesHalfASecondLater) {
    harness_.touchDown(kBedPoint);
    const double tapped = harness_.time();
    // Checked before the finger lifts: the touch down alone hands the active tag from the bed to
    // the pacifier.
    EXPECT_EQ(view_->bedPart4->getTag(), 0);
    EXPECT_EQ(view_->pacifier->getTag(), kActiveTag);
    harness_.touchUp(kBedPoint);
    // The touch up has already run a frame of its own, so this stops at about 0.5 s after the time
    // noted, just before the pulse may start.
    harness_.advance(0.5 - kFrame);
    EXPECT_FLOAT_EQ(view_->pacifier->getScaleX(), 1.0f) << harness_.time() - tapped;
    harness_.advance(2 * kFrame);
    EXPECT_EQ(view_->bedPart4->getPosition(), kBedUpAt);
    harness_.advance(0.2);
    // The pulse begins by shrinking, so a scale below 1 shows that it is running.
    EXPECT_LT(view_->pacifier->getScaleX(), 1.0f);
    // The bed answers once.
    harness_.audio().clear();
    // Tapped where the bed now rests. At its old place the tap could miss the bed and prove
    // nothing.
    tap(kBedUpAt);
    EXPECT_EQ(effects(kClickSound), 0);
}

TEST_F(SleepingTest, AReturnedToolCanBePickedAgainThoughItNoLongerPulses) {
    raiseBed();
    drag(kPacifierHome, kNowhere);
    EXPECT_EQ(view_->heldTool, 0);
    EXPECT_EQ(view_->pacifier->getPosition(), kPacifierHome);
    EXPECT_EQ(view_->pacifier->getTextureFile(), kPacifierThumb);
    EXPECT_EQ(view_->face->getTextureFile(), kFaceCalm);
    EXPECT_FALSE(view_->mouthRing->isVisible());
    // The return leaves the pacifier still but keeps its active tag. It is the tag and not the
    // pulse that lets it be picked again below.
    EXPECT_EQ(view_->pacifier->getNumberOfRunningActions(), 0);
    EXPECT_EQ(view_->pacifier->getTag(), kActiveTag);
    harness_.touchDown(kPacifierHome);
    EXPECT_EQ(view_->heldTool, static_cast<int>(Held::Pacifier));
    EXPECT_EQ(view_->face->getTextureFile(), kFaceSucking);
    EXPECT_TRUE(view_->mouthRing->isVisible());
    harness_.touchMove(kMouth);
    // Nothing is held although the finger is still down: reaching the mouth during the move uses
    // the pacifier, and no touch up is needed.
    EXPECT_EQ(view_->heldTool, 0);
    EXPECT_TRUE(view_->pacifierInUse->isVisible());
    EXPECT_FALSE(view_->pacifier->isVisible());
    EXPECT_EQ(view_->milkBottle->getTag(), kActiveTag);
}

// 5 frames of 0.7 s, a 0.4 s rest and a 0.2 s move: the mask's turn comes 4.1 s after the drop,
// its pulse 1.5 s after that.
TEST_F(SleepingTest, TheEyeMasksTurnComesWhenTheBottleIsBackOnTheStone) {
    givePacifier();
    harness_.touchDown(kMilkBottleHome);
    // Taking the bottle takes the pacifier out of the mouth; it rests on the stone, done.
    EXPECT_TRUE(view_->pacifier->isVisible());
    EXPECT_EQ(view_->pacifier->getTag(), 0);
    harness_.touchMove(kMilkTarget);
    // Read before the touch up, which runs a frame itself. The wait below subtracts the time
    // already spent, so it ends one frame short of 4.1 s after this moment.
    const double dropped = harness_.time();
    harness_.touchUp(kMilkTarget);
    EXPECT_FALSE(view_->milkBottle->isVisible());
    EXPECT_TRUE(view_->milkInUse->isVisible());
    EXPECT_EQ(effects(kDrinkSound), 1);
    harness_.advance(4.1 - kFrame - (harness_.time() - dropped));
    EXPECT_EQ(view_->eyeMask->getTag(), 0);
    EXPECT_EQ(view_->milkInUse->getTextureFile(), "Sleeping_MilkUse5.png");
    // Two frames carry the clock from just before 4.1 s to just after it, where the tag must have
    // changed and the bottle must be back.
    harness_.advance(2 * kFrame);
    EXPECT_EQ(view_->eyeMask->getTag(), kActiveTag);
    EXPECT_EQ(view_->milkInUse->getPosition(), kMilkBackAt);
    harness_.advance(1.5);
    EXPECT_FLOAT_EQ(view_->eyeMask->getScaleX(), 1.0f);
    // At 1.5 s the pulse is only due and the scale still reads 1. A little later the shrinking can
    // be seen.
    harness_.advance(0.2);
    EXPECT_LT(view_->eyeMask->getScaleX(), 1.0f);
}

TEST_F(SleepingTest, EachMaskPickUpLoopsItsSoundUntilTheLastStep) {
    giveMilk();
    drag(kEyeMaskHome, kNowhere);
    // The second pick-up starts from the mask's home again, which works only because the first
    // release brought it back there.
    drag(kEyeMaskHome, kNowhere);
    EXPECT_EQ(effects(kMaskSound), 2);
    EXPECT_EQ(harness_.audio().activeLoops().size(), 2u);
    drag(kEyeMaskHome, kEyes);
    // Putting the mask on ends no loop either: two returned pick-ups and this one leave three
    // playing together, until the tap on the player stops them all.
    EXPECT_EQ(harness_.audio().activeLoops().size(), 3u);
    harness_.advance(0.6);
    tap(kPlayerPoint);
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
}

TEST_F(SleepingTest, TheLastTapPutsTheBabyToSleepForGood) {
    putMaskOn();
    // The item may already be running actions, so the test compares with this count and expects
    // exactly one more, not a fixed number.
    const int pulsesBefore = Sleeping_setting->nextItem->getNumberOfRunningActions();
    harness_.audio().clear();
    harness_.touchDown(kPlayerPoint);
    harness_.touchUp(kPlayerPoint);
    EXPECT_EQ(Sleeping_setting->nextItem->getNumberOfRunningActions(), pulsesBefore + 1);
    EXPECT_FALSE(Sleeping_setting->nextMenu->isVisible());
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(harness_.audio().currentMusic(), kLullaby);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), kLullabyVolume);
    EXPECT_NE(harness_.find("celebration"), nullptr);
    harness_.advance(0.5 - kFrame);
    EXPECT_EQ(view_->darkOverlay->getOpacity(), 0);
    // The darkness is still fully clear about half a second after the tap and complete about half
    // a second later.
    harness_.advance(0.5 + kFrame);
    EXPECT_EQ(view_->darkOverlay->getOpacity(), 255);
    // Nothing answers any more.
    harness_.audio().clear();
    // The bed is tapped at its raised place, and every earlier step gets a tap too, so a leftover
    // active tag on one of them would be heard as a click.
    for (Vec2 p : {kBedUpAt, kPacifierHome, kMilkBottleHome, kEyeMaskHome, kPlayerPoint}) tap(p);
    EXPECT_EQ(effects(kClickSound), 0);
    EXPECT_EQ(effects(kActivityDoneSound), 0);
}

// A note system comes every half second all night; each one ends and goes, so the room never
// fills up.
TEST_F(SleepingTest, NotesKeepComingAllNightAndTheRoomStaysBounded) {
    putMaskOn();
    tap(kPlayerPoint);
    const double start = harness_.time();
    harness_.advance(0.5 + kFrame);
    EXPECT_EQ(notes(), 1);
    size_t most = 0;
    int seen = 0;
    for (int minute = 0; minute < 10; ++minute) {
        for (int k = 0; k < 120; ++k) {
            harness_.advance(0.5);
            ++seen;
            // Sampled every half second, the pace at which the notes come. Ten minutes bring about
            // 1200 systems, so if they stayed, the count would soon pass the limit of 80 checked
            // below.
            most = std::max(most, view_->getChildren().size());
        }
    }
    EXPECT_GE(notes(), 1);
    EXPECT_GT(harness_.time() - start, 600);
    EXPECT_LT(most, 80u) << "children pile up: note systems are not removed";
    // Counts the half-second samples, 10 × 120, and so confirms that the loop ran its full length.
    EXPECT_EQ(seen, 1200);
}

// Leaving bedtime with the mask's loop still playing: the loop stops, and the game's own music
// comes back before the level screen shows.
class SleepingLeaveTest : public OverlayTest {};

TEST_F(SleepingLeaveTest, LeavingBedtimeSilencesTheMaskLoopsAndBringsTheGameMusicBack) {
    setTestLevels(nullptr);
    Music = 1;
    useDesignResolution();
    CurrentNumber = 11;
    run(SleepingView::createScene());
    harness_.advance(1.5);
    harness_.tap(harness_.centreOf("skipButton"));
    harness_.advance(0.2);
    auto* view = dynamic_cast<SleepingView*>(runningScene()->getChildByName("SleepingView"));
    ASSERT_NE(view, nullptr);
    // Setting the tag by hand makes the mask due at once, without playing the bed, the pacifier
    // and the milk first.
    view->eyeMask->setTag(kActiveTag);
    harness_.touchDown(kEyeMaskHome);
    harness_.touchUp(kNowhere);
    // The loop outlives the release. Without it the check for silence after leaving would pass for
    // no reason, so the test stops here if it is not playing.
    ASSERT_EQ(harness_.audio().activeLoops().size(), 1u);
    harness_.advance(2.0);
    harness_.tap(kHomePoint);
    harness_.advance(0.5);
    harness_.tap(kYesPoint);
    harness_.advance(0.2 + 0.5 + 0.2);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
    EXPECT_EQ(harness_.audio().currentMusic(), kGameMusic);
    EXPECT_FLOAT_EQ(harness_.audio().getBackgroundMusicVolume(), kMusicOnVolume);
    // Calling back() on an empty list is undefined, so the test must stop here if no fade was
    // recorded.
    ASSERT_FALSE(fades.empty());
    EXPECT_EQ(fades.back().to, "LevelScreen");
}

}  // namespace
}  // namespace game::testing
