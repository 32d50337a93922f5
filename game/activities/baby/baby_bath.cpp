// The bath's handlers: toys into the tub, the side thumbnails, the tools over the baby and
// each step's ending.
#include "game/activities/baby/baby_bath.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/log.h"
#include "game/core/effects.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/fit.h"
#include "game/core/hand_indication.h"
#include "game/core/looping_sound.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"
#include "game/overlay/setting_panel.h"

// Runs the bath as a chain of drags: two toys go into the tub, then shampoo, head rinse, soap,
// body rinse and towel follow. The start of a touch stores what was taken in draggedToy or
// draggedTool, each move passes it to that tool's handler, and the release puts it back. The
// handlers place toolHitBox, change the opacity of the foam and drops it meets and count the
// finished ones. When a count reaches its mark, once() lets the step's ending run, which opens the
// next thumbnail or the shower. Tags, opacities and rinseMode carry progress from step to step.
game::setting_panel* BabyBath_setting = nullptr;
game::Hand_Indication* Bath_Hint = nullptr;

namespace game {

using namespace bath;

namespace {

// Opacity stays within 0..255 whatever step is added.
int clampedOpacity(int opacity) {
    // For example, 230 + 50 gives 255 rather than 280, and 5 - 10 gives 0 rather than a negative
    // opacity.
    return std::clamp(opacity, 0, 255);
}

}  // namespace

engine::Scene* BabyBathView::createScene() {
    return makeScene<BabyBathView>("BabyBathView");
}

bool BabyBathView::init() {
    // The handlers call Bath_Hint without a null check, so the hint layer has to be in place
    // before the first touch arrives.
    hint_.set(addHintLayer(this, kActivityHintZ));
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    buildElements();
    return true;
}

// The shower's loop must not play on into the next screen.
void BabyBathView::onExit() {
    stopShowerSound();
    Activity::onExit();
}

bool BabyBathView::once(Step step) {
    // The step's number is the index into ended_, so a new Step needs kStepCount raised with it.
    // Callers test their count before calling this; the other way round, the flag would be spent
    // before the step is finished.
    bool& ended = ended_[static_cast<size_t>(step)];
    if (ended) return false;
    ended = true;
    return true;
}

// ---- touch began ----

bool BabyBathView::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    // The tray slides, so the thumbnails are tested in its own space, while the shower is tested
    // against touchPoint in the layer. A toy goes before a tool, and one touch takes at most one
    // of them.
    trayPoint = tray->convertToNodeSpace(touch.getLocation());
    if (!pickToy()) pickTool();
    return true;
}

bool BabyBathView::pickToy() {
    for (int k = 1; k <= kToyCount; ++k) {
        engine::Sprite* thumb = toyThumbs[k];
        if (!boxContains(thumb, trayPoint) || thumb->getTag() == kToyPlacedTag ||
            !thumb->isVisible()) {
            continue;
        }
        playEffect(kClickSound);
        draggedToy = k;
        hint_->HideHand();
        thumb->setLocalZOrder(kHeldZ);
        thumb->setVisible(false);
        toyPictures[k]->setVisible(true);
        toyRings[k]->setVisible(true);
        return true;
    }
    return false;
}

// The tray's thumbnails are touched in the tray's space, the shower in the layer's.
void BabyBathView::pickTool() {
    const Tools::Row* row = kToolKit.pickWhere(
        *this,
        [this](const engine::Node* node) {
            return node->getParent() == tray ? trayPoint : touchPoint;
        },
        [this](const Tools::Row& r) { return mayPick(r); });
    if (!row) return;
    kToolKit.pick(*this, *row);
    if (row->extra.alsoSound) playEffect(row->extra.alsoSound);
    if (row->extra.rinse != Rinse::Nothing) rinseMode = static_cast<int32_t>(row->extra.rinse);
    draggedTool = row->tool;
    const bool showering = row->tool == static_cast<int>(Tool::Shower);
    if (showering) showerParticles->setVisible(true);
    showGlide(*row->extra.glide);
    if (showering) startShowerSound();
}

// The shower waits its turn; the towel waits until the body is rinsed; a tray tool needs its
// thumbnail on the tray.
bool BabyBathView::mayPick(const Tools::Row& row) const {
    switch (static_cast<Tool>(row.tool)) {
        case Tool::Shower:
            return isDue(shower);
        case Tool::Towel:
            return towelInUse->getTag() == kTowelReadyTag && towelThumb->isVisible();
        case Tool::Shampoo:
            return shampooThumb->isVisible();
        case Tool::Soap:
            return soapThumb->isVisible();
        case Tool::None:
            break;
    }
    return false;
}

