// Level 8, the play room: when it announces completion, the story on return, the doors and
// their one exit, and the paced toy sounds.
#include "game/activities/dressup_play_sleep/baby_play_room.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/menu.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"
#include "tests/game/overlay_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

constexpr Vec2 kShapeDoor{120, 214};
constexpr Vec2 kColourDoor{999, 214};
constexpr Vec2 kToy1{364, 172};
constexpr Vec2 kToy2{765, 168};

// Level 9 stands in so that Next in the play room has somewhere to go.
engine::Scene* standInLevel9() {
    return TestActivity::createScene("BabyBathView");
}
// Gives a scene for 9 only; for other numbers it returns no factory.
SceneFactory levelNineStandsIn(int number) {
    return number == 9 ? &standInLevel9 : nullptr;
}

class PlayRoomTest : public ActivityTest {
  protected:
    // The level lookup is global, so it is set for the life of the fixture and cleared by the
    // destructor to keep it out of other tests.
    PlayRoomTest() { setTestLevels(&levelNineStandsIn); }
    ~PlayRoomTest() override { setTestLevels(nullptr); }

    // The room as the level screen opens it (story skipped), or on the way back from a mini
    // game (no story to skip); the doors have slid in.
    BabyPlayRoom* open(bool fromMiniGame = false) {
        // Set before the scene is created, because the room decides while it is being built
        // whether to tell its story. The same flag tells startActivity that there is no story to
        // skip.
        ISstory = fromMiniGame ? 1 : 0;
        room_ = startActivity<BabyPlayRoom>("BabyPlayRoom", 8, fromMiniGame);
        harness_.advance(0.6);
        // This also drops the sounds made while the room was built. A test about those sounds has
        // to build the room itself, as the completion test does.
        harness_.audio().clear();
        harness_.clearLog();
        return room_;
    }

    bool nextPulses() const { return BabyPlayRoom_setting->nextItem->getNumberOfRunningActions(); }

    BabyPlayRoom* room_ = nullptr;
};

struct FinishedCase {
    const char* name;
    bool colourDone;
    bool shapeDone;
    bool announced;
};

class PlayRoomCompletionTest : public PlayRoomTest,
                               public ::testing::WithParamInterface<FinishedCase> {};

TEST_P(PlayRoomCompletionTest, IsAnnouncedOnlyWithBothMiniGamesFinished) {
    MiniGame[1] = GetParam().colourDone;
    MiniGame[2] = GetParam().shapeDone;
    // Cleared before the room is built and not after, because the completion sound is played
    // during the build.
    harness_.audio().clear();
    ISstory = 1;
    useDesignResolution();
    CurrentNumber = 8;
    run(BabyPlayRoom::createScene());
    const bool announced = GetParam().announced;
    EXPECT_EQ(nextPulses(), announced);
    EXPECT_EQ(effects("FinalPartical.mp3"), announced ? 1 : 0);
    EXPECT_EQ(harness_.find("celebration") != nullptr, announced);
}

INSTANTIATE_TEST_SUITE_P(, PlayRoomCompletionTest,
                         ::testing::Values(FinishedCase{"none", false, false, false},
                                           FinishedCase{"colour_only", true, false, false},
                                           FinishedCase{"shape_only", false, true, false},
                                           FinishedCase{"both", true, true, true}),
                         [](const ::testing::TestParamInfo<FinishedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayRoomTest, WithBothFinishedEveryLaterVisitAnnouncesAgain) {
    // Both flags are needed: index 1 stands for the colour game and index 2 for the shape game.
    MiniGame[1] = MiniGame[2] = 1;
    open(true);
    EXPECT_TRUE(nextPulses());
    harness_.tap(kHomePoint);
    harness_.tap(kYesPoint);
    harness_.advance(1.0);
    ASSERT_EQ(runningName(), "LevelScreen");
    harness_.audio().clear();

    // As the level screen starts level 8 again.
    open(false);
    EXPECT_TRUE(nextPulses());
    EXPECT_EQ(effects("FinalPartical.mp3"), 0) << "cleared after the build by the fixture";
    EXPECT_NE(harness_.find("celebration"), nullptr);
}

TEST_F(PlayRoomTest, TellsItsStoryOnlyWhenNotComingBackFromAMiniGame) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back);
        ISstory = back;
        useDesignResolution();
        CurrentNumber = 8;
        run(BabyPlayRoom::createScene());
        EXPECT_EQ(harness_.find("introLayer") != nullptr, !back);
    }
}

