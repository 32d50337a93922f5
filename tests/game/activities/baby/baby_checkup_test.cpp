// Level 6, the baby checkup, played with real touches: the thumbnails, picking tools up and
// letting them go, how many moves each step takes, the step endings, the page turns and the
// end of the visit.
#include "game/activities/baby/baby_checkup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/clipping_node.h"
#include "engine/grid_node.h"
#include "engine/menu.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

using baby_checkup::Tool;
using engine::Vec2;

constexpr Vec2 kNose{555, 298};
constexpr Vec2 kFeverMarks{549, 399};
// The cable's working area lies (-50, +100) from the finger: this finger puts it on the chest.
constexpr Vec2 kCableOnChestFinger{611, 119};
// The spoon's working area lies (-100, 0) from the finger: this finger puts it on the mouth.
constexpr Vec2 kSpoonOnMouthFinger{645, 300};
constexpr Vec2 kAway{300, 560};

class BabyCheckupTest : public ActivityTest {
  protected:
    void SetUp() override { startWithOverlay(view_, "BabyCheckupView", 6, BabyCheckup_setting); }

    // Touches are given in the screen layer's space, which a wide window scales.
    Vec2 world(Vec2 p) const { return view_->convertToWorldSpace(p); }
    void tapThumb(int k) { harness_.tap(world(baby_checkup::kThumbPositions[k - 1] + Vec2{5, 5})); }
    void pick(const engine::Node* tool) { harness_.touchDown(world(tool->getPosition())); }
    void move(Vec2 p) { harness_.touchMove(world(p)); }
    void release() { harness_.touchUp(world(kAway)); }
    void rub(Vec2 at, int times) {
        for (int i = 0; i < times; ++i) move(at + Vec2{0, (i % 2) ? 1.0f : 0.0f});
    }
    // Runs the game on until `seconds` after `from` (every touch event is a frame as well).
    void advanceTo(double from, double seconds) {
        harness_.advance(from + seconds - harness_.time());
    }
    bool due(int k) const { return view_->thumb(k)->getOpacity() == kOpacityDue; }
    int nextPulses() const { return BabyCheckup_setting->nextItem->getNumberOfRunningActions(); }
    int childrenNamed(const std::string& name) const {
        int n = 0;
        for (engine::Node* child : view_->getChildren()) n += child->getName() == name;
        return n;
    }

    // Brings tool k in through its thumbnail and waits for it to arrive.
    void bringIn(int k) {
        // Without this check a refused tap would surface much later, as a tool that cannot be
        // picked up.
        ASSERT_TRUE(due(k)) << "thumbnail " << k << " is not due";
        tapThumb(k);
        // The slide in takes no more than half a second, so the tool is at rest and can be picked
        // up.
        harness_.advance(0.6);
    }

    // Plays every step before `until`, each handing over to the next; what is heard on the
    // way is forgotten.
    void playUntil(Tool until) {
        for (int t = 1; t < static_cast<int>(until); ++t) playStep(static_cast<Tool>(t));
        harness_.audio().clear();
        harness_.clearLog();
    }

    void playStep(Tool tool) {
        const int k = static_cast<int>(tool);
        bringIn(k);
        switch (tool) {
            case Tool::Towel:
                pick(view_->towel);
                // Each move takes 5 off the opacity of 255: 40 moves leave 55, and the 41st clears
                // the rest and ends the step.
                rub(kNose, 41);
                break;
            case Tool::Cable:
                pick(view_->cable);
                move(kCableOnChestFinger);
                break;
            case Tool::Thermometer:
                pick(view_->thermometer);
                move(baby_checkup::kLowerFaceRingAt);
                break;
            case Tool::FeverTool:
                pick(view_->feverTool);
                // Each move takes 5 off the marks: 48 moves leave 15, and the 49th clears them.
                rub(kFeverMarks, 49);
                break;
            case Tool::SecondTowel:
                pick(view_->secondTowel);
                // Each move takes 51 off a drop: three leave 102, and the fourth clears it. Five
                // drops make 20 moves in all.
                for (Vec2 drop : baby_checkup::kDropPositions) rub(drop, 4);
                break;
            case Tool::Tablet:
                pick(view_->tablet(1));
                move(baby_checkup::kMouthPointAt);
                break;
            case Tool::Spoon:
                pick(view_->spoon);
                move(kSpoonOnMouthFinger);
                break;
            case Tool::None:
                break;
        }
        // Checked before release(), because letting go also sets draggedTool to 0 and would hide a
        // step that had not ended.
        ASSERT_EQ(view_->draggedTool, 0) << "step " << k << " did not end";
        release();
        // Covers the slowest hand-over, 3.5 s after the cable reaches the chest, as well as the
        // page turns after steps 3 and 6.
        harness_.advance(5.2);
        // The spoon is the last tool, so there is no thumbnail after it to become due.
        if (tool != Tool::Spoon) {
            ASSERT_TRUE(due(k + 1)) << "step " << k << " did not hand over";
        }
    }