void BabyBathView::follow(Tool tool) {
    kToolKit.follow(*this, *kToolKit.row(static_cast<int>(tool)), touchPoint);
}

// ---- side thumbnails ----

void BabyBathView::OnButtonThumbTap(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    const int tag = sender->getTag();
    engine::log("taggg buny %d", tag);
    // Tags 301 to 303 become indexes 0 to 2, so this handler may only be attached to buttons with
    // those tags.
    engine::Button* thumb = sideThumbs[tag - kFirstThumbTag];
    if (!isDue(thumb)) return;
    markUsed(thumb);
    playEffect(kItemBackSound);
    // The endings show their tool's thumbnail again, so each later case hides the one before it.
    // Case 0 has none to hide, as the toys' thumbnails were hidden when they were taken.
    switch (tag - kFirstThumbTag) {
        case 0:
            shampooThumb->setVisible(true);
            break;
        case 1:
            shampooThumb->setVisible(false);
            soapThumb->setVisible(true);
            break;
        case 2:
            soapThumb->setVisible(false);
            towelThumb->setVisible(true);
            break;
    }
    trayIn(kTrayInWaitAfterThumb);
}

// ---- moves ----

void BabyBathView::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    if (draggedToy > 0) toyPictures[draggedToy]->setPosition(touchPoint);
    // An ending sets draggedTool to None in the middle of a drag, so the remaining moves of that
    // touch change nothing.
    switch (static_cast<Tool>(draggedTool)) {
        case Tool::Shampoo:
            lather();
            break;
        case Tool::Shower:
            // With Nothing as the mode, the shower does not even follow the finger. rinseHead may
            // reset the mode itself, and the second test then fails as well.
            if (rinseMode == static_cast<int32_t>(Rinse::Head)) rinseHead();
            if (rinseMode == static_cast<int32_t>(Rinse::Body)) rinseBody();
            break;
        case Tool::Soap:
            soap();
            break;
        case Tool::Towel:
            dry();
            break;
        case Tool::None:
            break;
    }
}

void BabyBathView::lather() {
    follow(Tool::Shampoo);
    if (anyUnderTool(headFoam) && gateIdle()) {
        stopAllEffects();
        paceSound(kShampooSound, kLatherSoundSeconds);
        face->setTexture(kFaceFoamed);
    }
    headFoamCount += fillUnderTool(headFoam, kFoamStep, kFoamFullAbove).finished;
    if (headFoamCount >= kHeadFoamNeeded && once(Step::Shampoo)) endShampoo();
}

void BabyBathView::rinseHead() {
    if (touchPoint.y < kHeadRinseLowest) return;
    shower->setPosition(touchPoint);
    toolHitBox->setPosition(touchPoint +
                            kToolKit.row(static_cast<int>(Tool::Shower))->hitBoxOffset);
    headRinseDropCount += fillUnderTool(drops, kDropFillStep, kDropFullAbove).finished;
    if (headRinseDropCount >= kHeadRinseDropsNeeded && drops[0]->getTag() != kDropsHeadRinsed) {
        setAll(drops, kOpacityDue);
        drops[0]->setTag(kDropsHeadRinsed);
    }
    // The rinse's face is paced like a sound, though it plays none.
    if (anyUnderTool(headFoam) && gateIdle()) {
        face->setTexture(kFaceFoamed);
        soundGate->runAction(engine::delay(kLatherSoundSeconds));
    }
    headRinseCount += clearUnderTool(headFoam, kFoamStep, kFoamGoneBelow).finished;
    if (headRinseCount >= kHeadRinseNeeded && once(Step::HeadRinse)) endHeadRinse();
}

void BabyBathView::soap() {
    follow(Tool::Soap);
    if (anyUnderTool(bodyFoam) && gateIdle()) {
        face->setTexture(kFaceSoaped);
        stopAllEffects();
        paceSound(kSoapSound, kLatherSoundSeconds);
    }
    // The soap dries what the head rinse left on the body; nothing is counted.
    clearUnderTool(drops, kDropDryStep, kDropDryBelow);
    bodyFoamCount += fillUnderTool(bodyFoam, kFoamStep, kFoamFullAbove).finished;
    if (bodyFoamCount >= kBodyFoamNeeded && once(Step::Soap)) endSoap();
}