TEST_F(PlayRoomTest, BuildingItSetsMiniNoBackToThePlayRoom) {
    // Starts from the value the colour door leaves behind, so the 1 seen afterwards can only come
    // from building the room.
    Mini_No = 3;
    open(true);
    EXPECT_EQ(Mini_No, 1);
}

TEST_F(PlayRoomTest, TheBabyIdlesAndBobsAndItsAnimationsAreListed) {
    // Built by hand because open() clears the log, and the list of animations is written during
    // the build.
    ISstory = 1;
    useDesignResolution();
    CurrentNumber = 8;
    run(BabyPlayRoom::createScene());
    bool listed = false;
    for (const std::string& line : harness_.logLines())
        listed |= line.rfind("idol -> duration ", 0) == 0;
    EXPECT_TRUE(listed);
    auto* baby = harness_.findAs<engine::SkeletonAnimation>("baby");
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(baby->getCurrentAnimation(0), "idol");
    harness_.advance(1.0);
    // One bob takes two seconds: up to 70 after the first and back down to 40 after the second.
    EXPECT_NEAR(baby->getPositionY(), 70, 0.5);
    harness_.advance(1.0);
    EXPECT_NEAR(baby->getPositionY(), 40, 0.5);
}

TEST_F(PlayRoomTest, ASecondTapOnATappedDoorDoesNothing) {
    open(true);
    harness_.tap(kShapeDoor);
    harness_.tap(kShapeDoor);
    EXPECT_EQ(effects("click_Selection.mp3"), 1);
    // An opacity of 254 marks a door that has been tapped. It looks the same as 255 but lets the
    // room tell the second tap from the first.
    EXPECT_EQ(room_->miniGameThumbs[0]->getOpacity(), 254);
    EXPECT_EQ(room_->miniGameThumbs[0]->getNumberOfRunningActions(), 1) << "the nod only";
    EXPECT_EQ(room_->chosenMiniGame, play_room::kShapeGame);
}

TEST_F(PlayRoomTest, TheOtherDoorWithinTheWaitChangesTheChoice) {
    open(true);
    harness_.tap(kShapeDoor);
    // Within the half-second wait, so the room has not left yet and the choice can still change.
    harness_.advance(0.2);
    harness_.tap(kColourDoor);
    EXPECT_EQ(room_->chosenMiniGame, play_room::kColourGame);
    EXPECT_EQ(room_->miniGameThumbs[0]->getOpacity(), 254);
    EXPECT_EQ(room_->miniGameThumbs[1]->getOpacity(), 254);
    harness_.advance(1.0);
    EXPECT_EQ(runningName(), "MiniGameColor");
    // The number follows the door that won: 3 for the colour game, where the shape door alone
    // gives 2.
    EXPECT_EQ(Mini_No, 3);
}

// The other door restarts the door's half-second wait: the room leaves 0.5 s after the second
// tap, not the first.
TEST_F(PlayRoomTest, TheOtherDoorRestartsTheWait) {
    open(true);
    harness_.tap(kShapeDoor);
    harness_.advance(0.3);
    harness_.tap(kColourDoor);
    harness_.advance(0.3);
    EXPECT_EQ(runningName(), "BabyPlayRoom") << "0.6 s after the first door, 0.3 s after the other";
    // Now 0.85 s after the first door and 0.55 s after the second, just past the restarted wait.
    harness_.advance(0.25);
    EXPECT_EQ(runningName(), "MiniGameColor");
}

