// The shape game: the run-wide shuffle, which pieces can be picked, matching by tag, the groups,
// the finish and the level-complete popup.
#include "game/minigames/mini_game2_view.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/random.h"
#include "game/activities/dressup_play_sleep/baby_play_room.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The popup's buttons are tapped by screen position, not looked up by name, so a change to the
// popup's layout has to be followed here. A tap counts only once the popup has grown in.
constexpr Vec2 kBackButton{437, 253};
constexpr Vec2 kReplayButton{571, 253};
constexpr Vec2 kRateButton{704, 254};
// The first group waits 0.5 s and then grows for 0.3 s; the last 0.05 s is slack, so at 0.85 s its
// pieces are at full size and can be picked.
constexpr double kGroupIn = 0.5 + 0.3 + 0.05;

// Returns a copy, so a deal can still be compared after the next startActivity has replaced the
// game it came from.
std::vector<int> orderOf(const MiniGame2View* game) {
    return {std::begin(game->order), std::end(game->order)};
}

// Fixture for the shape game. It opens the game, plays it through touches alone and records every
// fade, so the tests can check where the game leads and how. The helpers read game_, so one of the
// open methods has to run first.
class ShapeGameTest : public ActivityTest {
  protected:
    ShapeGameTest() {
        engine::Director::get().setSceneObserver([this](const engine::SceneEvent& e) {
            // Other scene events are dropped, so the size of fades is the number of scene changes
            // begun, and an empty list means that nothing has started to leave yet.
            if (e.kind == engine::SceneEvent::FadeBegan) {
                fades.push_back({e.scene->getName(), e.transition.duration, e.transition.color});
            }
        });
    }

    // Opened from the play room as its door does it.
    MiniGame2View* open() {
        // The door normally sets this number. The tests skip the door, so it is set by hand before
        // the scene is built.
        Mini_No = 2;
        game_ = startActivity<MiniGame2View>("MiniGame2View", 8, true);
        return game_;
    }
    // Use this instead of open() when a test drags pieces at once, because a piece that is still
    // growing ignores the press.
    MiniGame2View* openWithFirstGroupIn() {
        open();
        harness_.advance(kGroupIn);
        return game_;
    }

    // Shapes are numbered from 1 and the array from 0, so shape 9 is outlines[8]. Pass a value
    // taken from order, not a slot.
    Vec2 outlineOf(int shape) const { return game_->outlines[shape - 1]->getPosition(); }

    // Picks the piece of `slot` and lets it go at `to`.
    void dropSlot(int slot, Vec2 to) {
        // The slot counts from 0 in dealing order and says nothing about the shape. A frame runs
        // after the press, the move and the release, so the game handles each of them before the
        // next one comes.
        harness_.touchDown(game_->pieces[slot]->getPosition());
        harness_.frame();
        harness_.touchMove(to);
        harness_.frame();
        harness_.touchUp(to);
        harness_.frame();
    }
    // Matches every piece in slot order, waiting for each next group to grow in.
    void solve(int upTo = shapes::kShapeCount) {
        // Starts at slot 0, so it needs a fresh game whose first group is in. With nine pieces in
        // groups of three it waits after matches 3 and 6, but not after 9, where no group follows
        // and the caller times the popup itself.
        for (int slot = 0; slot < upTo; ++slot) {
            dropSlot(slot, outlineOf(game_->order[slot]));
            const int matched = slot + 1;
            if (matched % shapes::kGroupSize == 0 && matched < shapes::kShapeCount) {
                harness_.advance(0.7);
            }
        }
    }

    struct Fade {
        // Held as a string of its own, because the tests read it after the scene change has run
        // its course.
        std::string to;
        double seconds;
        engine::Color3B colour;
    };
    std::vector<Fade> fades;
    // Set by open() only. A replay started from the popup builds another game that this pointer
    // does not follow.
    MiniGame2View* game_ = nullptr;
};