    BabyCheckupView* view_ = nullptr;
};

// ---- build ----

TEST_F(BabyCheckupTest, TheFirstPageIsUpWithTheTowelDueAndTheToolsWaitOffScreen) {
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(harness_.find("thumbs[" + std::to_string(k) + "]"), view_->thumb(k));
        // Thumbnails of other pages are kept at scale 0. The pages hold 1 to 3, 4 to 6, and 7
        // alone.
        EXPECT_EQ(view_->thumb(k)->getScale() > 0, k <= 3);
        EXPECT_EQ(view_->thumb(k)->getOpacity(), k == 1 ? kOpacityDue : kOpacityWaiting);
        EXPECT_EQ(view_->thumbLines[k - 1]->getParent(), view_->thumb(k));
        // The line is switched off on 3 and 6, the last thumbnails of the first two pages, where
        // no further thumbnail follows.
        EXPECT_EQ(view_->thumbLines[k - 1]->isVisible(), k != 3 && k != 6);
    }
    EXPECT_EQ(view_->thumbLines[0]->getPosition(), (Vec2{50, 5}));
    EXPECT_GT(view_->thumb(1)->getNumberOfRunningActions(), 0) << "the towel's thumbnail pulses";
    EXPECT_EQ(harness_.find("tablets[4]"), view_->tablet(4));
    EXPECT_EQ(harness_.find("sweatDrops[0]"), view_->sweatDrops[0]);
    EXPECT_EQ(view_->soundGate->getParent(), view_->gridContainer);
    EXPECT_GT(view_->gridContainer->getNumberOfRunningActions(), 0) << "the backdrop ripples";
    EXPECT_EQ(view_->heartTrace->getParent(), view_->monitorWindow);
    EXPECT_EQ(view_->monitorWindow->getStencil(), view_->monitorTopFrame);
    EXPECT_EQ(view_->thermometerReading->getPosition(), (Vec2{115, 120}));
    EXPECT_EQ(view_->cable->getAnchorPoint(), (Vec2{0.1f, 0.5f}));
    for (engine::Sprite* drop : view_->sweatDrops) {
        EXPECT_EQ(drop->getOpacity(), 0);
        // With the anchor at (1, 1) a drop's position is its top right corner, not its centre.
        EXPECT_EQ(drop->getAnchorPoint(), (Vec2{1, 1}));
    }
    EXPECT_FALSE(view_->toolHitBox->isVisible());
    EXPECT_EQ(view_->toolHitBox->getTextureFile(), "CloseSelected.png");
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_1.png");
    // The design width is 1136, so the towel waits at least 300 units beyond the right edge.
    EXPECT_GT(view_->towel->getPositionX(), 1136 + 300);
}

// ---- thumbnails ----

