// Level 1, the spa, played with real drags: which icon can be picked, how many moves each step
// takes, the step endings, the eye masks, the end of the activity and the sound behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "game/activities/mommy/mommy_spa.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using spa::Tool;

// Tool values run from 1 (FaceMask gives 0) while the screen's per-tool arrays start at 0.
// Tool::None would give -1, so it must not reach icon(), inUse() or due().
int index(Tool tool) {
    return static_cast<int>(tool) - 1;
}

// A point inside tool 9's icon and outside tool 10's smaller one that lies over it.
constexpr Vec2 kLeftMaskIconOnly{908, 30};
// Drags of the face mask: the working area lies (-200, +60) from the finger.
constexpr Vec2 kMaskFinger{772, 281};
// The shower's working area lies (-50, +100) from the finger.
constexpr Vec2 kShowerFinger{622, 241};

// Fixture that starts the spa, takes the opening card away and leaves the first panel ready. Its
// helpers are built from one pick, some moves and one release, and playUntil chains whole steps so
// that a test can start at a later tool.
class SpaTest : public GameTest {
  protected:
    void SetUp() override {
        useDesignResolution();
        CurrentNumber = 1;
        run(MommySpa::createScene());
        spa_ = dynamic_cast<MommySpa*>(runningScene()->getChildByName("MommySpa"));
        ASSERT_NE(spa_, nullptr);
        // Spa_Setting and Spa_hint are globals the screen fills in while it is built. Tests read
        // them directly, so a missing one has to stop the set-up here.
        ASSERT_EQ(Spa_Setting, harness_.find("setting_panel"));
        ASSERT_NE(Spa_hint, nullptr);
        // The card is in place after 1.2 s; Skip takes it away.
        harness_.advance(1.5);
        // The button can be tapped only where it has come to rest, which is why the 1.5 s wait
        // comes before this line.
        harness_.tap(harness_.centreOf("skipButton"));
        harness_.advance(0.2);
        // Start-up sounds and log lines are dropped last, so that the counts in the tests begin at
        // zero.
        harness_.audio().clear();
        harness_.clearLog();
    }

    // A tool has two pictures at the same index: the icon in the panel and the one shown while it
    // is in use. Many checks compare the two, for instance after a release.
    engine::Sprite* icon(Tool t) const { return spa_->toolIcons[index(t)]; }
    engine::Sprite* inUse(Tool t) const { return spa_->toolInUse[index(t)]; }
    bool due(Tool t) const { return isDue(icon(t)); }
    // Where icons 9 and 10 overlap, a touch ends with tool 10 held. Tool 9 is therefore touched at
    // a spot of its own, while the other tools are touched where their icons rest.
    Vec2 iconPoint(Tool t) const {
        return t == Tool::LeftEyeMask ? kLeftMaskIconOnly : spa::toolEntry(t).iconRest;
    }
    // The finger that puts the tool's working area on `target`.
    static Vec2 fingerFor(Tool t, Vec2 target) { return target - spa::toolEntry(t).hitBoxOffset; }
    int effects(const char* file) { return harness_.audio().countEffect(file); }

    void pick(Tool t) { harness_.touchDown(iconPoint(t)); }
    void move(Vec2 p) { harness_.touchMove(p); }
    // The point lies away from the face and the panel. AToolReleasedEarlyGoesBackAndKeepsItsWork
    // looks for exactly these coordinates in the log, so the two must change together.
    void release() { harness_.touchUp({100, 600}); }

    // Moves the held tool over each finger in turn, round after round, until `next` is due.
    template <typename Fingers>
    void workUntilDue(Tool next, const Fingers& fingers, int rounds) {
        // The next tool is looked at between rounds, not between moves, so the round that finishes
        // a step is still played to its end. The limit on rounds keeps a step that never ends from
        // hanging the test; playStep then reports it.
        for (int r = 0; r < rounds && !due(next); ++r) {
            for (Vec2 f : fingers) move(f);
        }
    }

    // A finger for the towel that reaches drop k and no other drop still there.
    std::optional<Vec2> isolatedTowelFinger(int k) const {
        // Tries finger points on a grid of 2 points, up to 30 to either side of drop k, and takes
        // the first that keeps clear of the other drops. The finger itself counts as the middle of
        // the towel's working area, and 30 stays inside its half size of 32, so drop k is still
        // reached.
        const Vec2 drop = spa::kDropPositions[k];
        for (int dy = -30; dy <= 30; dy += 2) {
            for (int dx = -30; dx <= 30; dx += 2) {
                const Vec2 f = drop + Vec2{float(dx), float(dy)};
                bool alone = true;
                for (int j = 0; j < spa::kDropCount && alone; ++j) {
                    // Drops already wiped away cannot be counted again, so they do not block a
                    // finger. A drop with no free finger now may have one once its neighbours are
                    // gone.
                    if (j == k || spa_->waterDrops[j]->getOpacity() == 0) continue;
                    // The limits leave a small margin: sideways 32 + 10 = 42 is under 43, and up
                    // or down 32 + 12.5 = 44.5 is under 46. Being clear along one axis is enough
                    // for two boxes not to touch.
                    const Vec2 d = spa::kDropPositions[j] - f;
                    // Hit box half 32; a drop is at most 20 x 25 once its first swell is over.
                    alone = std::abs(d.x) > 43 || std::abs(d.y) > 46;
                }
                if (alone) return f;
            }
        }
        // Crowded drops can leave no free point, so callers have to test the result before using
        // it.
        return std::nullopt;
    }

