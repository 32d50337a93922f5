// The spa's handlers: picking a tool up, working with it on the face, and each step's ending.
#include "game/activities/mommy/mommy_spa.h"

#include "engine/action.h"
#include "engine/director.h"
#include "game/core/blink.h"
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

// Runs the spa as a fixed order of tools worked over the face. A touch on a due icon sets
// selectedTool and starts that tool's hint or sound, and moves place the tool and change
// opacities, which serve both as what is seen and as the record of progress. When a threshold is
// reached, endStep tidies the face, hands the turn to the next icon and clears selectedTool, so
// the rest of that touch does nothing. The two eye masks come last, in either order, and bypass
// endStep; the second one ends the activity. A tool released early goes back to its place, but its
// progress is kept.
game::setting_panel* Spa_Setting = nullptr;
game::Hand_Indication* Spa_hint = nullptr;

namespace game {

using spa::Tool;

namespace {

constexpr int kHintZ = 10;
// Marks an eye mask that is already on the face, so that picking its tool shows no arrow.
constexpr int kPlacedTag = 1;

// Both masks become due together after the eyebrows, the one place where a step hands over to two
// tools.
constexpr Tool kEyeMasks[] = {Tool::LeftEyeMask, Tool::RightEyeMask};

bool isPlaced(const engine::Node* mask) {
    return mask->getTag() == kPlacedTag;
}

}  // namespace

engine::Scene* MommySpa::createScene() {
    return makeScene<MommySpa>("MommySpa");
}

bool MommySpa::init() {
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    hint_.set(addHintLayer(this, kHintZ));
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
    restartMotherBlink(eyesClosed);
}

void MommySpa::EyeClose() {
    // Actions still running on the picture are stopped first, so that none of them can hide the
    // closed eyes while a tool is held.
    eyesClosed->stopAllActions();
    eyesClosed->setVisible(true);
}

// ---- picking up ----

bool MommySpa::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    // Every pickable icon under the finger is picked in turn; the last one is the tool held
    // (tool 10's icon lies inside tool 9's, so both eyes stay reachable).
    spa::kToolKit.pickEveryAt(
        *this, touchPoint, [this](const spa::ToolEntry& row) { return isDue(icon(toolOf(row))); },
        [this](const spa::ToolEntry& row) {
            // Every pick-up clicks twice at the same moment: once from the row, once here.
            playEffect(kClickSound);
            // Overwritten by each icon picked in the same touch, which is how the last one ends up
            // as the tool held.
            selectedTool = row.tool;
            EyeClose();
            pickUp(toolOf(row));
        });
    return true;
}

void MommySpa::pickUp(Tool tool) {
    const spa::ToolEntry& entry = spa::toolEntry(tool);
    // What a pick-up shows is chosen by the tool's table entry, so several tools can share a case
    // and no tool is named here.
    switch (entry.extra.pickUp) {
        case spa::PickUp::GlidingHand:
            showGlidingHand();
            break;
        case spa::PickUp::ShowerOn:
            showGlidingHand();
            startShowerSound();
            // Starts the spray again after the stopSystem of an earlier release.
            showerParticles->resetSystem();
            break;
        case spa::PickUp::NoseRing:
            noseRing->setVisible(true);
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
            // The tag is read from the mask on the face, not from the tool in the tray.
            if (!isPlaced(eyeMask(tool))) {
                hint_->ArrowHint(entry.extra.arrowAt, spa::kEyeArrowRotation, 0, kHintScale,
                                 kHintForever);
            }
            break;
    }
}

void MommySpa::showGlidingHand() {
    hint_->TowMove(spa::kGlideFrom, spa::kGlideVia, spa::kGlideTo, 0, 0, kHintScale, kHintForever);
}

void MommySpa::pointAtFirstPiece(std::span<engine::Sprite* const> pieces) {
    for (engine::Sprite* piece : pieces) {
        // A piece already removed has kOpacityUsed and is passed over. If none is left at
        // kOpacityDue, no arrow is shown.
        if (piece->getOpacity() != kOpacityDue) continue;
        hint_->ArrowHint(piece->getPosition(), 0, 0, kHintScale, kHintForever);
        return;
    }
}

