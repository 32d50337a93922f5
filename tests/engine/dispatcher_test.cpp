// Who hears a touch: draw-order priority, claiming, swallowing, the global switch, keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event_dispatcher.h"
#include "tests/engine/engine_fixture.h"

namespace engine {
namespace {

// Builds small node trees, gives their nodes recording listeners and checks who heard an injected
// touch. Each listener appends its name and phase to heard_, and the tests compare the whole list,
// so a wrong order, an extra call and a missing call all fail. Touches come through the harness or
// straight from the Director's queue, and listeners must be added before them. Key presses are
// counted apart from heard_, in locals of the tests that use them.
class DispatcherTest : public testing::EngineTest {
  protected:
    EventDispatcher& dispatcher() { return Director::get().eventDispatcher(); }

    // A listener on `owner` that records its phases as "<name>:<phase>".
    void listen(Node* owner, const std::string& name, bool claims, bool swallows) {
        TouchListener l;
        l.swallowTouches = swallows;
        // The name and the claim are captured by value because the callbacks run long after
        // listen() has returned. The returned value is the claim: only a listener that returns
        // true hears the later phases of that touch.
        l.onTouchBegan = [this, name, claims](Touch&) {
            heard_.push_back(name + ":began");
            return claims;
        };
        l.onTouchMoved = [this, name](Touch&) { heard_.push_back(name + ":moved"); };
        l.onTouchEnded = [this, name](Touch&) { heard_.push_back(name + ":ended"); };
        l.onTouchCancelled = [this, name](Touch&) { heard_.push_back(name + ":cancelled"); };
        dispatcher().addTouchListener(owner, l);
    }
    Node* child(Node* parent, int z, const std::string& name) {
        Node* n = Node::create<Node>();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    void tap() { harness_.tap({10, 10}); }

    std::vector<std::string> heard_;
};

TEST_F(DispatcherTest, TheNodeDrawnLastIsAskedFirst) {
    Node* layer = child(scene_, 0, "layer");
    Node* below = child(layer, -1, "below");
    Node* a = child(layer, 5, "a");
    Node* b = child(layer, 5, "b");  // same z, added later: drawn later
    Node* top = child(layer, 10, "top");
    // No listener claims or swallows, so the touch is offered to all five and the list shows the
    // full asking order. The layer comes before its child "below" because a child with a negative
    // z is drawn under its parent.
    for (Node* n : {layer, below, a, b, top}) listen(n, n->getName(), false, false);
    harness_.touchDown({10, 10});
    EXPECT_EQ(heard_, (std::vector<std::string>{"top:began", "b:began", "a:began", "layer:began",
                                                "below:began"}));
}

TEST_F(DispatcherTest, ClaimSwallowMatrix) {
    struct Case {
        const char* what;
        bool upperClaims, upperSwallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"not claimed: only began reaches the upper one",
         false,
         false,
         {"upper:began", "lower:began", "lower:ended"}},
        {"claimed without swallowing: both follow the touch",
         true,
         false,
         {"upper:began", "lower:began", "upper:ended", "lower:ended"}},
        {"claimed and swallowed: the lower one never hears it",
         true,
         true,
         {"upper:began", "upper:ended"}},
        {"swallowing without claiming lets it pass",
         false,
         true,
         {"upper:began", "lower:began", "lower:ended"}},
    };
    for (const Case& c : cases) {
        // Each row starts from a new engine and repeats the fixture's own set-up, so that
        // listeners of the row before cannot add to heard_. scene_ must be replaced too, as
        // child() hangs the new nodes on it.
        Director::get().reset();
        Director::get().setDesignResolutionSize({1136, 640});
        scene_ = Node::create<Scene>();
        Director::get().runWithScene(scene_);
        heard_.clear();
        Node* lower = child(scene_, 0, "lower");
        Node* upper = child(scene_, 1, "upper");
        // The lower listener claims in every row, so both its entries appear whenever the touch
        // gets past the upper one, and neither when it is swallowed.
        listen(lower, "lower", true, false);
        listen(upper, "upper", c.upperClaims, c.upperSwallows);
        tap();
        EXPECT_EQ(heard_, c.expected) << c.what;
    }
}

TEST_F(DispatcherTest, GlobalSwitchSilencesTouchesAndKeysAndDropsTouchesInFlight) {
    Node* n = child(scene_, 0, "n");
    listen(n, "n", true, false);
    int keys = 0;
    KeyListener k;
    k.onKeyReleased = [&](KeyCode) { ++keys; };
    dispatcher().addKeyListener(n, k);

    // First case: the switch is off before the input arrives, so neither the touch nor the key
    // gets through.
    dispatcher().setEnabled(false);
    tap();
    harness_.keyBack();
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(keys, 0);

    dispatcher().setEnabled(true);
    harness_.touchDown({10, 10});
    // Second case: the touch is already claimed when the switch goes off. That drops it for good,
    // so the release is not heard although the switch is on again by then, and no cancelled phase
    // is sent either.
    dispatcher().setEnabled(false);
    harness_.touchMove({12, 10});
    dispatcher().setEnabled(true);
    harness_.touchUp({12, 10});
    EXPECT_EQ(heard_, (std::vector<std::string>{"n:began"}));
}

TEST_F(DispatcherTest, ListenersDieWithTheirNodeAndAreSilentOffStage) {
    Node* n = child(scene_, 0, "n");
    listen(n, "n", true, false);
    n->removeFromParent();
    tap();
    EXPECT_TRUE(heard_.empty());
    // The count shows that the listener is really gone. Silence alone could also mean that it is
    // still registered on a node that is off stage.
    EXPECT_EQ(dispatcher().touchListenerCount(), 0u);
}

TEST_F(DispatcherTest, OnlyOneFingerIsFollowed) {
    Node* n = child(scene_, 0, "n");
    listen(n, "n", true, false);
    // The touches are queued directly because the test needs two finger ids. All four events are
    // handled in one frame, and finger 2 goes down and up while finger 1 is held, so neither of
    // its events may be heard.
    Director::get().queueTouchBegan(1, {1, 1});
    Director::get().queueTouchBegan(2, {2, 2});
    Director::get().queueTouchEnded(2, {2, 2});
    Director::get().queueTouchEnded(1, {1, 1});
    harness_.frame();
    EXPECT_EQ(heard_, (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(DispatcherTest, EveryKeyListenerHearsEveryKey) {
    int a = 0, b = 0;
    // It starts as Other, so the final check for Back can pass only if the callback has received
    // the key.
    KeyCode last = KeyCode::Other;
    KeyListener ka;
    ka.onKeyReleased = [&](KeyCode k) {
        ++a;
        last = k;
    };
    KeyListener kb;
    kb.onKeyReleased = [&](KeyCode) { ++b; };
    // Unlike onTouchBegan, the key callback returns nothing and so cannot claim: one press must
    // raise both counters, whatever the order of the nodes.
    dispatcher().addKeyListener(child(scene_, 0, "a"), ka);
    dispatcher().addKeyListener(child(scene_, 0, "b"), kb);
    harness_.keyBack();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(last, KeyCode::Back);
}

}  // namespace
}  // namespace engine