void BabyBathView::rinseBody() {
    if (touchPoint.y < kBodyRinseLowest) return;
    shower->setPosition(touchPoint);
    toolHitBox->setPosition(touchPoint +
                            kToolKit.row(static_cast<int>(Tool::Shower))->hitBoxOffset);
    const Pass foam = clearUnderTool(bodyFoam, kFoamStep, kFoamGoneBelow);
    if (foam.touched > 0) face->setTexture(kFaceWet);
    bodyRinseCount += foam.finished;
    bodyRinseDropCount += fillUnderTool(drops, kDropFillStep, kDropFullAbove).finished;
    if (bodyRinseDropCount >= kBodyRinseDropsNeeded && drops[0]->getTag() != kDropsBodyRinsed) {
        setAll(drops, kOpacityDue);
        drops[0]->setTag(kDropsBodyRinsed);
    }
    if (bodyRinseCount >= kBodyRinseNeeded && bodyFoam[0]->getTag() != kFoamRinsed) {
        setAll(bodyFoam, 0);
        bodyFoam[0]->setTag(kFoamRinsed);
    }
    if (drops[0]->getTag() == kDropsBodyRinsed && bodyFoam[0]->getTag() == kFoamRinsed &&
        once(Step::BodyRinse)) {
        endBodyRinse();
    }
}

void BabyBathView::dry() {
    follow(Tool::Towel);
    if (anyUnderTool(drops) && gateIdle()) {
        face->setTexture(kFaceWet);
        paceSound(kTowelSound, kTowelSoundSeconds);
    }
    dryCount += clearUnderTool(drops, kDropDryStep, kDropDryBelow).finished;
    // At least, not exactly: two drops dried in one move may step over the mark.
    if (dryCount >= kDryNeeded && once(Step::Towel)) endBath();
}

// ---- foam and drops under the tool ----

bool BabyBathView::anyUnderTool(std::span<engine::Sprite* const> sprites) const {
    // Only overlap counts, not opacity: foam that is already full or gone still keeps the sound
    // and the face going.
    for (const engine::Sprite* sprite : sprites) {
        if (hits(sprite)) return true;
    }
    return false;
}

// Every sprite under the tool that is not full yet rises by `step`; one past `fullAbove` is
// full at once.
BabyBathView::Pass BabyBathView::fillUnderTool(std::span<engine::Sprite* const> sprites, int step,
                                               int fullAbove) {
    Pass pass;
    for (engine::Sprite* sprite : sprites) {
        if (!hits(sprite) || isDue(sprite)) continue;
        ++pass.touched;
        hint_->HideHand();
        sprite->setOpacity(clampedOpacity(sprite->getOpacity() + step));
        if (sprite->getOpacity() > fullAbove) {
            markDue(sprite);
            ++pass.finished;
        }
    }
    return pass;
}

// Every sprite under the tool that still shows fades by `step`; one below `goneBelow` is gone
// at once.
BabyBathView::Pass BabyBathView::clearUnderTool(std::span<engine::Sprite* const> sprites, int step,
                                                int goneBelow) {
    Pass pass;
    for (engine::Sprite* sprite : sprites) {
        if (!hits(sprite) || sprite->getOpacity() == 0) continue;
        ++pass.touched;
        hint_->HideHand();
        sprite->setOpacity(clampedOpacity(sprite->getOpacity() - step));
        if (sprite->getOpacity() < goneBelow) {
            sprite->setOpacity(0);
            ++pass.finished;
        }
    }
    return pass;
}

// ---- step endings ----

void BabyBathView::endShampoo() {
    setAll(headFoam, kOpacityDue);
    shampooInUse->setVisible(false);
    shampooThumb->setVisible(true);
    pulseShampooThumb();
    trayOut();
    face->setTexture(kFaceCalm);
    stepSparkle(this, kHeadBurstAt, kBurstZ);
    hint_->Apprisiation();
    markWaiting(sideThumbs[0]);
    markDue(shower);
    pulseShower();
    draggedTool = static_cast<int32_t>(Tool::None);
}

