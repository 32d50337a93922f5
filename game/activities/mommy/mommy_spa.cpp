// The spa's handlers: picking a tool up, working with it on the face, and each step's ending.
#include "game/activities/mommy/mommy_spa.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/random.h"
#include "game/core/hand_indication.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* Spa_Setting = nullptr;
game::Hand_Indication* Spa_hint = nullptr;

namespace game {

using spa::Tool;

namespace {

constexpr int kOverlayZ = 50;
constexpr int kHintZ = 10;
constexpr int kPlacedTag = 1;

constexpr Tool kEyeMasks[] = {Tool::LeftEyeMask, Tool::RightEyeMask};

void playEffect(const char* file) {
    engine::audio().playEffect(file);
}
void stopAllEffects() {
    engine::audio().stopAllEffects();
}

bool isPlaced(const engine::Node* mask) {
    return mask->getTag() == kPlacedTag;
}

}  // namespace

engine::Scene* MommySpa::createScene() {
    return makeScene<MommySpa>("MommySpa");
}

MommySpa::~MommySpa() {
    // The pointers are cleared only while they still name this screen's layers: a new spa
    // built during the fade has already put its own there.
    if (Spa_Setting == ownOverlay_) Spa_Setting = nullptr;
    if (Spa_hint == ownHint_) Spa_hint = nullptr;
}

bool MommySpa::init() {
    Spa_Setting = ownOverlay_ = setting_panel::create();
    addChild(Spa_Setting, kOverlayZ);
    Spa_Setting->IntroText();
    Spa_hint = ownHint_ = Hand_Indication::create();
    if (Spa_hint->getName().empty()) Spa_hint->setName("Hand_Indication");
    addChild(Spa_hint, kHintZ);
    buildElements();
    return true;
}

// Leaving the screen must not leave the shower running into the next one.
void MommySpa::onExit() {
    stopShowerSound();
    Activity::onExit();
}

// ---- eyes ----

void MommySpa::EyeBlinking() {
    eyesClosed->stopAllActions();
    eyesClosed->setVisible(false);
    const int wait = engine::sharedRandom().uniformInt(spa::kBlinkWaitMin, spa::kBlinkWaitMax);
    eyesClosed->runAction(engine::repeatForever(
        engine::seq(engine::delay(wait), engine::blink(spa::kBlinkSeconds, 1))));
}

void MommySpa::EyeClose() {
    eyesClosed->stopAllActions();
    eyesClosed->setVisible(true);
}

// ---- picking up ----

bool MommySpa::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    // Every pickable icon under the finger is picked in turn; the last one is the tool held.
    for (int i = 0; i < spa::kToolCount; ++i) {
        if (!mayPickUp(i)) continue;
        toolIcons[i]->stopAllActions();
        toolInUse[i]->stopAllActions();
        playEffect(kClickSound);
        playEffect(kClickSound);
        selectedTool = i + 1;
        EyeClose();
        pickUp(static_cast<Tool>(i + 1));
    }
    return true;
}

bool MommySpa::mayPickUp(int index) const {
    engine::Sprite* candidate = toolIcons[index];
    if (!candidate->getBoundingBox().containsPoint(touchPoint)) return false;
    if (candidate->getOpacity() != kOpacityDue) return false;
    // Tools 9 and 10 share one spot: while one eye still waits for its mask, the icon of the
    // mask already on steps aside, or it would keep answering in the other's place.
    const Tool tool = static_cast<Tool>(index + 1);
    if (tool == Tool::LeftEyeMask) return !(isPlaced(eyeMaskLeft) && !isPlaced(eyeMaskRight));
    if (tool == Tool::RightEyeMask) return !(isPlaced(eyeMaskRight) && !isPlaced(eyeMaskLeft));
    return true;
}

