// Menus of image items: activation on release over the same item, selection, hidden menus.
#include "engine/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/widget_test_support.h"

namespace {

using namespace widget_test;

constexpr const char* kNormal = "widget_test_item_80x80.png";
constexpr const char* kSelected = "widget_test_item_selected_80x80.png";
constexpr const char* kStrip = "widget_test_item_strip_160x80.png";
// The menu sits at (500, 300): item A covers (460, 260)-(540, 340), item B (660, 260)-(740, 340).
constexpr Vec2 kA{500, 300};
constexpr Vec2 kB{700, 300};
// Misses both items: its y of 500 lies above their top edge at 340.
constexpr Vec2 kNowhere{600, 500};

// Builds layer, holder, menu and two items afresh for each case. The holder is there so that tests
// can hide, scale or move an ancestor of the menu. Each activation appends its item's letter to
// log, so one comparison checks which items fired and how often. The callbacks capture this, so a
// MenuStage must stay where it was built.
class MenuStage {
  public:
    MenuStage() {
        // The images come before the items that name them: an item whose images are missing has
        // size 0 and cannot be hit.
        makeImage(kNormal, 80, 80);
        makeImage(kSelected, 80, 80);
        makeImage(kStrip, 160, 80);
        holder = Node::create<Node>();
        stage.layer->addChild(holder);
        a = MenuItemImage::create(kNormal, kSelected, [this](MenuItemImage*) { log += "A"; });
        b = MenuItemImage::create(kNormal, kSelected, [this](MenuItemImage*) { log += "B"; });
        // Relative to the menu: 500 + 200 = 700, which is the x of kB.
        b->setPosition(200, 0);
        menu = Menu::createWith(a, b);
        menu->setPosition(500, 300);
        holder->addChild(menu, 98);
    }

    Stage stage;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* a = nullptr;
    MenuItemImage* b = nullptr;
    std::string log;
};

// One finger's path and its expected outcome; moves are sent in order between down and up.
struct Gesture {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    const char* activated;
    int layerTouches;  // the layer sees touches that miss every item
};

// The corner row shows that the edges belong to the item: 500 + 40 = 540 and 300 + 40 = 340.
// "Press A, release outside" sends no move, so the release point itself must be tested. The
// layer's count depends on where the touch starts: pressing outside gives 1 even when the finger
// ends on A.
const Gesture kGestures[] = {
    {"tap on A", kA, {}, kA, "A", 0},
    {"tap on B", kB, {}, kB, "B", 0},
    {"tap on A's corner", {540, 340}, {}, {540, 340}, "A", 0},
    {"press A, release on B", kA, {kB}, kB, "", 0},
    {"press A, release outside", kA, {}, kNowhere, "", 0},
    {"off A and back", kA, {kNowhere, kA}, kA, "A", 0},
    {"press outside, release on A", kNowhere, {kA}, kA, "", 1},
    {"between the items", {600, 300}, {}, {600, 300}, "", 1},
};

TEST(MenuTouch, ItemActivatesOnlyOnReleaseOverTheSameItem) {
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        MenuStage s;
        s.stage.harness.touchDown(g.down);
        for (Vec2 m : g.moves) s.stage.harness.touchMove(m);
        s.stage.harness.touchUp(g.up);
        EXPECT_EQ(s.log, g.activated);
        EXPECT_EQ(s.stage.layerTouches, g.layerTouches);
        // However the gesture ends, no item may stay selected.
        EXPECT_FALSE(s.a->isSelected());
        EXPECT_FALSE(s.b->isSelected());
    }
}

TEST(MenuTouch, SystemCancelActivatesNothing) {
    MenuStage s;
    s.stage.harness.touchDown(kA);
    // Cancelled at the very point where a release would have activated A.
    s.stage.harness.touchCancel(kA);
    EXPECT_EQ(s.log, "");
    EXPECT_FALSE(s.a->isSelected());
}

struct Condition {
    const char* name;
    std::function<void(MenuStage&)> apply;
    int layerTouches;
};

// With no item answering, the tap reaches the layer, hence 1. Switching off the dispatcher stops
// the layer's touches too, hence 0. At scale 0 a transform has no inverse, so the hit test must
// come out as a miss there.
const Condition kSilent[] = {
    {"menu hidden", [](MenuStage& s) { s.menu->setVisible(false); }, 1},
    {"item hidden", [](MenuStage& s) { s.a->setVisible(false); }, 1},
    {"ancestor hidden", [](MenuStage& s) { s.holder->setVisible(false); }, 1},
    {"ancestor at scale 0", [](MenuStage& s) { s.holder->setScale(0); }, 1},
    {"menu at scale 0", [](MenuStage& s) { s.menu->setScale(0); }, 1},
    {"item at scale 0", [](MenuStage& s) { s.a->setScale(0); }, 1},
    {"menu disabled", [](MenuStage& s) { s.menu->setEnabled(false); }, 1},
    {"item disabled", [](MenuStage& s) { s.a->setEnabled(false); }, 1},
    {"input switched off", [](MenuStage&) { Director::get().eventDispatcher().setEnabled(false); },
     0},
};

TEST(MenuTouch, HiddenOrDisabledAnswerNothingAndTheTouchPassesBelow) {
    for (const Condition& c : kSilent) {
        SCOPED_TRACE(c.name);
        MenuStage s;
        c.apply(s);
        s.stage.harness.tap(kA);
        EXPECT_EQ(s.log, "");
        EXPECT_EQ(s.stage.layerTouches, c.layerTouches);
    }
}

