// The hint layer: when each hint shows, where it parks, its bursts and its praise.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/scene.h"
#include "game/core/hand_indication.h"
#include "tests/game/game_fixture.h"

namespace game {
namespace {

using engine::Vec2;

// The tests start one hint on a running Hand_Indication layer, let a frame pass so its actions
// stand at t = 0, then advance by counted time and read the hand, ring, arrow or burst. An exact
// moment is pinned by stopping one frame short, checking that nothing has happened yet, and
// stepping once more. Glides, ring and arrow end parked, while a tap leaves the hand in view. kF
// is the hint scale expected in the 1136 x 640 window, and the scales passed to hints are
// multiplied by it.
constexpr float kF = 1.1691901f;

class HintHandTest : public testing::GameTest {
  protected:
    HintHandTest() {
        useDesignResolution();
        auto* scene = engine::Node::create<engine::Scene>();
        scene->setName("HintScene");
        hints_ = Hand_Indication::create();
        scene->addChild(hints_, 10);
        run(scene);
    }

    // A hint's actions take their first step in the next frame, at t = 0.
    void startHint() { harness_.frame(); }
    // Both conditions are needed: a hand waiting out its delay also has opacity 0, but already
    // stands at the start of its glide.
    static bool parked(const engine::Node* n) {
        return n->getPosition() == Hand_Indication::kFarAway && n->getOpacity() == 0;
    }

