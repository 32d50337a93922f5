// Menus of image items: which item a touch lands on, selection while held, activation.
#include "engine/menu.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {
namespace {

// A sprite that the item owns outside the tree.
Sprite* ownedImage(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    // Out of the pool, the sprite survives the next drain, and the item has to delete it.
    nodePool().release(sprite);
    return sprite;
}

}  // namespace

MenuItemImage::MenuItemImage() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

MenuItemImage::~MenuItemImage() {
    // Neither image is a child, so the node's destructor does not reach them.
    delete normal_;
    delete selected_;
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, MenuCallback callback) {
    auto* item = Node::create<MenuItemImage>();
    // Goes through the setter to get the content size; the selected image has no influence on the
    // size or the hit area.
    item->setNormalImage(ownedImage(normalImage));
    item->selected_ = ownedImage(selectedImage);
    item->callback_ = std::move(callback);
    return item;
}

void MenuItemImage::setNormalImage(Sprite* image) {
    if (!image) {
        log("menu item: no image given for the normal image; the old one stays");
        return;
    }
    // Without this, setting the same image again would delete it below and keep a dangling
    // pointer.
    if (image == normal_) return;
    // An image with a parent belongs to that parent, and both owners would delete it.
    if (image->getParent()) {
        log("menu item: the new normal image is already in the tree; the old one stays");
        return;
    }
    nodePool().release(image);
    delete normal_;
    normal_ = image;
    setContentSize(normal_->getContentSize());
}

void MenuItemImage::selected() {
    selected_shown_ = true;
}
void MenuItemImage::unselected() {
    selected_shown_ = false;
}

void MenuItemImage::activate() {
    // Holds for direct calls too, not only for touches.
    if (!enabled_) return;
    // The call-back may replace itself; the running copy must stay alive.
    if (MenuCallback callback = callback_) callback(this);
}

void MenuItemImage::draw(Renderer& renderer, const Affine& world, const DrawState& state) {
    // Without a selected image, a held item goes on showing the normal one.
    Sprite* shown = selected_shown_ && selected_ ? selected_ : normal_;
    if (!shown) return;
    // The image takes the item's own opacity and tint whatever the cascade switches say.
    const Color4B c = drawColor(state);
    // Calls draw and not visit, so the image's own visibility and placement are not applied by the
    // tree walk; it uses the item's transform.
    shown->draw(renderer, world, DrawState{c.a / 255.0f, {c.r, c.g, c.b}});
}

Menu::Menu() {
    // At scale 1 and without rotation the position is then the lower left corner, which is the
    // origin for the items; scaling still works about the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::get().getWinSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Menu* Menu::create(std::vector<MenuItemImage*> items) {
    auto* menu = Node::create<Menu>();
    for (MenuItemImage* item : items) menu->addItem(item);
    return menu;
}

void Menu::addItem(MenuItemImage* item, int z) {
    if (!item) {
        log("menu: no item to add");
        return;
    }
    addChild(item, z);
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
    // Item boxes are in the menu's space, so the touch is brought there first.
    const Vec2 local = convertToNodeSpace(world);
    const auto& children = getChildren();
    // The item drawn on top is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        // The whole chain of ancestors counts here, and it needs the world point because an
        // ancestor may refuse touches at some places.
        if (!item || !item->isEnabled() || !item->isHittableThroughAncestors(world)) continue;
        // For a rotated item this is the upright box around it, so a touch just outside its
        // slanted edge can still count.
        if (item->getBoundingBox().containsPoint(local)) return item;
    }
    return nullptr;
}

MenuItemImage* Menu::trackedItem() const {
    // Compares addresses only: an item removed during the touch may already be gone.
    const auto& children = getChildren();
    const bool present = std::find(children.begin(), children.end(), tracked_) != children.end();
    return present ? tracked_ : nullptr;
}

bool Menu::touchBegan(Touch& touch) {
    if (!enabled_) return false;
    MenuItemImage* item = itemAt(touch.location);
    // A touch that misses leaves the tracked item as it was.
    if (!item) return false;
    // A touch dropped half-way (input switched off) never ended; this one replaces it.
    if (MenuItemImage* stale = trackedItem()) stale->unselected();
    tracked_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch& touch) {
    MenuItemImage* item = trackedItem();
    if (!item) return;
    // Asks for the topmost item again, so an item that is covered, hidden or disabled during the
    // touch also counts as left.
    if (itemAt(touch.location) == item) {
        item->selected();
    } else {
        item->unselected();
    }
}

void Menu::touchEnded(Touch& touch, bool cancelledBySystem) {
    MenuItemImage* item = trackedItem();
    // Cleared before the call-back runs, so that it finds no touch in progress.
    tracked_ = nullptr;
    if (!item) return;
    // Must come before activation: the call-back may remove the item, which is not used again
    // afterwards.
    item->unselected();
    if (!cancelledBySystem && itemAt(touch.location) == item) item->activate();
}

void Menu::onEnter() {
    Node::onEnter();
    // Keeps a second entry from registering a second listener.
    if (listener_) return;
    listener_ =
        Director::get().eventDispatcher().addTouchListener(this, swallowingListenerFor(this));
}

void Menu::onExit() {
    if (listener_) {
        Director::get().eventDispatcher().removeTouchListener(listener_);
        listener_ = nullptr;
    }
    // Otherwise an item held while the menu leaves would still look pressed when the menu comes
    // back.
    if (MenuItemImage* item = trackedItem()) item->unselected();
    tracked_ = nullptr;
    Node::onExit();
}

}  // namespace engine
