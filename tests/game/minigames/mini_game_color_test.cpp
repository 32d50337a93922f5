// The colour game: the colours in their shuffled turn, drops on right, wrong, mixed and filled
// bottles, when the drop can be taken, the finish; and the shuffle both mini games share.
#include "game/minigames/mini_game_color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/random.h"
#include "game/activities/dressup_play_sleep/baby_play_room.h"
#include "game/core/globals.h"
#include "game/minigames/mini_game2_view.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The drop rests here. Every drag has to start at this point, and a released drop is back here
// whether it filled a bottle or not.
constexpr Vec2 kDropHome{991, 301};
constexpr Vec2 kBackButton{437, 253};

// Fixture for the colour game. The bottle asked for depends on the shuffle, so the tests never
// name a fixed colour; they ask the running game through asked() and aim at that bottle's place in
// the colour table.
class ColourGameTest : public ActivityTest {
  protected:
    MiniGameColor* open() {
        Mini_No = 3;
        game_ = startActivity<MiniGameColor>("MiniGameColor", 8, true);
        harness_.advance(0.2);
        return game_;
    }

    // Bottles are numbered from 1 and the table from 0, so bottle 6 is entry 5.
    Vec2 bottleAt(int bottle) const { return colours::kColours[bottle - 1].bottle; }
    // turn starts at 1 and order is read from index 1 on; index 0 is no part of the deal. The
    // result changes as soon as a drop fills its bottle, so keep it in a local to refer to that
    // bottle later.
    int asked() const { return game_->order[game_->turn]; }
    // A bottle in the same row as `bottle`, next to it.
    static int neighbourOf(int bottle) { return (bottle - 1) % 3 == 2 ? bottle - 1 : bottle + 1; }

    // Presses at the drop's home whatever state it is in. If the drop is still growing back, the
    // press takes nothing and the whole drag has no effect.
    void dropAt(Vec2 to) {
        harness_.touchDown(kDropHome);
        harness_.frame();
        harness_.touchMove(to);
        harness_.frame();
        harness_.touchUp(to);
        harness_.frame();
    }
    // Every colour still asked for, each once the drop has grown back.
    void solve() {
        // Goes on from the current turn, so it also finishes a game that is partly played. Each
        // correct drop raises turn by one, which is what ends the loop; without the 0.35 s wait
        // the next press would miss the growing drop.
        while (game_->turn < colours::kFinishedTurn) {
            dropAt(bottleAt(asked()));
            harness_.advance(0.35);
        }
    }

    MiniGameColor* game_ = nullptr;
};

// Bottle tags run from 100 to 105 for bottles 1 to 6. Drop, label tint and label text must all
// come from the same table entry, the one that the first turn asks for.
TEST_F(ColourGameTest, StartsWithEveryBottleAThirdFullAndTheDropInTheFirstColour) {
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(MiniGameColor_setting->nextMenu->isVisible());
    EXPECT_EQ(harness_.find("introLayer"), nullptr);
    EXPECT_EQ(ISstory, 1);
    for (int n = 1; n <= colours::kColourCount; ++n) {
        EXPECT_FLOAT_EQ(game_->fillBars[n - 1]->getPercentage(), 30) << n;
        EXPECT_EQ(game_->bottles[n - 1]->getTag(), n + 99);
    }
    const colours::ColourEntry& first = colours::kColours[asked() - 1];
    EXPECT_EQ(game_->drop->getColor(), first.rgb);
    EXPECT_EQ(game_->nameLabel->getColor(), first.rgb);
    EXPECT_EQ(game_->nameLabel->getString(), first.name);
}

// onRight and onWrong choose the release point; fills is the result expected from it.
struct BottleDropCase {
    const char* name;
    bool onRight;
    bool onWrong;
    bool fills;
};

class ColourDropTest : public ColourGameTest,
                       public ::testing::WithParamInterface<BottleDropCase> {};

// Works for any deal, because both bottles are derived from the colour asked for. When the drop
// touches two bottles, the right one must win.
TEST_P(ColourDropTest, FillsTheAskedBottleWheneverTheDropMeetsIt) {
    open();
    const int right = asked();
    const int wrong = neighbourOf(right);
    const BottleDropCase& c = GetParam();
    // Used as it is only by the case that meets no bottle; the other cases replace it.
    Vec2 at{300, 560};
    if (c.onRight && c.onWrong) {
        // Halfway between two neighbours in a row the drop meets both bottles at once.
        at = (bottleAt(right) + bottleAt(wrong)) * 0.5f;
    } else if (c.onRight) {
        at = bottleAt(right);
    } else if (c.onWrong) {
        at = bottleAt(wrong);
    }
    dropAt(at);
    EXPECT_EQ(game_->turn, c.fills ? 2 : 1);
    EXPECT_EQ(game_->dragging, 0);
    EXPECT_EQ(game_->drop->getPosition(), kDropHome);
    // An opacity of 254 marks a bottle as filled, while 255 means it is still open. The difference
    // cannot be seen on the screen, so the value works as a flag and must not be rounded up to
    // full.
    EXPECT_EQ(game_->bottles[right - 1]->getOpacity(), c.fills ? 254 : 255);
    EXPECT_EQ(game_->bottles[wrong - 1]->getOpacity(), 255);
    EXPECT_EQ(effects(("ColorSound" + std::to_string(right) + ".mp3").c_str()), c.fills ? 1 : 0);
    // The turn and the drop's position change on release, but the bar rises over time and is read
    // only after 0.55 s.
    harness_.advance(0.55);
    EXPECT_FLOAT_EQ(game_->fillBars[right - 1]->getPercentage(), c.fills ? 100 : 30);
    EXPECT_FLOAT_EQ(game_->fillBars[wrong - 1]->getPercentage(), 30);
}

