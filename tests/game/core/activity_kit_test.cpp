// The helpers activities are built from: element rows, the tool tray, the sound gate, the
// owned globals and the step feedback.
#include <gtest/gtest.h>

#include <vector>

#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "game/core/element_table.h"
#include "game/core/feedback.h"
#include "game/core/owned_global.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"
#include "game/core/sprite_helpers.h"
#include "game/core/tool_tray.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Target of the table below: rows write the nodes they build into these members through `keep`, so
// the test can reach them without searching by name.
struct Board : engine::Layer {
    engine::Sprite* single = nullptr;
    engine::Sprite* many[3] = {};
    engine::Node* holder = nullptr;
    engine::Sprite* inside = nullptr;
};

// The number of spots decides how many nodes the "many" row builds, so it must match the size of
// `Board::many`, which is 3.
constexpr Vec2 kSpots[] = {{10, 20}, {30, 40}, {50, 60}};
constexpr const char* kFiles[] = {"Panel_Tool1.png", "Panel_Tool2.png"};

using Row = Element<Board>;
// The four rows make seven nodes: one "single", three "many", one "holder" and two "inside". The
// "inside" row finds its parent through `Board::holder`, so the holder's row stands before it.
const Row kBoard[] = {
    {.name = "single",
     .file = "Panel_Tool%d.png",
     .position = {100, 200},
     .z = 3,
     .opacity = 150,
     .tag = 7,
     .keep = keep<&Board::single>},
    {.name = "many",
     .file = "Panel_Tool%d.png",
     .positions = kSpots,
     .shift = {1000, 0},
     .visible = false,
     .firstIndex = 1,
     .keep = keep<&Board::many>},
    {.name = "holder",
     .kind = ElementKind::Container,
     .position = {5, 5},
     .keep = keep<&Board::holder>},
    {.name = "inside", .files = kFiles, .parent = in<&Board::holder>, .firstIndex = 1},
};

class ActivityKitTest : public GameTest {};

// Builds the table once into a real board and then checks the same rows through
// `describeElements`, which needs no board.
TEST_F(ActivityKitTest, RowsBuildNamedNodesInTableOrderWithTheirSettings) {
    Board* board = engine::Node::create<Board>();
    buildElements(*board, kBoard);
    ASSERT_NE(board->single, nullptr);
    EXPECT_EQ(board->single->getName(), "single");
    // A row with one node and no `firstIndex` keeps its plain name, and "%d" in its file becomes
    // 1.
    EXPECT_EQ(board->single->getTextureFile(), "Panel_Tool1.png");
    EXPECT_EQ(board->single->getLocalZOrder(), 3);
    EXPECT_EQ(board->single->getOpacity(), 150);
    EXPECT_EQ(board->single->getTag(), 7);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(board->many[k], nullptr);
        // The design counts these from 1; "%d" is the file number, k + 1.
        EXPECT_EQ(board->many[k]->getName(), "many[" + std::to_string(k + 1) + "]");
        EXPECT_EQ(board->many[k]->getTextureFile(), "Panel_Tool" + std::to_string(k + 1) + ".png");
        // `shift` is added to each spot: the first node lands at (10 + 1000, 20) = (1010, 20).
        EXPECT_EQ(board->many[k]->getPosition(), kSpots[k] + Vec2(1000, 0));
        EXPECT_FALSE(board->many[k]->isVisible());
    }
    // Both children come from the single "inside" row, one for each entry of `kFiles`. With
    // `firstIndex` 1 the second is named "inside[2]".
    ASSERT_EQ(board->holder->getChildren().size(), 2u);
    EXPECT_EQ(board->holder->getChildren()[1]->getName(), "inside[2]");
    const auto rows = describeElements(kBoard);
    // 1 + 3 + 1 + 2 = 7, so index 6 is the second "inside" node, which takes the second entry of
    // `kFiles`.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].file, "Panel_Tool2.png");
    EXPECT_TRUE(rows[6].hasParent);
}

// Two icons on one spot, each with the picture that follows the finger, as the spa's panel has.
struct Tray {
    // Both arrays share one index, and slot K belongs to tool K + 1 of the rows below.
    engine::Sprite* icons[2] = {};
    engine::Sprite* pictures[2] = {};
};
// The index is a template argument so that each slot has a plain function of its own to put in a
// constexpr row. The node is looked up at each call, so the table holds no node pointers and works
// with any `Tray`.
template <int K>
engine::Node* iconOf(Tray& tray) {
    return tray.icons[K];
}
template <int K>
engine::Node* pictureOf(Tray& tray) {
    return tray.pictures[K];
}
using TrayKit = ToolKit<Tray>;
// The rows differ in what a release does: the first puts picture and icon back at their rest
// points, the second leaves the picture where the finger let go.
constexpr TrayKit::Row kTrayRows[] = {
    {.tool = 1,
     .held = pictureOf<0>,
     .icon = iconOf<0>,
     .rest = {100, 100},
     .hidesIcon = true,
     .hidesAtRest = true,
     .showsOnMove = true,
     .heldPulses = true,
     .returnsIcon = true,
     .iconRest = {100, 100}},
    {.tool = 2,
     .held = pictureOf<1>,
     .icon = iconOf<1>,
     .rest = {100, 100},
     .hidesAtRest = true,
     .leftWhereLetGo = true},
};
constexpr TrayKit kTrayKit{kTrayRows};