    // Plays every step before `until`, checking that each one hands over; the sounds heard
    // on the way are forgotten.
    void playUntil(Tool until) {
        // For Tool::Towel this plays tools 1 and 2; for Tool::FaceMask it plays nothing. A failed
        // ASSERT inside playStep leaves just that function, so the loop goes on and the first
        // failure reported is the one to look at.
        for (int t = 1; t < static_cast<int>(until); ++t) playStep(static_cast<Tool>(t));
        harness_.audio().clear();
    }

    // Plays one tool from pick to release and then checks the hand-over. The screen must already
    // be at this step with its panel in place, or the pick finds no icon that is due.
    void playStep(Tool t) {
        const Tool next = static_cast<Tool>(static_cast<int>(t) + 1);
        switch (t) {
            case Tool::FaceMask:
                pick(t);
                rub(kMaskFinger, 126);
                release();
                break;
            case Tool::Shower:
                pick(t);
                rub(kShowerFinger, 49);
                release();
                break;
            // A drop needs eleven moves over it and the rounds visit the drops in turn, so 20
            // rounds leave room to spare. The wait afterwards covers the 0.2 s before the
            // steamer's panel arrives; without it the next pick would touch an empty spot.
            case Tool::Towel:
            case Tool::SecondTowel:
                pick(t);
                workUntilDue(next, spa::kDropPositions, 20);
                release();
                harness_.advance(0.3);
                break;
            // Steam hits count only after they have settled, and the end is noticed on a move. The
            // rounds therefore keep moving over the points while the earlier hits settle.
            case Tool::Steamer: {
                std::vector<Vec2> fingers;
                for (Vec2 p : spa::kSteamPointPositions) fingers.push_back(fingerFor(t, p));
                pick(t);
                workUntilDue(next, fingers, 30);
                release();
                break;
            }
            // The strip takes hold on the move, but its sounds and the last panel follow over
            // about 2.8 s. The 3.0 s wait lets both finish before the next pick.
            case Tool::NoseStrip:
                pick(t);
                move(spa::kNoseStripAt);
                release();
                harness_.advance(3.0);
                break;
            // A single hit is enough for a pimple, so the first round should end the step and the
            // other two are spare.
            case Tool::PimpleTool: {
                std::vector<Vec2> fingers;
                for (Vec2 p : spa::kPimplePositions) fingers.push_back(fingerFor(t, p));
                pick(t);
                workUntilDue(next, fingers, 3);
                release();
                break;
            }
            // Four pieces on each side make the eight hits the step needs, and one round covers
            // both sides.
            case Tool::EyebrowTool: {
                std::vector<Vec2> fingers;
                for (Vec2 p : spa::kEyebrowLeftPositions) fingers.push_back(fingerFor(t, p));
                for (Vec2 p : spa::kEyebrowRightPositions) fingers.push_back(fingerFor(t, p));
                pick(t);
                workUntilDue(next, fingers, 3);
                release();
                break;
            }
            // FAIL leaves the function at once, so the value of `next`, which would lie past the
            // last tool for tool 10, is not used.
            default:
                FAIL() << "the eye masks end the activity";
        }
        // Checked here so that a broken earlier step is reported by its own number and not as a
        // puzzling failure in the test that needed it.
        ASSERT_TRUE(due(next)) << "step " << static_cast<int>(t) << " did not hand over";
        ASSERT_TRUE(isWaiting(icon(t)));
    }

    // Meant for the two eye masks: any tool other than the left mask is sent to the right eye. The
    // mask goes on during the move; the release merely ends the touch.
    void placeMask(Tool t) {
        pick(t);
        move(t == Tool::LeftEyeMask ? spa::kEyeMaskLeftAt : spa::kEyeMaskRightAt);
        release();
    }

    // Counts the actions running on the Next button. Tests compare it with an earlier reading,
    // since what else may be running there is not their concern.
    int nextPulses() const { return Spa_Setting->nextItem->getNumberOfRunningActions(); }
    int celebrations() const {
        int n = 0;
        for (engine::Node* child : spa_->getChildren()) n += child->getName() == "celebration";
        return n;
    }

    // Praise is recognised by the start of its file name, so whichever phrase is played is
    // counted.
    int praises() {
        const auto& calls = harness_.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.op == "playEffect" && c.file.starts_with("Vocal_S_");
        }));
    }

    MommySpa* spa_ = nullptr;
};

// ---- picking up ----

struct PickCase {
    // The icon the finger goes down on; `expected` is the tool held afterwards.
    Tool touched;
    Tool expected;  // None: nothing is picked
};

class SpaFirstPanelTest : public SpaTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(SpaFirstPanelTest, OnlyThePulsingIconIsPickedUp) {
    const PickCase c = GetParam();
    pick(c.touched);
    EXPECT_EQ(spa_->selectedTool, static_cast<int>(c.expected));
    // One successful pick plays the click twice. Later counts rest on this, such as 2 + 8 in the
    // pimple test and 4 where two icons are picked by one touch.
    EXPECT_EQ(effects(kClickSound), c.expected == Tool::None ? 0 : 2);
    EXPECT_EQ(spa_->eyesClosed->isVisible(), c.expected != Tool::None);
    release();
    EXPECT_EQ(spa_->selectedTool, 0);
}

INSTANTIATE_TEST_SUITE_P(Spa, SpaFirstPanelTest,
                         ::testing::Values(PickCase{Tool::FaceMask, Tool::FaceMask},
                                           PickCase{Tool::Shower, Tool::None},
                                           PickCase{Tool::Towel, Tool::None}));

