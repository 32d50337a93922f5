// The mommy dress-up's handlers: choosing a category, choosing an item, applying it.
#include "game/activities/dressup_play_sleep/mummy_dressup.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/shared.h"

game::setting_panel* MommyDressup_setting = nullptr;

namespace game {

using namespace mummy_dressup;

engine::Scene* MummyDressup::createScene() {
    return makeScene<MummyDressup>("MummyDressup");
}

bool MummyDressup::init() {
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    buildElements();
    return true;
}

void MummyDressup::EntryEffect() {
    categoryList->scrollToTop(dressup::kListScrollSeconds, true);
    itemList(Hair)->scrollToTop(dressup::kListScrollSeconds, true);
}

void MummyDressup::Tap_Sound() {
    engine::audio().playEffect(kTapButtonNewSound);
}

bool MummyDressup::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    return true;
}

void MummyDressup::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
}

void MummyDressup::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchLogCount, touchPoint);
}

// ---- categories ----

void MummyDressup::OnButtonClickBottomMainThumb(engine::Button* sender,
                                                engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    const int chosen = sender->getTag() - kCategoryTagBase;
    engine::log("Scroll no %d_____%d", chosen, sender->getTag());
    if (chosen < 1 || chosen > kCategoryCount) return;
    engine::audio().playEffect(kClickSound);
    hideCategory(currentCategory);
    currentCategory = chosen;
    showCategory(currentCategory);
    glance(kCategoryGlance);
}

void MummyDressup::hideCategory(int number) {
    categoryButton(number)->setColor(dressup::kOtherTint);
    itemList(number)->setVisible(false);
    itemList(number)->jumpToBottom();
}

void MummyDressup::showCategory(int number) {
    itemList(number)->setVisible(true);
    itemList(number)->scrollToTop(dressup::kListScrollSeconds, true);
    categoryButton(number)->setColor(dressup::kChosenTint);
}

// ---- items ----

void MummyDressup::OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    chosenItemTag = sender->getTag();
    engine::log("item tag %d", chosenItemTag);
    const dressup::ItemChoice choice = dressup::choiceOf(chosenItemTag, kCategoryCount);
    if (!choice) return;
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kStepDoneSound);
    sendTrails(category(choice.category), dressup::touchEndInLayer(sender, this));
    glance(kItemGlance);
}

// The lead trail applies the item when it arrives; for earrings the second flies to the other
// ear, otherwise it sparkles where the finger was.
void MummyDressup::sendTrails(const CategoryEntry& entry, engine::Vec2 from) {
    engine::ParticleSystem* lead = dressup::addTrail(this, from, "trail");
    lead->setTag(dressup::kLeadTrailTag);
    engine::ParticleSystem* second = dressup::addTrail(this, from, "trail");
    dressup::flyTrail(lead, entry.trailTargets[0], [this] { BlstPlist(currentCategory, 0); });
    if (entry.trailTargets.size() > 1) dressup::flyTrail(second, entry.trailTargets[1], nullptr);
}

// Whatever was chosen last is applied, to the category it belongs to: two choices within the
// flight both dress the mother in the second, and switching lists meanwhile changes nothing.
void MummyDressup::BlstPlist(int, int) {
    const dressup::ItemChoice choice = dressup::choiceOf(chosenItemTag, kCategoryCount);
    if (!choice) return;
    const CategoryEntry& entry = category(choice.category);
    engine::audio().stopAllEffects();
    dressup::addBursts(this, entry.burstsAt);
    dressup::wear(this->*entry.worn, entry.wornImages, choice.item);
    dressup::markDoneAndAnnounce(done_, choice.category, chair, kAnnouncedTag, overlay_.get(),
                                 this);
    playPraise(kDressupPraise);
}

// ---- eyes ----

// A glance asked for while the eyeball still moves is skipped, so it always comes back.
void MummyDressup::glance(engine::Vec2 aside) {
    if (eyeball->getNumberOfRunningActions() > 0) return;
    eyeball->runAction(engine::seq(engine::moveBy(kGlanceMoveSeconds, aside),
                                   engine::delay(kGlanceHoldSeconds),
                                   engine::moveBy(kGlanceMoveSeconds, -aside)));
}

}  // namespace game
