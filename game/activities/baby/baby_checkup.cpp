// The checkup's handlers: the thumbnails, picking a tool up, working with it on the baby, and
// each step's ending.
#include "game/activities/baby/baby_checkup.h"

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/core/effects.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/fit.h"
#include "game/core/globals.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* BabyCheckup_setting = nullptr;

namespace game {

using baby_checkup::Tool;
using engine::Vec2;

namespace {

// Lifts the held tablet above its neighbours, which rest at 0; putBack restores that 0.
constexpr int kHeldTabletZ = 1;

// Tells whether a tool's work is done, by the mark its row names. heartRateTaken tags the shared
// hit box, while the thermometer, fever tool, second towel and spoon are tagged themselves. A tool
// marked None never counts as used up here.
bool isUsedUp(const engine::Node* hitBox, const engine::Node* held, baby_checkup::UsedMark mark) {
    switch (mark) {
        case baby_checkup::UsedMark::HitBoxTag:
            return hitBox->getTag() == baby_checkup::kUsedTag;
        case baby_checkup::UsedMark::OwnTag:
            return held->getTag() == baby_checkup::kUsedTag;
        case baby_checkup::UsedMark::None:
            break;
    }
    return false;
}

}  // namespace

engine::Scene* BabyCheckupView::createScene() {
    return makeScene<BabyCheckupView>("BabyCheckupView");
}

bool BabyCheckupView::init() {
    // syrupGiven later calls through overlay_, so it has to be filled before play starts.
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    buildElements();
    return true;
}

// ---- thumbnails and picking up ----

bool BabyCheckupView::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    // The activeTool test keeps a second tap on the same thumbnail from calling its tool in again
    // while it is already in use.
    for (int k = 1; k <= baby_checkup::kToolCount; ++k) {
        engine::Sprite* candidate = thumb(k);
        if (boxContains(candidate, touchPoint) && isDue(candidate) && activeTool != k) {
            chooseThumbnail(k);
        }
    }
    // Runs whether or not a thumbnail was chosen. The tablets are tested afterwards, so a tablet
    // under the same finger overrides the tool picked here.
    pickUpToolAt(touchPoint);
    // The given mark is always put on tablet 1, whichever tablet was swallowed, so each pass
    // checks tablet 1 and one gift blocks them all.
    for (int j = 1; j <= baby_checkup::kTabletCount; ++j) {
        engine::Sprite* candidate = tablet(j);
        // A tablet still sliding in cannot be taken, and only one is ever given.
        if (boxContains(candidate, touchPoint) && candidate->getNumberOfRunningActions() == 0 &&
            candidate->getScale() == 1 && tablet(1)->getTag() != baby_checkup::kTabletGivenTag) {
            pickUpTablet(j);
        }
    }
    return true;
}

// The running pulse is stopped first, otherwise it would compete with the press animation for the
// thumbnail's scale.
void BabyCheckupView::chooseThumbnail(int k) {
    engine::Sprite* chosen = thumb(k);
    chosen->stopAllActions();
    // Later, NextTool advances from this number, so it has to name the thumbnail whose tool is at
    // work.
    activeTool = k;
    playEffect(kItemBackSound);
    chosen->runAction(dipAndBack(kPress));
    bringInTool(k);
}

void BabyCheckupView::bringInTool(int k) {
    // Tools count from 1 and the entrances from 0, so k = 1 uses entry 0. k must not be 0: the
    // unsigned subtraction would wrap to a huge index.
    bringIn(*this, baby_checkup::kEntrances[static_cast<size_t>(k) - 1]);
}

// The first tool under the finger whose work is not done is taken.
void BabyCheckupView::pickUpToolAt(Vec2 at) {
    const baby_checkup::Tools& kit = baby_checkup::kToolKit;
    // The filter is part of the search, so a used tool lying under the finger is passed over
    // rather than ending the search.
    const auto* picked = kit.pickAt(*this, at, [this](const baby_checkup::Tools::Row& row) {
        return !isUsedUp(toolHitBox, row.held(*this), row.extra.usedMark);
    });
    if (!picked) return;
    kit.pick(*this, *picked);
    // Only the height changes; the ring keeps its own x.
    if (picked->extra.ringToMouth) picked->ring(*this)->setPositionY(baby_checkup::kMouthRingY);
    // From here on each move is routed to this tool's handler, until the step ends or the finger
    // lifts.
    draggedTool = picked->tool;
}