TEST_F(BabyCheckupTest, OnlyTheDueThumbnailAnswersAndOnlyOnce) {
    tapThumb(2);  // not due
    EXPECT_EQ(view_->activeTool, 0);
    EXPECT_EQ(effects(kItemBackSound), 0);
    EXPECT_EQ(view_->cable->getNumberOfRunningActions(), 0);

    tapThumb(1);
    EXPECT_EQ(view_->activeTool, 1);
    EXPECT_EQ(effects(kItemBackSound), 1);
    harness_.advance(0.5);
    EXPECT_EQ(view_->towel->getPosition(), (Vec2{984, 288}));
    EXPECT_GT(view_->towel->getNumberOfRunningActions(), 0) << "the towel pulses once in";

    // The thumbnail is still due but its tool is already active, so the tap neither repeats the
    // sound nor restarts the slide.
    tapThumb(1);  // already chosen
    EXPECT_EQ(effects(kItemBackSound), 1);
    EXPECT_EQ(view_->towel->getPosition(), (Vec2{984, 288}));
}

// ---- picking up and letting go ----

TEST_F(BabyCheckupTest, AToolLetGoJumpsBackStopsPulsingAndKeepsItsWork) {
    bringIn(1);
    pick(view_->towel);
    EXPECT_EQ(view_->draggedTool, 1);
    EXPECT_EQ(effects(kClickSound), 1);
    EXPECT_TRUE(view_->lowerFaceRing->isVisible());
    EXPECT_EQ(view_->towel->getNumberOfRunningActions(), 0);
    rub(kNose, 10);
    // Ten moves at 5 each: 255 - 50 = 205. The value must survive the release below.
    EXPECT_EQ(view_->runningNose->getOpacity(), 205);
    release();
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(view_->towel->getPosition(), (Vec2{984, 288}));
    EXPECT_EQ(view_->toolHitBox->getPosition(), baby_checkup::kHitBoxReleasedAt);
    EXPECT_FALSE(view_->lowerFaceRing->isVisible());
    harness_.advance(1.0);
    EXPECT_EQ(view_->towel->getNumberOfRunningActions(), 0) << "a returned tool does not pulse";
    // The thumbnail's tap ended touch 1.
    EXPECT_TRUE(harness_.logged("2=Vec2(300,560);"));

    pick(view_->towel);
    EXPECT_EQ(view_->draggedTool, 1);
    rub(kNose, 1);
    // The second drag goes on from 205. Had letting go reset the nose, this would read 250.
    EXPECT_EQ(view_->runningNose->getOpacity(), 200);
    release();
    EXPECT_TRUE(harness_.logged("3=Vec2(300,560);"));
}

// Each tool goes back to its own place when it is let go early.
struct PutBackCase {
    Tool tool;
    // A function that fetches the node from a view, not a node pointer, because the table of cases
    // is built before any view exists.
    baby_checkup::NodeOf held;
    Vec2 heldAt;  // where the move to kFarLeft puts it
    Vec2 restAt;
    const char* ring;
};

// Left of x 500, where the cable stops following, and away from the targets, so no step ends by
// accident.
constexpr Vec2 kFarLeft{400, 560};

class BabyCheckupPutBackTest : public BabyCheckupTest,
                               public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(BabyCheckupPutBackTest, TheToolGoesBackAndItsRingHides) {
    const PutBackCase c = GetParam();
    // Each case plays the whole visit up to its tool, so a fault in an earlier step makes the
    // later cases fail as well.
    playUntil(c.tool);
    bringIn(static_cast<int>(c.tool));
    engine::Node* held = c.held(*view_);
    pick(held);
    ASSERT_EQ(view_->draggedTool, static_cast<int>(c.tool));
    move(kFarLeft);
    // The held position differs by tool: the spoon hangs 50 units left of the finger, at (350,
    // 560), and the cable has not moved at all.
    EXPECT_EQ(held->getPosition(), c.heldAt);
    release();
    EXPECT_EQ(held->getPosition(), c.restAt);
    EXPECT_FALSE(harness_.find(c.ring)->isVisible());
    // Order 0 again means that the tool no longer lies above its neighbours once it is put back.
    EXPECT_EQ(held->getLocalZOrder(), 0);
    EXPECT_EQ(held->getNumberOfRunningActions(), 0);
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_1.png");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(BabyCheckup, BabyCheckupPutBackTest, ::testing::Values(
    // Left of x 500 the cable stays where it is.
    PutBackCase{Tool::Cable, in<&BabyCheckupView::cable>, {1034, 27}, {1034, 27}, "chestRing"},
    PutBackCase{Tool::Thermometer, in<&BabyCheckupView::thermometer>, kFarLeft, {983, 211},
                "foreheadRing"},
    PutBackCase{Tool::FeverTool, in<&BabyCheckupView::feverTool>, kFarLeft, {983, 211},
                "foreheadRing"},
    PutBackCase{Tool::SecondTowel, in<&BabyCheckupView::secondTowel>, kFarLeft, {983, 211},
                "foreheadRing"},
    PutBackCase{Tool::Tablet, inCopy<&BabyCheckupView::tablets, 1>, kFarLeft, {1027, 270},
                "lowerFaceRing"},
    PutBackCase{Tool::Spoon, in<&BabyCheckupView::spoon>, kFarLeft + Vec2{-50, 0}, {937, 181},
                "lowerFaceRing"}));