TEST_F(SpaTest, AFinishedToolCannotBePickedAgainAndTheNextOneCan) {
    // With the mask step done, tool 1 is waiting and tool 2 is due, so the same kind of touch must
    // fail on the first and work on the second.
    playUntil(Tool::Shower);
    pick(Tool::FaceMask);
    EXPECT_EQ(spa_->selectedTool, 0);
    release();
    pick(Tool::Shower);
    EXPECT_EQ(spa_->selectedTool, static_cast<int>(Tool::Shower));
    release();
}

// ---- the face mask and the shower ----

TEST_F(SpaTest, SpreadingTheMaskTakes126MovesAndPacesItsSound) {
    pick(Tool::FaceMask);
    move({400, 300});  // away from the face: no effect
    EXPECT_EQ(spa_->faceMask->getOpacity(), 0);
    // Each move adds 2 to the opacity, so 125 moves give 250. The next one ends the step and sets
    // the full 255, where adding 2 would give 252.
    rub(kMaskFinger, 125);
    EXPECT_EQ(spa_->faceMask->getOpacity(), 250);
    EXPECT_FALSE(due(Tool::Shower));
    move(kMaskFinger);
    EXPECT_EQ(spa_->faceMask->getOpacity(), 255);
    EXPECT_FALSE(spa_->faceDirt->isVisible());
    EXPECT_TRUE(due(Tool::Shower));
    EXPECT_TRUE(isWaiting(icon(Tool::FaceMask)));
    // Tool 1's picture stays in the panel, dimmed with its icon.
    EXPECT_TRUE(inUse(Tool::FaceMask)->isVisible());
    EXPECT_TRUE(isWaiting(inUse(Tool::FaceMask)));
    EXPECT_EQ(inUse(Tool::FaceMask)->getPosition(), (Vec2{286, 74}));
    // The finishing move itself lets the tool go, while the finger is still down. The release that
    // follows finds nothing in hand.
    EXPECT_EQ(spa_->selectedTool, 0);
    // 126 frames are 2.1 s: the spreading sound starts at the first move and after 1.1 s.
    EXPECT_EQ(effects(spa::kMaskSpreadSound), 2);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_NE(spa_->getChildByName("stepBurst"), nullptr);
    release();
}

TEST_F(SpaTest, ShoweringTakes49MovesAndTheDropsAreFullAfter26) {
    playUntil(Tool::Shower);
    pick(Tool::Shower);
    // The water loop begins with the pick, before any move.
    ASSERT_EQ(harness_.audio().activeLoops().size(), 1u);
    // The drops gain 10 a move: 25 moves give 250 and the 26th stops at 255.
    rub(kShowerFinger, 25);
    EXPECT_EQ(spa_->waterDrops[0]->getOpacity(), 250);
    move(kShowerFinger);
    EXPECT_EQ(spa_->waterDrops[0]->getOpacity(), 255);
    // That makes 25 + 1 + 22 = 48 moves, and the mask loses 5 at each: 255 - 240 = 15. The 49th
    // would leave 10 at that rate, but the finishing move clears the mask to 0.
    rub(kShowerFinger, 22);
    EXPECT_EQ(spa_->faceMask->getOpacity(), 15);
    EXPECT_FALSE(due(Tool::Towel));
    move(kShowerFinger);
    EXPECT_EQ(spa_->faceMask->getOpacity(), 0);
    EXPECT_TRUE(due(Tool::Towel));
    for (engine::Sprite* drop : spa_->waterDrops) EXPECT_EQ(drop->getOpacity(), 255);
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
    EXPECT_FALSE(spa_->showerParticles->isActive());
    release();
}

// ---- the towels ----

TEST_F(SpaTest, ADropNeedsElevenTowelMoves) {
    playUntil(Tool::Towel);
    const auto finger = isolatedTowelFinger(0);
    ASSERT_TRUE(finger);
    pick(Tool::Towel);
    // A wipe takes 20, so ten leave 255 - 200 = 55. The eleventh would leave 35, yet the drop goes
    // to 0 at that point and is counted.
    rub(*finger, 10);
    EXPECT_EQ(spa_->waterDrops[0]->getOpacity(), 55);
    EXPECT_EQ(spa_->dropWipeCount, 0);
    move(*finger);
    EXPECT_EQ(spa_->waterDrops[0]->getOpacity(), 0);
    EXPECT_EQ(spa_->dropWipeCount, 1);
    // A wiped drop is not counted twice.
    rub(*finger, 5);
    EXPECT_EQ(spa_->dropWipeCount, 1);
    // The other drops are untouched, which also shows that the finger found by isolatedTowelFinger
    // really reached one drop alone.
    for (int k = 1; k < spa::kDropCount; ++k) EXPECT_EQ(spa_->waterDrops[k]->getOpacity(), 255);
    release();
}

