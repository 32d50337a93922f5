// The dress-ups' shared pieces.
#include "game/activities/dressup_play_sleep/dressup_kit.h"

#include "engine/action.h"
#include "engine/log.h"
#include "game/core/feedback.h"
#include "game/core/ripple.h"
#include "game/core/scroll_list.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"

namespace game::dressup {

namespace {
// Turns item tags into choices, flies sparkle trails, changes worn pictures and announces a
// finished dress-up once. These functions keep no state of their own: progress lives in the
// caller's DoneMarks and in the tag of a node the caller names. A trail reports its arrival
// through a call-back, where a screen can go on with the next step.
constexpr engine::Vec2 kBackdropAt{kCentreX, kCentreY};
}  // namespace

ItemChoice choiceOf(int tag, int categories) {
    const int category = tag / kTagsPerCategory;
    const int item = tag % kTagsPerCategory;
    // With three categories, 203 gives {2, 3}, while 300 (item 0), 106 (item 6) and 401 (category
    // 4) give an empty choice, which tests false.
    if (tag < 0 || category < 1 || category > categories || item < 1 || item > kItemsPerCategory) {
        return {};
    }
    return {category, item};
}

void DoneMarks::mark(int category) {
    // The test is against categories_, not the array's size, so a screen must not ask for more
    // than kMaxCategories. Slot 0 stays unused.
    if (category >= 1 && category <= categories_) done_[static_cast<size_t>(category)] = true;
}

bool DoneMarks::isDone(int category) const {
    return category >= 1 && category <= categories_ && done_[static_cast<size_t>(category)];
}

bool DoneMarks::allDone() const {
    for (int c = 1; c <= categories_; ++c) {
        if (!isDone(c)) return false;
    }
    return true;
}

bool markDoneAndAnnounce(DoneMarks& marks, int category, engine::Node* announceMark,
                         int announcedTag, setting_panel* overlay, engine::Node* layer) {
    // Marking comes before the test, so the item that fills the last category announces at once.
    marks.mark(category);
    if (!marks.allDone() || announceMark->getTag() == announcedTag) return false;
    // The tag is the only record of the announcement; giving this node another tag later would let
    // it happen again.
    announceMark->setTag(announcedTag);
    if (overlay) {
        activityDone(overlay);
    } else {
        engine::log("dress-up complete without an overlay: no Next to offer");
    }
    addCelebration(layer);
    return true;
}

engine::ParticleSystem* addTrail(engine::Node* layer, engine::Vec2 from, const char* name) {
    return addBurst(layer, kTrailParticle, from, kEffectZ, name);
}

void flyTrail(engine::ParticleSystem* trail, engine::Vec2 to, std::function<void()> arrived) {
    // Calling an empty std::function throws, so without a call-back the trail gets the move alone.
    if (arrived) {
        trail->runAction(
            engine::seq(engine::moveTo(kTrailFlightSeconds, to), engine::call(std::move(arrived))));
    } else {
        trail->runAction(engine::moveTo(kTrailFlightSeconds, to));
    }
}

void addBursts(engine::Node* layer, std::span<const engine::Vec2> at) {
    for (engine::Vec2 p : at) addBurst(layer, kStepDoneParticle, p, kEffectZ, "itemBurst");
}

void wear(engine::Sprite* worn, const char* format, int item) {
    worn->setTexture(engine::formatString(format, item));
}

Ripple addRipple(engine::Node* layer, const char* file, int z) {
    Ripple made;
    made.grid = addRipplingGrid(layer, "rippleGrid", {}, z);
    // The copy is a child of the grid so that the grid's waves bend it.
    made.backdrop = createSprite(made.grid, file, kBackdropAt, 1, 1, 0);
    made.backdrop->setName("rippleBackdrop");
    return made;
}

engine::ScrollView* addVerticalList(engine::Node* parent, engine::Vec2 corner,
                                    engine::Size viewSize, int z, const std::string& name) {
    return addScrollList(parent, {.name = name, .corner = corner, .view = viewSize, .z = z});
}

engine::Button* addListButton(engine::ScrollView* list, const std::string& file,
                              engine::Vec2 position, int tag, const std::string& name,
                              engine::ButtonTouchCallback onTouch) {
    engine::Button* button = engine::Button::create(file);
    button->setName(name);
    button->setPosition(position);
    button->setTag(tag);
    button->addTouchEventListener(std::move(onTouch));
    list->addChild(button);
    return button;
}

engine::Vec2 touchEndInLayer(const engine::Node* button, const engine::Node* layer) {
    // Outside a list there is no recorded touch end, so the button's own origin stands in.
    const engine::ScrollView* list = engine::enclosingScrollView(button);
    const engine::Vec2 world =
        list ? list->getTouchEndPosition() : button->convertToWorldSpace({0, 0});
    return layer->convertToNodeSpace(world);
}

std::string itemButtonName(int tag) {
    return "itemButtons[" + std::to_string(tag) + "]";
}

}  // namespace game::dressup
