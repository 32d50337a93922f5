// Buttons: the touch sequence, who gets the touch, and how the press is drawn.
#include "engine/button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/widget_test_support.h"

namespace {

using namespace widget_test;

// Sends synthetic touches to a button that lies over a listening layer, then checks which events
// the button reported, whether the layer got the touch instead, and what was drawn. ButtonStage
// builds the scene and turns callbacks into words, so a whole gesture can be compared as one
// string such as "Began Ended click". Gestures, conditions and changes made during a press are
// tables run row by row, each row on a fresh stage so that no press or event carries over. The
// drawing tests render into a recorder and inspect bounds, colours and textures.
constexpr const char* kNormal = "widget_test_button_100x60.png";
constexpr const char* kPressed = "widget_test_button_pressed_90x50.png";
constexpr const char* kDisabled = "widget_test_button_disabled_80x40.png";
constexpr Vec2 kCentre{300, 200};  // the button's box is (250, 170) to (350, 230)

const char* eventName(TouchEventType type) {
    // There is no default case, so a compiler that checks enum switches can point out an
    // enumerator added later. The return below the switch covers values outside the enum.
    switch (type) {
        case TouchEventType::Began:
            return "Began";
        case TouchEventType::Moved:
            return "Moved";
        case TouchEventType::Ended:
            return "Ended";
        case TouchEventType::Canceled:
            return "Canceled";
    }
    return "?";
}

// A button in a plain holder node on the stage's layer, recording its events as words.
class ButtonStage {
  public:
    explicit ButtonStage(const std::string& normal = kNormal, const std::string& pressed = "",
                         const std::string& disabled = "") {
        makeImage(kNormal, 100, 60);
        makeImage(kPressed, 90, 50);
        makeImage(kDisabled, 80, 40);
        holder = Node::create<Node>();
        stage.layer->addChild(holder);
        button = Button::create(normal, pressed, disabled);
        button->setPosition(kCentre);
        holder->addChild(button);
        // The listeners capture this, so a ButtonStage must stay where it was built; a copy or a
        // move would leave them writing to the old object.
        button->addTouchEventListener([this](Button* sender, TouchEventType type) {
            EXPECT_EQ(sender, button);
            words.emplace_back(eventName(type));
            // The word is stored before the hook runs, so an event stays on record even if the
            // hook hides or disables the button. The hook is looked up on each event and can
            // therefore be set after construction.
            if (onEvent) onEvent(type);
        });
        button->addClickEventListener([this](Button*) { words.emplace_back("click"); });
    }

    std::string events() const {
        std::string out;
        for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
        return out;
    }

    Stage stage;
    Node* holder = nullptr;
    Button* button = nullptr;
    std::vector<std::string> words;
    std::function<void(TouchEventType)> onEvent;
};

struct Gesture {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    // When set, the touch finishes through touchCancel at the up position instead of touchUp.
    bool systemCancel;
    const char* events;
    int layerTouches;  // the layer below sees only touches that miss the button
};

// The far edges belong to the box: (350, 230) hits, while half a unit further misses and the touch
// goes to the layer. Once the button has claimed a touch the layer stays at 0, even for a release
// outside. The place of the release decides between a click and Canceled, so going out and coming
// back still clicks.
const Gesture kGestures[] = {
    {"tap at the centre", kCentre, {}, kCentre, false, "Began Ended click", 0},
    {"tap on the box corner", {350, 230}, {}, {350, 230}, false, "Began Ended click", 0},
    {"tap just past the edge", {350.5f, 200}, {}, {350.5f, 200}, false, "", 1},
    {"tap just above the box", {300, 230.5f}, {}, {300, 230.5f}, false, "", 1},
    {"release outside", kCentre, {}, {500, 200}, false, "Began Canceled", 0},
    {"release just past the edge", kCentre, {}, {350.5f, 200}, false, "Began Canceled", 0},
    {"moves are reported",
     kCentre,
     {{310, 205}, {320, 210}},
     {320, 210},
     false,
     "Began Moved Moved Ended click",
     0},
    {"out and back in",
     kCentre,
     {{500, 200}, kCentre},
     kCentre,
     false,
     "Began Moved Moved Ended click",
     0},
    {"cancelled by the system", kCentre, {}, kCentre, true, "Began Canceled", 0},
};

TEST(ButtonTouch, GesturesGiveTheirEventSequence) {
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        ButtonStage s;
        s.stage.harness.touchDown(g.down);
        for (Vec2 m : g.moves) s.stage.harness.touchMove(m);
        if (g.systemCancel) {
            s.stage.harness.touchCancel(g.up);
        } else {
            s.stage.harness.touchUp(g.up);
        }
        EXPECT_EQ(s.events(), g.events);
        EXPECT_EQ(s.stage.layerTouches, g.layerTouches);
        // Holds for all rows, including touches that never hit and presses that were cancelled.
        EXPECT_FALSE(s.button->isHighlighted());
    }
}

