// The checkup's handlers: the thumbnails, picking a tool up, working with it on the baby, and
// each step's ending.
#include "game/activities/baby/baby_checkup.h"

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/core/feedback.h"
#include "game/core/globals.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* BabyCheckup_setting = nullptr;

namespace game {

using checkup::Tool;
using engine::Vec2;

namespace {

constexpr int kOverlayZ = 50;
constexpr int kHeldTabletZ = 1;

void playEffect(const char* file) {
    engine::audio().playEffect(file);
}
void stopAllEffects() {
    engine::audio().stopAllEffects();
}

// The pulse of a tool or thumbnail that has just come in: it starts at once.
engine::ActionPtr pulse() {
    return engine::repeat(engine::seq(engine::scaleTo(kPulseHalfSeconds, kPulseLowScale),
                                      engine::scaleTo(kPulseHalfSeconds, 1.0f)),
                          kForever);
}

// A rest position given for the design width, moved with the right edge of a wider screen.
Vec2 besideRightEdge(Vec2 at) {
    return {at.x + mrXMaxGap, at.y};
}

bool isUsedUp(const engine::Node* hitBox, const engine::Node* held, checkup::UsedMark mark) {
    switch (mark) {
        case checkup::UsedMark::HitBoxTag:
            return hitBox->getTag() == checkup::kUsedTag;
        case checkup::UsedMark::OwnTag:
            return held->getTag() == checkup::kUsedTag;
        case checkup::UsedMark::None:
            break;
    }
    return false;
}

}  // namespace

engine::Scene* BabyCheckupView::createScene() {
    return makeScene<BabyCheckupView>("BabyCheckupView");
}

bool BabyCheckupView::init() {
    overlay_.set(addStoryOverlay(this, kOverlayZ));
    buildElements();
    return true;
}

// ---- thumbnails and picking up ----

bool BabyCheckupView::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    for (int k = 1; k <= checkup::kToolCount; ++k) {
        engine::Sprite* candidate = thumb(k);
        if (boxContains(candidate, touchPoint) && isDue(candidate) && activeTool != k) {
            chooseThumbnail(k);
        }
    }
    for (const checkup::ToolEntry& entry : checkup::kTools) {
        if (entry.held && pickUpTool(entry)) break;
    }
    for (int j = 1; j <= checkup::kTabletCount; ++j) {
        engine::Sprite* candidate = tablet(j);
        // A tablet still sliding in cannot be taken, and only one is ever given.
        if (boxContains(candidate, touchPoint) && candidate->getNumberOfRunningActions() == 0 &&
            candidate->getScale() == 1 && tablet(1)->getTag() != checkup::kTabletGivenTag) {
            pickUpTablet(j);
        }
    }
    return true;
}

void BabyCheckupView::chooseThumbnail(int k) {
    engine::Sprite* chosen = thumb(k);
    chosen->stopAllActions();
    activeTool = k;
    playEffect(kItemBackSound);
    chosen->runAction(
        engine::seq(engine::scaleTo(checkup::kThumbPressSeconds, checkup::kThumbPressScale),
                    engine::scaleTo(checkup::kThumbPressSeconds, 1.0f)));
    bringInTool(k);
}

void BabyCheckupView::bringInTool(int k) {
    for (const checkup::Arrival& arrival : checkup::kArrivals) {
        if (arrival.thumb != k) continue;
        engine::Node* node = arrival.node(*this);
        Vec2 to = arrival.to;
        if (arrival.keepsOwnY) to.y = node->getPositionY();
        if (arrival.besideRightEdge) to = besideRightEdge(to);
        if (arrival.showsFirst) node->setScale(1);
        engine::ActionPtr slide = engine::moveTo(arrival.seconds, to);
        node->runAction(arrival.pulsesAfter ? engine::seq(std::move(slide), pulse())
                                            : std::move(slide));
    }
}

bool BabyCheckupView::pickUpTool(const checkup::ToolEntry& entry) {
    engine::Node* held = entry.held(*this);
    if (!boxContains(held, touchPoint) || isUsedUp(toolHitBox, held, entry.usedMark)) {
        return false;
    }
    playEffect(kClickSound);
    held->stopAllActions();
    engine::Node* ring = entry.ring(*this);
    if (entry.ringToMouth) ring->setPositionY(checkup::kMouthRingY);
    ring->setVisible(true);
    draggedTool = static_cast<int32_t>(entry.tool);
    return true;
}

void BabyCheckupView::pickUpTablet(int j) {
    playEffect(kClickSound);
    tablet(j)->setLocalZOrder(kHeldTabletZ);
    draggedTool = static_cast<int32_t>(Tool::Tablet);
    chosenTablet = j;
    tabletHome = tablet(j)->getPosition();
}