// ---- working ----

void MommySpa::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    const Tool tool = static_cast<Tool>(selectedTool);
    // A step that ends in mid-drag sets the tool to none, so the remaining moves of that finger
    // leave here, before a tool entry is looked up.
    if (tool == Tool::None) return;
    // Comes before the work, because the methods below measure against the hit box that placeTool
    // sizes for this tool.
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
    spa::kToolKit.follow(*this, entry, touchPoint);
    toolHitBox->setScale(entry.extra.hitBoxScale);
}

void MommySpa::spreadMask() {
    // Both ends are guarded: without contact nothing happens, and a mask above kMaskSpreadUntil
    // takes no more. Each move in contact adds one step, and endStep then sets the full opacity.
    if (!boxesMeet(faceMask) || faceMask->getOpacity() > spa::kMaskSpreadUntil) return;
    hint_->HideHand();
    SoundGate(soundGate).playIfIdle(spa::kMaskSpreadSound, spa::kMaskSpreadSoundSeconds);
    faceMask->setOpacity(faceMask->getOpacity() + spa::kMaskSpreadStep);
    if (faceMask->getOpacity() >= spa::kMaskSpreadDone) endStep(Tool::FaceMask);
}

void MommySpa::rinseMask() {
    // The reverse of spreading, on the same sprite: the mask fades by one step a move while every
    // drop, touched or not, grows more visible for the towel to wipe.
    if (!boxesMeet(faceMask) || faceMask->getOpacity() < spa::kMaskRinseFrom) return;
    hint_->HideHand();
    faceMask->setOpacity(faceMask->getOpacity() - spa::kMaskRinseStep);
    for (engine::Sprite* drop : waterDrops)
        drop->setOpacity(drop->getOpacity() + spa::kDropWetStep);
    if (faceMask->getOpacity() <= spa::kMaskRinseDone) endStep(Tool::Shower);
}

// The counter is passed by reference because the two towels share this code and the same drops but
// count separately; the second towel must not start from the first one's total.
void MommySpa::wipeDrops(int32_t& wipeCount, Tool tool) {
    for (engine::Sprite* drop : waterDrops) {
        if (!boxesMeet(drop) || drop->getOpacity() == 0) continue;
        hint_->HideHand();
        drop->setOpacity(drop->getOpacity() - spa::kDropWipeStep);
        SoundGate(soundGate).playIfIdle(spa::kTowelRubSound, spa::kTowelRubSoundSeconds);
        // Set to exactly 0 so that the test at the top skips the drop from now on and it cannot be
        // counted twice.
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
        // The point stays at kOpacityDue until its delayed call runs, so each move over it in the
        // meantime starts another call. Three moves before it settles add 3 to steamCount.
        if (!boxesMeet(point) || point->getOpacity() != kOpacityDue) continue;
        hint_->HideHand();
        // The steam needs time to work: a point counts only after it has settled, and every
        // pass over a point that has not settled yet counts once more.
        point->runAction(
            engine::seq(engine::delay(spa::kSteamSettleSeconds), engine::call([this, point] {
                            ++steamCount;
                            point->setOpacity(kOpacityUsed);
                        })));
    }
    for (engine::Sprite* drop : waterDrops) {
        // Steaming wets the drops again, which gives the second towel its work.
        if (boxesMeet(drop)) drop->setOpacity(drop->getOpacity() + spa::kDropWetStep);
    }
    if (SoundGate gate(soundGate); gate.idle()) {
        stopAllEffects();
        gate.play(spa::kSteamSound, spa::kSteamSoundSeconds);
    }
    // The count rises in the delayed calls but is read only here, so the step ends on a move made
    // after enough of them have run.
    if (steamCount >= spa::kSteamHitsNeeded) endStep(Tool::Steamer);
}

void MommySpa::applyStripIfOnNose() {
    // A visible strip is one already on the nose, so it cannot be applied twice.
    if (!boxesMeet(noseStrip) || noseStrip->isVisible()) return;
    endStep(Tool::NoseStrip);
}