// Tablets are picked without the tool kit, so the chosen number and its home are kept by hand for
// putBack. The caller accepts only a tablet with no running action, so the position stored is its
// resting place and not a point on its way in.
void BabyCheckupView::pickUpTablet(int j) {
    playEffect(kClickSound);
    tablet(j)->setLocalZOrder(kHeldTabletZ);
    draggedTool = static_cast<int32_t>(Tool::Tablet);
    chosenTablet = j;
    tabletHome = tablet(j)->getPosition();
}

// ---- working ----

void BabyCheckupView::onTouchMoved(engine::Touch& touch) {
    using V = BabyCheckupView;
    // Pairs each tool with the handler that runs on every move while it is held; a new tool needs
    // a row here to do any work. A finished step sets draggedTool to 0, Tool::None, which has no
    // row.
    static constexpr ToolWork<V, Tool> kWork[] = {
        {Tool::Towel, &V::wipeNose},
        {Tool::Cable, &V::connectCable},
        {Tool::Thermometer, &V::takeTemperature},
        {Tool::FeverTool, &V::coolFever},
        {Tool::SecondTowel, &V::wipeSweat},
        {Tool::Tablet, &V::giveTablet},
        {Tool::Spoon, &V::giveSyrup},
    };
    // The handlers take no argument and read touchPoint, so it has to be updated before one is
    // called.
    touchPoint = toLayer(touch);
    workWith<V, Tool>(*this, kWork, static_cast<Tool>(draggedTool));
}

void BabyCheckupView::wipeNose() {
    baby_checkup::kToolKit.follow(*this, baby_checkup::toolEntry(Tool::Towel), touchPoint);
    if (!hitBoxMeets(runningNose)) return;
    // Comes before the opacity check, so the towel is heard on any contact with the nose, also
    // when there is nothing left to wipe.
    SoundGate(soundGate).playIfIdle(kTowelSound, kTowelSoundSeconds);
    // Without this stop the subtraction below would go under zero and the ending would run again.
    if (runningNose->getOpacity() == 0) return;
    runningNose->setOpacity(runningNose->getOpacity() - baby_checkup::kNoseWipeStep);
    lowerFaceRing->setVisible(false);
    // Reaching the threshold exactly already ends the step; the remaining trace is then cleared in
    // one go.
    if (runningNose->getOpacity() > baby_checkup::kNoseWipedAt) return;
    runningNose->setOpacity(0);
    // Lets go of the towel while the finger is still down: further moves do nothing, and
    // onTouchEnded will not put it back over the position set next. The other endings clear
    // draggedTool for the same reason.
    draggedTool = 0;
    towel->setPosition(baby_checkup::kTowelAwayAt);
    toolHitBox->setPosition(baby_checkup::kHitBoxReleasedAt);
    stepSparkle(this, baby_checkup::kNoseBurstAt, baby_checkup::kBurstZ);
    nextToolAfter(baby_checkup::kQuickNextToolSeconds);
}

// The cable only reaches so far to the left; its working area still follows the finger.
void BabyCheckupView::connectCable() {
    // Left of the limit the cable picture stays entirely where it was, in height too. The hit box
    // below moves regardless, so the two can separate and the ring can still be reached.
    if (touchPoint.x >= baby_checkup::kCableFollowsFromX) cable->setPosition(touchPoint);
    const baby_checkup::Tools::Row& row = baby_checkup::toolEntry(Tool::Cable);
    baby_checkup::kToolKit.hitBox(*this)->setPosition(touchPoint + row.hitBoxOffset);
    // The ring's position has to lie inside the hit box, a stricter test than overlapping boxes.
    // The tag keeps the reading from being taken twice.
    if (!boxContainsPosition(toolHitBox, chestRing) ||
        toolHitBox->getTag() == baby_checkup::kUsedTag) {
        return;
    }
    heartRateTaken();
}

