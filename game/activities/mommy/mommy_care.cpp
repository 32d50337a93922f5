// Mommy care's handlers: opening a category, picking an item, taking it to the mouth, and each
// category's ending.
#include "game/activities/mommy/mommy_care.h"

#include <span>

#include "engine/action.h"
#include "engine/director.h"
#include "game/core/blink.h"
#include "game/core/effects.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"
#include "game/overlay/setting_panel.h"

// Turns touches into a fixed chain of four categories, with its state kept in node tags, scales,
// dragKind and selectedIndex. A touch opens a thumbnail or picks an item, startDrag records what
// is held, onTouchMoved carries it and tests it against mouthTarget, and onTouchEnded sends back
// whatever is still held. A success sets dragKind to None at once, so the release that follows
// leaves the item where the success put it. Tablets, juice and food then schedule their praise
// and, a little later, an exit that clears the panel and brings the next thumbnail to the table.
// The towel has no such exit: its last rub ends the activity.
game::setting_panel* MommyCare_setting = nullptr;
game::Hand_Indication* Mommycare_hand = nullptr;

namespace game {

using care::Category;
using care::DragKind;
using engine::Vec2;

namespace {

constexpr int kHintZ = 40;
constexpr int kSparkleZ = 20;

// One tag on item 0 speaks for the whole category, whichever item was really used, so callers must
// pass the first node of the array.
bool goalMet(const engine::Node* firstItem) {
    return firstItem->getTag() == care::kGoalMetTag;
}

// The result is dereferenced unchecked, so kind and index must name a row of kItems. Juice with
// index 2 gives 2 * 10 + 2 = 22, the third glass.
const care::Tools::Row& itemRow(DragKind kind, int index) {
    return *care::kToolKit.row(care::itemNumber(kind, index));
}

// Items leave their panel together, in the same short slide.
constexpr double kItemsLeaveSeconds = 0.2;
void sendAway(std::span<engine::Sprite* const> items, Vec2 at) {
    for (engine::Sprite* item : items) item->runAction(engine::moveTo(kItemsLeaveSeconds, at));
}

// With the mouth target at (583, 281) and a rise of 10, the item's centre lands at (583, 291).
Vec2 intoMouth(const engine::Node* mouth) {
    return mouth->getPosition() + Vec2{0, care::kIntoMouthRise};
}

}  // namespace

engine::Scene* MommyCare::createScene() {
    return makeScene<MommyCare>("MommyCare");
}

bool MommyCare::init() {
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    hint_.set(addHintLayer(this, kHintZ));
    buildElements();
    return true;
}

// Needs eyesClosed, so the first call comes from buildElements, after the element table has been
// built.
void MommyCare::EyeBlinking() {
    restartMotherBlink(eyesClosed);
}

// ---- touch began: open a category, pick an item ----

// Every test runs in its turn; only opening the towel ends the touch's work.
bool MommyCare::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    pickTablet();
    openTablets();
    openJuice();
    pickJuice();
    openFood();
    pickFood();
    if (openTowel()) return true;
    pickTowel();
    return true;
}

// The tag lets a thumbnail open once only. Callers do their opening work only on true, so neither
// a second tap nor a touch elsewhere can bring the panel in again.
bool MommyCare::thumbTapped(Category category) {
    engine::Sprite* thumb = careThumbs[category];
    if (!boxContains(thumb, touchPoint) || thumb->getTag() == care::kOpenedTag) return false;
    playEffect(kClickSound);
    thumb->setTag(care::kOpenedTag);
    // Ends the endless invitation pulse that was started when the thumbnail came to the table.
    thumb->stopAllActions();
    return true;
}

// The slide time comes from the category: 0.2 seconds for tablets, 0 for juice and food, whose
// panel is therefore in place at once.
void MommyCare::slidePanelIn(Category category) {
    itemPanel->runAction(
        engine::seq(engine::moveTo(care::kCategories[category].panelSlideSeconds, care::kPanelAt),
                    engine::call([] { playEffect(kItemBackSound); })));
}