// clang-format on

// ---- step 1: the running nose ----

TEST_F(BabyCheckupTest, TheNoseTakes41TowelMovesAndTheCableIsDue1Point5SecondsLater) {
    bringIn(1);
    pick(view_->towel);
    move({700, 500});  // away from the nose: no effect
    EXPECT_EQ(view_->runningNose->getOpacity(), 255);
    rub(kNose, 40);
    EXPECT_EQ(view_->runningNose->getOpacity(), 55);
    EXPECT_EQ(view_->draggedTool, 1);
    // The 41st counted move. The opacity drops from 55 to 50, which is treated as clean and set to
    // 0.
    move(kNose);
    const double done = harness_.time();
    EXPECT_EQ(view_->runningNose->getOpacity(), 0);
    // The drag ends on the move itself while the finger is still down, so the moves that follow
    // have no tool to carry.
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(view_->towel->getPosition(), baby_checkup::kTowelAwayAt);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_NE(view_->getChildByName("stepBurst"), nullptr);
    rub(kNose, 3);  // the towel is gone: nothing more happens
    EXPECT_EQ(effects(kStepDoneSound), 1);
    release();
    advanceTo(done, 1.45);
    // The two checks, 0.05 s either side of 1.5 s, pin the hand-over without depending on an exact
    // frame.
    EXPECT_FALSE(due(2));
    EXPECT_EQ(view_->thumb(1)->getOpacity(), kOpacityWaiting);
    advanceTo(done, 1.55);
    EXPECT_TRUE(due(2));
}

TEST_F(BabyCheckupTest, TheTowelSoundStartsAgainOnlyAfterItsLength) {
    bringIn(1);
    pick(view_->towel);
    move(kNose);
    EXPECT_EQ(effects(baby_checkup::kTowelSound), 1);
    // Just short of the sound's length, so the next move must stay silent. The further 0.05 s and
    // the frames of the moves carry it past the end.
    harness_.advance(0.65);
    move(kNose);
    EXPECT_EQ(effects(baby_checkup::kTowelSound), 1);
    harness_.advance(0.05);
    move(kNose);
    EXPECT_EQ(effects(baby_checkup::kTowelSound), 2);
    release();
}

// ---- step 2: the heart rate ----

TEST_F(BabyCheckupTest, TheCableStaysLeftOfX500WhileItsWorkingAreaFollows) {
    playUntil(Tool::Cable);
    bringIn(2);
    EXPECT_EQ(view_->monitorLayer->getPosition(), (Vec2{170, -200}));
    pick(view_->cable);
    EXPECT_TRUE(view_->chestRing->isVisible());
    move({520, 400});
    EXPECT_EQ(view_->cable->getPosition(), (Vec2{520, 400}));
    move({499.5f, 300});
    // At x 499.5 the cable keeps its last place, on both axes. The working area still follows the
    // finger: (499.5 - 50, 300 + 100) gives (449.5, 400).
    EXPECT_EQ(view_->cable->getPosition(), (Vec2{520, 400}));
    EXPECT_EQ(view_->toolHitBox->getPosition(), (Vec2{449.5f, 400}));
    EXPECT_EQ(view_->draggedTool, 2);
    // The limit itself is allowed: at exactly 500 the cable follows again.
    move({500, 300});
    EXPECT_EQ(view_->cable->getPosition(), (Vec2{500, 300}));
    move(kCableOnChestFinger);
    // With the finger at (611, 119) the working area is at (561, 219), on the chest, and the drag
    // ends in that same move.
    EXPECT_EQ(view_->cable->getPosition(), kCableOnChestFinger);
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(view_->toolHitBox->getTag(), 2);
    release();
}