INSTANTIATE_TEST_SUITE_P(, ColourDropTest,
                         ::testing::Values(BottleDropCase{"right", true, false, true},
                                           BottleDropCase{"right_and_wrong", true, true, true},
                                           BottleDropCase{"wrong", false, true, false},
                                           BottleDropCase{"no_bottle", false, false, false}),
                         [](const ::testing::TestParamInfo<BottleDropCase>& info) {
                             return std::string(info.param.name);
                         });

// The bottle is remembered before the first drop, because asked() names another one afterwards.
// The second drag waits until the drop can be taken again, so it is the bottle that refuses it.
TEST_F(ColourGameTest, AFilledBottleTakesNoFurtherDrop) {
    open();
    const int first = asked();
    dropAt(bottleAt(first));
    harness_.advance(0.35);
    harness_.audio().clear();
    dropAt(bottleAt(first));
    EXPECT_EQ(game_->turn, 2);
    EXPECT_EQ(harness_.audio().calls().size(), 1u) << "the pick-up click only";
}

// Presses at 0.2 s and at 0.35 s after a fill, on either side of the moment when the drop is back
// at full size.
TEST_F(ColourGameTest, TheDropCannotBeTakenWhileItGrowsBackNorAfterTheLastColour) {
    open();
    dropAt(bottleAt(asked()));
    harness_.advance(0.2);
    harness_.touchDown(kDropHome);
    EXPECT_EQ(game_->dragging, 0) << "still growing";
    // Ends the refused touch, so that the next press is a new one.
    harness_.touchUp(kDropHome);
    harness_.advance(0.15);
    harness_.touchDown(kDropHome);
    EXPECT_EQ(game_->dragging, 1);
    harness_.touchUp(kDropHome);
    harness_.frame();

    solve();
    // Six colours are asked for in turns 1 to 6, so 7 means finished. The drop is then hidden, and
    // a press at its home must not start a drag.
    EXPECT_EQ(game_->turn, 7);
    EXPECT_FALSE(game_->drop->isVisible());
    harness_.touchDown(kDropHome);
    EXPECT_EQ(game_->dragging, 0);
}

// Checks five changes for six colours, since the sixth drop leaves no next colour to compare.
// Colour and text are read right after the drop, so they must change together and not wait for the
// label to grow.
TEST_F(ColourGameTest, TheNameAndItsTintAlwaysMatchTheDrop) {
    open();
    for (int r = 1; r < colours::kColourCount; ++r) {
        SCOPED_TRACE(r);
        dropAt(bottleAt(asked()));
        // Read after the drop, when turn already points to the next colour.
        const colours::ColourEntry& now = colours::kColours[asked() - 1];
        EXPECT_EQ(game_->drop->getColor(), now.rgb);
        EXPECT_EQ(game_->nameLabel->getColor(), now.rgb);
        EXPECT_EQ(game_->nameLabel->getString(), now.name);
        harness_.advance(0.35);
        EXPECT_EQ(game_->nameLabel->getScale(), 1);
    }
}

// With the shape game marked as done beforehand, this finish completes the pair. The play room
// answers by setting its Next button in motion and playing its final effect once.
TEST_F(ColourGameTest, TheSixthColourFinishesTheGameAndBackReturnsToACompletedRoom) {
    MiniGame[2] = 1;  // the shape game is done already
    open();
    solve();
    EXPECT_EQ(MiniGame[1], 1);
    EXPECT_EQ(effects("object_End_sparkle.mp3"), 1);
    EXPECT_FALSE(MiniGameColor_setting->infoItem->isVisible());
    harness_.advance(1.5);
    EXPECT_FLOAT_EQ(game_->colorBox->getPositionX(), 990 + 1500) << "slid out to the right";
    EXPECT_EQ(game_->popup.popupLayer->getScale(), 1);
    harness_.tap(kBackButton);
    harness_.advance(1.2);
    ASSERT_EQ(runningName(), "BabyPlayRoom");
    EXPECT_EQ(Mini_No, 1);
    EXPECT_GT(BabyPlayRoom_setting->nextItem->getNumberOfRunningActions(), 0);
    EXPECT_EQ(effects("FinalPartical.mp3"), 1);
}

// The shuffles of both games come from one generator that starts alike in every run and that
// nothing else draws from.
TEST_F(ColourGameTest, EveryRunDealsTheSameSequenceAcrossBothGames) {
    // Each run deals a shape game and then a colour game. The second run changes the shared seed
    // and opens the parental gate, and neither may shift the deals.
    std::vector<int> shapeFirst[2], colourNext[2];
    for (int run = 0; run < 2; ++run) {
        game::resetGlobals();
        engine::sharedRandom().seed(run == 0 ? 1u : 99u);
        auto* shapes = startActivity<MiniGame2View>("MiniGame2View", 8, true);
        // Copied at once, because open() below replaces the shape game.
        shapeFirst[run].assign(std::begin(shapes->order), std::end(shapes->order));
        if (run == 1) {
            harness_.tap(kRatePoint);
            harness_.advance(1.0);
        }
        open();
        // Skips index 0, which is no part of the deal.
        colourNext[run].assign(std::begin(game_->order) + 1, std::end(game_->order));
    }
    EXPECT_EQ(shapeFirst[0], shapeFirst[1]);
    EXPECT_EQ(colourNext[0], colourNext[1]);

    // Here the colour game is dealt first in its run. A different order from the one after a shape
    // game shows that both games draw from one sequence and do not each keep their own.
    game::resetGlobals();
    open();
    const std::vector<int> colourFirst(std::begin(game_->order) + 1, std::end(game_->order));
    EXPECT_NE(colourFirst, colourNext[0]) << "after a shape game the colours continue the sequence";
}

}  // namespace
}  // namespace game::testing