// An outline's tag is its own number, while a piece's tag is the shape dealt to its slot. Matching
// compares these two, which is why the helpers go through order to find the right outline.
TEST_F(ShapeGameTest, IsBuiltWithNoStoryNoNextAndMarksThePlayRoomStoryAsTold) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(harness_.find("introLayer"), nullptr);
    EXPECT_FALSE(MiniGame2_setting->nextMenu->isVisible());
    EXPECT_EQ(ISstory, 1);
    for (int n = 1; n <= shapes::kShapeCount; ++n) {
        EXPECT_EQ(game_->outlines[n - 1]->getTag(), n);
        EXPECT_EQ(game_->pieces[n - 1]->getTag(), game_->order[n - 1]);
    }
}

// Each pass resets the globals to stand for a new run and deals twice. The second pass also seeds
// the shared generator differently and opens the parental gate between its deals; the orders must
// still agree with those of the first pass.
TEST_F(ShapeGameTest, TheFirstGameOfEveryRunDealsTheSameOrderAndLaterOnesContinueIt) {
    std::array<std::vector<int>, 2> first, second;
    for (int run = 0; run < 2; ++run) {
        game::resetGlobals();
        // Nothing else that draws random numbers changes the deal.
        engine::sharedRandom().seed(run == 0 ? 1u : 77u);
        first[run] = orderOf(open());
        if (run == 1) {
            harness_.tap(kRatePoint);  // the parental gate draws its code
            harness_.advance(1.0);
        }
        second[run] = orderOf(open());
    }
    EXPECT_EQ(first[0], first[1]);
    EXPECT_EQ(second[0], second[1]);
    // Checking one run is enough, since the two runs were just found equal. Equal deals here would
    // mean that the sequence restarts with every game.
    EXPECT_NE(first[0], second[0]) << "the second deal continues the sequence";
}

// Touches one piece twice: at 0.65 s, halfway through its 0.3 s of growth, and at 0.85 s, when it
// is full size. selectedPiece is 0 for none and otherwise the slot plus one, so slot 0 reads as 1.
TEST_F(ShapeGameTest, OnlyFullyGrownPiecesOfTheCurrentGroupCanBePicked) {
    open();
    harness_.advance(0.5 + 0.15);  // the first group is half grown
    harness_.touchDown(game_->pieces[0]->getPosition());
    EXPECT_EQ(game_->selectedPiece, 0);
    // The ignored press is released too, so that the second one begins a new touch.
    harness_.touchUp(game_->pieces[0]->getPosition());
    harness_.advance(0.2);
    harness_.touchDown(game_->pieces[0]->getPosition());
    EXPECT_EQ(game_->selectedPiece, 1);
    EXPECT_EQ(effects("click_Selection.mp3"), 1);
}

struct DropCase {
    const char* name;
    float dx;  // from the piece's own outline towards its right or left neighbour
    bool matches;
};

class ShapeDropTest : public ShapeGameTest, public ::testing::WithParamInterface<DropCase> {};