void MommySpa::pickUp(Tool tool) {
    const spa::ToolEntry& entry = spa::toolEntry(tool);
    switch (entry.pickUp) {
        case spa::PickUp::GlidingHand:
            showGlidingHand();
            break;
        case spa::PickUp::ShowerOn:
            showGlidingHand();
            startShowerSound();
            showerParticles->resetSystem();
            break;
        case spa::PickUp::NoseRing:
            noseRing->setVisible(true);
            icon(tool)->setTexture(spa::kNoseStripHeldIcon);
            break;
        case spa::PickUp::PimpleRings:
            // The rings of pimples already gone stay invisible: their scale is 0.
            for (engine::ParticleSystem* ring : pimpleRings) ring->setVisible(true);
            break;
        case spa::PickUp::EyebrowArrows:
            pointAtFirstPiece(eyebrowDirtRight);
            pointAtFirstPiece(eyebrowDirtLeft);
            break;
        case spa::PickUp::EyeArrow:
            if (!isPlaced(eyeMask(tool))) {
                Spa_hint->ArrowHint(entry.arrowAt, spa::kEyeArrowRotation, 0, spa::kHintScale,
                                    spa::kHintForever);
            }
            break;
    }
}

void MommySpa::showGlidingHand() {
    Spa_hint->TowMove(spa::kGlideFrom, spa::kGlideVia, spa::kGlideTo, 0, 0, spa::kHintScale,
                      spa::kHintForever);
}

void MommySpa::pointAtFirstPiece(std::span<engine::Sprite* const> pieces) {
    for (engine::Sprite* piece : pieces) {
        if (piece->getOpacity() != kOpacityDue) continue;
        Spa_hint->ArrowHint(piece->getPosition(), 0, 0, spa::kHintScale, spa::kHintForever);
        return;
    }
}

// ---- working ----

void MommySpa::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    const Tool tool = static_cast<Tool>(selectedTool);
    if (tool == Tool::None) return;
    placeTool(tool);
    switch (tool) {
        case Tool::FaceMask:
            spreadMask();
            break;
        case Tool::Shower:
            rinseMask();
            break;
        case Tool::Towel:
            wipeDrops(dropWipeCount, tool);
            break;
        case Tool::Steamer:
            steamFace();
            break;
        case Tool::SecondTowel:
            wipeDrops(secondDropWipeCount, tool);
            break;
        case Tool::NoseStrip:
            applyStripIfOnNose();
            break;
        case Tool::PimpleTool:
            removePimples();
            break;
        case Tool::EyebrowTool:
            cleanEyebrows();
            break;
        case Tool::LeftEyeMask:
            placeEyeMask(eyeMaskLeft, eyeDirtLeft, tool);
            break;
        case Tool::RightEyeMask:
            placeEyeMask(eyeMaskRight, eyeDirtRight, tool);
            break;
        case Tool::None:
            break;
    }
}

void MommySpa::placeTool(Tool tool) {
    const spa::ToolEntry& entry = spa::toolEntry(tool);
    inUse(tool)->setVisible(true);
    inUse(tool)->setPosition(touchPoint + entry.inUseOffset);
    if (entry.iconHiddenWhileHeld) icon(tool)->setVisible(false);
    toolHitBox->setPosition(touchPoint + entry.hitBoxOffset);
    toolHitBox->setScale(entry.hitBoxScale);
}

void MommySpa::spreadMask() {
    if (!boxesMeet(faceMask) || faceMask->getOpacity() > spa::kMaskSpreadUntil) return;
    Spa_hint->HideHand();
    if (soundGateIdle()) paceSound(spa::kMaskSpreadSound, spa::kMaskSpreadSoundSeconds);
    faceMask->setOpacity(faceMask->getOpacity() + spa::kMaskSpreadStep);
    if (faceMask->getOpacity() >= spa::kMaskSpreadDone) endStep(Tool::FaceMask);
}