TEST_F(SpaTest, TwoDropsWipedInOneMovePastTheMarkStillEndTheTowelStep) {
    playUntil(Tool::Towel);
    // These two are kept for the last move. Between moves the count is seen to go from 9 straight
    // to 11, so an end check that waited for one exact value in between could miss it.
    constexpr int kLastA = 3, kLastB = 4;  // neighbours: one finger reaches both
    pick(Tool::Towel);
    // The search starts afresh after each wiped drop, because a drop now gone may open a free
    // finger point for one that had none.
    for (int wiped = 0; wiped < spa::kDropCount - 2; ++wiped) {
        std::optional<Vec2> finger;
        int k = 0;
        for (; k < spa::kDropCount && !finger; ++k) {
            if (k == kLastA || k == kLastB || spa_->waterDrops[k]->getOpacity() == 0) continue;
            finger = isolatedTowelFinger(k);
        }
        ASSERT_TRUE(finger) << "no drop left that one finger reaches alone";
        rub(*finger, 11);
    }
    ASSERT_EQ(spa_->dropWipeCount, 9);
    // Both are brought to 55, one wipe short of going, through fingers that do not touch the
    // other. Nine drops are counted and the step is still open.
    for (int k : {kLastA, kLastB}) {
        const auto finger = isolatedTowelFinger(k);
        ASSERT_TRUE(finger);
        rub(*finger, 10);
        ASSERT_EQ(spa_->waterDrops[k]->getOpacity(), 55);
    }
    EXPECT_FALSE(due(Tool::Steamer));
    // Half-way between the two, the towel covers both drops, so this one move finishes them
    // together.
    move((spa::kDropPositions[kLastA] + spa::kDropPositions[kLastB]) * 0.5f);
    EXPECT_EQ(spa_->dropWipeCount, 11);
    EXPECT_TRUE(due(Tool::Steamer));
    // The phase changes on the finishing move, while the icons of the second panel are still away
    // until the delay has run.
    EXPECT_EQ(spa_->nextToolPhase, 1);
    release();
    // The second panel comes in 0.2 s later.
    EXPECT_NE(icon(Tool::Steamer)->getPosition(), spa::toolEntry(Tool::Steamer).iconRest);
    harness_.advance(0.2);
    EXPECT_EQ(icon(Tool::Steamer)->getPosition(), spa::toolEntry(Tool::Steamer).iconRest);
    EXPECT_EQ(icon(Tool::FaceMask)->getPosition(), (Vec2{286 - 1200, 74}));
    // The icon leaves with its page by 1200, but the picture in use goes 2000 to the left: 286 -
    // 2000 = -1714.
    EXPECT_EQ(inUse(Tool::FaceMask)->getPosition(), (Vec2{-1714, 74}));
    EXPECT_EQ(effects(kItemBackSound), 1);
}

TEST_F(SpaTest, TheTowelSoundIsPacedAndAReleaseStopsIt) {
    playUntil(Tool::Towel);
    const auto finger = isolatedTowelFinger(0);
    ASSERT_TRUE(finger);
    pick(Tool::Towel);
    move(*finger);
    EXPECT_EQ(effects(spa::kTowelRubSound), 1);
    // The finger rests on the drop; the sound may start again only 1.37 s after it began.
    harness_.advance(1.3);
    move(*finger);
    EXPECT_EQ(effects(spa::kTowelRubSound), 1);
    // The wait so far and the few frames the moves take stay under 1.37 s; this 0.1 s carries the
    // time past it.
    harness_.advance(0.1);
    move(*finger);
    EXPECT_EQ(effects(spa::kTowelRubSound), 2);
    // With the list emptied here, the last call recorded below must come from the release.
    harness_.audio().clear();
    release();
    // back() on an empty list is undefined, so this has to be an ASSERT.
    ASSERT_FALSE(harness_.audio().calls().empty());
    EXPECT_EQ(harness_.audio().calls().back().op, "stopAllEffects");
}

// ---- the steamer ----

TEST_F(SpaTest, SteamEndsOnlyOnAMoveOnceTheHitsHaveSettled) {
    playUntil(Tool::Steamer);
    pick(Tool::Steamer);
    for (Vec2 p : spa::kSteamPointPositions) move(fingerFor(Tool::Steamer, p));
    release();
    // The points have been hit, but no hit has settled yet. They go on settling after the release,
    // which is why the count grows below with no finger down.
    EXPECT_EQ(spa_->steamCount, 0);
    harness_.advance(5.5);
    EXPECT_GE(spa_->steamCount, 22);
    EXPECT_FALSE(due(Tool::SecondTowel));
    pick(Tool::Steamer);
    EXPECT_FALSE(due(Tool::SecondTowel));
    // This point is far from the steam points, so the move adds no hit. It ends the step because
    // the settled hits are looked at on a move, not on the pick.
    move({100, 300});
    EXPECT_TRUE(due(Tool::SecondTowel));
    for (engine::Sprite* point : spa_->steamPoints) EXPECT_EQ(point->getOpacity(), 245);
    for (engine::Sprite* drop : spa_->waterDrops) EXPECT_EQ(drop->getOpacity(), 255);
    release();
}

// 21 settled hits are one short; the 22nd ends the step at the next move.
TEST_F(SpaTest, TheSteamStepEndsAtTwentyTwoHitsNotBefore) {
    playUntil(Tool::Steamer);
    pick(Tool::Steamer);
    // Real hits settle over time, so the count is written directly to stand exactly on either side
    // of the limit. Both moves stay away from the points and add nothing.
    spa_->steamCount = 21;
    move({100, 300});
    EXPECT_FALSE(due(Tool::SecondTowel));
    spa_->steamCount = 22;
    move({101, 300});
    EXPECT_TRUE(due(Tool::SecondTowel));
    release();
}

TEST_F(SpaTest, TheSteamSoundStartsAgainAtOnceAfterARelease) {
    playUntil(Tool::Steamer);
    pick(Tool::Steamer);
    move({100, 300});
    move({101, 300});
    // The second move in the same hold falls inside the sound's pause and is silent. The count is
    // not cleared, so the 2 below means one start for each hold.
    EXPECT_EQ(effects(spa::kSteamSound), 1);
    release();
    pick(Tool::Steamer);
    move({100, 300});
    EXPECT_EQ(effects(spa::kSteamSound), 2);
    release();
}

// ---- the nose strip ----