// The release point moves sideways from the piece's own outline. Half a piece and half an outline
// make 55 + 60 = 115, so at 75 the piece still meets its own outline, and at 150 it lies on the
// neighbour's alone.
TEST_P(ShapeDropTest, MatchesWheneverThePieceMeetsItsOwnOutline) {
    openWithFirstGroupIn();
    // Three shapes stand in a row, so shapes 3, 6 and 9 have no right neighbour and use the left
    // one. Shape 5 gives 4 % 3 = 1 and moves right; shape 6 gives 5 % 3 = 2 and moves left.
    const int shape = game_->order[0];
    // Outlines are 120 wide and 150 apart, pieces 110 wide: 75 to the side meets both.
    const float towardsNeighbour = (shape - 1) % 3 == 2 ? -1.0f : 1.0f;
    // Read before the drag, because a piece that finds no match has to be back at exactly this
    // point.
    const Vec2 start = game_->pieces[0]->getPosition();
    dropSlot(0, outlineOf(shape) + Vec2{towardsNeighbour * GetParam().dx, 0});
    EXPECT_EQ(game_->matchCount, GetParam().matches ? 1 : 0);
    EXPECT_EQ(game_->selectedPiece, 0);
    if (GetParam().matches) {
        // The matched piece snaps to the outline and vanishes at once, while the finished object
        // takes its place by growing, hence the wait before its scale is checked.
        EXPECT_EQ(game_->pieces[0]->getPosition(), outlineOf(shape));
        EXPECT_EQ(game_->pieces[0]->getScale(), 0);
        EXPECT_EQ(effects(("ShapeMINI_Sound" + std::to_string(shape) + ".mp3").c_str()), 1);
        EXPECT_TRUE(harness_.logged("Shape No " + std::to_string(shape)));
        harness_.advance(0.35);
        EXPECT_EQ(game_->objects[shape - 1]->getScale(), 1);
    } else {
        EXPECT_EQ(game_->pieces[0]->getPosition(), start);
        EXPECT_EQ(game_->objects[shape - 1]->getScale(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, ShapeDropTest,
                         ::testing::Values(DropCase{"own_only", 0, true},
                                           DropCase{"own_and_wrong", 75, true},
                                           DropCase{"wrong_only", 150, false}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return std::string(info.param.name);
                         });

// The matched pieces stay at scale 0 while slots 3 to 5 reach full size, so the two groups are
// never confused.
TEST_F(ShapeGameTest, AfterTheThirdMatchTheNextGroupGrowsInAfterAPause) {
    openWithFirstGroupIn();
    solve(3);  // waits 0.7 s after the third match
    EXPECT_EQ(game_->stage, 2);
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(game_->pieces[slot]->getScale(), slot < 3 ? 0.0f : 1.0f) << slot;
    }
}

// Looks inside the pause that solve() skips over: at about 0.25 s after the third match nothing is
// visible, and at about 0.45 s the fourth piece is part of the way in.
TEST_F(ShapeGameTest, NoPieceShowsUntilTheNextGroupHasStartedToGrow) {
    openWithFirstGroupIn();
    for (int slot = 0; slot < 3; ++slot) dropSlot(slot, outlineOf(game_->order[slot]));
    harness_.advance(0.25);
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(game_->pieces[slot]->getScale(), 0) << slot;
    harness_.advance(0.2);
    EXPECT_GT(game_->pieces[3]->getScale(), 0);
    EXPECT_LT(game_->pieces[3]->getScale(), 1);
}

TEST_F(ShapeGameTest, NineMatchesFinishTheGameAndItsPopupWaitsASecond) {
    openWithFirstGroupIn();
    solve();
    EXPECT_EQ(game_->matchCount, 9);
    // Index 2 is this game's own mark. Index 1 belongs to the colour game and must stay untouched,
    // because the play room counts as completed only through both.
    EXPECT_EQ(MiniGame[2], 1);
    EXPECT_EQ(MiniGame[1], 0);
    EXPECT_EQ(effects("object_End_sparkle.mp3"), 1);
    EXPECT_FALSE(MiniGame2_setting->previousItem->isVisible());
    EXPECT_FALSE(MiniGame2_setting->musicItem->isVisible());
    EXPECT_FALSE(MiniGame2_setting->infoItem->isVisible());
    // Picking up pieces plays the same click as the popup's buttons, so the record is emptied
    // before button clicks are counted.
    harness_.audio().clear();

    // Before the popup grows its buttons do nothing.
    harness_.advance(0.3);
    harness_.tap(kBackButton);
    harness_.tap(kReplayButton);
    harness_.advance(0.5);
    EXPECT_EQ(effects("click_Selection.mp3"), 0);
    EXPECT_TRUE(fades.empty());
    EXPECT_EQ(effects("LC_S2.mp3"), 1);

    harness_.advance(0.5);
    EXPECT_EQ(game_->popup.popupLayer->getScale(), 1);
    harness_.tap(kBackButton);
    EXPECT_EQ(effects("click_Selection.mp3"), 1);
    // Input goes off with the tap itself, so no other button can act while the scene is leaving.
    EXPECT_FALSE(engine::Director::get().eventDispatcher().isEnabled());
    harness_.advance(1.2);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].to, "BabyPlayRoom");
    EXPECT_DOUBLE_EQ(fades[0].seconds, 0.5);
    EXPECT_EQ(fades[0].colour, engine::Color3B::black());
    EXPECT_EQ(runningName(), "BabyPlayRoom");
    EXPECT_EQ(Mini_No, 1);
    EXPECT_EQ(harness_.find("introLayer"), nullptr) << "no story on the way back";
}

