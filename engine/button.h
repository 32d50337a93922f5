// Push buttons: an image that reports its touches and swallows every touch that hits it.
#pragma once

#include <functional>
#include <string>

#include "engine/event_dispatcher.h"
#include "engine/sprite.h"

namespace engine {

class Button;
enum class TouchEventType { Began, Moved, Ended, Canceled };
using ButtonTouchCallback = std::function<void(Button* sender, TouchEventType type)>;
using ButtonClickCallback = std::function<void(Button* sender)>;

// Content size = the normal image's size; anchor at the centre. A button claims (and swallows)
// a touch that begins inside its box while it and every ancestor are visible with a non-zero
// scale, it is enabled and touch-enabled, and no enclosing scroll view clips the point away.
// Once claimed it keeps the touch: Began, Moved for each move, then exactly one of Ended
// (released inside its box) or Canceled (released outside, taken over by a scroll view, or
// cancelled by the system). The click call-back runs on Ended. Opacity does not matter for
// hits. The zoom on press is visual only: it adds no actions and leaves the box alone.
// Press state is reset when the button leaves the scene.
//
// "Released inside" is tested again at the release: the point must lie in the box as it is
// then and reach the button through its ancestors (none hidden, at scale 0, or clipping it
// away), so a button that hides itself or shrinks to 0 during the press reports Canceled.
// The enabled switches only decide whether a touch is claimed, not how a claimed one ends.
//
// The button's opacity and colour reach its own image and cascade to its children.
class Button : public Node {
  public:
    Button();
    ~Button() override;
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");

    const char* typeName() const override { return "Button"; }

    void addTouchEventListener(ButtonTouchCallback callback) {
        touchCallback_ = std::move(callback);
    }
    void addClickEventListener(ButtonClickCallback callback) {
        clickCallback_ = std::move(callback);
    }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Extra scale while pressed; 0 means none.
    void setZoomScale(float zoom) { zoom_ = zoom; }
    float getZoomScale() const { return zoom_; }
    void setPressedActionEnabled(bool on) { pressedAction_ = on; }
    // Held down with the finger over the button.
    bool isHighlighted() const { return pressed_; }

    // An empty name gives an empty image (content size 0); a missing file is logged.
    void loadTextureNormal(const std::string& file);
    // An empty name removes the pressed (or disabled) image: the normal one shows instead.
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return normalFile_; }
    Sprite* getRenderer() const { return image_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Affine& parentWorld,
               const DrawState& parentState) override;
    void draw(Renderer& renderer, const Affine& world, const DrawState& state) override;

    // Reports Canceled and ignores the rest of the current touch (a scroll view took it over).
    void cancelPress();

  private:
    bool hits(Vec2 world) const;
    bool releasedInside(Vec2 world) const;
    template <typename W>
    friend TouchListener swallowingListenerFor(W*);
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch, bool cancelledBySystem);
    void report(TouchEventType type);
    void resetPress();
    Sprite* shownImage() const;

    // The images are drawn by the button and owned by it; they are never in the tree.
    Sprite* image_ = nullptr;
    Sprite* pressedImage_ = nullptr;
    Sprite* disabledImage_ = nullptr;
    std::string normalFile_, pressedFile_, disabledFile_;
    ButtonTouchCallback touchCallback_;
    ButtonClickCallback clickCallback_;
    TouchListener* listener_ = nullptr;
    float zoom_ = 0.1f;
    bool pressedAction_ = true;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool pressed_ = false;
    bool tracking_ = false;   // holds a touch it claimed
    bool cancelled_ = false;  // that touch already ended as Canceled
};

}  // namespace engine
