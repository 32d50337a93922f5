// Scroll views: ends and percentages, timed scrolls and the bounce, drags versus taps on buttons.
#include "engine/scroll_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/widget_test_support.h"

namespace {

using namespace widget_test;

// Tests stop one frame short of a deadline with this, then run that last frame, which pins an end
// to the exact frame.
constexpr double kFrame = Harness::kFrame;

// The level strip: 1500 wide over an inner width of 4320, so the right end is x = -2820.
class Strip {
  public:
    // The size of the view and of its inner container are both set here, before a test asks for a
    // percentage or an end, because both sizes are needed to work out the range. The view hangs in
    // the stage's layer, and the pointer kept here is a plain one that deletes nothing.
    explicit Strip(bool bounce = true) {
        view = ScrollView::create();
        view->setDirection(ScrollDirection::Horizontal);
        view->setViewSize({1500, 852});
        view->setInnerContainerSize({4320, 852});
        view->setBounceEnabled(bounce);
        stage.layer->addChild(view);
    }
    // The container slides under a fixed view, so scrolling right makes this value fall from 0 to
    // -2820.
    float x() const { return view->getInnerContainerPosition().x; }

    Stage stage;
    ScrollView* view = nullptr;
};

// Inner width less view width, 4320 - 1500. It is kept positive, so expected positions negate it.
constexpr float kStripRange = 2820;

TEST(ScrollStrip, EndsAndPercentagesPlaceTheContainer) {
    struct Case {
        float percent;
        float x;
    };
    // Each x is -percent / 100 * 2820; for 44.2 that is -0.442 * 2820 = -1246.44. The close pair
    // 44.2 and 44.7 lies 14.1 apart, so rounding to a whole percent would fail.
    const Case kCases[] = {{0, 0},         {22, -620.4f},  {44.2f, -1246.44f}, {44.7f, -1260.54f},
                           {66, -1861.2f}, {77, -2171.4f}, {100, -kStripRange}};
    Strip s;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.percent);
        s.view->jumpToPercentHorizontal(c.percent);
        EXPECT_NEAR(s.x(), c.x, 1e-2);
        // Going back to the left end first means the next check cannot pass on the position that
        // the jump left behind.
        s.view->jumpToLeft();
        s.view->scrollToPercentHorizontal(c.percent, 0, false);  // time 0 moves at once
        EXPECT_NEAR(s.x(), c.x, 1e-2);
        EXPECT_FALSE(s.view->isAutoScrolling());
    }
    s.view->jumpToRight();
    EXPECT_FLOAT_EQ(s.x(), -kStripRange);
    s.view->jumpToLeft();
    EXPECT_FLOAT_EQ(s.x(), 0);
}

TEST(ScrollStrip, TimedScrollIsLinearAndEndsOnTime) {
    Strip s;
    s.view->jumpToRight();
    // 22 percent is x = -620.4. The scroll starts at -2820, so a linear one stands at (-2820 -
    // 620.4) / 2 = -1720.2 after half of its 0.5 s.
    const float target = -0.22f * kStripRange;
    s.view->scrollToPercentHorizontal(22, 0.5f, false);
    s.stage.harness.advance(0.25);
    EXPECT_NEAR(s.x(), (-kStripRange + target) / 2, 1e-2);
    // This stops one frame before the end: the scroll must still be running and more than 1 short
    // of the target, so finishing a frame early fails.
    s.stage.harness.advance(0.25 - kFrame);
    EXPECT_TRUE(s.view->isAutoScrolling());
    EXPECT_LT(s.x(), target - 1);
    // The final frame must both place the container and clear the running state; code that polls
    // isAutoScrolling() can then read the final position in the same frame.
    s.stage.harness.frame();
    EXPECT_NEAR(s.x(), target, 1e-3);
    EXPECT_FALSE(s.view->isAutoScrolling());
}