TEST_F(BabyCheckupTest, TheHeartRateBeepsThriceAtOnceAndTheMonitorLeavesAfter2Point2Seconds) {
    playUntil(Tool::Cable);
    bringIn(2);
    pick(view_->cable);
    move(kCableOnChestFinger);
    const double done = harness_.time();
    // All three beeps are requested in the move that ends the drag, before any further time has
    // passed.
    EXPECT_EQ(effects(baby_checkup::kHeartSound), 3);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_3.png");
    EXPECT_FALSE(view_->chestRing->isVisible());
    release();
    // The praise and the monitor's exit share one moment, 2.2 s after contact, so both are checked
    // on either side of it.
    advanceTo(done, 2.15);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    EXPECT_EQ(view_->monitorLayer->getScale(), 1.0f);
    advanceTo(done, 2.25);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_EQ(view_->monitorLayer->getScale(), 0.0f);
    EXPECT_EQ(view_->heartTrace->getPosition(), (Vec2{626, 468}));
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_1.png");
    // The cable rests on the chest until 2.4 s; used, it cannot be picked up again.
    EXPECT_EQ(view_->cable->getPosition(), baby_checkup::kCableOnChestAt);
    harness_.audio().clear();
    // This falls in the short gap between 2.25 s and 2.4 s, when the used cable is still in reach
    // and has to refuse the touch.
    pick(view_->cable);
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(effects(kClickSound), 0);
    release();
    advanceTo(done, 2.45);
    EXPECT_EQ(view_->cable->getPosition(), baby_checkup::kCableAwayAt);
    // The next thumbnail follows 3.5 s after contact, more than a second after the cable has gone.
    advanceTo(done, 3.45);
    EXPECT_FALSE(due(3));
    advanceTo(done, 3.55);
    EXPECT_TRUE(due(3));
}

// ---- step 3: the temperature ----

TEST_F(BabyCheckupTest, TheThermometerCountsAtTheLowerFaceNotAtItsForeheadRing) {
    playUntil(Tool::Thermometer);
    bringIn(3);
    pick(view_->thermometer);
    EXPECT_TRUE(view_->foreheadRing->isVisible());
    // The ring shows on the forehead, but arriving there has no effect: the drag goes on and no
    // sound is heard.
    move(baby_checkup::kForeheadRingAt);
    EXPECT_EQ(view_->draggedTool, 3);
    EXPECT_EQ(effects(baby_checkup::kThermometerSound), 0);
    // Held by its top, it still covers (545, 310): a box 140 high, at most 10 % smaller while
    // its pulse was cut short.
    move(baby_checkup::kLowerFaceRingAt + Vec2{0, 60});
    const double done = harness_.time();
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(effects(baby_checkup::kThermometerSound), 1);
    EXPECT_EQ(view_->thermometer->getTag(), 2);
    EXPECT_FALSE(view_->foreheadRing->isVisible());
    release();
    // The read-out runs nine random pictures of 0.2 s, then the step's praise.
    advanceTo(done, 1.75);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    advanceTo(done, 1.85);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    const std::string reading = view_->thermometerReading->getTextureFile();
    // The pictures are random, so only the start of the file name can be checked.
    EXPECT_TRUE(reading.starts_with("TempImg")) << reading;
    // The fever tool is due 2.3 s after the step, page 2 turns up at 2.5 s.
    advanceTo(done, 2.25);
    EXPECT_FALSE(due(4));
    advanceTo(done, 2.35);
    EXPECT_TRUE(due(4));
    // The fever tool's thumbnail is due 0.2 s before its page turns up, so the first page still
    // has to be showing here.
    EXPECT_EQ(view_->thumb(1)->getScale(), 1.0f);
    advanceTo(done, 2.45);
    EXPECT_EQ(view_->thumb(1)->getScale(), 1.0f);
    advanceTo(done, 2.55);
    for (int k = 1; k <= 7; ++k) {
        // Exactly the second page is up: 1 to 3 have gone and 7 still waits.
        EXPECT_EQ(view_->thumb(k)->getScale() > 0, k >= 4 && k <= 6) << k;
    }
}