void MommySpa::removePimples() {
    for (int k = 0; k < spa::kPimpleCount; ++k) {
        engine::Sprite* pimple = pimples[k];
        if (!boxesMeet(pimple) || pimple->getOpacity() != kOpacityDue) continue;
        // Scale, not visibility, retires the ring: the next pick-up makes all rings visible again,
        // and one of scale 0 still shows nothing.
        pimpleRings[k]->setScale(0);
        pimple->setOpacity(kOpacityUsed);
        pimple->setScale(0);
        playEffect(kClickSound);
        // Read before the count goes up: with 6 pimples, for instance, it would be true when 5 are
        // already gone. The return below matters because endStep sets the count back to 0.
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
            // The left piece is tried first and the right one only if it fails, so one index gives
            // up at most one piece per move.
            removeEyebrowPiece(left);
        } else if (boxesMeet(right) && right->getOpacity() == kOpacityDue) {
            removeEyebrowPiece(right);
        }
        // Removing the last piece ends the step and clears selectedTool, so the loop must not go
        // on with a tool that is no longer held.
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
    hint_->HideArrow();
    // Equality is enough here: the count grows by one and is checked after each piece, so it
    // cannot step over the total.
    if (eyebrowCount == spa::kEyebrowPiecesTotal) endStep(Tool::EyebrowTool);
}

void MommySpa::placeEyeMask(engine::Sprite* mask, engine::Sprite* eyeDirt, Tool tool) {
    // Measured between positions rather than by overlapping boxes, so the mask has to be brought
    // close to its own eye. A distance equal to kEyeMaskReach is still too far.
    if (toolHitBox->getPosition().distance(mask->getPosition()) >= spa::kEyeMaskReach) return;
    if (mask->isVisible()) return;
    mask->setTag(kPlacedTag);
    hint_->HideArrow();
    playEffect(kClickSound);
    inUse(tool)->setScale(0);
    mask->setVisible(true);
    eyeDirt->setVisible(false);
    // Cleared here because this step does not go through endStep. The release then finds no tool
    // and does not put the mask back in the tray.
    selectedTool = 0;
    // Taken before the increment: the first mask sees 0 and goes on, the second sees 1 and ends
    // the activity, whichever eye came first.
    const bool second = eyeMaskCount == 1;
    ++eyeMaskCount;
    if (second) endActivity();
}

// ---- step endings ----