void MommySpa::rinseMask() {
    if (!boxesMeet(faceMask) || faceMask->getOpacity() < spa::kMaskRinseFrom) return;
    Spa_hint->HideHand();
    faceMask->setOpacity(faceMask->getOpacity() - spa::kMaskRinseStep);
    for (engine::Sprite* drop : waterDrops)
        drop->setOpacity(drop->getOpacity() + spa::kDropWetStep);
    if (faceMask->getOpacity() <= spa::kMaskRinseDone) endStep(Tool::Shower);
}

void MommySpa::wipeDrops(int32_t& wipeCount, Tool tool) {
    for (engine::Sprite* drop : waterDrops) {
        if (!boxesMeet(drop) || drop->getOpacity() == 0) continue;
        Spa_hint->HideHand();
        drop->setOpacity(drop->getOpacity() - spa::kDropWipeStep);
        if (soundGateIdle()) paceSound(spa::kTowelSound, spa::kTowelSoundSeconds);
        if (drop->getOpacity() <= spa::kDropWipedAt) {
            drop->setOpacity(0);
            ++wipeCount;
        }
    }
    // At least, not exactly: two drops wiped in one move may step over the mark.
    if (wipeCount >= spa::kDropsToWipe) endStep(tool);
}

void MommySpa::steamFace() {
    for (engine::Sprite* point : steamPoints) {
        if (!boxesMeet(point) || point->getOpacity() != kOpacityDue) continue;
        Spa_hint->HideHand();
        // The steam needs time to work: a point counts only after it has settled, and every
        // pass over a point that has not settled yet counts once more.
        point->runAction(
            engine::seq(engine::delay(spa::kSteamSettleSeconds), engine::call([this, point] {
                            ++steamCount;
                            point->setOpacity(kOpacityUsed);
                        })));
    }
    for (engine::Sprite* drop : waterDrops) {
        if (boxesMeet(drop)) drop->setOpacity(drop->getOpacity() + spa::kDropWetStep);
    }
    if (soundGateIdle()) {
        stopAllEffects();
        paceSound(spa::kSteamSound, spa::kSteamSoundSeconds);
    }
    if (steamCount >= spa::kSteamHitsNeeded) endStep(Tool::Steamer);
}

void MommySpa::applyStripIfOnNose() {
    if (!boxesMeet(noseStrip) || noseStrip->isVisible()) return;
    endStep(Tool::NoseStrip);
}

void MommySpa::removePimples() {
    for (int k = 0; k < spa::kPimpleCount; ++k) {
        engine::Sprite* pimple = pimples[k];
        if (!boxesMeet(pimple) || pimple->getOpacity() != kOpacityDue) continue;
        pimpleRings[k]->setScale(0);
        pimple->setOpacity(kOpacityUsed);
        pimple->setScale(0);
        playEffect(kClickSound);
        const bool wasLast = pimpleCount >= spa::kPimpleCount - 1;
        ++pimpleCount;
        if (wasLast) {
            endStep(Tool::PimpleTool);
            return;
        }
    }
}

void MommySpa::cleanEyebrows() {
    for (int k = 0; k < spa::kEyebrowPieceCount; ++k) {
        engine::Sprite* left = eyebrowDirtLeft[k];
        engine::Sprite* right = eyebrowDirtRight[k];
        if (boxesMeet(left) && left->getOpacity() == kOpacityDue) {
            removeEyebrowPiece(left);
        } else if (boxesMeet(right) && right->getOpacity() == kOpacityDue) {
            removeEyebrowPiece(right);
        }
        if (selectedTool == 0) return;
    }
}

void MommySpa::removeEyebrowPiece(engine::Sprite* piece) {
    piece->setOpacity(kOpacityUsed);
    piece->runAction(engine::moveBy(spa::kEyebrowFallSeconds, spa::kEyebrowFall));
    playEffect(spa::kEyebrowSound);
    ++eyebrowCount;
    inUse(Tool::EyebrowTool)
        ->runAction(engine::animate({spa::kTweezerOpen, spa::kTweezerShut, spa::kTweezerOpen},
                                    spa::kTweezerFrameSeconds));
    Spa_hint->HideArrow();
    if (eyebrowCount == spa::kEyebrowPiecesTotal) endStep(Tool::EyebrowTool);
}