// ---- working ----

void BabyCheckupView::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    switch (static_cast<Tool>(draggedTool)) {
        case Tool::Towel:
            wipeNose();
            break;
        case Tool::Cable:
            connectCable();
            break;
        case Tool::Thermometer:
            takeTemperature();
            break;
        case Tool::FeverTool:
            coolFever();
            break;
        case Tool::SecondTowel:
            wipeSweat();
            break;
        case Tool::Tablet:
            giveTablet();
            break;
        case Tool::Spoon:
            giveSyrup();
            break;
        case Tool::None:
            break;
    }
}

void BabyCheckupView::wipeNose() {
    toolHitBox->setPosition(touchPoint);
    towel->setPosition(touchPoint);
    if (!hitBoxMeets(runningNose)) return;
    SoundGate(soundGate).playIfIdle(checkup::kTowelSound, checkup::kTowelSoundSeconds);
    if (runningNose->getOpacity() == 0) return;
    runningNose->setOpacity(runningNose->getOpacity() - checkup::kNoseWipeStep);
    lowerFaceRing->setVisible(false);
    if (runningNose->getOpacity() > checkup::kNoseWipedAt) return;
    runningNose->setOpacity(0);
    draggedTool = 0;
    towel->setPosition(checkup::kTowelAwayAt);
    toolHitBox->setPosition(checkup::kHitBoxReleasedAt);
    stepSparkle(this, checkup::kNoseBurstAt, checkup::kBurstZ);
    nextToolAfter(checkup::kQuickNextToolSeconds);
}

// The cable only reaches so far to the left; its working area still follows the finger.
void BabyCheckupView::connectCable() {
    if (touchPoint.x >= checkup::kCableFollowsFromX) cable->setPosition(touchPoint);
    toolHitBox->setPosition(touchPoint + checkup::kCableHitBoxOffset);
    if (!boxContainsPosition(toolHitBox, chestRing) || toolHitBox->getTag() == checkup::kUsedTag) {
        return;
    }
    heartRateTaken();
}

// The thermometer counts where it covers the lower face, not at the forehead ring it shows.
void BabyCheckupView::takeTemperature() {
    thermometer->setPosition(touchPoint);
    if (!boxContainsPosition(thermometer, lowerFaceRing)) return;
    temperatureTaken();
}

void BabyCheckupView::coolFever() {
    feverTool->setPosition(touchPoint);
    toolHitBox->setPosition(touchPoint);
    if (!hitBoxMeets(feverMarks) || feverMarks->getOpacity() == 0) return;
    foreheadRing->setVisible(false);
    feverMarks->setOpacity(feverMarks->getOpacity() - checkup::kFeverStep);
    showFace(checkup::kFaceUneasy);
    // The baby sweats as the fever goes.
    for (engine::Sprite* drop : sweatDrops) {
        if (drop->getOpacity() == kOpacityDue) continue;
        drop->setOpacity(drop->getOpacity() + checkup::kSweatRiseStep);
        if (drop->getOpacity() > checkup::kSweatFullAbove) drop->setOpacity(kOpacityDue);
    }
    if (feverMarks->getOpacity() < checkup::kFeverGoneBelow) feverDown();
}

void BabyCheckupView::wipeSweat() {
    secondTowel->setPosition(touchPoint);
    toolHitBox->setPosition(touchPoint);
    for (engine::Sprite* drop : sweatDrops) {
        if (hitBoxMeets(drop)) {
            SoundGate(soundGate).playIfIdle(checkup::kTowelSound, checkup::kTowelSoundSeconds);
        }
    }
    for (engine::Sprite* drop : sweatDrops) {
        if (!hitBoxMeets(drop) || drop->getOpacity() == 0) continue;
        showFace(checkup::kFaceRelieved);
        foreheadRing->setVisible(false);
        drop->setOpacity(drop->getOpacity() - checkup::kSweatWipeStep);
        if (drop->getOpacity() < checkup::kSweatGoneBelow) {
            drop->setOpacity(0);
            ++dropCount;
            engine::log("dropcount %d", dropCount);
        }
    }
    if (dropCount == checkup::kDropCount) sweatWiped();
}

void BabyCheckupView::giveTablet() {
    engine::Sprite* held = tablet(chosenTablet);
    held->setPosition(touchPoint);
    if (!boxesMeet(held, mouthPoint)) return;
    tabletGiven();
}

void BabyCheckupView::giveSyrup() {
    spoon->setPosition(touchPoint + checkup::kSpoonOffset);
    toolHitBox->setPosition(touchPoint + checkup::kSpoonHitBoxOffset);
    if (!boxContainsPosition(toolHitBox, lowerFaceRing)) return;
    SoundGate(soundGate).playIfIdle(checkup::kDrinkSound, checkup::kDrinkSoundSeconds);
    syrupGiven();
}