TEST_F(BabyCheckupTest, AUsedThermometerCannotBePickedUpAgain) {
    playUntil(Tool::Thermometer);
    bringIn(3);
    pick(view_->thermometer);
    move(baby_checkup::kLowerFaceRingAt);
    release();
    // Only half a second after contact the read-out is still running, so this touch comes while
    // the step is not yet wound up.
    harness_.advance(0.5);
    harness_.audio().clear();
    pick(view_->thermometer);
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(effects(kClickSound), 0);
    release();
}

// ---- step 4: the fever ----

TEST_F(BabyCheckupTest, TheFeverTakes49MovesAndTheSweatIsFullAfter40) {
    playUntil(Tool::FeverTool);
    bringIn(4);
    pick(view_->feverTool);
    rub(kFeverMarks, 39);
    // The drops gain 5 per move: 39 moves give 195. The 40th would give 200 but sets them to 255
    // at once.
    EXPECT_EQ(view_->sweatDrops[0]->getOpacity(), 195);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_3.png");
    move(kFeverMarks);
    for (engine::Sprite* drop : view_->sweatDrops) EXPECT_EQ(drop->getOpacity(), 255);
    // Let go half way: the face is calm again and the marks stay as they are.
    release();
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_1.png");
    // Forty moves at 5 each leave 55. Letting go calms the face but does not bring the fever back.
    EXPECT_EQ(view_->feverMarks->getOpacity(), 55);
    pick(view_->feverTool);
    rub(kFeverMarks, 8);
    // Eight more moves take 55 down to 15, so the next one reaches 10, which clears the marks and
    // ends the step.
    EXPECT_EQ(view_->feverMarks->getOpacity(), 15);
    EXPECT_EQ(view_->draggedTool, 4);
    move(kFeverMarks);
    EXPECT_EQ(view_->feverMarks->getOpacity(), 0);
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(view_->feverTool->getPosition(), baby_checkup::kFeverToolAwayAt);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    release();
}

// ---- step 5: the sweat ----

TEST_F(BabyCheckupTest, EachSweatDropGoesOnItsFourthMoveAndFiveEndTheStep) {
    playUntil(Tool::SecondTowel);
    bringIn(5);
    pick(view_->secondTowel);
    rub(baby_checkup::kDropPositions[0], 3);
    // Three moves at 51 each: 255 - 153 = 102. The drop is counted only when it is gone, so
    // dropCount is still 0.
    EXPECT_EQ(view_->sweatDrops[0]->getOpacity(), 102);
    EXPECT_EQ(view_->dropCount, 0);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_2.png");
    move(baby_checkup::kDropPositions[0]);
    EXPECT_EQ(view_->sweatDrops[0]->getOpacity(), 0);
    EXPECT_EQ(view_->dropCount, 1);
    EXPECT_TRUE(harness_.logged("dropcount 1"));
    for (int k = 1; k < 4; ++k) rub(baby_checkup::kDropPositions[k], 4);
    EXPECT_EQ(view_->dropCount, 4);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(view_->sweatDrops[k]->getOpacity(), 0);
    // The last drop is untouched, so rubbing one drop does not wear down this one.
    EXPECT_EQ(view_->sweatDrops[4]->getOpacity(), 255);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    rub(baby_checkup::kDropPositions[4], 4);
    EXPECT_EQ(view_->dropCount, 5);
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_TRUE(harness_.logged("dropcount 5"));
    release();
    harness_.advance(1.55);
    EXPECT_TRUE(due(6));
}