void MommySpa::placeEyeMask(engine::Sprite* mask, engine::Sprite* eyeDirt, Tool tool) {
    if (toolHitBox->getPosition().distance(mask->getPosition()) >= spa::kEyeMaskReach) return;
    if (mask->isVisible()) return;
    mask->setTag(kPlacedTag);
    Spa_hint->HideArrow();
    playEffect(kClickSound);
    inUse(tool)->setScale(0);
    mask->setVisible(true);
    eyeDirt->setVisible(false);
    selectedTool = 0;
    const bool second = eyeMaskCount == 1;
    ++eyeMaskCount;
    if (second) endActivity();
}

// ---- step endings ----

void MommySpa::endStep(Tool tool) {
    const spa::ToolEntry& entry = spa::toolEntry(tool);
    if (entry.hideHandAtEnd) Spa_hint->HideHand();
    switch (tool) {
        case Tool::FaceMask:
            faceDirt->setVisible(false);
            faceDirt->setOpacity(0);
            stopAllEffects();
            faceMask->setOpacity(kOpacityDue);
            break;
        case Tool::Shower:
            stopShowerSound();
            faceMask->setOpacity(0);
            showerParticles->stopSystem();
            break;
        case Tool::Steamer:
            for (engine::Sprite* point : steamPoints) point->setOpacity(spa::kSteamedOpacity);
            break;
        case Tool::NoseStrip:
            applyStrip();
            break;
        case Tool::PimpleTool:
            for (engine::ParticleSystem* ring : pimpleRings) ring->setScale(0);
            pimpleCount = 0;
            toolHitBox->setScale(1);
            break;
        case Tool::EyebrowTool:
            toolHitBox->setScale(1);
            break;
        default:
            break;
    }
    if (entry.dropsAtEnd == spa::Drops::Wet) setDropOpacity(kOpacityDue);
    if (entry.dropsAtEnd == spa::Drops::Dry) setDropOpacity(0);

    const Tool following[] = {static_cast<Tool>(static_cast<int>(tool) + 1)};
    if (tool == Tool::EyebrowTool) {
        handOver(tool, kEyeMasks);
    } else {
        handOver(tool, following);
    }
    // The strip's praise waits until it has been peeled off.
    if (tool == Tool::NoseStrip) {
        stopAllEffects();
    } else {
        finishFeedback();
        scheduleNextToolEntry(entry);
    }
    selectedTool = 0;
}

void MommySpa::applyStrip() {
    noseRing->setVisible(false);
    noseStrip->setVisible(true);
    noseDirt->runAction(engine::seq(engine::delay(spa::kNoseDirtGoesSeconds), engine::hide()));
    noseStrip->runAction(engine::seq(engine::show(), engine::delay(spa::kStripSitsSeconds),
                                     engine::moveTo(spa::kStripPeelSeconds, spa::kStripGoneAt),
                                     engine::call([] { playEffect(spa::kBandageSound); }),
                                     engine::delay(spa::kStripAfterSoundSeconds),
                                     engine::call([this] { peelStrip(); })));
    inUse(Tool::NoseStrip)->setScale(0);
}

void MommySpa::peelStrip() {
    finishFeedback();
    scheduleNextToolEntry(spa::toolEntry(Tool::NoseStrip));
}

void MommySpa::scheduleNextToolEntry(const spa::ToolEntry& entry) {
    if (entry.nextToolPhase == 0) return;
    nextToolPhase = entry.nextToolPhase;
    engine::Director::get().scheduler().scheduleOnce(this, "NextToolEntry", entry.nextToolDelay,
                                                     [this] { NextToolEntry(); });
}