// The thermometer counts where it covers the lower face, not at the forehead ring it shows.
void BabyCheckupView::takeTemperature() {
    baby_checkup::kToolKit.follow(*this, baby_checkup::toolEntry(Tool::Thermometer), touchPoint);
    // Uses the thermometer's own box, not the shared hit box. No used check is needed here, since
    // temperatureTaken drops the tool and tags it, and pickUpToolAt then refuses it.
    if (!boxContainsPosition(thermometer, lowerFaceRing)) return;
    temperatureTaken();
}

void BabyCheckupView::coolFever() {
    baby_checkup::kToolKit.follow(*this, baby_checkup::toolEntry(Tool::FeverTool), touchPoint);
    // Marks already at zero end the handler here, so feverDown cannot be reached again through
    // this path.
    if (!hitBoxMeets(feverMarks) || feverMarks->getOpacity() == 0) return;
    foreheadRing->setVisible(false);
    feverMarks->setOpacity(feverMarks->getOpacity() - baby_checkup::kFeverStep);
    showFace(baby_checkup::kFaceUneasy);
    // The baby sweats as the fever goes.
    for (engine::Sprite* drop : sweatDrops) {
        // A drop that is fully visible is left alone. The clamp below sets exactly this value, so
        // the equality test is certain to catch it on the next move.
        if (drop->getOpacity() == kOpacityDue) continue;
        drop->setOpacity(drop->getOpacity() + baby_checkup::kSweatRiseStep);
        if (drop->getOpacity() > baby_checkup::kSweatFullAbove) drop->setOpacity(kOpacityDue);
    }
    // Checked after the sweat loop, so the move that ends the fever still strengthens the drops.
    if (feverMarks->getOpacity() < baby_checkup::kFeverGoneBelow) feverDown();
}

void BabyCheckupView::wipeSweat() {
    baby_checkup::kToolKit.follow(*this, baby_checkup::toolEntry(Tool::SecondTowel), touchPoint);
    // This pass is only for the sound and ignores opacity, so rubbing over a drop that is already
    // gone is still heard. The second pass does the wiping.
    for (engine::Sprite* drop : sweatDrops) {
        if (hitBoxMeets(drop)) {
            SoundGate(soundGate).playIfIdle(kTowelSound, kTowelSoundSeconds);
        }
    }
    for (engine::Sprite* drop : sweatDrops) {
        // Several drops under the towel fade on the same move. Skipping those at zero is what
        // makes each drop count only once.
        if (!hitBoxMeets(drop) || drop->getOpacity() == 0) continue;
        showFace(baby_checkup::kFaceRelieved);
        foreheadRing->setVisible(false);
        drop->setOpacity(drop->getOpacity() - baby_checkup::kSweatWipeStep);
        // Set to exactly zero so that the check above excludes this drop from now on; otherwise
        // dropCount could pass the total and the equality test after the loop would miss it.
        if (drop->getOpacity() < baby_checkup::kSweatGoneBelow) {
            drop->setOpacity(0);
            ++dropCount;
            engine::log("dropcount %d", dropCount);
        }
    }
    if (dropCount == baby_checkup::kDropCount) sweatWiped();
}

// The tablet itself is tested against the mouth, without the shared hit box, and any overlap is
// enough.
void BabyCheckupView::giveTablet() {
    engine::Sprite* held = tablet(chosenTablet);
    held->setPosition(touchPoint);
    if (!boxesMeet(held, mouthPoint)) return;
    tabletGiven();
}

void BabyCheckupView::giveSyrup() {
    // The spoon and its hit box have separate offsets from the finger, so both are placed by hand
    // instead of through the tool kit.
    spoon->setPosition(touchPoint + baby_checkup::kSpoonOffset);
    toolHitBox->setPosition(touchPoint + baby_checkup::kSpoonHitBoxOffset);
    if (!boxContainsPosition(toolHitBox, lowerFaceRing)) return;
    // Has to come before syrupGiven, which drops the spoon and so keeps this handler from running
    // again.
    SoundGate(soundGate).playIfIdle(kDrinkSound, baby_checkup::kDrinkSoundSeconds);
    syrupGiven();
}