// Meant for the three categories with a panel. The towel's entry is empty, so its hand path comes
// from startDrag instead.
void MommyCare::showPanelHint(Category category) {
    const care::CategoryEntry& entry = care::kCategories[category];
    hint_->OneWayMove(entry.hintFrom, entry.hintTo, 0, care::kPanelHintDelay, kHintScale,
                      kHintForever);
}

void MommyCare::openTablets() {
    if (!thumbTapped(care::Tablets)) return;
    slidePanelIn(care::Tablets);
    for (int k = 0; k < care::kTabletCount; ++k) {
        // The same duration as the panel's, so that tablets and panel arrive together.
        tablets[k]->runAction(engine::moveTo(care::kCategories[care::Tablets].panelSlideSeconds,
                                             care::kTabletRests[k]));
    }
    showPanelHint(care::Tablets);
}

void MommyCare::openJuice() {
    if (!thumbTapped(care::Juice)) return;
    slidePanelIn(care::Juice);
    upButton->setPosition(care::kUpButtonAt);
    downButton->setPosition(care::kDownButtonAt);
    showPanelHint(care::Juice);
    for (int k = 0; k < care::kJuiceCount; ++k) {
        // Juices 0 to 2 wait 0.1 seconds and grow for 0.2, so they are full size 0.3 seconds after
        // the tap. Juices 3 and 4 stay at scale 0, which is also how pickJuice knows that they are
        // hidden.
        if (k < care::kJuicesPerPage) {
            juiceThumbs[k]->runAction(
                engine::seq(engine::delay(care::kJuiceIconWaitSeconds),
                            engine::scaleTo(care::kJuiceIconGrowSeconds, 1.0f)));
        } else {
            juiceThumbs[k]->setScale(0);
        }
    }
}

void MommyCare::openFood() {
    if (!thumbTapped(care::Food)) return;
    slidePanelIn(care::Food);
    showPanelHint(care::Food);
    for (int k = 0; k < care::kFoodCount; ++k) {
        foodThumbs[k]->setPosition(care::kFoodRests[k]);
        // Each bite lies at scale 0 on its icon's spot, so only the icon shows until it is picked.
        foodBites[k]->setPosition(care::kFoodRests[k]);
    }
}

bool MommyCare::openTowel() {
    if (!thumbTapped(care::Towel)) return false;
    careThumbs[care::Towel]->setLocalZOrder(care::kHeldZ);
    hint_->HideHand();
    towel->runAction(engine::seq(engine::moveTo(care::kTowelSlideSeconds, care::kTowelAt),
                                 engine::call([] { playEffect(kItemBackSound); })));
    // pickTowel tests this tag, so the towel cannot be taken before its thumbnail has been opened.
    towel->setTag(care::kOpenedTag);
    return true;
}

// A tablet still sliding in, or already swallowed, stays where it is.
void MommyCare::pickTablet() {
    pick(DragKind::Tablet, [](MommyCare& screen, const care::Tools::Row& row) {
        const engine::Node* tablet = row.held(screen);
        return tablet->getNumberOfRunningActions() == 0 && tablet->getScale() == 1 &&
               !goalMet(screen.tablets[0]);
    });
}

// Only the page on show can be picked: the other page's icons sit at scale 0, and a box of
// no size would still answer a touch on its very centre.
void MommyCare::pickJuice() {
    pick(DragKind::Juice, [](MommyCare& screen, const care::Tools::Row& row) {
        return !goalMet(screen.juiceThumbs[0]) && row.icon(screen)->getScale() != 0;
    });
}

// A bite already eaten still waits at the mouth, so picking its food again shows it there.
void MommyCare::pickFood() {
    pick(DragKind::Food,
         [](MommyCare& screen, const care::Tools::Row&) { return !goalMet(screen.foodThumbs[0]); });
}

void MommyCare::pickTowel() {
    pick(DragKind::Towel, [](MommyCare& screen, const care::Tools::Row&) {
        return screen.towel->getTag() == care::kOpenedTag;
    });
}

// Every item of the kind under the finger is taken in turn; the last one is held.
void MommyCare::pick(DragKind kind, bool (*mayPick)(MommyCare&, const care::Tools::Row&)) {
    care::kToolKit.pickEveryAt(
        *this, touchPoint,
        [this, kind, mayPick](const care::Tools::Row& row) {
            return row.extra.kind == kind && mayPick(*this, row);
        },
        [this](const care::Tools::Row& row) { startDrag(row); });
}