TEST_F(SpaTest, TheStripAppliesOnceAndBringsTheLastPanel) {
    playUntil(Tool::NoseStrip);
    pick(Tool::NoseStrip);
    EXPECT_TRUE(spa_->noseRing->isVisible());
    EXPECT_EQ(icon(Tool::NoseStrip)->getTextureFile(), "Panel_Tool6_1.png");
    move(spa::kNoseStripAt);
    EXPECT_TRUE(spa_->noseStrip->isVisible());
    EXPECT_FALSE(spa_->noseRing->isVisible());
    EXPECT_EQ(inUse(Tool::NoseStrip)->getScale(), 0);
    // Pimples are due as soon as the strip is on, although their panel is not in yet. A test that
    // picks the pimple tool has to wait for the panel as well.
    EXPECT_TRUE(due(Tool::PimpleTool));
    EXPECT_EQ(icon(Tool::NoseStrip)->getTextureFile(), "Panel_Tool6_1.png");
    EXPECT_EQ(spa_->selectedTool, 0);
    // The tool has already been let go, so more moves over the nose must not apply the strip again
    // or start its delayed sounds twice.
    rub(spa::kNoseStripAt, 10);
    release();
    EXPECT_EQ(effects(kStepDoneSound), 0);
    harness_.advance(2.3);
    EXPECT_EQ(effects(spa::kBandageSound), 1);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_EQ(spa_->nextToolPhase, 2);
    harness_.advance(0.5);
    // By now 2.8 s have passed since the strip went on: 2.3 s and then 0.5 s.
    EXPECT_EQ(icon(Tool::PimpleTool)->getPosition(), spa::toolEntry(Tool::PimpleTool).iconRest);
    EXPECT_FALSE(icon(Tool::RightEyeMask)->isVisible());
    EXPECT_EQ(inUse(Tool::LeftEyeMask)->getPosition(), (Vec2{888, 96}));
    EXPECT_EQ(inUse(Tool::RightEyeMask)->getPosition(), (Vec2{928, 76}));
    // A second run of the delayed part would show up in this extra time as a count of 2.
    harness_.advance(3.0);
    EXPECT_EQ(effects(spa::kBandageSound), 1);
    EXPECT_EQ(effects(kStepDoneSound), 1);
}

TEST_F(SpaTest, AStripReleasedAwayFromTheNoseGoesBack) {
    playUntil(Tool::NoseStrip);
    pick(Tool::NoseStrip);
    move({300, 300});
    release();
    EXPECT_FALSE(spa_->noseStrip->isVisible());
    EXPECT_FALSE(spa_->noseRing->isVisible());
    EXPECT_FALSE(inUse(Tool::NoseStrip)->isVisible());
    // The icon's picture changes on the pick, so a strip that was not used has to get its first
    // picture back as well as stay due.
    EXPECT_EQ(icon(Tool::NoseStrip)->getTextureFile(), "Panel_Tool6.png");
    EXPECT_TRUE(due(Tool::NoseStrip));
}

// ---- pimples and eyebrows ----

TEST_F(SpaTest, TheNinthPimpleEndsThePimpleStep) {
    playUntil(Tool::PimpleTool);
    pick(Tool::PimpleTool);
    for (int k = 0; k < spa::kPimpleCount - 1; ++k) {
        move(fingerFor(Tool::PimpleTool, spa::kPimplePositions[k]));
    }
    // Eight hits are one short. The ninth ends the step and sets the count back to 0, so between
    // moves 8 is the highest value seen.
    EXPECT_EQ(spa_->pimpleCount, 8);
    EXPECT_EQ(effects(kClickSound), 2 + 8);
    EXPECT_FALSE(due(Tool::EyebrowTool));
    move(fingerFor(Tool::PimpleTool, spa::kPimplePositions[8]));
    EXPECT_TRUE(due(Tool::EyebrowTool));
    EXPECT_EQ(spa_->pimpleCount, 0);
    EXPECT_EQ(spa_->toolHitBox->getScale(), 1);
    for (engine::Sprite* pimple : spa_->pimples) EXPECT_TRUE(isUsed(pimple));
    release();
}

TEST_F(SpaTest, EightEyebrowPiecesEndTheEyebrowStepAndHandOverToBothMasks) {
    playUntil(Tool::EyebrowTool);
    pick(Tool::EyebrowTool);
    // The right side goes first here, while playStep starts on the left: the eight pieces count in
    // either order. Unlike the pimple count, this one keeps its value after the step ends.
    for (Vec2 p : spa::kEyebrowRightPositions) move(fingerFor(Tool::EyebrowTool, p));
    EXPECT_EQ(spa_->eyebrowCount, 4);
    EXPECT_EQ(effects(spa::kEyebrowSound), 4);
    for (Vec2 p : spa::kEyebrowLeftPositions) move(fingerFor(Tool::EyebrowTool, p));
    EXPECT_EQ(spa_->eyebrowCount, 8);
    EXPECT_TRUE(due(Tool::LeftEyeMask));
    // Tool 10 is due although its icon stays hidden; touches are answered by the state of the
    // icon, not by whether it can be seen.
    EXPECT_TRUE(due(Tool::RightEyeMask));
    EXPECT_FALSE(icon(Tool::RightEyeMask)->isVisible());
    EXPECT_FALSE(inUse(Tool::EyebrowTool)->isVisible());
    release();
}

// ---- eye masks and the end ----

