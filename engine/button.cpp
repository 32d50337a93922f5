// Push buttons: hit tests, the touch sequence, and drawing with the press zoom.
#include "engine/button.h"

#include "engine/director.h"
#include "engine/scroll_view.h"

namespace engine {
namespace {

// A sprite that the button owns outside the tree; an empty name gives no sprite.
Sprite* ownedImage(const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    nodePool().release(sprite);
    return sprite;
}

}  // namespace

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    image_ = Sprite::createEmpty();
    nodePool().release(image_);
}

Button::~Button() {
    delete image_;
    delete pressedImage_;
    delete disabledImage_;
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    Button* button = Node::create<Button>();
    button->loadTextureNormal(normalImage);
    button->loadTexturePressed(pressedImage);
    button->loadTextureDisabled(disabledImage);
    return button;
}

void Button::loadTextureNormal(const std::string& file) {
    normalFile_ = file;
    if (file.empty()) {
        image_->setTexture(TexturePtr{});
    } else {
        image_->setTexture(file);
    }
    setContentSize(image_->getContentSize());
}

void Button::loadTexturePressed(const std::string& file) {
    pressedFile_ = file;
    delete pressedImage_;
    pressedImage_ = ownedImage(file);
}

void Button::loadTextureDisabled(const std::string& file) {
    disabledFile_ = file;
    delete disabledImage_;
    disabledImage_ = ownedImage(file);
}

void Button::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ =
        Director::get().eventDispatcher().addTouchListener(this, swallowingListenerFor(this));
}

void Button::onExit() {
    if (listener_) {
        Director::get().eventDispatcher().removeTouchListener(listener_);
        listener_ = nullptr;
    }
    resetPress();
    Node::onExit();
}

void Button::resetPress() {
    pressed_ = false;
    tracking_ = false;
    cancelled_ = false;
}

bool Button::releasedInside(Vec2 world) const {
    if (!isHittableThroughAncestors(world)) return false;
    const Node* parent = getParent();
    const Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    return getBoundingBox().containsPoint(local);
}

bool Button::hits(Vec2 world) const {
    return enabled_ && touchEnabled_ && releasedInside(world);
}

void Button::report(TouchEventType type) {
    // The call-back may replace itself; the running copy must stay alive.
    if (ButtonTouchCallback callback = touchCallback_) callback(this, type);
}

bool Button::touchBegan(Touch& touch) {
    if (!hits(touch.location)) return false;
    tracking_ = true;
    pressed_ = true;
    cancelled_ = false;
    if (ScrollView* view = enclosingScrollView(this)) view->childTouchBegan(this, touch);
    report(TouchEventType::Began);
    return true;
}

void Button::touchMoved(Touch& touch) {
    if (!tracking_) return;
    ScrollView* view = enclosingScrollView(this);
    if (view && view->childTouchMoved(this, touch)) {
        cancelPress();
        return;
    }
    if (cancelled_) return;
    pressed_ = releasedInside(touch.location);
    report(TouchEventType::Moved);
}

void Button::touchEnded(Touch& touch, bool cancelledBySystem) {
    if (!tracking_) return;
    const bool alreadyCancelled = cancelled_;
    resetPress();
    // The view records where the touch ended before any call-back can read it.
    if (ScrollView* view = enclosingScrollView(this)) view->childTouchEnded(this, touch);
    if (alreadyCancelled) return;
    if (cancelledBySystem || !releasedInside(touch.location)) {
        report(TouchEventType::Canceled);
        return;
    }
    report(TouchEventType::Ended);
    if (ButtonClickCallback click = clickCallback_) click(this);
}

void Button::cancelPress() {
    if (!tracking_ || cancelled_) return;
    cancelled_ = true;
    pressed_ = false;
    report(TouchEventType::Canceled);
}

Sprite* Button::shownImage() const {
    if (!enabled_ && disabledImage_) return disabledImage_;
    if (pressed_ && pressedImage_) return pressedImage_;
    return image_;
}

void Button::visit(Renderer& renderer, const Affine& parentWorld, const DrawState& parentState) {
    if (!pressed_ || !pressedAction_ || zoom_ == 0) {
        Node::visit(renderer, parentWorld, parentState);
        return;
    }
    // A uniform scale about the anchor commutes with the button's own rotation and scale, so
    // the zoom can be applied in the parent's space around the anchor's position there.
    const Size size = getContentSize();
    const Vec2 pivot = getNodeToParentTransform().apply(
        {getAnchorPoint().x * size.width, getAnchorPoint().y * size.height});
    const float s = 1 + zoom_;
    const Affine zoom{s, 0, 0, s, pivot.x * (1 - s), pivot.y * (1 - s)};
    Node::visit(renderer, parentWorld * zoom, parentState);
}

void Button::draw(Renderer& renderer, const Affine& world, const DrawState& state) {
    // The image takes the button's own opacity and tint whatever the cascade switches say.
    const Color4B c = drawColor(state);
    shownImage()->draw(renderer, world, DrawState{c.a / 255.0f, {c.r, c.g, c.b}});
}

}  // namespace engine