TEST(ScrollStrip, AttenuatedScrollEasesOutToTheSameEnd) {
    Strip s;
    s.view->jumpToRight();
    const float target = -0.22f * kStripRange;
    s.view->scrollToPercentHorizontal(22, 0.5f, true);
    s.stage.harness.advance(0.25);
    // The linear half-way point is -1720.2, so the container has to be right of -1620.2 by now.
    // The end point and the total time stay those of the linear scroll.
    EXPECT_GT(s.x(), (-kStripRange + target) / 2 + 100);  // well past half-way at half time
    s.stage.harness.advance(0.25);
    EXPECT_NEAR(s.x(), target, 1e-3);
    EXPECT_FALSE(s.view->isAutoScrolling());
}

TEST(ScrollStrip, PastTheEndOvershootsThenBouncesBack) {
    // 100.7 percent is x = -2839.74, which is 19.74 past the right end.
    const float beyond = -1.007f * kStripRange;
    struct Case {
        bool bounce;
        float atHalfSecond;
    };
    // With bounce the container really travels to the asked position; without it, it stops at
    // -2820.
    for (const Case c : {Case{true, beyond}, Case{false, -kStripRange}}) {
        SCOPED_TRACE(c.bounce ? "bounce on" : "bounce off");
        Strip s(c.bounce);
        s.view->scrollToPercentHorizontal(100.7f, 0.5f, false);
        s.stage.harness.advance(0.5);
        EXPECT_NEAR(s.x(), c.atHalfSecond, 1e-2);
        // With bounce the way back counts as auto scrolling too, so the state stays true after the
        // asked 0.5 s are over. Without bounce there is nothing left to do.
        EXPECT_EQ(s.view->isAutoScrolling(), c.bounce);
        if (c.bounce) {
            // One frame before the bounce time is over the container must still be outside the
            // range, and the next frame must bring it to the end.
            s.stage.harness.advance(ScrollView::kBounceSeconds - kFrame);
            EXPECT_LT(s.x(), -kStripRange - 1e-3);
            s.stage.harness.frame();
        }
        EXPECT_NEAR(s.x(), -kStripRange, 1e-3);
        EXPECT_FALSE(s.view->isAutoScrolling());
    }
}

// The scroll has to be running when the counts are read, hence the 1.5 s scroll looked at after
// 0.5 s. Code that waits for running actions to reach zero will not wait for a scroll; it has to
// ask isAutoScrolling().
TEST(ScrollStrip, AutoScrollIsNotAnAction) {
    Strip s;
    s.view->scrollToRight(1.5f, false);
    s.stage.harness.advance(0.5);
    EXPECT_TRUE(s.view->isAutoScrolling());
    EXPECT_EQ(s.view->getNumberOfRunningActions(), 0);
    EXPECT_EQ(s.view->getInnerContainer()->getNumberOfRunningActions(), 0);
}