TEST_F(PlayRoomTest, ADoorTappedBeforeNextKeepsTheRoomOnLevelEight) {
    open(true);
    harness_.tap(kShapeDoor);
    harness_.tap(kNextPoint);
    // Long enough for both the door's exit and one by Next, so the scene running now shows which
    // of them won. Had Next been obeyed, CurrentNumber would have moved on from 8.
    harness_.advance(1.5);
    EXPECT_TRUE(harness_.logged("Next ignored: this screen is already leaving"));
    EXPECT_EQ(CurrentNumber, 8);
    EXPECT_EQ(runningName(), "MiniGame2View");
    EXPECT_EQ(Mini_No, 2);
}

TEST_F(PlayRoomTest, ADoorTappedBeforeYesKeepsTheRoomFromTheLevelScreen) {
    open(true);
    harness_.advance(2.0);  // the back key is on
    harness_.tap(kShapeDoor);
    harness_.keyBack();
    // The door's exit is already under way when Yes is tapped, so the mini game opens and not the
    // level screen.
    harness_.tap(kYesPoint);
    harness_.advance(1.5);
    EXPECT_EQ(runningName(), "MiniGame2View");
    EXPECT_EQ(Mini_No, 2);
}

TEST_F(PlayRoomTest, YesBeforeADoorLeavesForTheLevelScreenWithThePlayRoomNumber) {
    open(true);
    harness_.advance(2.0);
    harness_.keyBack();
    harness_.tap(kYesPoint);
    // Counted after Yes, so that clicks from the dialog do not matter; only a click by the door
    // itself could raise the number.
    const int clicks = effects("click_Selection.mp3");
    harness_.tap(kShapeDoor);
    EXPECT_EQ(effects("click_Selection.mp3"), clicks) << "the door stays shut";
    harness_.advance(1.5);
    EXPECT_EQ(runningName(), "LevelScreen");
    // The refused door must not touch the number either: it is still the 1 set when the room was
    // built.
    EXPECT_EQ(Mini_No, 1);
    EXPECT_TRUE(harness_.logged("door 1 ignored: the play room is already leaving"));
}

TEST_F(PlayRoomTest, ToySoundsArePacedByTheLengthOfTheSoundPlaying) {
    open(true);
    harness_.tap(kToy1);  // 1.38 s
    // Each sound is tried once while it is still playing, which must stay silent, and again about
    // when it ends, which must play. The silent tap must not restart the wait, or the later one
    // would be refused too.
    harness_.advance(1.3);
    harness_.tap(kToy2);
    EXPECT_EQ(effects("backgroundToy.mp3"), 0);
    harness_.advance(0.07);
    harness_.tap(kToy2);  // 0.29 s
    EXPECT_EQ(effects("backgroundToy.mp3"), 1);
    harness_.advance(0.22);
    harness_.tap(kToy1);
    EXPECT_EQ(effects("effect_monkey_hint_1.mp3"), 1);
    harness_.advance(0.05);
    harness_.tap(kToy1);
    EXPECT_EQ(effects("effect_monkey_hint_1.mp3"), 2);
    int stops = 0;
    for (const engine::AudioCall& call : harness_.audio().calls()) {
        // Adds one for each matching call, as the comparison counts as 1 or 0. The three expected
        // stops belong to toy 1, toy 2 and toy 1 again; the two refused taps add none.
        stops += call.op == "stopAllEffects";
    }
    EXPECT_EQ(stops, 3) << "every toy sound that plays cuts the others off";
}

TEST_F(PlayRoomTest, NextOnTheFinishedRoomLeadsToLevelNine) {
    MiniGame[1] = MiniGame[2] = 1;
    open(true);
    harness_.tap(kNextPoint);
    harness_.advance(1.0);
    // Shows that the level number went up to 9 before the next scene was looked up, which
    // levelNineStandsIn then supplies.
    EXPECT_TRUE(harness_.logged("log Print 9"));
    EXPECT_EQ(runningName(), "BabyBathView");
}

}  // namespace
}  // namespace game::testing