// ---- step endings ----

void BabyCheckupView::heartRateTaken() {
    // Cleared so that lifting the finger does not call putBack, which would pull the cable out of
    // the animation started below.
    draggedTool = 0;
    chestRing->setVisible(false);
    // The mark goes on the shared hit box, not on the cable; both connectCable and isUsedUp look
    // for it there.
    toolHitBox->setTag(baby_checkup::kUsedTag);
    // The machine's three beeps start together.
    for (int i = 0; i < baby_checkup::kHeartSoundCopies; ++i) playEffect(baby_checkup::kHeartSound);
    showFace(baby_checkup::kFaceUneasy);
    cable->runAction(engine::seq(
        engine::moveTo(baby_checkup::kToolSettleSeconds, baby_checkup::kCableOnChestAt),
        engine::delay(baby_checkup::kHeartReadSeconds), engine::place(baby_checkup::kCableAwayAt)));
    heartTrace->runAction(engine::seq(
        engine::moveBy(baby_checkup::kHeartTraceSeconds, baby_checkup::kHeartTraceScroll),
        engine::delay(baby_checkup::kHeartTraceRestSeconds)));
    // The monitor waits only the reading time, while the cable first settles and then waits the
    // same time. The monitor therefore vanishes kToolSettleSeconds before the cable does.
    monitorLayer->runAction(
        engine::seq(engine::delay(baby_checkup::kHeartReadSeconds), engine::scaleTo(0, 0.0f),
                    engine::place(baby_checkup::kMonitorAwayAt), engine::call([this] {
                        stepSparkle(this, baby_checkup::kHeartBurstAt, baby_checkup::kBurstZ);
                    })));
    toolHitBox->setPosition(baby_checkup::kHitBoxAfterHeartAt);
    nextToolAfter(baby_checkup::kAfterHeartNextToolSeconds);
}

void BabyCheckupView::temperatureTaken() {
    // Silences whatever is still playing, so it has to come before the thermometer's own sound.
    stopAllEffects();
    playEffect(baby_checkup::kThermometerSound);
    foreheadRing->setVisible(false);
    thermometer->setTag(baby_checkup::kUsedTag);
    thermometer->runAction(engine::seq(
        engine::moveTo(baby_checkup::kToolSettleSeconds, baby_checkup::kThermometerReadAt),
        engine::delay(baby_checkup::kThermometerReadSeconds),
        engine::moveTo(baby_checkup::kToolSettleSeconds, baby_checkup::kThermometerAwayAt)));
    showFace(baby_checkup::kFaceUneasy);
    // The read-out flickers through random values, drawn as the animation is made.
    std::vector<std::string> frames;
    // All pictures are drawn before the animation starts, so the flicker differs from one reading
    // to the next but is fixed once it runs.
    for (int i = 0; i < baby_checkup::kReadingFrames; ++i) {
        frames.push_back(engine::formatString(
            baby_checkup::kReadingPicture, baby_checkup::readingPicture(engine::sharedRandom())));
    }
    thermometerReading->runAction(
        engine::seq(engine::animate(std::move(frames), baby_checkup::kReadingFrameSeconds),
                    engine::call([this] {
                        stepSparkle(this, baby_checkup::kTemperatureBurstAt, baby_checkup::kBurstZ);
                    })));
    // The next tool and the page turn run on separate timers, independent of the animations above;
    // a change to the animation lengths does not move them.
    nextToolAfter(baby_checkup::kAfterTemperatureNextToolSeconds);
    turnPageAfter(1, baby_checkup::kPageTurnDelaySeconds);
    draggedTool = 0;
}

void BabyCheckupView::feverDown() {
    // The mark is on the tool itself, so the shared hit box stays usable for the second towel and
    // the spoon.
    feverTool->setTag(baby_checkup::kUsedTag);
    feverMarks->setOpacity(0);
    toolHitBox->setPosition(baby_checkup::kHitBoxAfterFeverAt);
    feverTool->setPosition(outOfSightRight(feverTool, baby_checkup::kFeverToolAwayAt));
    nextToolAfter(baby_checkup::kQuickNextToolSeconds);
    stepSparkle(this, baby_checkup::kFeverBurstAt, baby_checkup::kBurstZ);
    draggedTool = 0;
}