void MommySpa::endStep(Tool tool) {
    const spa::ToolEntry& entry = spa::toolEntry(tool);
    if (entry.extra.hideHandAtEnd) hint_->HideHand();
    switch (tool) {
        case Tool::FaceMask:
            faceDirt->setVisible(false);
            // Only the dirt goes here; the mask itself is raised to full opacity below, so that
            // the shower has something to rinse.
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
            // Scale 0 keeps the rings unseen even if they are made visible again.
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
    // Levels all drops at once, since steps end on a threshold: a towel may finish with some drops
    // only half wiped, and the entry decides whether they end wet or dry.
    if (entry.extra.dropsAtEnd == spa::Drops::Wet) setDropOpacity(kOpacityDue);
    if (entry.extra.dropsAtEnd == spa::Drops::Dry) setDropOpacity(0);

    // The order of the Tool values is the order of the steps, so a tool of value 3 hands over to
    // value 4. Inserting or moving a value changes the course of the activity.
    const Tool following[] = {static_cast<Tool>(static_cast<int>(tool) + 1)};
    if (tool == Tool::EyebrowTool) {
        handOver(tool, kEyeMasks);
    } else {
        handOver(tool, following);
    }
    // The strip's praise waits until it has been peeled off.
    if (tool == Tool::NoseStrip) {
        // The praise and the next page are left to peelStrip, which applyStrip's sequence calls at
        // its end.
        stopAllEffects();
    } else {
        stepDone();
        scheduleNextToolEntry(entry);
    }
    selectedTool = 0;
}

void MommySpa::applyStrip() {
    noseRing->setVisible(false);
    noseStrip->setVisible(true);
    // Runs beside the strip's sequence on a separate clock. If this delay grew longer than the
    // time the strip sits, the dirt would still be there as the strip moves off.
    noseDirt->runAction(engine::seq(engine::delay(spa::kNoseDirtGoesSeconds), engine::hide()));
    noseStrip->runAction(engine::seq(engine::show(), engine::delay(spa::kStripSitsSeconds),
                                     engine::moveTo(spa::kStripPeelSeconds, spa::kStripGoneAt),
                                     engine::call([] { playEffect(spa::kBandageSound); }),
                                     engine::delay(spa::kStripAfterSoundSeconds),
                                     engine::call([this] { peelStrip(); })));
    inUse(Tool::NoseStrip)->setScale(0);
}

void MommySpa::peelStrip() {
    stepDone();
    scheduleNextToolEntry(spa::toolEntry(Tool::NoseStrip));
}

void MommySpa::scheduleNextToolEntry(const spa::ToolEntry& entry) {
    // Phase 0 stands for a step after which the tray keeps its page. Other values are stored now
    // and read by NextToolEntry when the timer fires.
    if (entry.extra.nextToolPhase == 0) return;
    nextToolPhase = entry.extra.nextToolPhase;
    engine::Director::get().scheduler().scheduleOnce(
        this, "NextToolEntry", entry.extra.nextToolDelay, [this] { NextToolEntry(); });
}

// Only the icon handed the turn is left at full opacity, and only that one can be picked up.
void MommySpa::handOver(Tool finished, std::span<const Tool> next) {
    const spa::ToolEntry& entry = spa::toolEntry(finished);
    // Tray slots count from 0 and tools from 1, so the tool of value 8 sits in slot 7.
    const int finishedSlot = static_cast<int>(finished) - 1;
    for (Tool tool : next) {
        tray_.handOver(finishedSlot, static_cast<int>(tool) - 1);
        if (!spa::toolEntry(tool).extra.iconShownAtRest) icon(tool)->setVisible(false);
    }
    // A tool with hidesAtRest has its picture in use hidden; any other stays in sight, marked as
    // waiting. Either way its icon is shown again and goes back to its place.
    if (!entry.hidesAtRest) {
        markWaiting(inUse(finished));
    } else {
        inUse(finished)->setVisible(false);
    }
    icon(finished)->setVisible(true);
    tray_.returnToRest(finishedSlot);
}

void MommySpa::stepDone() {
    stepSparkle(this, spa::kStepBurstAt, spa::kStepBurstZ);
    hint_->Apprisiation();
}

void MommySpa::endActivity() {
    for (engine::Sprite* mask : {eyeMaskLeft, eyeMaskRight}) {
        // Worked out from each mask's own position, so both keep their x while leaving. A mask at
        // y 300 with a drop of 100 would go to y 200.
        const engine::Vec2 away = mask->getPosition() - engine::Vec2{0, spa::kMasksLeaveDrop};
        mask->runAction(engine::seq(engine::delay(spa::kMasksRestSeconds),
                                    engine::moveTo(spa::kMasksLeaveSeconds, away)));
    }
    markWaiting(icon(Tool::LeftEyeMask));
    activityDone(overlay_.get());
    runAction(engine::seq(engine::delay(spa::kCelebrationDelaySeconds),
                          engine::call([this] { celebrate(); })));
}

void MommySpa::celebrate() {
    addCelebration(this);
    hint_->Apprisiation();
}

// ---- release ----

void MommySpa::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchLogCount_, touchPoint);
    // Blinking starts again on every release, even if no tool was picked or its step has already
    // ended.
    EyeBlinking();
    releaseTool(static_cast<Tool>(selectedTool));
    selectedTool = 0;
}