// Used, the fever pad and the second towel are parked beyond the right edge, out of reach, and
// leave the spoon, which rests by the right edge of a wide screen, free.
TEST_F(BabyCheckupTest, UsedFeverPadAndSecondTowelStayParkedAndLeaveTheSpoonFree) {
    // The gap is set after the view is built and still moves the spoon's rest place, so it is read
    // when a tool comes in. It has to be set before the steps are played.
    mrXMaxGap = 569;
    playUntil(Tool::Spoon);
    harness_.touchDown(baby_checkup::kFeverToolAwayAt);
    EXPECT_EQ(view_->draggedTool, 0);
    EXPECT_EQ(effects(kClickSound), 0);
    release();
    bringIn(7);
    // The spoon rests at x 1506, just 23 units from the towel parked at 1483. A touch there meets
    // both, and the spoon has to win.
    ASSERT_EQ(view_->spoon->getPosition(), (Vec2{937 + 569, 181}));
    pick(view_->spoon);
    EXPECT_EQ(view_->draggedTool, static_cast<int>(Tool::Spoon));
    move(kSpoonOnMouthFinger);
    EXPECT_EQ(view_->spoon->getTag(), 2);
    release();
}

// However wide the window, the fever pad waits out of sight and out of reach until its turn,
// and the used pad and second towel are put away out of sight; where the window does not reach
// its usual spot (2340x1080) the pad waits there.
class BabyCheckupWideWindowTest : public InWindowOf<BabyCheckupTest> {
  protected:
    // A touch where the game parks the fever pad picks nothing up.
    void expectParkedSpotDead() {
        const Vec2 spot = baby_checkup::kFeverToolAwayAt;
        if (!windowShows(view_, spot)) return;
        const int clicks = effects(kClickSound);
        harness_.touchDown(world(spot));
        EXPECT_EQ(view_->draggedTool, 0);
        EXPECT_EQ(effects(kClickSound), clicks);
        release();
    }
};

TEST_P(BabyCheckupWideWindowTest, TheFeverPadWaitsAndUsedToolsArePutAwayOutOfSight) {
    if (GetParam().width == 2340) {
        EXPECT_EQ(view_->feverTool->getPosition(), baby_checkup::kFeverToolAwayAt);
    }
    EXPECT_FALSE(showsInWindow(view_->feverTool));
    expectParkedSpotDead();
    for (Tool step : {Tool::Towel, Tool::Cable, Tool::Thermometer}) {
        playStep(step);
        expectParkedSpotDead();
    }
    playStep(Tool::FeverTool);
    EXPECT_FALSE(showsInWindow(view_->feverTool)) << "the used pad is put away";
    expectParkedSpotDead();
    playStep(Tool::SecondTowel);
    EXPECT_FALSE(showsInWindow(view_->secondTowel)) << "the used towel is put away";
}

INSTANTIATE_TEST_SUITE_P(Windows, BabyCheckupWideWindowTest, ::testing::ValuesIn(kWideWindows),
                         windowName);

// ---- step 6: the tablet ----