TEST_F(SpaTest, ToolNineTwiceOnTheLeftEyeCountsOnce) {
    playUntil(Tool::LeftEyeMask);
    // Tool 9 never reaches the right eye.
    pick(Tool::LeftEyeMask);
    move(spa::kEyeMaskRightAt);
    release();
    EXPECT_FALSE(spa_->eyeMaskRight->isVisible());
    placeMask(Tool::LeftEyeMask);
    EXPECT_TRUE(spa_->eyeMaskLeft->isVisible());
    EXPECT_EQ(spa_->eyeMaskLeft->getTag(), 1);
    EXPECT_FALSE(spa_->eyeDirtLeft->isVisible());
    EXPECT_EQ(spa_->eyeMaskCount, 1);
    // Its icon still answers while the right eye waits, but the mask already on counts once.
    pick(Tool::LeftEyeMask);
    EXPECT_EQ(spa_->selectedTool, static_cast<int>(Tool::LeftEyeMask));
    move(spa::kEyeMaskLeftAt);
    release();
    EXPECT_EQ(spa_->eyeMaskCount, 1);
    // Two placements of the left mask must not add up to two covered eyes, or the spa would end
    // with the right eye bare.
    EXPECT_EQ(effects(kActivityDoneSound), 0);
}

// Icon 10 lies inside icon 9: a touch on both picks each in turn (two clicks each) and the
// later one is held.
TEST_F(SpaTest, TheSharedSpotPicksBothMaskIconsAndHoldsTheRightOne) {
    playUntil(Tool::LeftEyeMask);
    harness_.touchDown(spa::toolEntry(Tool::RightEyeMask).iconRest);
    EXPECT_EQ(spa_->selectedTool, static_cast<int>(Tool::RightEyeMask));
    EXPECT_EQ(effects(kClickSound), 4);
    release();
    harness_.audio().clear();
    pick(Tool::LeftEyeMask);
    EXPECT_EQ(spa_->selectedTool, static_cast<int>(Tool::LeftEyeMask));
    EXPECT_EQ(effects(kClickSound), 2);
}

// Both masks on: the masks rest for a second before they slide away, and dragging the mask
// onto its eye again in that second counts no third mask.
TEST_F(SpaTest, ARedragWhileTheMasksRestCountsNoThirdMask) {
    playUntil(Tool::LeftEyeMask);
    placeMask(Tool::LeftEyeMask);
    placeMask(Tool::RightEyeMask);
    ASSERT_EQ(spa_->eyeMaskCount, 2);
    // The end sound has already played for the second mask. Clearing it means that any count found
    // below would be a second ending.
    harness_.audio().clear();
    // Half a second falls inside the one-second rest, so the masks are still on the eyes when they
    // are dragged there again.
    harness_.advance(0.5);
    placeMask(Tool::RightEyeMask);
    placeMask(Tool::LeftEyeMask);
    EXPECT_EQ(spa_->eyeMaskCount, 2);
    EXPECT_EQ(effects(kActivityDoneSound), 0);
}

// Either mask can go on first.
class SpaMaskOrderTest : public SpaTest, public ::testing::WithParamInterface<Tool> {};

