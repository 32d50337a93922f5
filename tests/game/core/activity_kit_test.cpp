// The helpers activities are built from: element rows, the tool tray, the sound gate, the
// owned globals and the step feedback.
#include <gtest/gtest.h>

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

// The tests set up just enough state for one helper, work it, and read back the nodes, the return
// values or the harness's record of audio calls. Time moves through harness frames, so delays are
// checked by advancing a known span and sampling. Board is the target of the element table: a
// row's keep writes the node it built into the matching field, and a later row can take its parent
// from such a field.
struct Board : engine::Layer {
    engine::Sprite* single = nullptr;
    engine::Sprite* many[3] = {};
    engine::Node* holder = nullptr;
    engine::Sprite* inside = nullptr;
};

// One node is built per spot, with the row's shift added: {10, 20} and a shift of {1000, 0} give
// (1010, 20).
constexpr Vec2 kSpots[] = {{10, 20}, {30, 40}, {50, 60}};
constexpr const char* kFiles[] = {"Panel_Tool1.png", "Panel_Tool2.png"};

using Row = Element<Board>;
// Order matters: holder must stand before inside, whose parent is taken from Board::holder. The
// rows give 1 + 3 + 1 + 2 = 7 nodes, since many makes one per spot and inside one per file.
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

TEST_F(ActivityKitTest, RowsBuildNamedNodesInTableOrderWithTheirSettings) {
    Board* board = engine::Node::create<Board>();
    buildElements(*board, kBoard);
    ASSERT_NE(board->single, nullptr);
    EXPECT_EQ(board->single->getName(), "single");
    // A row with neither a list of spots nor a list of files fills %d with 1.
    EXPECT_EQ(board->single->getTextureFile(), "Panel_Tool1.png");
    EXPECT_EQ(board->single->getLocalZOrder(), 3);
    EXPECT_EQ(board->single->getOpacity(), 150);
    EXPECT_EQ(board->single->getTag(), 7);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(board->many[k], nullptr);
        // The design counts these from 1; "%d" is the file number, k + 1.
        EXPECT_EQ(board->many[k]->getName(), "many[" + std::to_string(k + 1) + "]");
        EXPECT_EQ(board->many[k]->getTextureFile(), "Panel_Tool" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(board->many[k]->getPosition(), kSpots[k] + Vec2(1000, 0));
        EXPECT_FALSE(board->many[k]->isVisible());
    }
    ASSERT_EQ(board->holder->getChildren().size(), 2u);
    // firstIndex 1 raises the number in the name, not the place among the children, so child 1 is
    // inside[2].
    EXPECT_EQ(board->holder->getChildren()[1]->getName(), "inside[2]");
    const auto rows = describeElements(kBoard);
    // The summary holds one entry per node, not per row, so index 6 is the second node of inside.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].file, "Panel_Tool2.png");
    EXPECT_TRUE(rows[6].hasParent);
}

// pickAt answers with an icon's index in the order of the add calls, or -1 when no due icon lies
// under the point.
TEST_F(ActivityKitTest, OnlyADueIconIsPickedAndTheLaterOfTwoOverlappingWins) {
    engine::Layer* layer = engine::Node::create<engine::Layer>();
    run([&] {
        engine::Scene* scene = engine::Node::create<engine::Scene>();
        scene->addChild(layer);
        return scene;
    }());
    ToolTray tray;
    engine::Sprite* a = createSprite(layer, "Panel_Tool1.png", {100, 100}, 1, 1, 0);
    engine::Sprite* b = createSprite(layer, "Panel_Tool2.png", {100, 100}, 1, 1, 0);
    tray.add(a, nullptr, {100, 100});
    tray.add(b, nullptr, {100, 100});
    markWaiting(a);
    markWaiting(b);
    EXPECT_EQ(tray.pickAt({100, 100}), -1);
    markDue(a);
    EXPECT_EQ(tray.pickAt({100, 100}), 0);
    markDue(b);
    // Both icons now lie under the point and both are due, so the one added later, index 1, wins.
    EXPECT_EQ(tray.pickAt({100, 100}), 1);
    EXPECT_EQ(tray.pickAt({5000, 100}), -1);
    // The turn passes on: the finished one waits, the next is due and pulses.
    tray.handOver(1, 0);
    EXPECT_TRUE(isWaiting(b));
    EXPECT_TRUE(isDue(a));
    EXPECT_GT(a->getNumberOfRunningActions(), 0);
    tray.pick(0);
    // Picking ends the pulse, so no scaling runs on while the tool is held.
    EXPECT_EQ(a->getNumberOfRunningActions(), 0);
    tray.follow(0, {400, 300});
    EXPECT_EQ(a->getPosition(), Vec2(400, 300));
    // The rest place is the point given to add, not the last place that follow moved the icon to.
    tray.returnToRest(0);
    EXPECT_EQ(a->getPosition(), Vec2(100, 100));
}

// The samples fall 0.5, 0.8 and 1.1 s after the start: still full size, at the low point, and full
// size again.
TEST_F(ActivityKitTest, ThePulseWaitsThenSqueezesToNineTenthsAndBack) {
    engine::Layer* layer = engine::Node::create<engine::Layer>();
    engine::Scene* scene = engine::Node::create<engine::Scene>();
    scene->addChild(layer);
    run(scene);
    engine::Sprite* icon = createSprite(layer, "Panel_Tool1.png", {100, 100}, 1, 1, 0);
    startPulse(icon);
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
    // Pass 0 plays; the last pass asks after 83 frames and is still refused. The loop then runs
    // one more frame, so the call after it comes 84 frames (1.4 s) after the first play and is let
    // through.
    for (int frame = 0; frame < 84; ++frame) {
        played += gate.playIfIdle("towel rub.mp3", 1.37);
        harness_.frame();
    }
    EXPECT_EQ(played, 1) << "83 frames are 1.383 s: the second play waits for the next frame";
    played += gate.playIfIdle("towel rub.mp3", 1.37);
    EXPECT_EQ(played, 2);
    // The second sound has only just started, so an idle gate here comes from the reset and not
    // from time passing.
    gate.reset();
    EXPECT_TRUE(gate.idle());
    EXPECT_EQ(harness_.audio().countEffect("towel rub.mp3"), 2);
}

TEST_F(ActivityKitTest, AnOwnedGlobalIsClearedOnlyWhileItStillNamesItsOwner) {
    int first = 1, second = 2;
    int* global = nullptr;
    {
        // Locals die in reverse order: fresh goes first and clears the pointer, which holds
        // &second. When old goes, the pointer no longer holds &first, so old leaves it alone.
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
            // Here the older owner dies first, while the pointer already names &second. Clearing
            // it without a check would take the pointer away from the newer owner.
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
    // The stop has to come before the sparkle, or it would cut off the sound just started.
    EXPECT_EQ(harness_.audio().calls().front().op, "stopAllEffects");
    engine::ParticleSystem* party = addCelebration(layer);
    EXPECT_EQ(party->getLocalZOrder(), kCelebrationZ);
    EXPECT_EQ(party->getPosition(), Vec2(568, 320));
}

}  // namespace
}  // namespace game::testing