void BabyCheckupView::sweatWiped() {
    // Keeps the towel from being picked again. dropCount stays at its total, so a renewed wipe
    // would end the step a second time.
    secondTowel->setTag(baby_checkup::kUsedTag);
    toolHitBox->setPosition(baby_checkup::kHitBoxAfterFeverAt);
    secondTowel->setPosition(outOfSightRight(secondTowel, baby_checkup::kFeverToolAwayAt));
    stepSparkle(this, baby_checkup::kSweatBurstAt, baby_checkup::kBurstZ);
    nextToolAfter(baby_checkup::kQuickNextToolSeconds);
    draggedTool = 0;
}

void BabyCheckupView::tabletGiven() {
    engine::log("true");
    showFace(baby_checkup::kFaceMouthOpen);
    tabletPanel->runAction(engine::seq(
        engine::delay(baby_checkup::kTabletPanelStaysSeconds),
        engine::moveTo(baby_checkup::kTabletPanelLeavesSeconds, baby_checkup::kTabletPanelAwayAt)));
    // Always tablet 1, because that is the one onTouchBegan checks, even if another was chosen.
    tablet(1)->setTag(baby_checkup::kTabletGivenTag);
    engine::Sprite* given = tablet(chosenTablet);
    given->setPosition(mouthPoint->getPosition());
    // The chosen tablet shrinks to nothing at the mouth. Once the wait is over, all tablets are
    // sent away together, the swallowed one included, and the sparkle appears as they start to
    // leave.
    given->runAction(
        engine::seq(engine::delay(baby_checkup::kTabletSwallowDelaySeconds),
                    engine::scaleTo(baby_checkup::kTabletSwallowSeconds, 0.0f),
                    engine::delay(baby_checkup::kTabletsStaySeconds), engine::call([this] {
                        for (engine::Sprite* each : tablets) {
                            each->runAction(engine::moveTo(baby_checkup::kTabletsLeaveSeconds,
                                                           baby_checkup::kTabletsAwayAt));
                        }
                        stepSparkle(this, baby_checkup::kTabletBurstAt, baby_checkup::kBurstZ);
                    })));
    nextToolAfter(baby_checkup::kAfterTabletNextToolSeconds);
    turnPageAfter(2, baby_checkup::kPageTurnDelaySeconds);
    draggedTool = 0;
}

// Next is offered as the spoon arrives; the celebration waits until it has gone again.
void BabyCheckupView::syrupGiven() {
    // The last thumbnail is dimmed here because NextTool returns early for the last tool and would
    // leave it lit.
    markWaiting(thumb(baby_checkup::kToolCount));
    showFace(baby_checkup::kFaceMouthOpen);
    overlay_->OpenSetting_Pannal();
    lowerFaceRing->setVisible(false);
    spoon->setTag(baby_checkup::kUsedTag);
    // The celebration hangs on the end of this sequence, so stopping the spoon's actions early
    // would also cancel it.
    spoon->runAction(
        engine::seq(engine::moveTo(baby_checkup::kToolSettleSeconds, baby_checkup::kSpoonAtMouthAt),
                    engine::delay(baby_checkup::kSpoonStaysSeconds),
                    engine::moveTo(baby_checkup::kSpoonLeavesSeconds, baby_checkup::kSpoonAwayAt),
                    engine::call([this] { celebrate(); })));
    for (engine::Sprite* prop : {tray, syrupBottle}) {
        prop->runAction(engine::seq(
            engine::delay(baby_checkup::kPropsStaySeconds),
            engine::moveTo(baby_checkup::kPropsLeaveSeconds, baby_checkup::kTrayAwayAt)));
    }
    spoonSyrup->runAction(engine::seq(engine::delay(baby_checkup::kSyrupGoesDelaySeconds),
                                      engine::scaleTo(baby_checkup::kSyrupGoesSeconds, 0.0f)));
    // With the last tool active, NextTool only brings back the neutral face; there is no further
    // thumbnail to light.
    nextToolAfter(baby_checkup::kAfterSyrupNextToolSeconds);
    draggedTool = 0;
}