TEST_P(SpaMaskOrderTest, BothMasksInEitherOrderEndTheSpaOnce) {
    const Tool first = GetParam();
    const Tool second = first == Tool::LeftEyeMask ? Tool::RightEyeMask : Tool::LeftEyeMask;
    playUntil(Tool::LeftEyeMask);
    // Read before the first mask goes on, so the single extra action found later can be put down
    // to the ending.
    const int pulsesBefore = nextPulses();
    placeMask(first);
    pick(second);
    EXPECT_EQ(spa_->selectedTool, static_cast<int>(second));
    harness_.touchMove(second == Tool::LeftEyeMask ? spa::kEyeMaskLeftAt : spa::kEyeMaskRightAt);
    release();
    EXPECT_EQ(spa_->eyeMaskCount, 2);
    EXPECT_EQ(nextPulses(), pulsesBefore + 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_TRUE(isWaiting(icon(Tool::LeftEyeMask)));
    // The end sound and the pulse of the Next button come with the second mask, and the
    // celebration follows later, within the 2 s waited here.
    EXPECT_EQ(celebrations(), 0);
    harness_.advance(2.0);
    EXPECT_EQ(celebrations(), 1);
    // The masks have slid away.
    EXPECT_FLOAT_EQ(spa_->eyeMaskLeft->getPositionY(), 342 - 2000);
    EXPECT_FLOAT_EQ(spa_->eyeMaskRight->getPositionY(), 341 - 2000);
    // The hidden tool-10 icon still answers, and changes nothing.
    harness_.audio().clear();
    harness_.touchDown(spa::toolEntry(Tool::RightEyeMask).iconRest);
    EXPECT_EQ(spa_->selectedTool, static_cast<int>(Tool::RightEyeMask));
    EXPECT_EQ(effects(kClickSound), 2);
    EXPECT_TRUE(spa_->eyesClosed->isVisible());
    harness_.touchMove(spa::kEyeMaskRightAt);
    release();
    harness_.advance(3.0);
    EXPECT_EQ(spa_->eyeMaskCount, 2);
    EXPECT_EQ(nextPulses(), pulsesBefore + 1);
    EXPECT_EQ(effects(kActivityDoneSound), 0);
    EXPECT_EQ(praises(), 0);
    // At most one, because the first celebration may or may not still be on the screen by this
    // time.
    EXPECT_LE(celebrations(), 1);
}

INSTANTIATE_TEST_SUITE_P(Spa, SpaMaskOrderTest,
                         ::testing::Values(Tool::LeftEyeMask, Tool::RightEyeMask));

// The arrows point at the first eyebrow piece left on each side.
TEST_F(SpaTest, TheArrowsPointAtTheFirstEyebrowPieceLeftOnEachSide) {
    playUntil(Tool::EyebrowTool);
    // Marking a piece by hand stands in for plucking it. The arrow is placed on the pick, so after
    // such a change the tool has to be released and picked again.
    markUsed(spa_->eyebrowDirtRight[0]);
    pick(Tool::EyebrowTool);
    // Right first, then left: the left side's arrow is the one left showing.
    EXPECT_EQ(Spa_hint->arrow->getPosition(), spa::kEyebrowLeftPositions[0]);
    release();
    markUsed(spa_->eyebrowDirtLeft[0]);
    markUsed(spa_->eyebrowDirtLeft[1]);
    pick(Tool::EyebrowTool);
    EXPECT_EQ(Spa_hint->arrow->getPosition(), spa::kEyebrowLeftPositions[2]);
    release();
    for (engine::Sprite* piece : spa_->eyebrowDirtLeft) markUsed(piece);
    pick(Tool::EyebrowTool);
    // The left side is now finished, so the right side's arrow stays. Its piece 0 was marked at
    // the start, which makes piece 1 the first one left.
    EXPECT_EQ(Spa_hint->arrow->getPosition(), spa::kEyebrowRightPositions[1]);
    release();
}

TEST_F(SpaTest, TheArrowPointsAtEachEyeStillBare) {
    playUntil(Tool::LeftEyeMask);
    pick(Tool::LeftEyeMask);
    EXPECT_EQ(Spa_hint->arrow->getPosition(), engine::Vec2(532, 332));
    EXPECT_FLOAT_EQ(Spa_hint->arrow->getRotation(), 180);
    release();
    // This spot picks tool 9 and then tool 10, so the arrow ends up at the right eye, the target
    // of the later pick.
    harness_.touchDown(spa::toolEntry(Tool::RightEyeMask).iconRest);
    EXPECT_EQ(Spa_hint->arrow->getPosition(), engine::Vec2(623, 338));
    release();
}

TEST_F(SpaTest, AnEyeMaskIsPlacedOnlyWithinTwentyPoints) {
    playUntil(Tool::LeftEyeMask);
    pick(Tool::LeftEyeMask);
    // Exactly 20 away is already too far. {15, 15} is under 20 along each axis but about 21.2
    // away, so it tells a circle from a square.
    for (Vec2 off : {Vec2{0, 20}, Vec2{-20, 0}, Vec2{15, 15}, Vec2{0, -30}}) {
        move(spa::kEyeMaskLeftAt + off);
        EXPECT_FALSE(spa_->eyeMaskLeft->isVisible()) << off.x << "," << off.y;
    }
    move(spa::kEyeMaskLeftAt + Vec2{0, 19.5f});
    EXPECT_TRUE(spa_->eyeMaskLeft->isVisible());
    release();
    // Released away from the eye, the right mask goes back beside the panel.
    pick(Tool::RightEyeMask);
    // The distance is about 20.08, just outside the limit.
    move(spa::kEyeMaskRightAt + Vec2{14.2f, 14.2f});
    release();
    EXPECT_FALSE(spa_->eyeMaskRight->isVisible());
    EXPECT_EQ(inUse(Tool::RightEyeMask)->getPosition(), (Vec2{928, 76}));
    EXPECT_FALSE(icon(Tool::RightEyeMask)->isVisible());
    EXPECT_EQ(icon(Tool::RightEyeMask)->getPosition(), (Vec2{908, 76}));
    EXPECT_EQ(spa_->eyeMaskCount, 1);
}

// ---- releases and the sound mends ----

TEST_F(SpaTest, AToolReleasedEarlyGoesBackAndKeepsItsWork) {
    pick(Tool::FaceMask);
    rub(kMaskFinger, 10);
    release();
    // Ten moves at 2 each make 20; the five after the next pick bring it to 30, so the second hold
    // carries on from the first.
    EXPECT_EQ(spa_->faceMask->getOpacity(), 20);
    EXPECT_EQ(icon(Tool::FaceMask)->getPosition(), (Vec2{286, 74}));
    EXPECT_EQ(inUse(Tool::FaceMask)->getPosition(), (Vec2{286, 74}));
    EXPECT_FALSE(spa_->eyesClosed->isVisible());
    const auto& lines = harness_.logLines();
    // The log must hold a line that ends with the point used by release().
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.ends_with("=Vec2(100,600);");
    }));
    pick(Tool::FaceMask);
    rub(kMaskFinger, 5);
    EXPECT_EQ(spa_->faceMask->getOpacity(), 30);
    release();
}

TEST_F(SpaTest, ACancelledTouchIsHandledAsARelease) {
    playUntil(Tool::Towel);
    pick(Tool::Towel);
    move(spa::kDropPositions[0]);
    // Without this check the later one, that the picture is hidden after the cancel, could pass
    // without the towel ever having been out.
    ASSERT_TRUE(inUse(Tool::Towel)->isVisible());
    harness_.touchCancel(spa::kDropPositions[0]);
    EXPECT_EQ(spa_->selectedTool, 0);
    EXPECT_FALSE(inUse(Tool::Towel)->isVisible());
    EXPECT_TRUE(icon(Tool::Towel)->isVisible());
    EXPECT_EQ(icon(Tool::Towel)->getPosition(), (Vec2{905, 67}));
    EXPECT_FALSE(spa_->eyesClosed->isVisible());
}

TEST_F(SpaTest, TheShowerLoopIsStoppedOnReleaseAndOnCancel) {
    playUntil(Tool::Shower);
    pick(Tool::Shower);
    EXPECT_EQ(harness_.audio().activeLoops().size(), 1u);
    EXPECT_TRUE(spa_->showerParticles->isActive());
    release();
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
    EXPECT_FALSE(spa_->showerParticles->isActive());
    // The loop is started again so that the cancel, the other way a touch can end, is tested on a
    // loop that is really playing.
    pick(Tool::Shower);
    harness_.touchCancel(kShowerFinger);
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
}

