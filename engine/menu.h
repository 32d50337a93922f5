// Menus of image items (the overlay's home, music, rate and next buttons).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event_dispatcher.h"
#include "engine/sprite.h"

namespace engine {

class MenuItemImage;
using MenuCallback = std::function<void(MenuItemImage* sender)>;

// An item shows its normal image, or its selected image while held. Its hit area is its box,
// so it follows the item's current scale. Anchor at the centre. Its opacity and colour reach
// its images and cascade to its children.
class MenuItemImage : public Node {
  public:
    MenuItemImage();
    ~MenuItemImage() override;
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 MenuCallback callback);

    const char* typeName() const override { return "MenuItemImage"; }

    // Replaces the normal image (the content size follows it); the selected one stays. The
    // item takes the sprite over: it must not be in the tree.
    void setNormalImage(Sprite* image);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void selected();
    void unselected();
    void activate();
    bool isSelected() const { return selected_shown_; }

    void draw(Renderer& renderer, const Affine& world, const DrawState& state) override;

  private:
    Sprite* normal_ = nullptr;  // drawn and owned by the item, never in the tree
    Sprite* selected_ = nullptr;
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_shown_ = false;
};

// A menu's position is where its items' centres sit (an item at (0, 0) in the menu). It claims
// and swallows a touch that begins on a visible, enabled item (menu and ancestors visible, not
// at scale 0); touches elsewhere pass on. The item activates when the touch ends over the same
// item. A hidden menu or item answers nothing. Anchor (0.5, 0.5), ignoring it for placement.
// While held, the item shows its selected image only with the finger over it: moving off
// unselects it, moving back selects it again; other items never take the touch over.
class Menu : public Node {
  public:
    Menu();
    static Menu* create(std::vector<MenuItemImage*> items = {});
    template <typename... I>
    static Menu* createWith(I*... items) {
        return create({items...});
    }

    const char* typeName() const override { return "Menu"; }

    void addItem(MenuItemImage* item, int z = 0);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;

  private:
    MenuItemImage* itemAt(Vec2 world) const;
    // The tracked item, or null once it has left the menu.
    MenuItemImage* trackedItem() const;
    template <typename W>
    friend TouchListener swallowingListenerFor(W*);
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch, bool cancelledBySystem);

    TouchListener* listener_ = nullptr;
    MenuItemImage* tracked_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