TEST(ScrollStrip, ScrollAskedForDuringAFrameEndsItsTimeLater) {
    Strip s;
    // A negative value marks that the callback has not run yet, and the first loop below waits for
    // it to change. The callback writes through references to these locals, which outlive both
    // loops.
    double askedAt = -1;
    Director::get().scheduler().scheduleOnce(s.stage.layer, "scroll", 0.1, [&] {
        askedAt = Director::get().getTotalTime();
        s.view->scrollToRight(0.5f, false);
    });
    while (askedAt < 0) s.stage.harness.frame();
    while (s.view->isAutoScrolling()) s.stage.harness.frame();
    // The scroll is asked for in the middle of a frame. If that frame's own time were counted as
    // scroll time, the end would come a frame early and miss this tolerance by far.
    EXPECT_NEAR(Director::get().getTotalTime() - askedAt, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(s.x(), -kStripRange);
}

// A tool list: a 150 x 350 view at (44, 50) over an inner 200 x 1450, with a button at the
// top of the content. Jumped to the top, the button's box is (69, 290)-(169, 390) in the world.
class List {
  public:
    // The name serves twice: the buttons are created from it, and the drawing test looks up the
    // texture by it to find their draws.
    static constexpr const char* kImage = "widget_test_list_button_100x100.png";

    List() {
        // The image has to exist before the first button is made from it. Its 100 x 100 size gives
        // the button box that the touch points below rely on.
        makeImage(kImage, 100, 100);
        // An extra node between layer and view lets tests hide, scale or move an ancestor while
        // the view's own state stays untouched.
        holder = Node::create<Node>();
        stage.layer->addChild(holder);
        view = ScrollView::create();
        view->setDirection(ScrollDirection::Vertical);
        view->setViewSize({150, 350});
        view->setInnerContainerSize({200, 1450});
        view->setBounceEnabled(true);
        view->setPosition(44, 50);
        holder->addChild(view, 2);
        top = addButton({75, 1390});
        // This needs the sizes set above: the top is y = 350 - 1450 = -1100. The button's centre
        // then lies at (44 + 75, 50 + 1390 - 1100) = (119, 340).
        view->jumpToTop();
    }

    // Both listeners append to the shared words, so the string shows the order of events across
    // all buttons of the list. They capture this, so a List must stay where it was built while its
    // buttons can still be touched.
    Button* addButton(Vec2 at) {
        Button* b = Button::create(kImage);
        b->setPosition(at);
        b->addTouchEventListener([this](Button*, TouchEventType type) {
            // Indexed by the enum's value, so the names must stay in the order of TouchEventType.
            static const char* const kNames[] = {"Began", "Moved", "Ended", "Canceled"};
            words += (words.empty() ? "" : " ") + std::string(kNames[static_cast<int>(type)]);
            // The view's end position is read from inside the callback, which shows whether the
            // view had stored it before the button reported the end.
            if (type == TouchEventType::Ended) endSeenByCallback = view->getTouchEndPosition();
        });
        b->addClickEventListener([this](Button*) { words += " click"; });
        view->addChild(b);
        return b;
    }

    // -1100 at the top of the content and 0 at the bottom, so scrolling down makes the value rise.
    float y() const { return view->getInnerContainerPosition().y; }

    Stage stage;
    Node* holder = nullptr;
    ScrollView* view = nullptr;
    Button* top = nullptr;
    std::string words;
    // The start value is a point no test touches, so a callback that did not run cannot look like
    // a match.
    Vec2 endSeenByCallback{-1, -1};
};

// 10 above the lower edge of the top button's box, so it is on the button only while the list is
// at its top.
constexpr Vec2 kOnTopButton{119, 300};
constexpr Vec2 kEmptySpot{60, 150};  // inside the view, on no button

TEST(ScrollList, EndsAndPercentagesFromTheTop) {
    struct Case {
        float percent;
        float y;
    };
    // Percentages count from the top: y = -1100 * (1 - percent / 100), so 36 gives -1100 * 0.64 =
    // -704.
    const Case kCases[] = {{0, -1100}, {36, -704}, {74, -286}, {100, 0}};
    List l;
    l.view->jumpToBottom();
    EXPECT_FLOAT_EQ(l.y(), 0);
    l.view->jumpToTop();
    EXPECT_FLOAT_EQ(l.y(), 350 - 1450);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.percent);
        // Each round starts from the top again, so its result does not depend on where the round
        // before it ended.
        l.view->jumpToTop();
        l.view->scrollToPercentVertical(c.percent, 1, false);
        l.stage.harness.advance(1);
        EXPECT_NEAR(l.y(), c.y, 1e-3);
    }
}

TEST(ScrollList, ScrollToTopFromTheBottomInOneSecond) {
    List l;
    l.view->jumpToBottom();
    l.view->scrollToTop(1, false);
    l.stage.harness.advance(0.5);
    EXPECT_NEAR(l.y(), -550, 1e-2);
    l.stage.harness.advance(0.5);
    EXPECT_NEAR(l.y(), -1100, 1e-3);
    EXPECT_FALSE(l.view->isAutoScrolling());
}