// Only the icon handed the turn is left at full opacity, and only that one can be picked up.
void MommySpa::handOver(Tool finished, std::span<const Tool> next) {
    const spa::ToolEntry& entry = spa::toolEntry(finished);
    icon(finished)->setOpacity(kOpacityWaiting);
    for (Tool tool : next) {
        icon(tool)->setOpacity(kOpacityDue);
        startPulse(icon(tool));
        if (!spa::toolEntry(tool).iconShownAtRest) icon(tool)->setVisible(false);
    }
    if (entry.inUseShownAtRest) {
        inUse(finished)->setOpacity(kOpacityWaiting);
    } else {
        inUse(finished)->setVisible(false);
    }
    icon(finished)->setVisible(true);
    icon(finished)->setPosition(entry.panelPosition);
    inUse(finished)->setPosition(entry.panelPosition);
}

void MommySpa::finishFeedback() {
    stopAllEffects();
    playEffect(kStepDoneSound);
    engine::ParticleSystem* burst = engine::ParticleSystem::create(kStepDoneParticle);
    burst->setName("stepBurst");
    burst->setPosition(spa::kStepBurstAt);
    addChild(burst, spa::kStepBurstZ);
    Spa_hint->Apprisiation();
}

void MommySpa::endActivity() {
    for (engine::Sprite* mask : {eyeMaskLeft, eyeMaskRight}) {
        const engine::Vec2 away = mask->getPosition() - engine::Vec2{0, spa::kMasksLeaveDrop};
        mask->runAction(engine::seq(engine::delay(spa::kMasksRestSeconds),
                                    engine::moveTo(spa::kMasksLeaveSeconds, away)));
    }
    icon(Tool::LeftEyeMask)->setOpacity(kOpacityWaiting);
    Spa_Setting->OpenSetting_Pannal();
    stopAllEffects();
    playEffect(kActivityDoneSound);
    runAction(engine::seq(engine::delay(spa::kCelebrationDelaySeconds),
                          engine::call([this] { celebrate(); })));
}

void MommySpa::celebrate() {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(kCelebrationParticle);
    burst->setName("celebration");
    const engine::Size win = engine::Director::get().getWinSize();
    burst->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(burst, kCelebrationZ);
    Spa_hint->Apprisiation();
}

// ---- release ----

void MommySpa::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchLogCount_, touchPoint);
    EyeBlinking();
    releaseTool(static_cast<Tool>(selectedTool));
    selectedTool = 0;
}

void MommySpa::releaseTool(Tool tool) {
    switch (tool) {
        case Tool::FaceMask:
            Spa_hint->HideHand();
            stopAllEffects();
            returnToPanel(tool);
            break;
        case Tool::Shower:
            Spa_hint->HideHand();
            stopShowerSound();
            showerParticles->stopSystem();
            returnToPanel(tool);
            break;
        case Tool::Towel:
        case Tool::SecondTowel:
            Spa_hint->HideHand();
            stopAllEffects();
            returnToPanel(tool);
            break;
        case Tool::Steamer:
            // The steam sound may start again at once with the next touch.
            soundGate->stopAllActions();
            Spa_hint->HideHand();
            stopAllEffects();
            returnToPanel(tool);
            break;
        case Tool::NoseStrip:
            noseRing->setVisible(false);
            Spa_hint->HideHand();
            stopAllEffects();
            inUse(tool)->setVisible(false);
            icon(tool)->setTexture(spa::toolEntry(tool).iconFile);
            break;
        case Tool::PimpleTool:
            for (engine::ParticleSystem* ring : pimpleRings) ring->setVisible(false);
            toolHitBox->setScale(1);
            stopAllEffects();
            returnToPanel(tool);
            break;
        case Tool::EyebrowTool:
            stopAllEffects();
            returnToPanel(tool);
            break;
        case Tool::LeftEyeMask:
        case Tool::RightEyeMask:
            Spa_hint->HideArrow();
            stopAllEffects();
            returnToPanel(tool);
            break;
        case Tool::None:
            break;
    }
}

