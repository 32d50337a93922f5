// Scroll views: a clipped window onto a larger inner container, scrolled by drags or by code.
#pragma once

#include <memory>

#include "engine/event_dispatcher.h"
#include "engine/node.h"

namespace engine {

enum class ScrollDirection { Vertical, Horizontal, Both };

// Anchor (0, 0): the position is the view's lower-left corner. Children added with addChild go
// into the inner container, whose lower-left is at `getInnerContainerPosition()` in the view's
// space. The inner size is never smaller than the view; when it changes, the content offset is
// kept and clamped into range.
//
// Ends: "top" means the container's top edge lies on the view's top edge (container y =
// view height - inner height), "bottom" means container y = 0; "left" x = 0, "right" x = view
// width - inner width. Percentages: vertical from the top (0 = top, 100 = bottom), horizontal
// from the left (0 = left, 100 = right); past 100 aims beyond the end, and with bounce on the
// view then returns to the end.
//
// Touches: the view claims and swallows a touch that begins inside its rectangle while it and
// its ancestors are visible, it is enabled and touch-enabled; a touch on the view stops its
// auto-scroll. Buttons inside the content are asked first; a touch that began on a child
// button becomes a scroll once it moves more than kTakeOverDistance points, and the button
// then reports Canceled. Content is clipped to the view for drawing and hit tests alike.
// The view records where the last touch on it ended, in world coordinates, before a child
// button's Ended call-back runs. A disabled view neither scrolls nor lets its buttons react.
//
// Timed scrolls, the bounce back and the glide after a flick run in update(), not as actions,
// so the view's running-action count stays 0. A timed scroll asked for during a frame starts
// counting in the next one, so it ends `time` seconds after the call. A drag past an end with
// bounce on follows the finger at half speed and springs back when released; with bounce off
// the content stops at the ends, and percentages past 100 stop at the end.
class ScrollView : public Node {
  public:
    static constexpr float kTakeOverDistance = 8.0f;

    // How long the content takes to spring back to an end it went past.
    static constexpr double kBounceSeconds = 0.3;

    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();

    const char* typeName() const override { return "ScrollView"; }

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    void setViewSize(Size size);  // the content size of the view itself
    void setContentSize(Size size) override;
    Size getViewSize() const { return getContentSize(); }
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(Vec2 position);
    void setBounceEnabled(bool on) { bounce_ = on; }
    void setScrollBarEnabled(bool on) { (void)on; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // Children go into the inner container.
    void addChild(Node* child, int z = 0);
    void addChild(Node* child, int z, int tag);

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Time 0 moves at once; `attenuated` eases out, otherwise the scroll is linear.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    bool isAutoScrolling() const;
    void stopAutoScroll();

    // Where the last touch on the view (or on a button inside it) ended, world coordinates.
    Vec2 getTouchEndPosition() const { return touchEnd_; }

    // Called by buttons inside the content while they hold a touch.
    void childTouchBegan(Node* child, const Touch& touch);
    // Returns true when the view has taken the touch over (the child must cancel).
    bool childTouchMoved(Node* child, const Touch& touch);
    void childTouchEnded(Node* child, const Touch& touch);

    bool allowsTouchAt(Vec2 world) const override;
    void onEnter() override;
    void onExit() override;
    void update(double dt) override;
    void visit(Renderer& renderer, const Affine& parentWorld,
               const DrawState& parentState) override;

  private:
    struct Impl;
    Rect viewWorldRect() const;
    bool claims(Vec2 world) const;
    Vec2 clampOffset(Vec2 offset) const;
    bool isOutOfRange(Vec2 offset) const;
    Vec2 alongDirection(Vec2 delta) const;
    void scrollTo(Vec2 target, double time, bool attenuated);
    void beginDrag();
    Vec2 fingerMove(Vec2 fromWorld, Vec2 toWorld) const;
    void dragBy(Vec2 delta);  // in the view's own space
    void endDrag();
    void settle();

    std::unique_ptr<Impl> impl_;
    Node* inner_ = nullptr;
    TouchListener* listener_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = false;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    Vec2 touchEnd_;
};

// The nearest scroll view above a node, or null.
ScrollView* enclosingScrollView(const Node* node);

}  // namespace engine