void MommyCare::startDrag(const care::Tools::Row& row) {
    dragKind = static_cast<int32_t>(row.extra.kind);
    if (row.extra.kind == DragKind::Towel) {
        hint_->TowMove(care::kTowelHintVia1, care::kTowelHintVia2, care::kTowelHintVia3, 0,
                       care::kTowelHintDelay, kHintScale, kHintForever);
        // The towel leaves selectedIndex as the last item set it; code that handles the towel must
        // use index 0 instead.
        return;
    }
    // Counted from 1, because drinkJuice builds a picture name from it: the third juice has index
    // 2, is stored as 3 and gives Juice_use3.png. Array users take 1 off again.
    selectedIndex = row.extra.index + 1;
    hint_->HideHand();
}

// ---- touch moved: the held item follows and may reach the mouth ----

void MommyCare::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    // Is -1 until a first item has been picked, and means nothing for the towel; only the tablet,
    // juice and food cases read it.
    const int i = selectedIndex - 1;
    switch (static_cast<DragKind>(dragKind)) {
        case DragKind::Tablet:
            moveTablet(i);
            break;
        case DragKind::Juice:
            moveGlass(i);
            break;
        case DragKind::Food:
            moveBite(i);
            break;
        case DragKind::Towel:
            rubWithTowel();
            break;
        case DragKind::None:
            break;
    }
}

bool MommyCare::reachesMouth(const engine::Node* item) const {
    return boxesMeet(item, mouthTarget);
}

void MommyCare::moveTablet(int i) {
    // The item moves before the test, so the mouth is checked against this touch's position.
    // Success comes during the drag, without waiting for the finger to lift.
    care::kToolKit.follow(*this, itemRow(DragKind::Tablet, i), touchPoint);
    if (reachesMouth(tablets[i])) swallowTablet(i);
}

void MommyCare::moveGlass(int i) {
    care::kToolKit.follow(*this, itemRow(DragKind::Juice, i), touchPoint);
    // The glass carries strawProbe at an offset of (30, 70), so the glass itself may cover the
    // mouth without counting.
    if (reachesMouth(strawProbe)) drinkJuice(i);
}

void MommyCare::moveBite(int i) {
    care::kToolKit.follow(*this, itemRow(DragKind::Food, i), touchPoint);
    if (reachesMouth(foodBites[i])) eatBite(i);
}

void MommyCare::rubWithTowel() {
    care::kToolKit.follow(*this, itemRow(DragKind::Towel, 0), touchPoint);
    if (!reachesMouth(strawProbe)) return;
    SoundGate(soundGate).playIfIdle(kTowelSound, kTowelSoundSeconds);
    hint_->HideHand();
    // Counts move events with the probe over the mouth, not strokes. The count lasts across
    // releases, so the towel may be put down and taken up again.
    ++rubCount;
    faceDirt->setOpacity(faceDirt->getOpacity() - care::kRubClean);
    // Fifty rubs take off 50 * 5 = 250 of opacity; endActivity then sets it to 0, which clears any
    // rest.
    if (rubCount == care::kRubsNeeded) endActivity();
}

// ---- successes ----

void MommyCare::swallowTablet(int i) {
    // Set on tablet 0 even when another was swallowed, since goalMet looks there; from now on no
    // tablet can be picked.
    tablets[0]->setTag(care::kGoalMetTag);
    tablets[i]->setPosition(intoMouth(mouthTarget));
    tablets[i]->runAction(engine::seq(engine::delay(care::kSwallowWaitSeconds),
                                      engine::scaleTo(care::kSwallowSeconds, 0.0f)));
    scheduleOnce("EndPartical", care::kTabletSparkleSeconds, &MommyCare::EndPartical);
    // The tablet has vanished after 0.05 + 0.5 = 0.55 seconds and the praise comes at 0.5, so
    // closing at 1.2 cuts neither short.
    scheduleOnce("TabExit", care::kTabletExitSeconds, &MommyCare::TabExit);
    // Without this the next move would swallow the tablet again, and the release would carry it
    // back to its place on the panel.
    dragKind = static_cast<int32_t>(DragKind::None);
}