// What a tool does besides the common tail when it is let go before its step is done.
void MommySpa::releaseTool(Tool tool) {
    switch (tool) {
        case Tool::None:
            // Reached also when the step ended during the touch, so a finished tool is not put
            // back a second time.
            return;
        case Tool::Shower:
            stopShowerSound();
            showerParticles->stopSystem();
            break;
        case Tool::Steamer:
            // The steam sound may start again at once with the next touch.
            SoundGate(soundGate).reset();
            break;
        case Tool::NoseStrip:
            // Hidden only, with its scale untouched, so the next pick-up can show the ring again.
            noseRing->setVisible(false);
            break;
        case Tool::PimpleTool:
            for (engine::ParticleSystem* ring : pimpleRings) ring->setVisible(false);
            toolHitBox->setScale(1);
            break;
        case Tool::LeftEyeMask:
        case Tool::RightEyeMask:
            hint_->HideArrow();
            break;
        default:
            break;
    }
    // Compares the order of the Tool values: the tools up to the strip count as using the hand,
    // those after it do not. A new tool placed before the strip would join the first group.
    const bool handShown = tool <= Tool::NoseStrip;
    if (handShown) hint_->HideHand();
    // The shower's own loop is stopped above; every other tool silences all effects.
    if (tool != Tool::Shower) stopAllEffects();
    // The picture jumps back without animation or sound; the work done so far stays.
    spa::kToolKit.release(*this, spa::toolEntry(tool));
}

// ---- panel ----

void MommySpa::NextToolEntry() {
    playEffect(kItemBackSound);
    const engine::Vec2 leftOff{spa::kLeftPanelOffset, 0};
    if (nextToolPhase == 1) {
        tray_.placePage(spa::kFirstPage, leftOff);
        // Must follow placePage, because it starts from the position the icon has just been given.
        parkLeftOutOfSight(spa::kFirstPage);
        inUse(Tool::FaceMask)->setPosition(spa::kFirstInUseGoneAt);
        tray_.placePage(spa::kSecondPage);
    } else if (nextToolPhase == 2) {
        tray_.placePage(spa::kSecondPage, leftOff);
        parkLeftOutOfSight(spa::kSecondPage);
        tray_.placePage(spa::kThirdPage);
        // The masks' pictures in use are shown at rest on the last page, each at the place its
        // table entry names.
        for (Tool mask : kEyeMasks) {
            inUse(mask)->setVisible(true);
            inUse(mask)->setPosition(spa::toolEntry(mask).rest);
        }
        icon(Tool::RightEyeMask)->setVisible(false);
    }
}

// ---- helpers ----

// A page put away to the left stays out of sight however wide the window.
void MommySpa::parkLeftOutOfSight(std::span<const int> slots) {
    // The slots index toolIcons directly, so they count from 0.
    for (int slot : slots) {
        engine::Node* page = toolIcons[slot];
        page->setPosition(outOfSightLeft(page, page->getPosition()));
    }
}

void MommySpa::setDropOpacity(int opacity) {
    for (engine::Sprite* drop : waterDrops) drop->setOpacity(opacity);
}

bool MommySpa::boxesMeet(const engine::Node* target) const {
    // The qualifier is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function of the same name.
    return game::boxesMeet(toolHitBox, target);
}

// One shower loop at most: a loop whose touch never ended is stopped before a new one starts,
// so none is left playing that nothing can stop.
void MommySpa::startShowerSound() {
    startLoop(showerSoundId, spa::kShowerSound);
}

void MommySpa::stopShowerSound() {
    // Called on leaving the screen as well as at the shower's end and release, so it also runs
    // when no shower was started.
    stopLoop(showerSoundId);
}

Tool MommySpa::toolOf(const spa::ToolEntry& row) {
    return static_cast<Tool>(row.tool);
}
engine::Sprite* MommySpa::icon(Tool tool) const {
    // Needs a real tool: value 1 gives index 0, and Tool::None has no icon to point to.
    return toolIcons[static_cast<int>(tool) - 1];
}
engine::Sprite* MommySpa::inUse(Tool tool) const {
    return toolInUse[static_cast<int>(tool) - 1];
}
engine::Sprite* MommySpa::eyeMask(Tool tool) const {
    // Any tool other than the left mask gets the right one, so the answer means something only for
    // the two mask tools.
    return tool == Tool::LeftEyeMask ? eyeMaskLeft : eyeMaskRight;
}

}  // namespace game