TEST(ScrollList, InnerSizeIsNeverSmallerThanTheViewAndKeepsTheOffsetInRange) {
    struct Case {
        const char* name;
        Size before;
        bool atTop;
        Size after;
        Size expectedSize;
        float expectedY;
    };
    // The lowest allowed y is 350 less the inner height. Shrinking to 600 raises it from -1100 to
    // -250, so the offset is pulled up to -250. Growing again lowers the limit but leaves -250
    // alone, so the list is then no longer at its top. An inner size below 150 x 350 is raised to
    // the view's size, each side by itself.
    const Case kCases[] = {
        {"bottom, then grown: still the bottom", {150, 350}, false, {200, 1450}, {200, 1450}, 0},
        {"top, then shrunk: clamped", {200, 1450}, true, {200, 600}, {200, 600}, -250},
        {"top, then grown: offset kept", {200, 600}, true, {200, 1450}, {200, 1450}, -250},
        {"smaller than the view", {200, 1450}, false, {200, 300}, {200, 350}, 0},
        {"narrower than the view", {200, 1450}, false, {100, 1450}, {150, 1450}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        List l;
        // The constructor left the list at the top of a 1450 high content, so the starting size is
        // set first and the wanted end is taken after it.
        l.view->setInnerContainerSize(c.before);
        if (c.atTop) {
            l.view->jumpToTop();
        } else {
            l.view->jumpToBottom();
        }
        l.view->setInnerContainerSize(c.after);
        EXPECT_EQ(l.view->getInnerContainerSize(), c.expectedSize);
        EXPECT_FLOAT_EQ(l.y(), c.expectedY);
    }
}

TEST(ScrollList, InnerContainerIsARealChildHoldingTheContent) {
    List l;
    EXPECT_EQ(l.view->getChildByName("innerContainer"), l.view->getInnerContainer());
    EXPECT_EQ(l.top->getParent(), l.view->getInnerContainer());
    // Content added to the view ends up one level lower, in the inner container. Code that walks
    // the view's own children finds just that container and has to descend into it to reach the
    // buttons.
    EXPECT_EQ(l.view->getChildren().size(), 1u);
}

TEST(ScrollList, TapOnAChildButtonClicksItAndRecordsTheEndFirst) {
    List l;
    l.stage.harness.tap(kOnTopButton);
    EXPECT_EQ(l.words, "Began Ended click");
    // Equality here means the view had stored the end point before the button's listener ran, so a
    // listener may rely on getTouchEndPosition().
    EXPECT_EQ(l.endSeenByCallback, kOnTopButton);
    EXPECT_EQ(l.view->getTouchEndPosition(), kOnTopButton);
    EXPECT_FLOAT_EQ(l.y(), -1100);
    EXPECT_EQ(l.stage.layerTouches, 0);
}

TEST(ScrollList, MovingPastTheThresholdHandsTheTouchToTheView) {
    struct Case {
        float distance;
        const char* words;
        float y;
    };
    // The limit itself still belongs to the button; half a point more takes the touch away, and
    // the button gets Canceled in place of Moved. The content then moves by the whole distance,
    // not just by the part beyond the limit.
    const Case kCases[] = {
        {ScrollView::kTakeOverDistance, "Began Moved Ended click", -1100},
        {ScrollView::kTakeOverDistance + 0.5f, "Began Canceled",
         -1100 + ScrollView::kTakeOverDistance + 0.5f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.distance);
        List l;
        const Vec2 moved{kOnTopButton.x, kOnTopButton.y + c.distance};
        l.stage.harness.touchDown(kOnTopButton);
        l.stage.harness.touchMove(moved);
        l.stage.harness.touchUp(moved);
        EXPECT_EQ(l.words, c.words);
        EXPECT_NEAR(l.y(), c.y, 1e-3);
        EXPECT_EQ(l.view->getTouchEndPosition(), moved);
    }
}

TEST(ScrollList, DragThatBeganOnAButtonScrollsAndCancelsIt) {
    List l;
    const Vec2 to{kOnTopButton.x, kOnTopButton.y + 90};
    l.stage.harness.drag(kOnTopButton, to, 0.2);  // 12 moves of 7.5 points
    // The first move, 7.5 from the start, still reaches the button; the second, at 15, is past the
    // take-over distance and cancels it. The later moves go to the view alone.
    EXPECT_EQ(l.words, "Began Moved Canceled");
    EXPECT_NEAR(l.y(), -1010, 1e-3);  // the content caught up with the finger
    EXPECT_EQ(l.view->getTouchEndPosition(), to);
    EXPECT_EQ(l.stage.layerTouches, 0);
}

TEST(ScrollList, DragOnTheViewScrollsAndSwallows) {
    List l;
    l.stage.harness.drag(kEmptySpot, {kEmptySpot.x, kEmptySpot.y + 100}, 0.2);
    EXPECT_NEAR(l.y(), -1000, 1e-3);
    EXPECT_EQ(l.stage.layerTouches, 0);
    EXPECT_EQ(l.view->getTouchEndPosition(), Vec2(kEmptySpot.x, kEmptySpot.y + 100));
}

TEST(ScrollList, FlickGlidesOnAndComesToRestInRange) {
    List l;
    l.stage.harness.drag(kEmptySpot, {kEmptySpot.x, kEmptySpot.y + 100}, 0.2);
    // The drag itself has already moved the content, so the glide is measured from the position at
    // release.
    const float atRelease = l.y();
    l.stage.harness.frame();
    l.stage.harness.frame();
    EXPECT_GT(l.y(), atRelease);
    EXPECT_TRUE(l.view->isAutoScrolling());
    l.stage.harness.advance(3);
    EXPECT_FALSE(l.view->isAutoScrolling());
    EXPECT_GT(l.y(), atRelease);
    EXPECT_LE(l.y(), 0);
}

TEST(ScrollList, FingerThatRestsBeforeLiftingDoesNotGlide) {
    List l;
    l.stage.harness.touchDown(kEmptySpot);
    // The finger covers the same 100 points as in the flick, so the pause before lifting is what
    // makes the difference.
    for (int i = 1; i <= 10; ++i)
        l.stage.harness.touchMove({kEmptySpot.x, kEmptySpot.y + 10.0f * i});
    l.stage.harness.advance(0.5);
    // Lifting happens where the last move ended, so the release adds no movement of its own.
    l.stage.harness.touchUp({kEmptySpot.x, kEmptySpot.y + 100});
    EXPECT_FALSE(l.view->isAutoScrolling());
    EXPECT_NEAR(l.y(), -1000, 1e-3);
}

TEST(ScrollList, DragPastAnEndSpringsBackOnlyWithBounce) {
    struct Case {
        bool bounce;
        float atRelease;
    };
    // Past an end the content follows at half the finger's distance: 100 points of drag leave it
    // at 50 with bounce. Without bounce it stays at 0.
    for (const Case c : {Case{true, 50}, Case{false, 0}}) {
        SCOPED_TRACE(c.bounce ? "bounce on" : "bounce off");
        List l;
        l.view->setBounceEnabled(c.bounce);
        l.view->jumpToBottom();
        l.stage.harness.drag(kEmptySpot, {kEmptySpot.x, kEmptySpot.y + 100}, 0.2);
        EXPECT_NEAR(l.y(), c.atRelease, 1e-3);
        l.stage.harness.advance(ScrollView::kBounceSeconds + kFrame);
        // Compared with 0 this check has practically no tolerance, so the spring must land on the
        // end itself, not near it.
        EXPECT_FLOAT_EQ(l.y(), 0);
        EXPECT_FALSE(l.view->isAutoScrolling());
    }
}

TEST(ScrollList, TouchStopsAutoScroll) {
    for (const Vec2 at : {kEmptySpot, kOnTopButton}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        List l;
        // After 0.5 s y is -550, so this button's centre lies at 50 + 800 - 550 = 300, level with
        // the touch. The top button has by then moved out of the view.
        l.addButton({75, 800});  // half-way down, this button lies under kOnTopButton
        l.view->scrollToBottom(1, false);
        l.stage.harness.advance(0.5);
        // If the scroll were not running here, the checks that the touch stopped it would prove
        // nothing.
        ASSERT_TRUE(l.view->isAutoScrolling());
        l.stage.harness.touchDown(at);
        EXPECT_EQ(l.words, at == kOnTopButton ? "Began" : "");
        EXPECT_FALSE(l.view->isAutoScrolling());
        const float held = l.y();
        l.stage.harness.advance(0.5);
        EXPECT_FLOAT_EQ(l.y(), held);
        l.stage.harness.touchUp(at);
    }
}

struct ViewState {
    const char* name;
    // Runs on a list that is already complete, just before the touches, and changes one thing on
    // the view or on its ancestor.
    std::function<void(List&)> apply;
    const char* tapWords;  // a tap on the top button
    float yAfterDrag;      // a drag of 100 on an empty spot
    int layerTouches;      // of the two touches
};

// The last column tells who took the touches. A hidden or disabled view lets both through to the
// layer. With only its touch switched off, the button still takes the tap and the drag alone falls
// through, giving 1.
const ViewState kViewStates[] = {
    {"normal", [](List&) {}, "Began Ended click", -1000, 0},
    {"hidden", [](List& l) { l.view->setVisible(false); }, "", -1100, 2},
    {"ancestor hidden", [](List& l) { l.holder->setVisible(false); }, "", -1100, 2},
    {"ancestor at scale 0", [](List& l) { l.holder->setScale(0); }, "", -1100, 2},
    {"disabled", [](List& l) { l.view->setEnabled(false); }, "", -1100, 2},
    {"touch disabled: buttons still work", [](List& l) { l.view->setTouchEnabled(false); },
     "Began Ended click", -1100, 1},
};

TEST(ScrollList, HiddenOrDisabledViewTakesNoTouches) {
    for (const ViewState& v : kViewStates) {
        SCOPED_TRACE(v.name);
        List l;
        v.apply(l);
        // The tap has to come before the drag: in the normal state the drag lifts the button by
        // 100, away from this point.
        l.stage.harness.tap(kOnTopButton);
        EXPECT_EQ(l.words, v.tapWords);
        l.stage.harness.drag(kEmptySpot, {kEmptySpot.x, kEmptySpot.y + 100}, 0.2);
        EXPECT_NEAR(l.y(), v.yAfterDrag, 1e-3);
        EXPECT_EQ(l.stage.layerTouches, v.layerTouches);
    }
}

TEST(ScrollList, ContentOutsideTheViewIsNotHit) {
    // At the bottom (y = 0) a button at (75, 360) in the content spans y 360..460 in the world,
    // of which only up to 400 lies in the view.
    struct Case {
        float y;
        bool hits;
    };
    // The view's upper edge is at 50 + 350 = 400, so the first two taps lie half a point on either
    // side of it. The third is well inside the button's box but outside the view, and it goes to
    // the layer instead.
    const Case kCases[] = {{399.5f, true}, {400.5f, false}, {455, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.y);
        List l;
        l.view->jumpToBottom();
        l.addButton({75, 360});
        l.stage.harness.tap({119, c.y});
        EXPECT_EQ(l.words, c.hits ? "Began Ended click" : "");
        EXPECT_EQ(l.stage.layerTouches, c.hits ? 0 : 1);
    }
}

TEST(ScrollList, ViewInsideAScaledPanelUsesTheWholeChainOfTransforms) {
    List l;
    l.holder->setPosition(1000, 200);
    l.holder->setScale(0.5f);
    // The top button's centre: (1000, 200) + 0.5 * ((44, 50) + (75, 1390 - 1100)).
    l.stage.harness.tap({1059.5f, 370});
    EXPECT_EQ(l.words, "Began Ended click");
    // The unchanged words show that this tap added nothing.
    l.stage.harness.tap({1059.5f, 410});  // above the view's top at 200 + 0.5 * 400 = 400
    EXPECT_EQ(l.words, "Began Ended click");
}

// A screen layer that undoes a window's stretch scales the view unevenly (by the game's
// height over width at the window's ratio); a drag still moves the content exactly as far as the
// finger, on the view itself and from a button inside it.
Vec2 layerScaleAt(float width, float height) {
    // The ratio 1136:640 divided by the window's ratio. 1024 x 768 gives 1.33, so the scale is (1,
    // 0.75); 2340 x 1080 gives 0.82, so it is (0.82, 1). One axis stays at 1 and the other
    // shrinks.
    const float x = (1136.0f * height) / (640.0f * width);
    return x > 1 ? Vec2{1, 1 / x} : Vec2{x, 1};
}

// The container's origin taken through every transform above it. The difference of two readings is
// the movement on screen, in the same units as the finger's; getInnerContainerPosition() would
// give the view's own units.
Vec2 worldOrigin(const ScrollView* view) {
    return view->getInnerContainer()->convertToWorldSpace({0, 0});
}

TEST(ScrollDrag, TheContentMovesAsFarAsTheFingerUnderAScaledLayer) {
    struct Case {
        const char* window;
        Vec2 layerScale;
        Vec2 fromInView;  // where the finger starts, in the view's own space
        Vec2 fingerMove;  // in window points
    };
    // At a vertical scale of 0.75 a finger move of 100 needs about 133 units of content movement;
    // adding the raw 100 would move the picture by only 75. The point (75, 250) lies on the top
    // button, which spans 240 to 340 in the view at this offset.
    const Case kListCases[] = {
        {"1024x768 on the view", layerScaleAt(1024, 768), {16, 100}, {0, 100}},
        {"1024x768 from a button", layerScaleAt(1024, 768), {75, 250}, {0, 90}},
        {"800x1280 on the view", layerScaleAt(800, 1280), {16, 100}, {0, 60}},
    };
    for (const Case& c : kListCases) {
        SCOPED_TRACE(c.window);
        List l;
        l.stage.layer->setScaleX(c.layerScale.x);
        l.stage.layer->setScaleY(c.layerScale.y);
        // Converted after the layer is scaled, so that the start point really lies on the view as
        // it is shown.
        const Vec2 from = l.view->convertToWorldSpace(c.fromInView);
        const Vec2 before = worldOrigin(l.view);
        l.stage.harness.drag(from, from + c.fingerMove, 0.2);
        const Vec2 moved = worldOrigin(l.view) - before;
        EXPECT_NEAR(moved.x, 0, 1e-3);
        EXPECT_NEAR(moved.y, c.fingerMove.y, 1e-3);
    }
    // The move is slanted on purpose: the 200 to the left must be followed in full and the 35
    // upwards ignored.
    const Case kStripCase = {"2340x1080", layerScaleAt(2340, 1080), {700, 400}, {-200, 35}};
    SCOPED_TRACE(kStripCase.window);
    Strip s;
    s.stage.layer->setScaleX(kStripCase.layerScale.x);
    s.stage.layer->setScaleY(kStripCase.layerScale.y);
    const Vec2 from = s.view->convertToWorldSpace(kStripCase.fromInView);
    const Vec2 before = worldOrigin(s.view);
    s.stage.harness.drag(from, from + kStripCase.fingerMove, 0.2);
    const Vec2 moved = worldOrigin(s.view) - before;
    EXPECT_NEAR(moved.x, kStripCase.fingerMove.x, 1e-3);
    EXPECT_NEAR(moved.y, 0, 1e-3) << "a horizontal strip keeps its height";
}

TEST(ScrollList, ContentIsDrawnClippedToTheView) {
    List l;
    const RecordingRenderer r = l.stage.draw();
    ASSERT_EQ(r.pushed.size(), 1u);
    EXPECT_EQ(r.pushed[0], Rect(44, 50, 150, 350));
    // Picking the draws by the button's texture leaves exactly one, whose clip must be the view's
    // rectangle.
    const auto draws = r.drawsOf(textureCache().find(List::kImage));
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_TRUE(draws[0].clip.has_value());
    EXPECT_EQ(*draws[0].clip, Rect(44, 50, 150, 350));
    // A push without its pop would leave the clip in force for whatever is drawn next.
    EXPECT_TRUE(r.balanced());
    l.view->setVisible(false);
    EXPECT_TRUE(l.stage.draw().pushed.empty());
}

TEST(ScrollList, InputSwitchedOffReachesNothing) {
    List l;
    Director::get().eventDispatcher().setEnabled(false);
    l.stage.harness.tap(kOnTopButton);
    // Unlike with a hidden view, these touches do not fall through to the layer either, so its
    // count stays 0.
    l.stage.harness.drag(kEmptySpot, {kEmptySpot.x, kEmptySpot.y + 100}, 0.2);
    EXPECT_EQ(l.words, "");
    EXPECT_FLOAT_EQ(l.y(), -1100);
    EXPECT_EQ(l.stage.layerTouches, 0);
}

TEST(ScrollList, EnclosingViewIsTheNearestScrollViewAbove) {
    List l;
    // The search has to pass the inner container, which is the button's direct parent. It starts
    // above the given node, so a scroll view is not its own enclosing view, and null gives null.
    EXPECT_EQ(enclosingScrollView(l.top), l.view);
    EXPECT_EQ(enclosingScrollView(l.view), nullptr);
    EXPECT_EQ(enclosingScrollView(nullptr), nullptr);
}

}  // namespace