void MommyCare::drinkJuice(int i) {
    stopAllEffects();
    playEffect(kDrinkSound);
    scheduleOnce("EndPartical", care::kJuiceSparkleSeconds, &MommyCare::EndPartical);
    juiceThumbs[0]->setTag(care::kGoalMetTag);
    // juiceLevel was built at this same spot, so the draining picture lies exactly over the glass
    // whose own juice is hidden next.
    glasses[i]->setPosition(care::kGlassAtLips);
    glassJuice[i]->setVisible(false);
    juiceLevel->setVisible(true);
    // The level was built with the first juice's picture, so it must take on that of the glass now
    // held.
    juiceLevel->getSprite()->setTexture("Juice_use" + std::to_string(selectedIndex) + ".png");
    juiceLevel->runAction(engine::progressTo(care::kDrinkSeconds, 0));
    // The times interlock: praise at 2.9 seconds, glass empty at 3.0, exit at 3.1. A longer drink
    // needs the other two moved as well.
    scheduleOnce("JuiseExit", care::kJuiceExitSeconds, &MommyCare::JuiseExit);
    dragKind = static_cast<int32_t>(DragKind::None);
}

void MommyCare::eatBite(int i) {
    ++biteCount;
    foodBites[i]->runAction(
        engine::seq(engine::moveTo(care::kBiteToMouthSeconds, intoMouth(mouthTarget)),
                    engine::scaleTo(care::kBiteSwallowSeconds, 0.0f)));
    hint_->OneWayMove(care::kBiteHintFrom, care::kBiteHintTo, 0, care::kPanelHintDelay, kHintScale,
                      kHintForever);
    stopAllEffects();
    playEffect(care::kEatSound);
    // From a clean face the bites give 100, then 200. The third sum, 300, is replaced below by
    // kOpacityDue.
    faceDirt->setOpacity(faceDirt->getOpacity() + care::kBiteSmear);
    // Only the last bite sets the goal tag and schedules the exit; after the earlier ones the hand
    // keeps pointing from the panel to the mouth.
    if (biteCount == care::kBitesNeeded) {
        faceDirt->setOpacity(kOpacityDue);
        hint_->HideHand();
        scheduleOnce("EndPartical", care::kFoodSparkleSeconds, &MommyCare::EndPartical);
        foodThumbs[0]->setTag(care::kGoalMetTag);
        scheduleOnce("FoodExit", care::kFoodExitSeconds, &MommyCare::FoodExit);
    }
    dragKind = static_cast<int32_t>(DragKind::None);
}

void MommyCare::endActivity() {
    faceDirt->setOpacity(0);
    activityDone(overlay_.get());
    addCelebration(this);
    towel->setPosition(care::kTowelGoneAt);
    careThumbs[care::Towel]->setScale(0);
    // The towel has just been put off screen; with nothing held, the coming release does not bring
    // it back.
    dragKind = static_cast<int32_t>(DragKind::None);
}

void MommyCare::EndPartical() {
    stepSparkle(this, windowCentre(), kSparkleZ);
    hint_->Apprisiation();
}

// ---- touch ended: the held item goes back at once, without a sound ----

void MommyCare::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchLogCount_, touchPoint);
    const DragKind kind = static_cast<DragKind>(dragKind);
    if (kind == DragKind::None) {
        pressPageButton();
    } else {
        if (kind == DragKind::Towel) releaseTowel();
        // selectedIndex may still hold a food's number here. After the third food it would give
        // towel row 42, while the table has only row 40.
        const int i = kind == DragKind::Towel ? 0 : selectedIndex - 1;
        care::kToolKit.release(*this, itemRow(kind, i));
    }
    dragKind = static_cast<int32_t>(DragKind::None);
}

// The rubbing sound stops the moment the towel is let go, and may start again at once.
void MommyCare::releaseTowel() {
    stopAllEffects();
    SoundGate(soundGate).reset();
    hint_->HideHand();
}