struct Condition {
    const char* name;
    std::function<void(ButtonStage&)> apply;
    const char* events;
    int layerTouches;
};

// A button that cannot be hit lets the tap through to the layer, giving 1. Switching the
// dispatcher off silences the layer too, hence 0 in that row. The dispatcher is reached through
// Director rather than the stage, and the rows after it expect hits, so a new stage has to start
// with input on. Opacity plays no part in hit testing.
const Condition kConditions[] = {
    {"button hidden", [](ButtonStage& s) { s.button->setVisible(false); }, "", 1},
    {"ancestor hidden", [](ButtonStage& s) { s.holder->setVisible(false); }, "", 1},
    {"ancestor at scale 0", [](ButtonStage& s) { s.holder->setScale(0); }, "", 1},
    {"ancestor at x scale 0", [](ButtonStage& s) { s.holder->setScale(0, 1); }, "", 1},
    {"button at scale 0", [](ButtonStage& s) { s.button->setScale(0); }, "", 1},
    {"disabled", [](ButtonStage& s) { s.button->setEnabled(false); }, "", 1},
    {"touch disabled", [](ButtonStage& s) { s.button->setTouchEnabled(false); }, "", 1},
    {"input switched off",
     [](ButtonStage&) { Director::get().eventDispatcher().setEnabled(false); }, "", 0},
    {"opacity 0 still hits", [](ButtonStage& s) { s.button->setOpacity(0); }, "Began Ended click",
     0},
    {"transparent ancestor still hits", [](ButtonStage& s) { s.holder->setOpacity(0); },
     "Began Ended click", 0},
};

TEST(ButtonTouch, ConditionsDecideWhetherATapHits) {
    for (const Condition& c : kConditions) {
        SCOPED_TRACE(c.name);
        ButtonStage s;
        c.apply(s);
        s.stage.harness.tap(kCentre);
        EXPECT_EQ(s.events(), c.events);
        EXPECT_EQ(s.stage.layerTouches, c.layerTouches);
    }
}

TEST(ButtonTouch, ParentSpaceHitFollowsTheParentsTransform) {
    ButtonStage s;
    s.holder->setPosition(100, 50);
    s.holder->setScale(2);
    // The button's box is (250, 170)-(350, 230) in the holder: (600, 390)-(800, 510) in the world.
    s.stage.harness.tap({795, 505});
    // Undoing the holder's transform gives (805 - 100) / 2 = 352.5, past the right edge at 350,
    // while the first tap gave 347.5. The single click recorded comes from the first tap and the
    // single layer touch from the second.
    s.stage.harness.tap({805, 505});
    EXPECT_EQ(s.events(), "Began Ended click");
    EXPECT_EQ(s.stage.layerTouches, 1);
}

struct DuringPress {
    const char* name;
    // Runs inside the Began callback, while the touch is still being delivered. Scaling to 0 or
    // hiding turns the release into Canceled, but disabling does not, because a press already
    // claimed runs to its click.
    std::function<void(ButtonStage&)> atBegan;
    std::vector<Vec2> moves;
    const char* events;
};