void BabyBathView::endHeadRinse() {
    stopShowerSound();
    rinseMode = static_cast<int32_t>(Rinse::Nothing);
    setAll(headFoam, 0);
    parkShower();
    stepSparkle(this, kRinseBurstAt, kBurstZ);
    face->setTexture(kFaceCalm);
    markDue(sideThumbs[1]);
    hint_->Apprisiation();
    draggedTool = static_cast<int32_t>(Tool::None);
}

void BabyBathView::endSoap() {
    face->setTexture(kFaceCalm);
    setAll(bodyFoam, kOpacityDue);
    setAll(drops, 0);
    soapInUse->setVisible(false);
    soapThumb->setVisible(true);
    trayOut();
    stepSparkle(this, kBodyBurstAt, kBurstZ);
    hint_->Apprisiation();
    markDue(shower);
    markWaiting(sideThumbs[1]);
    pulseShower();
    towelInUse->setTag(kTowelReadyTag);
    draggedTool = static_cast<int32_t>(Tool::None);
}

// The body rinse ends without the sparkle sound, only the burst.
void BabyBathView::endBodyRinse() {
    stopShowerSound();
    face->setTexture(kFaceCalm);
    rinseMode = static_cast<int32_t>(Rinse::Nothing);
    parkShower();
    markWaiting(sideThumbs[1]);
    markDue(sideThumbs[2]);
    burst(kRinseBurstAt);
    hint_->Apprisiation();
    draggedTool = static_cast<int32_t>(Tool::None);
}

void BabyBathView::endBath() {
    setAll(drops, 0);
    drops[0]->setTag(kDropsDried);
    markWaiting(sideThumbs[2]);
    face->setTexture(kFaceCalm);
    trayOut();
    activityDone(overlay_.get());
    addCelebration(this);
    towelInUse->setPosition(kTowelGoneAt);
    towelThumb->setPosition(kTowelGoneAt);
    towelInUse->setVisible(false);
    towelThumb->setVisible(true);
    hint_->Apprisiation();
    draggedTool = static_cast<int32_t>(Tool::None);
}

// ---- release ----

void BabyBathView::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    // Copied before logTouchEnd is handed the counter, so the line below prints the number this
    // touch began with.
    const int count = touchEndCount;
    logTouchEnd(touchEndCount, touchPoint);
    engine::log("Drops[%d]->setPosition(%.0f,%.0f);", count, touchPoint.x, touchPoint.y);
    // Only a toy in the hand is let go; a touch that held none leaves the toys alone.
    if (draggedToy > 0) releaseToy();
    releaseTool();
}

void BabyBathView::releaseToy() {
    const int k = draggedToy;
    draggedToy = 0;
    if (!boxContainsPosition(toyPictures[k], toyRings[k])) {
        // A miss undoes pickToy: the thumbnail returns and the picture and ring are hidden, so the
        // toy can be taken again.
        toyThumbs[k]->setVisible(true);
        toyPictures[k]->setVisible(false);
        toyRings[k]->setVisible(false);
        showToyHint();
        return;
    }
    placeToy(k);
}

void BabyBathView::placeToy(int k) {
    toyRings[k]->setVisible(false);
    toyPictures[k]->setPosition(toyRings[k]->getPosition());
    toyPictures[k]->setTexture(engine::formatString(kFloatingToy, k));
    // One wobble takes 0.9 seconds: narrower, then flatter, then back to full size.
    toyPictures[k]->runAction(
        engine::repeat(engine::seq(engine::scaleTo(kToyWobbleSeconds, 0.9f, 1.0f),
                                   engine::scaleTo(kToyWobbleSeconds, 1.0f, 0.9f),
                                   engine::scaleTo(kToyWobbleSeconds, 1.0f, 1.0f)),
                       kForever));
    // pickToy skips this tag, so a placed toy cannot be taken a second time.
    toyThumbs[k]->setTag(kToyPlacedTag);
    stepSparkle(this, kToyBurstAt, kBurstZ);
    ++toysPlaced;
    if (toysPlaced == 1) {
        trayOut();
        // Both actions run on the tray side by side, so this wait must outlast trayOut. That one
        // ends after 0.4 + 0.7 = 1.1 seconds; this waits 2.1, swaps the thumbnails while the tray
        // is out and is back in at 2.8.
        tray->runAction(engine::seq(engine::delay(kTrayOutWait + kTraySlideSeconds + kTraySwapWait),
                                    engine::call([this] {
                                        toyThumbs[1]->setVisible(false);
                                        toyThumbs[2]->setVisible(true);
                                    }),
                                    engine::moveTo(kTraySlideSeconds, kTrayIn)));
        // Comes after toysPlaced was raised, so the hint already points to the second ring.
        showToyHint();
    } else {
        trayOut();
        // Both toys are in, so the shampoo's side thumbnail opens and the washing can start.
        markDue(sideThumbs[0]);
    }
}