TEST_F(ActivityKitTest, EveryDueIconUnderTheFingerIsPickedInTurnAndTheTurnPassesOn) {
    engine::Layer* layer = engine::Node::create<engine::Layer>();
    run([&] {
        engine::Scene* scene = engine::Node::create<engine::Scene>();
        scene->addChild(layer);
        return scene;
    }());
    Tray board;
    ToolTray tray;
    for (int k = 0; k < 2; ++k) {
        board.icons[k] = createSprite(layer, "Panel_Tool1.png", {100, 100}, 1, 1, 0);
        board.pictures[k] = createSprite(layer, "Panel_Tool2.png", {100, 100}, 1, 1, 0);
        board.pictures[k]->setVisible(false);
        tray.add(board.icons[k], board.pictures[k], {100, 100});
        // Both icons start out waiting, so the first pick below finds nothing although both lie
        // under the finger.
        markWaiting(board.icons[k]);
    }
    // Returns the tools picked at `at` in the order they were picked. The first callback lets
    // through only due icons, the second notes each one taken.
    const auto picked = [&](Vec2 at) {
        std::vector<int> tools;
        kTrayKit.pickEveryAt(
            board, at, [&](const TrayKit::Row& r) { return isDue(r.icon(board)); },
            [&](const TrayKit::Row& r) { tools.push_back(r.tool); });
        return tools;
    };
    EXPECT_TRUE(picked({100, 100}).empty());
    markDue(board.icons[0]);
    EXPECT_EQ(picked({100, 100}), std::vector<int>{1});
    // The turn passes on: the finished one waits, the next is due and pulses.
    tray.handOver(0, 1);
    // `handOver` counts icons from 0 in the order they were added, while the rows count tools from
    // 1: handing over 0 to 1 passes the turn from tool 1 to tool 2.
    EXPECT_TRUE(isWaiting(board.icons[0]));
    EXPECT_TRUE(isDue(board.icons[1]));
    // Has to be checked before the next pick, because picking an icon stops its pulse.
    EXPECT_GT(board.icons[1]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(picked({100, 100}), std::vector<int>{2});
    EXPECT_EQ(board.icons[1]->getNumberOfRunningActions(), 0);
    // Both due on one spot: both are picked, the later last, so it is the one held.
    markDue(board.icons[0]);
    // Tool 2 was not marked again: picking an icon leaves it due.
    EXPECT_EQ(picked({100, 100}), (std::vector<int>{1, 2}));
    // The same two icons, with the finger far away: being due is not enough.
    EXPECT_TRUE(picked({5000, 100}).empty());
}

TEST_F(ActivityKitTest, APictureShownOnTheFirstMoveGoesBackWithItsIconOrStaysWhereLetGo) {
    engine::Layer* layer = engine::Node::create<engine::Layer>();
    engine::Scene* scene = engine::Node::create<engine::Scene>();
    scene->addChild(layer);
    run(scene);
    Tray board;
    for (int k = 0; k < 2; ++k) {
        board.icons[k] = createSprite(layer, "Panel_Tool1.png", {100, 100}, 1, 1, 0);
        board.pictures[k] = createSprite(layer, "Panel_Tool2.png", {100, 100}, 1, 1, 0);
        board.pictures[k]->setVisible(false);
    }
    // Icon and picture are both set pulsing first, so the checks after the pick show that it stops
    // both.
    startPulse(board.icons[0]);
    startPulse(board.pictures[0]);
    kTrayKit.pick(board, kTrayRows[0]);
    EXPECT_EQ(board.icons[0]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(board.pictures[0]->getNumberOfRunningActions(), 0);
    // The pick alone swaps nothing for a `showsOnMove` row. The first `follow` shows the picture
    // and hides the icon.
    EXPECT_FALSE(board.pictures[0]->isVisible());
    EXPECT_TRUE(board.icons[0]->isVisible());
    kTrayKit.follow(board, kTrayRows[0], {400, 300});
    EXPECT_TRUE(board.pictures[0]->isVisible());
    EXPECT_FALSE(board.icons[0]->isVisible());
    EXPECT_EQ(board.pictures[0]->getPosition(), Vec2(400, 300));
    // Moves the icon off its place, so that it can only be back at (100, 100) if the release puts
    // it there.
    board.icons[0]->setPosition({7, 7});
    kTrayKit.release(board, kTrayRows[0]);
    EXPECT_FALSE(board.pictures[0]->isVisible());
    EXPECT_TRUE(board.icons[0]->isVisible());
    EXPECT_EQ(board.pictures[0]->getPosition(), Vec2(100, 100));
    EXPECT_EQ(board.icons[0]->getPosition(), Vec2(100, 100));

    kTrayKit.pick(board, kTrayRows[1]);
    kTrayKit.follow(board, kTrayRows[1], {400, 300});
    kTrayKit.release(board, kTrayRows[1]);
    // The picture is hidden but keeps (400, 300), although the row's `rest` is (100, 100).
    EXPECT_FALSE(board.pictures[1]->isVisible());
    EXPECT_EQ(board.pictures[1]->getPosition(), Vec2(400, 300));
}

TEST_F(ActivityKitTest, ThePulseWaitsThenSqueezesToNineTenthsAndBack) {
    engine::Layer* layer = engine::Node::create<engine::Layer>();
    engine::Scene* scene = engine::Node::create<engine::Scene>();
    scene->addChild(layer);
    run(scene);
    engine::Sprite* icon = createSprite(layer, "Panel_Tool1.png", {100, 100}, 1, 1, 0);
    startPulse(icon);
    // The advances add up: full size at 0.5 s, lowest at 0.8 s, full size again at 1.1 s.
    harness_.advance(0.5);
    EXPECT_NEAR(icon->getScaleX(), 1.0f, 0.01f);
    harness_.advance(0.3);
    EXPECT_NEAR(icon->getScaleX(), kPulseLowScale, 0.01f);
    harness_.advance(0.3);
    EXPECT_NEAR(icon->getScaleX(), 1.0f, 0.01f);
}

TEST_F(ActivityKitTest, APacedSoundStartsAgainOnlyOnceItsLengthHasPassed) {
    engine::Layer* layer = engine::Node::create<engine::Layer>();
    engine::Scene* scene = engine::Node::create<engine::Scene>();
    scene->addChild(layer);
    run(scene);
    SoundGate gate(layer);
    EXPECT_TRUE(gate.idle());
    // 1.37 s is not a whole number of frames: the gate opens in the frame that passes it.
    int played = 0;
    // Each pass asks before it runs its frame, so the last of the 84 passes asks after 83 frames,
    // and the play after the loop asks after 84, which is 1.4 s.
    for (int frame = 0; frame < 84; ++frame) {
        played += gate.playIfIdle("towel rub.mp3", 1.37);
        harness_.frame();
    }
    EXPECT_EQ(played, 1) << "83 frames are 1.383 s: the second play waits for the next frame";
    played += gate.playIfIdle("towel rub.mp3", 1.37);
    EXPECT_EQ(played, 2);
    // The second play has just closed the gate, and no frame has run since, so only the reset can
    // have opened it.
    gate.reset();
    EXPECT_TRUE(gate.idle());
    EXPECT_EQ(harness_.audio().countEffect("towel rub.mp3"), 2);
}

TEST_F(ActivityKitTest, AnOwnedGlobalIsClearedOnlyWhileItStillNamesItsOwner) {
    int first = 1, second = 2;
    int* global = nullptr;
    {
        // Both guards watch the same pointer. They are destroyed in reverse order: `fresh` still
        // finds its own value and clears it, then `old` finds null instead of `&first` and changes
        // nothing.
        OwnedGlobal<int> old(global);
        old.set(&first);
        OwnedGlobal<int> fresh(global);
        fresh.set(&second);
        EXPECT_EQ(global, &second);
    }
    EXPECT_EQ(global, nullptr);
    {
        OwnedGlobal<int> fresh(global);
        fresh.set(&second);
        {
            // `old` ends first here, while the pointer already names `second`, so it must leave it
            // alone. `fresh` clears it at the outer brace.
            OwnedGlobal<int> old(global);
            old.set(&first);
            global = &second;  // a newer screen took the pointer
        }
        EXPECT_EQ(global, &second);
    }
}

TEST_F(ActivityKitTest, AStepSparkleStopsTheEffectsPlaysTheSparkleAndBursts) {
    engine::Layer* layer = engine::Node::create<engine::Layer>();
    engine::Scene* scene = engine::Node::create<engine::Scene>();
    scene->addChild(layer);
    run(scene);
    engine::ParticleSystem* burst = stepSparkle(layer, {577, 325}, 500);
    EXPECT_EQ(burst->getParent(), layer);
    EXPECT_EQ(burst->getLocalZOrder(), 500);
    EXPECT_EQ(harness_.audio().countEffect(kStepDoneSound), 1);
    // The stop has to come first, or it would cut off the sparkle's own sound.
    EXPECT_EQ(harness_.audio().calls().front().op, "stopAllEffects");
    engine::ParticleSystem* party = addCelebration(layer);
    EXPECT_EQ(party->getLocalZOrder(), kCelebrationZ);
    // The middle of the 1136 x 640 design area.
    EXPECT_EQ(party->getPosition(), Vec2(568, 320));
}

}  // namespace
}  // namespace game::testing
