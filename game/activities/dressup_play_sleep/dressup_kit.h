// What the two dress-ups share: item tags, the sparkle trail that carries an item to the body,
// the bursts where it lands, the praise voice, the done marks, the rippling backdrop and the
// screen base with the fields both hold; it brings in what both dress-up screens are built of.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "engine/button.h"
#include "engine/grid_node.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/element_table.h"
#include "game/core/owned_global.h"
#include "game/overlay/setting_panel.h"

namespace game {

namespace dressup {

constexpr int kItemsPerCategory = 5;
constexpr int kMaxCategories = 4;
// An item button's tag is 100 x its category + its number.
constexpr int kTagsPerCategory = 100;

// Trails and bursts fly above everything on the screen, the overlay included.
constexpr int kEffectZ = 500;
constexpr int kLeadTrailTag = 101;
constexpr double kTrailFlightSeconds = 0.5;
inline constexpr const char* kTrailParticle = "star_tails.plist";

constexpr double kListScrollSeconds = 1.0;

// The chosen category shows grey in the category list, the others white.
constexpr engine::Color3B kChosenTint = engine::Color3B::gray();
constexpr engine::Color3B kOtherTint = engine::Color3B::white();

// What an item tag stands for. Category 0 when the tag is no item of a dress-up with
// `categories` categories.
struct ItemChoice {
    int category = 0;
    int item = 0;
    explicit operator bool() const { return category != 0; }
};
ItemChoice choiceOf(int tag, int categories);
constexpr int itemTag(int category, int item) {
    return kTagsPerCategory * category + item;
}

// Which category has had an item applied; a mark never goes back.
class DoneMarks {
  public:
    explicit DoneMarks(int categories) : categories_(categories) {}
    void mark(int category);
    bool isDone(int category) const;
    bool allDone() const;

  private:
    int categories_;
    std::array<bool, kMaxCategories + 1> done_{};
};

// Marks `category` done; the first time every category is done while `announceMark`'s tag is
// not `announcedTag`, the tag is set, the overlay's Next starts to pulse, the final sound
// plays and the full-screen celebration is added. True when it announced.
bool markDoneAndAnnounce(DoneMarks& marks, int category, engine::Node* announceMark,
                         int announcedTag, setting_panel* overlay, engine::Node* layer);

// A sparkle trail at `from` (layer space), added at z 500.
engine::ParticleSystem* addTrail(engine::Node* layer, engine::Vec2 from, const char* name);
// Flies the trail to `to` in 0.5 s, then calls `arrived` (if any). The trail's own 0.8 s
// emission outlives the flight, so it is still there when it arrives and removes itself later.
void flyTrail(engine::ParticleSystem* trail, engine::Vec2 to, std::function<void()> arrived);

// One "blst.plist" burst per position, z 500; each removes itself when finished.
void addBursts(engine::Node* layer, std::span<const engine::Vec2> at);

// Shows item `item` on the worn sprite.
void wear(engine::Sprite* worn, const char* format, int item);

// The rippling copy of a backdrop: a grid node over the window holding the copy at the centre,
// waving for ever. The grid is named "rippleGrid", the copy "rippleBackdrop".
struct Ripple {
    engine::GridNode* grid = nullptr;
    engine::Sprite* backdrop = nullptr;
};
Ripple addRipple(engine::Node* layer, const char* file, int z);

// A vertical list of item buttons: its lower-left corner at `corner` in `parent`, bounce and
// touch on, no scroll bar, jumped to its bottom.
engine::ScrollView* addVerticalList(engine::Node* parent, engine::Vec2 corner,
                                    engine::Size viewSize, int z, const std::string& name);

// An item button (normal image only) in a list, with its tag and touch call-back.
engine::Button* addListButton(engine::ScrollView* list, const std::string& file,
                              engine::Vec2 position, int tag, const std::string& name,
                              engine::ButtonTouchCallback onTouch);

// Where the last touch on the list of `button` ended, in `layer`'s space.
engine::Vec2 touchEndInLayer(const engine::Node* button, const engine::Node* layer);

// The name of an item button: "itemButtons[<tag>]".
std::string itemButtonName(int tag);

}  // namespace dressup

// What both dress-up screens hold: the touch log count, the chosen item, the backdrop with its
// ripple and bubbles, the two panels, the item lists, the done marks and the overlay they own
// while their scene runs (each screen names its own global).
class DressupScreen : public Activity, public StoryEntryTarget {
  public:
    bool isDone(int category) const { return done_.isDone(category); }

    // Values.
    int touchLogCount = 1;
    int chosenItemTag = 0;
    engine::Vec2 touchPoint;

    // Nodes (non-owning).
    engine::Sprite* background = nullptr;
    engine::GridNode* rippleGrid = nullptr;
    engine::Sprite* rippleBackdrop = nullptr;
    engine::ParticleSystem* bubbles = nullptr;
    engine::Sprite* leftPanel = nullptr;
    engine::Sprite* rightPanel = nullptr;
    // Category k's item list, named "itemLists[k]", is element k - 1; a screen fills one per
    // category it has.
    engine::ScrollView* itemLists[dressup::kMaxCategories] = {};

    engine::ScrollView* itemList(int number) const { return itemLists[number - 1]; }

  protected:
    DressupScreen(setting_panel*& overlayGlobal, int categories)
        : overlay_(overlayGlobal), done_(categories) {}

    OwnedGlobal<setting_panel> overlay_;
    dressup::DoneMarks done_;
};

namespace dressup {

// An element row of `Screen` keeps its node in a field both dress-ups share.
template <typename Screen, auto Field>
void keepShared(Screen& screen, int copy, engine::Node* node) {
    keep<Field>(screen, copy, node);
}

}  // namespace dressup

}  // namespace game