// The picture jumps back without animation or sound; the work done so far stays.
void MommySpa::returnToPanel(Tool tool) {
    const spa::ToolEntry& entry = spa::toolEntry(tool);
    icon(tool)->setVisible(entry.iconShownAtRest);
    icon(tool)->setPosition(entry.panelPosition);
    if (!entry.inUseShownAtRest) inUse(tool)->setVisible(false);
    inUse(tool)->setPosition(entry.panelPosition + entry.inUseRestOffset);
}

// ---- panel ----

void MommySpa::NextToolEntry() {
    playEffect(kItemBackSound);
    const engine::Vec2 leftOff{spa::kLeftPanelOffset, 0};
    auto moveIcons = [this](Tool first, Tool last, engine::Vec2 shift) {
        for (int t = static_cast<int>(first); t <= static_cast<int>(last); ++t) {
            const Tool tool = static_cast<Tool>(t);
            icon(tool)->setPosition(spa::toolEntry(tool).panelPosition + shift);
        }
    };
    if (nextToolPhase == 1) {
        moveIcons(Tool::FaceMask, Tool::Towel, leftOff);
        inUse(Tool::FaceMask)->setPosition(spa::kFirstInUseGoneAt);
        moveIcons(Tool::Steamer, Tool::NoseStrip, {});
    } else if (nextToolPhase == 2) {
        moveIcons(Tool::Steamer, Tool::NoseStrip, leftOff);
        moveIcons(Tool::PimpleTool, Tool::RightEyeMask, {});
        for (Tool mask : kEyeMasks) {
            inUse(mask)->setVisible(true);
            inUse(mask)->setPosition(spa::toolEntry(mask).panelPosition +
                                     spa::toolEntry(mask).inUseRestOffset);
        }
        icon(Tool::RightEyeMask)->setVisible(false);
    }
}

// ---- helpers ----

void MommySpa::startPulse(engine::Node* node) {
    node->runAction(
        engine::seq(engine::delay(kPulseStartSeconds),
                    engine::repeat(engine::seq(engine::scaleTo(kPulseHalfSeconds, kPulseLowScale),
                                               engine::scaleTo(kPulseHalfSeconds, 1.0f)),
                                   kForever)));
}

void MommySpa::setDropOpacity(int opacity) {
    for (engine::Sprite* drop : waterDrops) drop->setOpacity(opacity);
}

bool MommySpa::boxesMeet(const engine::Node* target) const {
    return toolHitBox->getBoundingBox().intersectsRect(target->getBoundingBox());
}

// soundGate runs no action of its own, so a running delay on it means a paced sound plays.
bool MommySpa::soundGateIdle() const {
    return soundGate->getNumberOfRunningActions() == 0;
}

void MommySpa::paceSound(const char* sound, double seconds) {
    playEffect(sound);
    soundGate->runAction(engine::delay(seconds));
}

// One shower loop at most: a loop whose touch never ended is stopped before a new one starts,
// so none is left playing that nothing can stop.
void MommySpa::startShowerSound() {
    stopShowerSound();
    showerSoundId = engine::audio().playEffect(spa::kShowerSound, true);
}

void MommySpa::stopShowerSound() {
    if (showerSoundId == 0) return;
    engine::audio().stopEffect(showerSoundId);
    showerSoundId = 0;
}

engine::Sprite* MommySpa::icon(Tool tool) const {
    return toolIcons[static_cast<int>(tool) - 1];
}
engine::Sprite* MommySpa::inUse(Tool tool) const {
    return toolInUse[static_cast<int>(tool) - 1];
}
engine::Sprite* MommySpa::eyeMask(Tool tool) const {
    return tool == Tool::LeftEyeMask ? eyeMaskLeft : eyeMaskRight;
}

}  // namespace game