TEST_F(BabyCheckupTest, OneTabletOnlyAndNoneWhileTheyAreSlidingIn) {
    playUntil(Tool::Tablet);
    tapThumb(6);
    // Caught on screen while it still slides in.
    while (view_->tablet(3)->getPositionX() > 1136) harness_.frame();
    ASSERT_GT(view_->tablet(3)->getNumberOfRunningActions(), 0);
    pick(view_->tablet(3));
    EXPECT_EQ(view_->draggedTool, 0) << "still sliding in";
    release();
    harness_.advance(0.2);
    // The tablet must have come to rest first, since a running action is what marks it as still
    // sliding in.
    ASSERT_EQ(view_->tablet(3)->getNumberOfRunningActions(), 0);
    pick(view_->tablet(3));
    EXPECT_EQ(view_->draggedTool, 6);
    EXPECT_EQ(view_->chosenTablet, 3);
    // The held tablet is drawn above the others, which stay at their places.
    EXPECT_EQ(view_->tablet(3)->getLocalZOrder(), 1);
    move(baby_checkup::kMouthPointAt);
    const double done = harness_.time();
    EXPECT_TRUE(harness_.logged("true"));
    EXPECT_EQ(view_->tablet(1)->getTag(), 101);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_4.png");
    EXPECT_EQ(view_->draggedTool, 0);
    release();
    // The other tablets are still on screen for a moment, so the refusal has to come from the step
    // and not from their absence.
    pick(view_->tablet(2));
    EXPECT_EQ(view_->draggedTool, 0) << "a tablet has been given";
    release();
    // Swallowed, the tablets go and the step's praise follows 1.25 s after the tablet arrived.
    advanceTo(done, 1.2);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    // The praise falls at 1.25 s, between the checks at 1.2 s and 1.3 s.
    advanceTo(done, 1.3);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_EQ(view_->tablet(3)->getScale(), 0.0f);
    advanceTo(done, 1.5);
    EXPECT_EQ(view_->tablet(2)->getPosition(), baby_checkup::kTabletsAwayAt);
    EXPECT_EQ(view_->tabletPanel->getPosition(), baby_checkup::kTabletPanelAwayAt);
    // Tool 7 is due 2.6 s after the step, its page shows at 2.5 s.
    advanceTo(done, 2.45);
    // Here the page turns first and the thumbnail becomes due 0.1 s later, the reverse of the
    // order after the thermometer.
    EXPECT_EQ(view_->thumb(7)->getScale(), 0.0f);
    advanceTo(done, 2.55);
    EXPECT_EQ(view_->thumb(7)->getScale(), 1.0f);
    EXPECT_EQ(view_->thumb(4)->getScale(), 0.0f);
    EXPECT_FALSE(due(7));
    advanceTo(done, 2.65);
    EXPECT_TRUE(due(7));
}

// ---- step 7: the syrup and the end ----

TEST_F(BabyCheckupTest, NextIsOfferedAsTheSpoonArrivesAndTheCelebrationFollows1Point5SecondsLater) {
    playUntil(Tool::Spoon);
    bringIn(7);
    const int pulsesBefore = nextPulses();
    pick(view_->spoon);
    EXPECT_EQ(view_->lowerFaceRing->getPosition(), (Vec2{545, 300}));
    EXPECT_TRUE(view_->lowerFaceRing->isVisible());
    // The spoon's working area lies 100 units left of the finger, so this puts it at (545, 333).
    // One unit lower, at 332, it meets the mouth, which fixes the edge of the target exactly.
    move(kSpoonOnMouthFinger + Vec2{0, 33});  // the working area just misses the mouth
    EXPECT_EQ(nextPulses(), pulsesBefore);
    move(kSpoonOnMouthFinger + Vec2{0, 32});
    const double done = harness_.time();
    // The Next button starts to pulse on contact, well before the celebration, so the player need
    // not wait for the end.
    EXPECT_EQ(nextPulses(), pulsesBefore + 1);
    EXPECT_EQ(effects(baby_checkup::kDrinkSound), 1);
    EXPECT_EQ(view_->spoon->getTag(), 2);
    EXPECT_EQ(view_->thumb(7)->getOpacity(), kOpacityWaiting);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_4.png");
    EXPECT_EQ(view_->draggedTool, 0);
    release();
    pick(view_->spoon);
    EXPECT_EQ(view_->draggedTool, 0) << "the used spoon stays with the baby";
    release();
    advanceTo(done, 1.45);
    EXPECT_EQ(childrenNamed("celebration"), 0);
    EXPECT_EQ(effects(kActivityDoneSound), 0);
    advanceTo(done, 1.55);
    EXPECT_EQ(childrenNamed("celebration"), 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(view_->face->getTextureFile(), "FaceExpartion_1.png");
    // Gives a repeated ending time to show itself. The sound must still have been heard once and
    // Next must not have gained a second pulse.
    harness_.advance(3.0);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_EQ(nextPulses(), pulsesBefore + 1);
}

}  // namespace
}  // namespace game::testing