// The claimer keeps the touch when it stops being hittable, and ends it exactly once.
const DuringPress kDuringPress[] = {
    {"own scale 0, tap", [](ButtonStage& s) { s.button->setScale(0); }, {}, "Began Canceled"},
    {"own scale 0, with a move",
     [](ButtonStage& s) { s.button->setScale(0); },
     {{301, 200}},
     "Began Moved Canceled"},
    {"parent hidden", [](ButtonStage& s) { s.holder->setVisible(false); }, {}, "Began Canceled"},
    {"disabled, still clicks",
     [](ButtonStage& s) { s.button->setEnabled(false); },
     {},
     "Began Ended click"},
};

TEST(ButtonTouch, ChangesDuringThePressStillEndTheTouchOnce) {
    for (const DuringPress& d : kDuringPress) {
        SCOPED_TRACE(d.name);
        ButtonStage s;
        bool done = false;
        s.onEvent = [&](TouchEventType type) {
            // The flag limits the change to the first press, so a Began from the later tap would
            // show up in the events without applying it again.
            if (type == TouchEventType::Began && !done) {
                done = true;
                d.atBegan(s);
            }
        };
        s.stage.harness.touchDown(kCentre);
        for (Vec2 m : d.moves) s.stage.harness.touchMove(m);
        s.stage.harness.touchUp(kCentre);
        // A second tap must add no words: the button is still hidden, scaled to 0 or disabled, and
        // the first touch has already ended.
        s.stage.harness.tap(kCentre);
        EXPECT_EQ(s.events(), d.events);
    }
}

TEST(ButtonTouch, LeavingTheSceneResetsThePressAndDropsTheTouch) {
    ButtonStage s;
    s.stage.harness.touchDown(kCentre);
    EXPECT_TRUE(s.button->isHighlighted());
    // Removal clears the highlight at once but sends no Canceled. The button also loses its claim,
    // so the release below stays silent even though the button is back in the scene, and a fresh
    // tap then works in full.
    s.button->removeFromParent();
    EXPECT_FALSE(s.button->isHighlighted());
    s.holder->addChild(s.button);  // back before the frame ends, so it is not freed
    s.stage.harness.touchUp(kCentre);
    EXPECT_EQ(s.events(), "Began");
    s.stage.harness.tap(kCentre);
    EXPECT_EQ(s.events(), "Began Began Ended click");
}

TEST(ButtonTouch, HighlightFollowsTheFingerWhileHeld) {
    ButtonStage s;
    s.stage.harness.touchDown(kCentre);
    EXPECT_TRUE(s.button->isHighlighted());
    // Leaving the box drops the highlight but not the claim. The button goes on receiving moves,
    // which is how it can light up again when the finger returns.
    s.stage.harness.touchMove({500, 200});
    EXPECT_FALSE(s.button->isHighlighted());
    s.stage.harness.touchMove(kCentre);
    EXPECT_TRUE(s.button->isHighlighted());
    s.stage.harness.touchUp(kCentre);
    EXPECT_FALSE(s.button->isHighlighted());
}

struct Zoom {
    float zoom;
    bool pressedAction;
    // Expected width while held: 100 * (1 + zoom) when the pressed action is on, so 0.1 gives 110
    // and 0.5 gives 150; otherwise the plain 100.
    float drawnWidth;
};

TEST(ButtonDrawing, ZoomOnPressIsVisualOnly) {
    const Zoom kZooms[] = {
        {0.1f, true, 110}, {0.0f, true, 100}, {0.1f, false, 100}, {0.5f, true, 150}};
    for (const Zoom& z : kZooms) {
        SCOPED_TRACE(z.zoom);
        ButtonStage s;
        s.button->setZoomScale(z.zoom);
        s.button->setPressedActionEnabled(z.pressedAction);
        s.stage.harness.touchDown(kCentre);
        const auto draws = s.stage.draw().drawsOf(textureCache().find(kNormal));
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(draws[0].bounds.size.width, z.drawnWidth, 1e-3);
        EXPECT_NEAR(draws[0].bounds.midX(), kCentre.x, 1e-3);
        EXPECT_NEAR(draws[0].bounds.midY(), kCentre.y, 1e-3);
        // The box used for layout must not grow with the drawing. The zoom also shows in full on
        // the first draw without an action on the node, so code that counts or stops the button's
        // actions is unaffected.
        EXPECT_EQ(s.button->getBoundingBox(), Rect(250, 170, 100, 60));
        EXPECT_EQ(s.button->getNumberOfRunningActions(), 0);
        s.stage.harness.touchUp(kCentre);
        const auto after = s.stage.draw().drawsOf(textureCache().find(kNormal));
        ASSERT_EQ(after.size(), 1u);
        EXPECT_NEAR(after[0].bounds.size.width, 100, 1e-3);
    }
}