void BabyCheckupView::celebrate() {
    // Stops leftover sounds such as the drinking, and therefore has to come before the closing
    // sound.
    stopAllEffects();
    playEffect(kActivityDoneSound);
    addCelebration(this);
}

// ---- release ----

void BabyCheckupView::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchEndCount, touchPoint);
    // Read before the reset below. If the step ended during the drag this is already None, so
    // nothing is put back and the ending animation is left alone.
    const Tool held = static_cast<Tool>(draggedTool);
    if (held != Tool::None) putBack(held);
    draggedTool = 0;
}

// The tool jumps back without animation and no longer pulses; the work done so far stays.
void BabyCheckupView::putBack(Tool tool) {
    const baby_checkup::Tools::Row& row = baby_checkup::toolEntry(tool);
    baby_checkup::kToolKit.release(*this, row);
    // The table row cannot know which tablet was taken, so its place and depth are restored from
    // what pickUpTablet stored.
    if (tool == Tool::Tablet) {
        engine::Sprite* held = tablet(chosenTablet);
        held->setPosition(tabletHome);
        held->setLocalZOrder(0);
    }
    if (row.extra.neutralFaceOnRelease) showFace(baby_checkup::kFaceNeutral);
}

// ---- panel ----

void BabyCheckupView::NextTool() {
    // Stands before the early return so that the face is reset after the last tool as well.
    showFace(baby_checkup::kFaceNeutral);
    // There is nothing to advance from before a thumbnail is chosen, and the last tool has no
    // successor, so thumb(activeTool + 1) stays in range.
    if (activeTool < 1 || activeTool >= baby_checkup::kToolCount) return;
    markWaiting(thumb(activeTool));
    engine::Sprite* next = thumb(activeTool + 1);
    // The thumbnail becomes due only after the wait, so onTouchBegan ignores taps on it until
    // then. It pulses from that point until chooseThumbnail stops it.
    next->runAction(engine::seq(engine::delay(baby_checkup::kNextThumbWaitSeconds),
                                engine::call([next] { markDue(next); }), pulseNow()));
}

void BabyCheckupView::AutoNext() {
    using baby_checkup::kFirstPageEnd, baby_checkup::kSecondPageEnd, baby_checkup::kToolCount;
    // panelPage names the page just finished: its thumbnails shrink to nothing and the next page's
    // grow to full size. The third page has no turn of its own, so any other value changes
    // nothing.
    if (panelPage == 1) {
        setPageScale(1, kFirstPageEnd, 0);
        setPageScale(kFirstPageEnd + 1, kSecondPageEnd, 1);
    } else if (panelPage == 2) {
        setPageScale(kFirstPageEnd + 1, kSecondPageEnd, 0);
        setPageScale(kSecondPageEnd + 1, kToolCount, 1);
    }
}

void BabyCheckupView::setPageScale(int first, int last, float scale) {
    // Both ends are included, and the scale is set at once, without animation.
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
    // Set immediately but read only when the timer fires, so a second call made before then would
    // also change which page the first one turns.
    panelPage = page;
    engine::Director::get().scheduler().scheduleOnce(this, "AutoNext", seconds,
                                                     [this] { AutoNext(); });
}

bool BabyCheckupView::hitBoxMeets(const engine::Node* target) const {
    // Any overlap of the two boxes counts, unlike boxContainsPosition, which needs the target's
    // position inside the box.
    return boxesMeet(toolHitBox, target);
}

namespace baby_checkup {

int readingPicture(engine::Random& random) {
    // The mask limits the draw to 0 up to the mask, and adding 1 fits pictures numbered from 1; a
    // mask of 7, for example, would give 1 to 8.
    return static_cast<int>(random.next() & kReadingPictureMask) + 1;
}

}  // namespace baby_checkup

}  // namespace game