// ---- step endings ----

void BabyCheckupView::heartRateTaken() {
    draggedTool = 0;
    chestRing->setVisible(false);
    toolHitBox->setTag(checkup::kUsedTag);
    // The machine's three beeps start together.
    for (int i = 0; i < checkup::kHeartSoundCopies; ++i) playEffect(checkup::kHeartSound);
    showFace(checkup::kFaceUneasy);
    cable->runAction(engine::seq(
        engine::moveTo(checkup::kToolSettleSeconds, checkup::kCableOnChestAt),
        engine::delay(checkup::kHeartReadSeconds), engine::place(checkup::kCableAwayAt)));
    heartTrace->runAction(
        engine::seq(engine::moveBy(checkup::kHeartTraceSeconds, checkup::kHeartTraceScroll),
                    engine::delay(checkup::kHeartTraceRestSeconds)));
    monitorLayer->runAction(engine::seq(
        engine::delay(checkup::kHeartReadSeconds), engine::scaleTo(0, 0.0f),
        engine::place(checkup::kMonitorAwayAt),
        engine::call([this] { stepSparkle(this, checkup::kHeartBurstAt, checkup::kBurstZ); })));
    toolHitBox->setPosition(checkup::kHitBoxAfterHeartAt);
    nextToolAfter(checkup::kAfterHeartNextToolSeconds);
}

void BabyCheckupView::temperatureTaken() {
    stopAllEffects();
    playEffect(checkup::kThermometerSound);
    foreheadRing->setVisible(false);
    thermometer->setTag(checkup::kUsedTag);
    thermometer->runAction(
        engine::seq(engine::moveTo(checkup::kToolSettleSeconds, checkup::kThermometerReadAt),
                    engine::delay(checkup::kThermometerReadSeconds),
                    engine::moveTo(checkup::kToolSettleSeconds, checkup::kThermometerAwayAt)));
    showFace(checkup::kFaceUneasy);
    // The read-out flickers through random values, drawn as the animation is made.
    std::vector<std::string> frames;
    for (int i = 0; i < checkup::kReadingFrames; ++i) {
        const uint32_t picture = (engine::sharedRandom().next() & checkup::kReadingPictureMask) + 1;
        frames.push_back(engine::formatString(checkup::kReadingPicture, picture));
    }
    thermometerReading->runAction(engine::seq(
        engine::animate(std::move(frames), checkup::kReadingFrameSeconds), engine::call([this] {
            stepSparkle(this, checkup::kTemperatureBurstAt, checkup::kBurstZ);
        })));
    nextToolAfter(checkup::kAfterTemperatureNextToolSeconds);
    turnPageAfter(1, checkup::kPageTurnDelaySeconds);
    draggedTool = 0;
}

void BabyCheckupView::feverDown() {
    feverTool->setTag(checkup::kUsedTag);
    feverMarks->setOpacity(0);
    toolHitBox->setPosition(checkup::kHitBoxAfterFeverAt);
    feverTool->setPosition(checkup::kFeverToolAwayAt);
    nextToolAfter(checkup::kQuickNextToolSeconds);
    stepSparkle(this, checkup::kFeverBurstAt, checkup::kBurstZ);
    draggedTool = 0;
}

void BabyCheckupView::sweatWiped() {
    secondTowel->setTag(checkup::kUsedTag);
    toolHitBox->setPosition(checkup::kHitBoxAfterFeverAt);
    secondTowel->setPosition(checkup::kFeverToolAwayAt);
    stepSparkle(this, checkup::kSweatBurstAt, checkup::kBurstZ);
    nextToolAfter(checkup::kQuickNextToolSeconds);
    draggedTool = 0;
}

void BabyCheckupView::tabletGiven() {
    engine::log("true");
    showFace(checkup::kFaceMouthOpen);
    tabletPanel->runAction(engine::seq(
        engine::delay(checkup::kTabletPanelStaysSeconds),
        engine::moveTo(checkup::kTabletPanelLeavesSeconds, checkup::kTabletPanelAwayAt)));
    tablet(1)->setTag(checkup::kTabletGivenTag);
    engine::Sprite* given = tablet(chosenTablet);
    given->setPosition(mouthPoint->getPosition());
    given->runAction(engine::seq(engine::delay(checkup::kTabletSwallowDelaySeconds),
                                 engine::scaleTo(checkup::kTabletSwallowSeconds, 0.0f),
                                 engine::delay(checkup::kTabletsStaySeconds), engine::call([this] {
                                     for (engine::Sprite* each : tablets) {
                                         each->runAction(
                                             engine::moveTo(checkup::kTabletsLeaveSeconds,
                                                            checkup::kTabletsAwayAt));
                                     }
                                     stepSparkle(this, checkup::kTabletBurstAt, checkup::kBurstZ);
                                 })));
    nextToolAfter(checkup::kAfterTabletNextToolSeconds);
    turnPageAfter(2, checkup::kPageTurnDelaySeconds);
    draggedTool = 0;
}