TEST(ButtonDrawing, ZoomScalesTheChildrenWithTheImage) {
    ButtonStage s;
    makeImage("widget_test_label_20x10.png", 20, 10);
    Sprite* label = Sprite::create("widget_test_label_20x10.png");
    label->setPosition(50, 35);  // the key's centre raised by 5
    s.button->addChild(label);
    s.stage.harness.touchDown(kCentre);
    const auto draws = s.stage.draw().drawsOf(label->getTexture());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].bounds.size.width, 22, 1e-3);
    // The zoom is centred on the button, so the label's offset of 5 grows to 5.5 and its middle
    // lands at y = 205.5, just as its width goes from 20 to 22.
    EXPECT_NEAR(draws[0].bounds.midY(), kCentre.y + 5 * 1.1f, 1e-3);
}

TEST(ButtonDrawing, OpacityAndTintReachTheImageAndTheChildren) {
    ButtonStage s;
    makeImage("widget_test_line_40x4.png", 40, 4);
    Sprite* line = Sprite::create("widget_test_line_40x4.png");
    s.button->addChild(line);
    s.button->setColor(Color3B::gray());
    s.button->setOpacity(128);
    // Both lookups use one recorded frame, so image and child are compared as drawn together.
    const RecordingRenderer r = s.stage.draw();
    const auto image = r.drawsOf(textureCache().find(kNormal));
    const auto child = r.drawsOf(line->getTexture());
    ASSERT_EQ(image.size(), 1u);
    ASSERT_EQ(child.size(), 1u);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(image[0].color, (Color4B{166, 166, 166, 128}));
    EXPECT_EQ(child[0].color, (Color4B{166, 166, 166, 128}));
}

TEST(ButtonDrawing, PressedAndDisabledImagesShowInTheirState) {
    ButtonStage s(kNormal, kPressed, kDisabled);
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The null return
    // avoids indexing an empty list, and the returned pointer is compared but never dereferenced.
    const auto shown = [&s] {
        const RecordingRenderer r = s.stage.draw();
        EXPECT_EQ(r.draws.size(), 1u);
        return r.draws.empty() ? nullptr : r.draws[0].texture;
    };
    EXPECT_EQ(s.button->getContentSize(), Size(100, 60));
    EXPECT_EQ(shown(), textureCache().find(kNormal).get());
    s.stage.harness.touchDown(kCentre);
    EXPECT_EQ(shown(), textureCache().find(kPressed).get());
    s.stage.harness.touchUp(kCentre);
    EXPECT_EQ(shown(), textureCache().find(kNormal).get());
    s.button->setEnabled(false);
    EXPECT_EQ(shown(), textureCache().find(kDisabled).get());
}

TEST(ButtonDrawing, MissingImageGivesAnEmptyButton) {
    ButtonStage s("widget_test_no_such_button.png");
    EXPECT_EQ(s.button->getContentSize(), Size(0, 0));
    EXPECT_EQ(s.button->getNormalFile(), "widget_test_no_such_button.png");
    EXPECT_TRUE(s.stage.draw().draws.empty());
    // The tap is 20 to the side of kCentre on purpose: the box has shrunk to a point there and box
    // edges count as hits, so a tap on the point itself could still reach the button.
    s.stage.harness.tap({320, 200});
    EXPECT_EQ(s.events(), "");
    EXPECT_EQ(s.stage.layerTouches, 1);
}

}  // namespace