// The page buttons answer on release; the one for the page on show is dimmed and does nothing,
// and a press is not taken again until the gate's short rest is over.
void MommyCare::pressPageButton() {
    // The gate lives on the soundGate node, the same one that paces the rubbing sound, so its
    // state outlasts this local object.
    SoundGate gate(soundGate);
    engine::Sprite* pressed = nullptr;
    bool firstPage = false;
    if (boxContains(upButton, touchPoint) && isDue(upButton) && gate.idle()) {
        pressed = upButton;
        firstPage = true;
    } else if (boxContains(downButton, touchPoint) && isDue(downButton) && gate.idle()) {
        pressed = downButton;
    }
    if (!pressed) return;
    gate.play(kClickSound, care::kPageButtonRestSeconds);
    pressed->runAction(dipAndBack(kQuickPress));
    showJuicePage(firstPage);
}

// A page turned while the icons are still growing in must not let them grow back on the
// hidden page, so their growth is stopped first.
void MommyCare::showJuicePage(bool first) {
    for (int k = 0; k < care::kJuiceCount; ++k) {
        const bool onFirstPage = k < care::kJuicesPerPage;
        juiceThumbs[k]->stopAllActions();
        // Turning to the second page, juice 3 compares false with false and gets scale 1, while
        // juice 0 compares true with false and gets 0.
        juiceThumbs[k]->setScale(onFirstPage == first ? 1.0f : 0.0f);
    }
    // The button of the page on show becomes the waiting one, which fails the isDue test in
    // pressPageButton, so exactly one button answers at a time.
    if (first) {
        markWaiting(upButton);
        markDue(downButton);
    } else {
        markDue(upButton);
        markWaiting(downButton);
    }
}

// ---- category endings ----

void MommyCare::scheduleOnce(const char* key, double delay, void (MommyCare::*step)()) {
    engine::Director::get().scheduler().scheduleOnce(this, key, delay,
                                                     [this, step] { (this->*step)(); });
}

// Move and pulse are two separate actions running side by side, so the thumbnail already pulses on
// its way in. thumbTapped later stops both.
void MommyCare::bringThumbToTable(Category category, double seconds) {
    engine::Sprite* thumb = careThumbs[category];
    thumb->runAction(engine::moveTo(seconds, care::kThumbAt));
    thumb->runAction(pulseNow());  // the due pulse, straight away
}

void MommyCare::TabExit() {
    const care::CategoryEntry& entry = care::kCategories[care::Tablets];
    sendAway(tablets, entry.itemsGoneAt);
    itemPanel->runAction(engine::moveTo(kItemsLeaveSeconds, care::kPanelParkedAt));
    careThumbs[care::Tablets]->setPosition(entry.thumbGoneAt);
    // The time is read from the closing category's entry, not from that of the category being
    // brought in.
    bringThumbToTable(care::Juice, entry.nextThumbSeconds);
}

void MommyCare::JuiseExit() {
    const care::CategoryEntry& entry = care::kCategories[care::Juice];
    sendAway(juiceThumbs, entry.itemsGoneAt);
    // Straw, juice and front are children of each glass and leave with it; juiceLevel is a child
    // of the screen and has to be moved by itself.
    sendAway(glasses, entry.itemsGoneAt);
    itemPanel->runAction(engine::moveTo(kItemsLeaveSeconds, care::kPanelParkedAt));
    juiceLevel->setPosition(care::kJuiceLevelGoneAt);
    careThumbs[care::Juice]->setPosition(entry.thumbGoneAt);
    bringThumbToTable(care::Food, entry.nextThumbSeconds);
    // The page buttons go back off screen, since pressPageButton runs on any release with nothing
    // held and would otherwise still answer during food and towel.
    upButton->setPosition(care::kUpButtonParkedAt);
    downButton->setPosition(care::kDownButtonParkedAt);
}

void MommyCare::FoodExit() {
    const care::CategoryEntry& entry = care::kCategories[care::Food];
    sendAway(foodThumbs, entry.itemsGoneAt);
    sendAway(foodBites, entry.itemsGoneAt);
    careThumbs[care::Food]->setPosition(entry.thumbGoneAt);
    bringThumbToTable(care::Towel, entry.nextThumbSeconds);
    itemPanel->runAction(engine::moveTo(kItemsLeaveSeconds, care::kPanelParkedAt));
}

}  // namespace game