// The hint glides from the tray to the ring of the toy that is due.
void BabyBathView::showToyHint() {
    const bool first = toysPlaced == 0;
    hint_->OneWayMove(first ? kFirstToyHintFrom : kSecondToyHintFrom,
                          toyRings[first ? 1 : 2]->getPosition(), 0, 0, kBabyHintScale,
                          kHintForever);
}

// The kit puts the tool back; the glide, the shampoo's pulse and the shower's water and sound
// are the bath's own.
void BabyBathView::releaseTool() {
    const Tools::Row* row = kToolKit.row(draggedTool);
    if (!row) return;
    hint_->HideHand();
    const Tool tool = static_cast<Tool>(row->tool);
    if (tool == Tool::Shower) stopShowerSound();
    kToolKit.release(*this, *row);
    if (tool == Tool::Shampoo) pulseShampooThumb();
    if (tool == Tool::Shower) showerParticles->setVisible(false);
    draggedTool = static_cast<int32_t>(Tool::None);
}

// ---- helpers ----

void BabyBathView::trayOut() {
    tray->runAction(
        engine::seq(engine::delay(kTrayOutWait), engine::moveTo(kTraySlideSeconds, trayOutAt())));
}

// The tray waits beyond the right edge, out of sight however wide the window.
engine::Vec2 BabyBathView::trayOutAt() const {
    return outOfSightRight(tray, kTrayOut);
}

void BabyBathView::trayIn(double wait) {
    tray->runAction(engine::seq(engine::delay(wait), engine::moveTo(kTraySlideSeconds, kTrayIn)));
}

void BabyBathView::showGlide(const Glide& glide) {
    hint_->TowMove(glide.p1, glide.p2, glide.p3, kGlideRotation, kGlideDelay, kHintScale,
                       kHintForever);
}

void BabyBathView::burst(engine::Vec2 at) {
    addBurst(this, kStepDoneParticle, at, kBurstZ, "stepBurst");
}

// The shower's own pulse starts at once, without the first wait of the tray's icons.
void BabyBathView::pulseShower() {
    startPulse(shower, 0);
}

// The shampoo pulses on the tray from the start; picking it up stops the pulse, and it comes
// back whenever the bottle returns to the tray.
void BabyBathView::pulseShampooThumb() {
    shampooThumb->runAction(pulseNow());
}

void BabyBathView::parkShower() {
    shower->setPosition(kShowerHome);
    showerParticles->setVisible(false);
    // Pairs with markDue(shower) in endShampoo and endSoap, on which the isDue test in pickTool
    // depends.
    markWaiting(shower);
}

// One shower loop at most: a loop whose touch never ended is stopped before a new one starts.
void BabyBathView::startShowerSound() {
    startLoop(showerSoundId, kShowerSound);
}

void BabyBathView::stopShowerSound() {
    // Called on release, by both rinse endings and on exit, so it also runs when no loop is
    // playing and showerSoundId is 0.
    stopLoop(showerSoundId);
}

bool BabyBathView::hits(const engine::Node* target) const {
    // The answer holds for where toolHitBox stands now, so a handler has to move the box before
    // asking.
    return boxesMeet(toolHitBox, target);
}

bool BabyBathView::gateIdle() const {
    // The SoundGate object is temporary; the wait itself runs on the soundGate sprite, so it lasts
    // between moves and is shared by all tools.
    return SoundGate(soundGate).idle();
}

void BabyBathView::paceSound(const char* sound, double seconds) {
    SoundGate(soundGate).play(sound, seconds);
}

template <size_t N>
void BabyBathView::setAll(engine::Sprite* const (&sprites)[N], int opacity) {
    // The array's length comes from its type, so no sprite is left out. Only opacity changes; tags
    // and counts stay as they are.
    for (engine::Sprite* sprite : sprites) sprite->setOpacity(opacity);
}

}  // namespace game