// The old order is copied before the replay. The new game is then looked up in the running scene,
// since game_ still refers to the one that was left.
TEST_F(ShapeGameTest, ReplayDealsTheNextOrderOfTheSequence) {
    openWithFirstGroupIn();
    const std::vector<int> before = orderOf(game_);
    solve();
    harness_.advance(1.4);
    harness_.tap(kReplayButton);
    harness_.advance(1.2);
    ASSERT_EQ(runningName(), "MiniGame2View");
    auto* again = dynamic_cast<MiniGame2View*>(runningScene()->getChildByName("MiniGame2View"));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(orderOf(again), before);
    EXPECT_EQ(again->matchCount, 0);
    EXPECT_EQ(Mini_No, 2);
}

// The two checks stand on either side of the two seconds: input is still off after 1.9 s and on
// again after 2.05 s.
TEST_F(ShapeGameTest, RateOpensTheParentalGateWithInputOffForTwoSeconds) {
    openWithFirstGroupIn();
    solve();
    harness_.advance(1.4);
    harness_.tap(kRateButton);
    EXPECT_EQ(MiniGame2_setting->gateHost->getTag(), 1);
    EXPECT_NE(harness_.find("gateFrame"), nullptr);
    harness_.advance(1.9);
    EXPECT_FALSE(engine::Director::get().eventDispatcher().isEnabled());
    harness_.advance(0.15);
    EXPECT_TRUE(engine::Director::get().eventDispatcher().isEnabled());
    EXPECT_EQ(runningName(), "MiniGame2View");
}

// The back key does nothing in the first two seconds, hence the 2.1 s. This way out uses a white
// fade of 0.2 s, unlike the popup's black one of 0.5 s.
TEST_F(ShapeGameTest, TheExitQuestionsYesReturnsToThePlayRoom) {
    open();
    harness_.advance(2.1);
    harness_.keyBack();
    harness_.tap(kYesPoint);
    harness_.advance(0.6);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].to, "BabyPlayRoom");
    EXPECT_DOUBLE_EQ(fades[0].seconds, 0.2);
    EXPECT_EQ(fades[0].colour, engine::Color3B::white());
    EXPECT_EQ(Mini_No, 1);
}

// With the story marked as told the room opens without it and the door can be tapped. The checks
// at 0.45 s and 0.55 s enclose the half second before the fade.
TEST_F(ShapeGameTest, ThePlayRoomsLeftDoorOpensItAfterHalfASecond) {
    ISstory = 1;
    startActivity<BabyPlayRoom>("BabyPlayRoom", 8, true);
    harness_.advance(0.6);
    harness_.tap({120, 214});
    harness_.advance(0.45);
    EXPECT_TRUE(fades.empty());
    harness_.advance(0.1);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].to, "MiniGame2View");
    EXPECT_DOUBLE_EQ(fades[0].seconds, 0.2);
    EXPECT_EQ(fades[0].colour, engine::Color3B::white());
    EXPECT_EQ(Mini_No, 2);
}

}  // namespace
}  // namespace game::testing