TEST(MenuTouch, TransparentItemStillActivates) {
    MenuStage s;
    // Opacity, unlike visibility, scale or the enabled flag, has no say in hit testing.
    s.a->setOpacity(0);
    s.stage.harness.tap(kA);
    EXPECT_EQ(s.log, "A");
}

struct ScaledHit {
    float scale;
    float dx;  // from the item's centre
    bool hits;
};

TEST(MenuTouch, HitAreaFollowsTheItemsCurrentScale) {
    // The Next item pulses between 0.9 and 1: at 0.9 its 80-point box is 72 wide.
    const ScaledHit kCases[] = {
        {1.0f, 39.5f, true},
        {1.0f, 40.5f, false},
        {0.9f, 35.5f, true},
        {0.9f, 36.5f, false},
    };
    // Half the width is 40 at scale 1 and 0.9 * 40 = 36 at scale 0.9, so each pair of taps lands
    // half a point inside and half a point outside the edge.
    for (const ScaledHit& c : kCases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " dx " << c.dx);
        MenuStage s;
        s.a->setScale(c.scale);
        const Vec2 p{kA.x + c.dx, kA.y};
        s.stage.harness.tap(p);
        EXPECT_EQ(s.log, c.hits ? "A" : "");
    }
}

TEST(MenuTouch, MenuMovedByItsParentStillFindsItsItems) {
    MenuStage s;
    s.holder->setPosition(-300, 100);
    // The menu moves with its holder, so A's centre is now (500 - 300, 300 + 100) = (200, 400).
    s.stage.harness.tap({kA.x - 300, kA.y + 100});
    EXPECT_EQ(s.log, "A");
}

TEST(MenuSelection, SelectedImageShowsWhileHeldOverTheItem) {
    MenuStage s;
    // Gives the texture of the first thing drawn, or null when nothing is drawn.
    const auto shown = [&s] {
        const RecordingRenderer r = s.stage.draw();
        return r.draws.empty() ? nullptr : r.draws.front().texture;
    };
    // B uses the same two images as A, so it is hidden to make sure the texture seen is A's.
    s.b->setVisible(false);
    EXPECT_EQ(shown(), textureCache().find(kNormal).get());
    s.stage.harness.touchDown(kA);
    EXPECT_TRUE(s.a->isSelected());
    EXPECT_EQ(shown(), textureCache().find(kSelected).get());
    // Selection follows the finger while it is down: leaving the item clears it and coming back
    // sets it again.
    s.stage.harness.touchMove(kNowhere);
    EXPECT_FALSE(s.a->isSelected());
    s.stage.harness.touchMove(kA);
    EXPECT_TRUE(s.a->isSelected());
    s.stage.harness.touchUp(kA);
    EXPECT_FALSE(s.a->isSelected());
    EXPECT_EQ(shown(), textureCache().find(kNormal).get());
}

TEST(MenuSelection, SetNormalImageCutToARectKeepsTheSelectedImage) {
    MenuStage s;
    // Kept to check that the very same sprite survives, not just one with the same image.
    Sprite* selected = s.a->getSelectedImage();
    // The strip is 160 by 80 and the rect takes its left half, so the item must get the rect's
    // size and not the whole image's.
    s.a->setNormalImage(Sprite::create(kStrip, Rect(0, 0, 80, 80)));
    EXPECT_EQ(s.a->getContentSize(), Size(80, 80));
    EXPECT_EQ(s.a->getNormalImage()->getTextureFile(), kStrip);
    EXPECT_EQ(s.a->getSelectedImage(), selected);
    s.b->setVisible(false);
    const auto shown = [&s] { return s.stage.draw().draws.front().texture; };
    EXPECT_EQ(shown(), textureCache().find(kStrip).get());
    s.stage.harness.touchDown(kA);
    EXPECT_EQ(shown(), textureCache().find(kSelected).get());
    s.stage.harness.touchUp(kA);
    EXPECT_EQ(s.log, "A");
}

TEST(MenuSelection, NormalImageSizeSetsTheHitArea) {
    MenuStage s;
    s.a->setNormalImage(Sprite::create(kStrip));  // 160 wide: A now reaches x = 580
    // x = 575 lies beyond the old edge at 540 and inside the new one at 580.
    s.stage.harness.tap({575, 300});
    EXPECT_EQ(s.log, "A");
    // A null image is refused: the strip and its size stay, and a line is logged.
    s.a->setNormalImage(nullptr);
    EXPECT_EQ(s.a->getContentSize(), Size(160, 80));
    EXPECT_TRUE(s.stage.harness.logged(
        "menu item: no image given for the normal image; the old one stays"));
}

TEST(MenuSelection, LeavingTheSceneUnselects) {
    MenuStage s;
    s.stage.harness.touchDown(kA);
    // Removed in mid-press, so the item must drop its selection without waiting for a release.
    s.menu->removeFromParent();
    EXPECT_FALSE(s.a->isSelected());
    s.holder->addChild(s.menu);  // back before the frame ends, so it is not freed
    // Leaving the scene also ended the press, so a release over A after its return activates
    // nothing.
    s.stage.harness.touchUp(kA);
    EXPECT_EQ(s.log, "");
}

TEST(MenuSelection, MissingImagesGiveAnEmptyItem) {
    MenuStage s;
    MenuItemImage* empty = MenuItemImage::create("widget_test_no_such_item.png",
                                                 "widget_test_no_such_item.png", nullptr);
    empty->setPosition(-200, 0);
    s.menu->addItem(empty);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    // The empty item sits at 500 - 200 = 300, so this tap lands on its exact position. With size 0
    // and a null callback it must still be harmless to tap and to draw.
    s.stage.harness.tap({300, 300});
    s.stage.draw();
    EXPECT_EQ(s.log, "");
}

}  // namespace