    Hand_Indication* hints_ = nullptr;
};

TEST_F(HintHandTest, ScaleFactorComesFromTheWindow) {
    EXPECT_NEAR(Hand_Indication::hintScale(), kF, 1e-6);
}

TEST_F(HintHandTest, StartsWithEverySpriteParkedAndNamed) {
    EXPECT_EQ(harness_.find("hand"), hints_->hand);
    EXPECT_EQ(harness_.find("ring"), hints_->ring);
    EXPECT_EQ(harness_.find("arrow"), hints_->arrow);
    EXPECT_TRUE(parked(hints_->hand));
    EXPECT_TRUE(parked(hints_->ring));
    EXPECT_TRUE(parked(hints_->arrow));
    EXPECT_FLOAT_EQ(hints_->hand->getScale(), 0.0f);
    EXPECT_EQ(hints_->hand->getAnchorPoint(), Vec2(0.3f, 1.0f));
    EXPECT_EQ(hints_->arrow->getAnchorPoint(), Vec2(0.5f, 0.0f));
    // The stretched shape has the proportions of the window: 1136 / 640 = 1.775 across and 640 /
    // 1136 = 0.56338 up.
    EXPECT_NEAR(hints_->ring->getScaleX(), 1.775f, 1e-4);
    EXPECT_NEAR(hints_->ring->getScaleY(), 0.56338f, 1e-4);
}

TEST_F(HintHandTest, OneWayMoveWaitsGlidesTwiceAndParksAtFourSeconds) {
    hints_->OneWayMove({100, 100}, {300, 100}, 0, 1.0f, 1.0f, 2);
    // The scale is set by the call itself, before the delay has run.
    EXPECT_NEAR(hints_->hand->getScale(), 1.1692f, 1e-4);
    startHint();
    harness_.advance(1.0 - engine::Harness::kFrame);
    EXPECT_EQ(hints_->hand->getOpacity(), 0);
    // During the delay the hand is already at its start point and merely invisible.
    EXPECT_EQ(hints_->hand->getPosition(), Vec2(100, 100));
    harness_.frame();
    EXPECT_EQ(hints_->hand->getOpacity(), 255);
    harness_.advance(0.5);
    // Half a second into a glide of 1 s the hand is halfway between x = 100 and x = 300.
    EXPECT_NEAR(hints_->hand->getPositionX(), 200.0f, 0.01f);
    harness_.advance(0.5);
    EXPECT_EQ(hints_->hand->getPosition(), Vec2(300, 100));
    harness_.advance(2.0 - engine::Harness::kFrame);
    EXPECT_FALSE(parked(hints_->hand));
    harness_.frame();
    EXPECT_TRUE(parked(hints_->hand));
    EXPECT_EQ(hints_->hand->getNumberOfRunningActions(), 0);
}

// Each gliding, ring and arrow hint parks its sprite at its end; a repeat of 0 shows nothing.
struct ParkCase {
    // Selects the branch in play and also names the test case, so it must be unique and made of
    // letters and digits.
    const char* hint;
    // Seconds from the first step at t = 0, with the hint's own delay included.
    double parksAfter;
};

class HintParking : public HintHandTest, public ::testing::WithParamInterface<ParkCase> {
  protected:
    // Starts the named hint and returns the sprite it moves. The ring and arrow branches return
    // their own; the others, and a name that matches no branch, fall through to the hand.
    engine::Node* play(const std::string& hint) {
        if (hint == "OneWayMove") {
            hints_->OneWayMove({100, 100}, {300, 100}, 0, 1.0f, 1.0f, 2);
        } else if (hint == "OneWayMoveNone") {
            hints_->OneWayMove({100, 100}, {300, 100}, 0, 0.5f, 1.0f, 0);
        } else if (hint == "TowMove") {
            hints_->TowMove({100, 100}, {200, 200}, {300, 100}, 15, 0, 1.0f, 1);
        } else if (hint == "Round1Indi1") {
            hints_->Round1Indi1({500, 300}, 0.5f, 2);
            return hints_->ring;
        } else if (hint == "ArrowHint") {
            hints_->ArrowHint({500, 300}, 0, 0, 1.0f, 3);
            return hints_->arrow;
        }
        return hints_->hand;
    }
};

TEST_P(HintParking, ParksExactlyAtItsEnd) {
    const ParkCase& c = GetParam();
    engine::Node* sprite = play(c.hint);
    startHint();
    bool shown = false;
    const long frames = std::lround(c.parksAfter / engine::Harness::kFrame);
    for (long i = 1; i < frames; ++i) {
        harness_.frame();
        shown = shown || sprite->getOpacity() > 0;
        // Parked alone is no failure, since a sprite may still be away while its delay runs.
        // Parked with no action left means the hint ended too soon.
        ASSERT_FALSE(parked(sprite) && sprite->getNumberOfRunningActions() == 0) << "frame " << i;
    }
    harness_.frame();
    EXPECT_TRUE(parked(sprite));
    // With a repeat of 0 the hand waits out its delay and parks without once being visible.
    EXPECT_EQ(shown, std::string(c.hint) != "OneWayMoveNone");
}

// Delay plus rounds gives each time: the ring has 0.5 + 0.1 + 2 * 0.8 = 2.2 s, the arrow 0 + 0.1 +
// 3 * 0.5 = 1.6 s, and OneWayMoveNone just its 0.5 s delay.
INSTANTIATE_TEST_SUITE_P(
    Hints, HintParking,
    ::testing::Values(ParkCase{"OneWayMove", 4.0}, ParkCase{"OneWayMoveNone", 0.5},
                      ParkCase{"TowMove", 2.5}, ParkCase{"Round1Indi1", 0.5 + 0.1 + 1.6},
                      ParkCase{"ArrowHint", 0.1 + 1.5}),
    [](const ::testing::TestParamInfo<ParkCase>& info) { return std::string(info.param.hint); });

TEST_F(HintHandTest, TapEffectNodsThreeRoundsAndStaysShown) {
    const Vec2 pos{400, 300};
    // The last two arguments are the offset of the nod: 0.1 s after the hand appears it is at y =
    // 300 - 10 = 290.
    hints_->Tap_Effect(pos, 30, 0.5f, 1.0f, 3, 0, -10);
    startHint();
    harness_.advance(0.5 - engine::Harness::kFrame);
    EXPECT_EQ(hints_->hand->getOpacity(), 0);
    harness_.frame();
    EXPECT_EQ(hints_->hand->getOpacity(), 255);
    EXPECT_FLOAT_EQ(hints_->hand->getRotation(), 30.0f);
    EXPECT_NEAR(hints_->hand->getScale(), kF, 1e-5);
    harness_.advance(0.1);
    EXPECT_NEAR(hints_->hand->getPositionY(), 290.0f, 1e-3);
    harness_.advance(3.0);
    // The rounds are over but the hand stays at its point, fully visible; it takes HideHand or
    // another hint to change that.
    EXPECT_EQ(hints_->hand->getNumberOfRunningActions(), 0);
    EXPECT_NEAR(hints_->hand->getPositionX(), pos.x, 1e-3);
    EXPECT_NEAR(hints_->hand->getPositionY(), pos.y, 1e-3);
    EXPECT_EQ(hints_->hand->getOpacity(), 255);
}

TEST_F(HintHandTest, HideHandStopsAGlideAndTheNextOneStartsClean) {
    hints_->OneWayMove({100, 100}, {300, 100}, 0, 0, 1.0f, -1);
    startHint();
    harness_.advance(0.5);
    hints_->HideHand();
    EXPECT_TRUE(parked(hints_->hand));
    EXPECT_EQ(hints_->hand->getNumberOfRunningActions(), 0);
    // The second glide differs in place and scale, so anything left of the endless first one would
    // show: halfway it must be at x = 700 with twice the base scale.
    hints_->OneWayMove({600, 200}, {800, 200}, 0, 0, 2.0f, 1);
    startHint();
    harness_.advance(0.5);
    EXPECT_EQ(hints_->hand->getOpacity(), 255);
    EXPECT_NEAR(hints_->hand->getPositionX(), 700.0f, 0.5f);
    EXPECT_NEAR(hints_->hand->getScale(), 2.0f * kF, 1e-5);
}

// A repeat of -1 means no practical end. After 60 s, 40 rounds of 1.5 s have passed and the hand
// is still in play.
TEST_F(HintHandTest, EndlessRepeatIsTheLargestCount) {
    hints_->OneWayMove({100, 100}, {300, 100}, 0, 0, 1.0f, -1);
    startHint();
    harness_.advance(60.0);
    EXPECT_FALSE(parked(hints_->hand));
}

TEST_F(HintHandTest, RingPulsesFromItsStretchedShapeIntoACircle) {
    hints_->Round1Indi1({500, 300}, 0, 1);
    startHint();
    harness_.advance(0.1 + 0.4);
    // Equal scales on both axes mean that the stretched ring has become round at its largest, 0.5
    // s in.
    EXPECT_NEAR(hints_->ring->getScaleX(), kF * 1.1f, 1e-4);
    EXPECT_NEAR(hints_->ring->getScaleY(), kF * 1.1f, 1e-4);
    harness_.advance(0.4);
    EXPECT_TRUE(parked(hints_->ring));
    // Parking moves and hides the ring but leaves its scale at the small end of the pulse.
    EXPECT_NEAR(hints_->ring->getScaleX(), kF * 0.9f, 1e-4);
}

TEST_F(HintHandTest, BigBurstWaitsThenPlaysItsSoundOnce) {
    hints_->Particle({568, 320}, 0.5f, true);
    ASSERT_NE(hints_->phaseBurst, nullptr);
    EXPECT_EQ(harness_.find("phaseBurst"), hints_->phaseBurst);
    // The burst exists from the call on but stays inactive until the delay is over, so its start
    // and its sound fall in the same frame.
    EXPECT_FALSE(hints_->phaseBurst->isActive());
    EXPECT_NEAR(hints_->phaseBurst->getScale(), kF, 1e-6);
    startHint();
    harness_.advance(0.5 - engine::Harness::kFrame);
    EXPECT_EQ(harness_.audio().countEffect("LC_S2.mp3"), 0);
    EXPECT_FALSE(hints_->phaseBurst->isActive());
    harness_.frame();
    EXPECT_EQ(harness_.audio().countEffect("LC_S2.mp3"), 1);
    EXPECT_TRUE(hints_->phaseBurst->isActive());
    harness_.advance(10.0);
    EXPECT_EQ(harness_.audio().countEffect("LC_S2.mp3"), 1);
    // One audio call in total: the big burst brings no spoken praise, unlike the small one.
    EXPECT_EQ(harness_.audio().calls().size(), 1u);
    // A stopped burst that is restarted later must not have removed itself.
    EXPECT_EQ(hints_->phaseBurst->getParent(), hints_);
}

TEST_F(HintHandTest, SmallBurstSparklesAndPraises) {
    hints_->Particle({568, 320}, 0, false);
    ASSERT_NE(hints_->successBurst, nullptr);
    startHint();
    harness_.frame();
    const auto& calls = harness_.audio().calls();
    ASSERT_EQ(calls.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The prefix has
    // 10 characters, which puts the digit at index 10.
    EXPECT_EQ(calls[0].file.rfind("Sparkle_S_", 0), 0u) << calls[0].file;
    const int sparkle = calls[0].file[10] - '0';
    EXPECT_GE(sparkle, 1);
    EXPECT_LE(sparkle, 5);
    EXPECT_EQ(calls[1].file.rfind("Vocal_S_", 0), 0u) << calls[1].file;
}

// The expected shares are eighths: four files at 1/8 (500 of 4000) and two at 2/8 (1000). The
// tolerances are more than four standard deviations wide, so chance should hardly ever fail the
// test.
TEST_F(HintHandTest, PraiseNeverPlaysSixOrEightAndFavoursOneAndThree) {
    for (int i = 0; i < 4000; ++i) hints_->Apprisiation();
    std::map<std::string, int> plays;
    for (const engine::AudioCall& c : harness_.audio().calls()) ++plays[c.file];
    EXPECT_EQ(plays.count("Vocal_S_6.mp3"), 0u);
    EXPECT_EQ(plays.count("Vocal_S_8.mp3"), 0u);
    // Checked before the lookups below, because operator[] would add a missing file to the map
    // with a count of 0.
    ASSERT_EQ(plays.size(), 6u);
    for (const char* single :
         {"Vocal_S_2.mp3", "Vocal_S_4.mp3", "Vocal_S_5.mp3", "Vocal_S_7.mp3"}) {
        EXPECT_NEAR(plays[single], 500, 100) << single;
    }
    EXPECT_NEAR(plays["Vocal_S_1.mp3"], 1000, 150);
    EXPECT_NEAR(plays["Vocal_S_3.mp3"], 1000, 150);
}

}  // namespace
}  // namespace game