TEST_F(SpaTest, AShowerTouchThatNeverEndedLeavesNoLoopBehind) {
    playUntil(Tool::Shower);
    pick(Tool::Shower);
    // Input goes off in the middle of the touch: its end is never delivered.
    Disable_Touch();
    harness_.touchUp(kShowerFinger);
    Enable_Touch();
    pick(Tool::Shower);
    // One and not two: the loop left over from the lost touch has to be stopped when the new pick
    // starts its own, or one of them could play on after the release.
    EXPECT_EQ(harness_.audio().activeLoops().size(), 1u);
    release();
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
}

TEST_F(SpaTest, LeavingTheScreenStopsTheShowerLoop) {
    playUntil(Tool::Shower);
    pick(Tool::Shower);
    ASSERT_EQ(harness_.audio().activeLoops().size(), 1u);
    auto* next = engine::Node::create<engine::Scene>();
    next->setName("Elsewhere");
    engine::Director::get().replaceScene(next, {0.5, engine::Color3B::white()});
    // Twice the length of the 0.5 s change of scene, so the spa is gone when the checks run.
    harness_.advance(1.0);
    ASSERT_EQ(runningName(), "Elsewhere");
    EXPECT_TRUE(harness_.audio().activeLoops().empty());
    // The globals are null again once the screen has gone, so anything that runs after it must not
    // use them unchecked.
    EXPECT_EQ(Spa_Setting, nullptr);
    EXPECT_EQ(Spa_hint, nullptr);
}

// ---- build ----

// However wide the window, the pages not in use wait out of sight: the later ones beyond the
// right edge, the used ones beyond the left; where the window does not reach their usual spots
// (2340x1080) they wait there.
class SpaWideWindowTest : public InWindowOf<SpaTest> {
  protected:
    // Takes slots counted from 0, hence the + 1 to get the tool. Being out of sight is checked at
    // all widths, but the exact shift just at 2340, where the window does not reach the usual
    // spots.
    void expectPageAway(std::span<const int> page, float designShift) {
        for (int slot : page) {
            const Tool tool = static_cast<Tool>(slot + 1);
            SCOPED_TRACE(slot);
            EXPECT_FALSE(showsInWindow(icon(tool)));
            if (GetParam().width == 2340) {
                EXPECT_EQ(icon(tool)->getPosition(),
                          (spa::toolEntry(tool).iconRest + Vec2{designShift, 0}));
            }
        }
    }
};

TEST_P(SpaWideWindowTest, PagesNotInUseWaitOutOfSight) {
    expectPageAway(spa::kSecondPage, 1200);
    expectPageAway(spa::kThirdPage, 1200);
    for (int slot = spa::kSecondPage[0]; slot < spa::kToolCount; ++slot) {
        // Pictures that are hidden anyway are passed over; the ones that are visible, though not
        // in use, must lie outside the window.
        if (spa_->toolInUse[slot]->isVisible()) {
            EXPECT_FALSE(showsInWindow(spa_->toolInUse[slot])) << slot;
        }
    }
    // Sets the phase by hand and calls the panel change directly, without playing the steps. The
    // phase comes first because it tells the call which panel is next.
    spa_->nextToolPhase = 1;
    spa_->NextToolEntry();
    expectPageAway(spa::kFirstPage, -1200);
    spa_->nextToolPhase = 2;
    spa_->NextToolEntry();
    expectPageAway(spa::kSecondPage, -1200);
    // The first page is checked again: the second change must leave it at -1200 and not move it a
    // further 1200 to the left.
    expectPageAway(spa::kFirstPage, -1200);
}

INSTANTIATE_TEST_SUITE_P(Windows, SpaWideWindowTest, ::testing::ValuesIn(kWideWindows), windowName);

TEST_F(SpaTest, TheFirstPanelIsInAndTheRestWaitOffScreen) {
    for (Tool t : {Tool::FaceMask, Tool::Shower, Tool::Towel}) {
        EXPECT_EQ(icon(t)->getPosition(), spa::toolEntry(t).iconRest);
    }
    for (int t = static_cast<int>(Tool::Steamer); t <= static_cast<int>(Tool::RightEyeMask); ++t) {
        const Tool tool = static_cast<Tool>(t);
        EXPECT_EQ(icon(tool)->getPosition(), (spa::toolEntry(tool).iconRest + Vec2{1200, 0}));
        EXPECT_TRUE(isWaiting(icon(tool)));
    }
    EXPECT_TRUE(due(Tool::FaceMask));
    // Eleven drops numbered from 0 make [10] the last one. Tests find these nodes by name, so the
    // names must keep the array's index.
    EXPECT_EQ(harness_.find("waterDrops[10]"), spa_->waterDrops[10]);
    EXPECT_EQ(harness_.find("toolIcons[3]"), spa_->toolIcons[3]);
    // As a child of the shower's picture, the water follows the tool as it is dragged.
    EXPECT_EQ(spa_->showerParticles->getParent(), inUse(Tool::Shower));
    EXPECT_EQ(spa_->soundGate->getParent(), spa_->gridContainer);
    EXPECT_TRUE(spa_->eyebrowDirtLeft[0]->isFlippedX());
    for (engine::Sprite* drop : spa_->waterDrops) {
        EXPECT_EQ(drop->getOpacity(), 0);
        EXPECT_LE(drop->getScale(), 0.5f);
    }
}

}  // namespace
}  // namespace game::testing