// Next is offered as the spoon arrives; the celebration waits until it has gone again.
void BabyCheckupView::syrupGiven() {
    markWaiting(thumb(checkup::kToolCount));
    showFace(checkup::kFaceMouthOpen);
    overlay_->OpenSetting_Pannal();
    lowerFaceRing->setVisible(false);
    spoon->setTag(checkup::kUsedTag);
    spoon->runAction(
        engine::seq(engine::moveTo(checkup::kToolSettleSeconds, checkup::kSpoonAtMouthAt),
                    engine::delay(checkup::kSpoonStaysSeconds),
                    engine::moveTo(checkup::kSpoonLeavesSeconds, checkup::kSpoonAwayAt),
                    engine::call([this] { celebrate(); })));
    for (engine::Sprite* prop : {tray, syrupBottle}) {
        prop->runAction(
            engine::seq(engine::delay(checkup::kPropsStaySeconds),
                        engine::moveTo(checkup::kPropsLeaveSeconds, checkup::kTrayAwayAt)));
    }
    spoonSyrup->runAction(engine::seq(engine::delay(checkup::kSyrupGoesDelaySeconds),
                                      engine::scaleTo(checkup::kSyrupGoesSeconds, 0.0f)));
    nextToolAfter(checkup::kAfterSyrupNextToolSeconds);
    draggedTool = 0;
}

void BabyCheckupView::celebrate() {
    stopAllEffects();
    playEffect(kActivityDoneSound);
    addCelebration(this);
}

// ---- release ----

void BabyCheckupView::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchEndCount, touchPoint);
    const Tool held = static_cast<Tool>(draggedTool);
    if (held != Tool::None) putBack(held);
    draggedTool = 0;
}

// The tool jumps back without animation and no longer pulses; the work done so far stays.
void BabyCheckupView::putBack(Tool tool) {
    const checkup::ToolEntry& entry = checkup::toolEntry(tool);
    entry.ring(*this)->setVisible(false);
    if (tool == Tool::Tablet) {
        engine::Sprite* held = tablet(chosenTablet);
        held->setPosition(tabletHome);
        held->setLocalZOrder(0);
        return;
    }
    entry.held(*this)->setPosition(entry.restBesideRightEdge ? besideRightEdge(entry.restAt)
                                                             : entry.restAt);
    if (entry.hitBoxAwayOnRelease) toolHitBox->setPosition(checkup::kHitBoxReleasedAt);
    if (entry.neutralFaceOnRelease) showFace(checkup::kFaceNeutral);
}

// ---- panel ----

void BabyCheckupView::NextTool() {
    showFace(checkup::kFaceNeutral);
    if (activeTool < 1 || activeTool >= checkup::kToolCount) return;
    markWaiting(thumb(activeTool));
    engine::Sprite* next = thumb(activeTool + 1);
    next->runAction(engine::seq(engine::delay(checkup::kNextThumbWaitSeconds),
                                engine::call([next] { markDue(next); }), pulse()));
}

void BabyCheckupView::AutoNext() {
    using checkup::kFirstPageEnd, checkup::kSecondPageEnd, checkup::kToolCount;
    if (panelPage == 1) {
        setPageScale(1, kFirstPageEnd, 0);
        setPageScale(kFirstPageEnd + 1, kSecondPageEnd, 1);
    } else if (panelPage == 2) {
        setPageScale(kFirstPageEnd + 1, kSecondPageEnd, 0);
        setPageScale(kSecondPageEnd + 1, kToolCount, 1);
    }
}

void BabyCheckupView::setPageScale(int first, int last, float scale) {
    for (int k = first; k <= last; ++k) thumb(k)->setScale(scale);
}

// ---- helpers ----

void BabyCheckupView::showFace(const char* picture) {
    face->setTexture(picture);
}

void BabyCheckupView::nextToolAfter(double seconds) {
    engine::Director::get().scheduler().scheduleOnce(this, "NextTool", seconds,
                                                     [this] { NextTool(); });
}

void BabyCheckupView::turnPageAfter(int page, double seconds) {
    panelPage = page;
    engine::Director::get().scheduler().scheduleOnce(this, "AutoNext", seconds,
                                                     [this] { AutoNext(); });
}

bool BabyCheckupView::hitBoxMeets(const engine::Node* target) const {
    return boxesMeet(toolHitBox, target);
}

}  // namespace game
