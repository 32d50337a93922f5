// The checkup's treatment steps: picking a tool up, working with it on the mother, each
// step's ending, letting go, and the end of the activity.
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "game/activities/mommy/mommy_checkup.h"
#include "game/core/effects.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/fit.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"

namespace game {

using namespace checkup;

namespace {

// Turns touches into the treatment steps of the checkup. A touch on a tool or tablet stores its
// kind in dragKind, every move hands the finger's place to the method for that kind, and that
// method tests a picture or the shared probe against a ring or target. Once the test holds, the
// step's ending plays its outcome as timed actions and schedules the next tool, except that the
// syrup's ending leads to endActivity. The endings also clear dragKind, which cuts the finger off
// from the finished tool, so that the later release finds nothing to put back.
bool isDone(const engine::Node* tool) {
    return tool->getTag() == kToolDoneTag;
}

}  // namespace

// ---- picking up ----

bool MommyCheckup::onTouchBegan(engine::Touch& touch) {
    // dragKind is left alone when nothing is hit. The cream needs this: after the tube is let go
    // dragKind still names it, and a touch on empty space must go on rubbing.
    touchPoint = toLayer(touch);
    const Tools::Row* row =
        kToolKit.pickAt(*this, touchPoint, [this](const Tools::Row& r) { return mayPick(r); });
    if (row) pickUp(*row);
    // The tablets are tried after the kit, so a tablet under the finger overwrites the kind that
    // pickUp has just stored.
    pickTabletAt(touchPoint);
    return true;
}

// A tool whose step is done stays put; the oxygen pipe, once on, stays on.
bool MommyCheckup::mayPick(const Tools::Row& row) {
    // The step endings put the done tag on the held picture. Oxygen has a second lock, the tag on
    // its target; for other tools the next test is already true at its left side.
    if (isDone(row.held(*this))) return false;
    return row.tool != static_cast<int>(Tool::OxygenPipe) || oxygenTarget->getTag() != kOxygenOnTag;
}

void MommyCheckup::pickUp(const Tools::Row& row) {
    // The hush comes before the kit's pick, so a sound that the pick starts is not cut off with
    // the old ones.
    if (row.extra.silencesFirst) {
        hint_->HideHand();
        stopAllEffects();
    }
    kToolKit.pick(*this, row);
    dragKind = row.tool;
    if (row.glides) {
        hint_->TowMove(kForeheadGlide[0], kForeheadGlide[1], kForeheadGlide[2], 0, kGlideDelay,
                       kHintScale, kHintForever);
    }
}

// A tablet that is still sliding in, or already swallowed, cannot be taken; once one has gone
// none can.
void MommyCheckup::pickTabletAt(engine::Vec2 point) {
    for (int k = 0; k < kTabletCount; ++k) {
        engine::Sprite* tablet = tablets[k];
        if (!boxContains(tablet, point) || tablet->getNumberOfRunningActions() != 0 ||
            tablet->getScale() != 1 || tablets[0]->getTag() == kTabletTakenTag) {
            continue;
        }
        playEffect(kClickSound);
        // Raised above the tablets left at order 0 while it is dragged; releaseTool lowers it
        // again.
        tablet->setLocalZOrder(1);
        dragKind = static_cast<int32_t>(Tool::Tablet);
        // Counted from 1, not 0: the tablet at index 2 is stored as 3, and giveTablet, endTablet
        // and releaseTool subtract 1 to find it.
        selectedTablet = k + 1;
        ringMouth->setVisible(true);
        // Kept so that a tablet let go short of the mouth can jump back to where it lay.
        dragOrigin = tablet->getPosition();
    }
}

// ---- working ----

void MommyCheckup::onTouchMoved(engine::Touch& touch) {
    using M = MommyCheckup;
    // The pressure monitor measures by itself once its button is tapped: moves do nothing.
    static constexpr ToolWork<M, Tool> kWork[] = {
        {Tool::Thermometer, &M::takeTemperature},
        {Tool::FeverTool, &M::coolFever},
        {Tool::Tissue, &M::wipeSweat},
        {Tool::HeartCable, &M::attachHeartCable},
        {Tool::Tablet, &M::giveTablet},
        {Tool::Glass, &M::giveWater},
        {Tool::OxygenPipe, &M::putOnOxygen},
        {Tool::CreamTube, &M::rubCream},
        {Tool::Ultrasound, &M::scanBelly},
        {Tool::Spoon, &M::feedSyrup},
    };
    touchPoint = toLayer(touch);
    // With dragKind at 0 no tool is held, so the moves that follow a finished step do no work.
    workWith<M, Tool>(*this, kWork, static_cast<Tool>(dragKind));
}

// The ring is tested against the thermometer picture itself, while the steps with a separate
// contact point use the probe.
void MommyCheckup::takeTemperature() {
    follow(Tool::Thermometer);
    if (boxContainsPosition(thermometer, ringHead)) endThermometer();
}

void MommyCheckup::coolFever() {
    follow(Tool::FeverTool);
    if (!boxesMeet(probe, fever) || fever->getOpacity() == 0) return;
    // One step comes off for each move in contact, so a resting finger cools nothing. With a step
    // of 5, for example, one move would take the fever from 100 to 95.
    fever->setOpacity(fever->getOpacity() - kFeverStep);
    hint_->HideHand();
    // The sweat comes out as the fever goes.
    for (engine::Sprite* drop : sweatDrops) {
        // A drop at kOpacityDue is finished. The skip compares for equality, so a drop that
        // reaches kSweatFullFrom is snapped to that exact value rather than left to land on it by
        // steps.
        if (drop->getOpacity() == kOpacityDue) continue;
        drop->setOpacity(drop->getOpacity() + kSweatStep);
        if (drop->getOpacity() >= kSweatFullFrom) drop->setOpacity(kOpacityDue);
    }
    // The fever ends a little above zero; endFever clears the rest, and an opacity of 0 then fails
    // the guard at the top.
    if (fever->getOpacity() < kFeverGoneBelow) endFever();
}

void MommyCheckup::wipeSweat() {
    follow(Tool::Tissue);
    SoundGate gate(soundGate);
    // The sound is asked for in a pass of its own that ignores opacity, so rubbing over a drop
    // already wiped is heard too. The gate keeps it from starting again while it still plays.
    for (engine::Sprite* drop : sweatDrops) {
        if (boxesMeet(probe, drop)) gate.playIfIdle(kTowelSound, kTowelSoundSeconds);
    }
    for (engine::Sprite* drop : sweatDrops) {
        if (!boxesMeet(probe, drop) || drop->getOpacity() == 0) continue;
        hint_->HideHand();
        drop->setOpacity(drop->getOpacity() - kWipeStep);
        // Snapping to 0 makes the skip above catch this drop from now on, so each drop is counted
        // once.
        if (drop->getOpacity() <= kWipedAt) {
            drop->setOpacity(0);
            ++sweatWipeCount;
        }
    }
    // Five drops in all: the count reaches five once and the tool is put away with it.
    if (sweatWipeCount == kSweatDropCount) endTissue();
}

void MommyCheckup::attachHeartCable() {
    // The cable's picture holds its place while the finger is left of the limit, but the probe
    // goes on following, so the chest test depends on the finger and not on the picture.
    if (touchPoint.x >= kCableFollowsFromX) heartCable->setPosition(touchPoint);
    probe->setPosition(touchPoint + kHeartProbeOffset);
    if (boxContainsPosition(probe, ringChest)) endHeartCable();
}

// Relies on pickTabletAt having set selectedTablet together with dragKind; the index would be
// wrong without a picked tablet.
void MommyCheckup::giveTablet() {
    engine::Sprite* tablet = tablets[selectedTablet - 1];
    tablet->setPosition(touchPoint);
    if (boxesMeet(tablet, mouthTarget)) endTablet();
}

void MommyCheckup::giveWater() {
    follow(Tool::Glass);
    if (boxContainsPosition(probe, ringMouth)) endGlass();
}

void MommyCheckup::putOnOxygen() {
    // Only the sideways movement is limited. Up and down the pipe follows the finger everywhere.
    if (touchPoint.x >= kCableFollowsFromX) oxygenPipe->setPositionX(touchPoint.x);
    oxygenPipe->setPositionY(touchPoint.y);
    probe->setPosition(touchPoint + kOxygenProbeOffset);
    if (boxesMeet(probe, oxygenTarget) && oxygenTarget->getTag() != kOxygenOnTag) endOxygen();
}

// Once the cream is on, the finger alone rubs it in; until then the tube spreads it.
void MommyCheckup::rubCream() {
    // A scale of 1 doubles as the flag for cream being on the belly; the first contact sets it
    // further down.
    if (cream->getScale() == 1) {
        probe->setPosition(touchPoint);
    } else {
        creamTube->setPosition(touchPoint);
        probe->setPosition(touchPoint + kTubeProbeOffset);
    }
    if (!boxesMeet(probe, cream)) return;
    hint_->HideHand();
    ringBelly->setVisible(false);
    // Marked at the first contact rather than at the last rub, so mayPick refuses the tube while
    // the finger is still rubbing.
    creamTube->setTag(kToolDoneTag);
    if (SoundGate gate(soundGate); gate.idle()) {
        // Effects are stopped only when the gate is idle; stopping them on every move would chop
        // up the rubbing sound itself.
        stopAllEffects();
        gate.play(kRubSound, kRubSoundSeconds);
    }
    cream->setScale(1);
    // The value before the increment is compared: the first contact sees 0 and leaves the counter
    // at 1. The step therefore ends on contact number kLastRub + 1, and a picture with afterRubs 0
    // would appear at once.
    const int before = creamRubCount++;
    for (const CreamPicture& picture : kCreamPictures) {
        if (before == picture.afterRubs) cream->setTexture(picture.file);
    }
    if (before == kLastRub) endCream();
}

void MommyCheckup::scanBelly() {
    // Left of the limit neither the picture nor the probe moves, and nothing is counted.
    if (touchPoint.x < kUltrasoundFollowsFromX) return;
    ultrasoundProbe->setPosition(touchPoint + kUltrasoundOffset);
    probe->setPosition(touchPoint + kUltrasoundProbeOffset);
    if (!boxContainsPosition(probe, ringBelly)) return;
    ringBelly->setVisible(false);
    ++sonoMoveCount;
    // The count goes on rising while the babies show; they are shown once.
    if (sonoMoveCount == kScanMoves) showBabies();
}

void MommyCheckup::feedSyrup() {
    spoon->setPosition(touchPoint + kSpoonOffset);
    probe->setPosition(touchPoint + kSpoonProbeOffset);
    if (boxContainsPosition(probe, ringMouth)) endSpoon();
}

// ---- step endings ----

void MommyCheckup::endThermometer() {
    // Old sounds are stopped before the beep starts, since the other order would silence the beep
    // as well.
    stopAllEffects();
    playEffect(kBeepSound);
    ringHead->setVisible(false);
    thermometer->setTag(kToolDoneTag);
    thermometer->runAction(engine::seq(engine::moveTo(kToMouthSeconds, kThermometerReadsAt),
                                       engine::delay(kThermometerReadSeconds),
                                       engine::moveTo(kAwaySeconds, kThermometerGone)));
    std::vector<std::string> frames;
    for (int i = 0; i < kReadingFrames; ++i) {
        // Each frame draws its own number, so readings may repeat. A drawn 3 gives "TempImg3.png".
        frames.push_back("TempImg" + std::to_string(readingPicture(engine::sharedRandom())) +
                         ".png");
    }
    thermometerDisplay->runAction(engine::animate(std::move(frames), kReadingFrameSeconds));
    scheduleNextTool(kThermometerNextAfter);
    scheduleEndPartical(kThermometerSparkleAfter);
    dragKind = 0;
}

void MommyCheckup::endFever() {
    feverTool->setTag(kToolDoneTag);
    fever->setOpacity(0);
    parkProbe();
    feverTool->setPosition(outOfSightRight(feverTool, kHandToolGone));
    scheduleEndPartical(kFeverSparkleAfter);
    scheduleNextTool(kFeverNextAfter);
    dragKind = 0;
}

void MommyCheckup::endTissue() {
    EndPartical();
    tissue->setTag(kToolDoneTag);
    parkProbe();
    tissue->setPosition(outOfSightRight(tissue, kHandToolGone));
    scheduleNextTool(kTissueNextAfter);
    scrollListTo(kScrollAfterTissue);
    dragKind = 0;
}

void MommyCheckup::endHeartCable() {
    stopAllEffects();
    playEffectTimes(kHeartSound, kHeartBeeps);
    ringChest->setVisible(false);
    heartCable->setTag(kToolDoneTag);
    heartCable->runAction(engine::seq(engine::moveTo(kToMouthSeconds, kCableOnChest),
                                      engine::delay(kCableOnSeconds),
                                      engine::moveTo(kAwaySeconds, kCableGone)));
    heartTrace->runAction(
        engine::seq(engine::moveBy(kTraceRunSeconds, kTraceRun), engine::delay(kTraceRestSeconds)));
    heartMonitor->runAction(engine::seq(engine::delay(kMonitorShownSeconds),
                                        engine::scaleTo(0, 0.0f), engine::place(kMonitorGone)));
    probe->setPosition(kHeartProbeGone);
    scheduleNextTool(kHeartNextAfter);
    dragKind = 0;
}

void MommyCheckup::endTablet() {
    engine::Sprite* tablet = tablets[selectedTablet - 1];
    ringMouth->setVisible(false);
    tabletPanel->runAction(engine::seq(engine::delay(kTabletPanelWaitSeconds),
                                       engine::moveTo(kSlideInSeconds, kTabletPanelGone)));
    // The first tablet carries the mark for all of them, whichever was taken. If selectedTablet is
    // 3, tablets[2] is swallowed but tablets[0] gets the tag that pickTabletAt reads.
    tablets[0]->setTag(kTabletTakenTag);
    tablet->runAction(engine::seq(
        engine::place(mouthTarget->getPosition()), engine::delay(kTabletSwallowWait),
        engine::scaleTo(kTabletSwallowSeconds, 0.0f), engine::delay(kTabletsLeaveAfter),
        engine::call([this] {
            for (engine::Sprite* each : tablets) {
                each->runAction(engine::moveTo(kTabletsLeaveSeconds, kTabletsGone));
            }
            tabletPanel->runAction(engine::moveTo(kTabletPanelLeaveSeconds, kTabletPanelGone));
        })));
    scheduleNextTool(kTabletNextAfter);
    dragKind = 0;
}

void MommyCheckup::endGlass() {
    ringMouth->setVisible(false);
    playEffectTimes(kDrinkSound, kDrinkSounds);
    glass->setTag(kToolDoneTag);
    waterLevel->runAction(engine::progressTo(kDrinkSeconds, 0));
    // The list scrolls from the end of the tray's own sequence, so it does not move until the tray
    // has gone.
    tray->runAction(engine::seq(engine::delay(kTrayWaitSeconds),
                                engine::moveTo(kAwaySeconds, kGlassGone),
                                engine::call([this] { scrollListTo(kScrollAfterGlass); })));
    glass->runAction(engine::seq(engine::moveTo(kToMouthSeconds, kGlassAtMouth),
                                 engine::delay(kDrinkSeconds),
                                 engine::moveTo(kAwaySeconds, kGlassGone)));
    scheduleNextTool(kGlassNextAfter);
    dragKind = 0;
}

void MommyCheckup::endOxygen() {
    dragKind = 0;
    ringMouth->setVisible(false);
    // This tag is read in two places: mayPick refuses the pipe, and putOnOxygen cannot end the
    // step a second time.
    oxygenTarget->setTag(kOxygenOnTag);
    oxygenPipe->setTag(kToolDoneTag);
    oxygenPipe->runAction(engine::seq(engine::moveTo(kSnapSeconds, kPipeOnNose),
                                      engine::delay(kPipeOnSeconds),
                                      engine::moveTo(kAwayLaterSeconds, kPipeGone)));
    playEffectTimes(kOxygenSound, kOxygenSounds);
    // The first delay equals the pipe's snap time, so the mist appears as the pipe arrives. Its
    // end also stops the oxygen sounds.
    oxygenMist->runAction(engine::seq(engine::delay(kSnapSeconds), engine::show(),
                                      engine::fadeTo(kMistFadeSeconds, kMistHalfOpacity),
                                      engine::fadeTo(kMistFadeSeconds, kOpacityDue),
                                      engine::delay(kMistHoldSeconds),
                                      engine::call([] { stopAllEffects(); }), engine::hide()));
    scheduleNextTool(kOxygenNextAfter);
}

void MommyCheckup::endCream() {
    hint_->HideHand();
    cream->setTexture(kCreamDonePicture);
    EndPartical();
    creamTube->runAction(engine::moveTo(kAwaySeconds, kTubeGone));
    scheduleNextTool(kCreamNextAfter);
    dragKind = 0;
}

// The probe is marked done at once: held on through the screen's 3 s, a second pick-up would
// leave the belly ring showing for the rest of the level.
void MommyCheckup::showBabies() {
    ultrasoundProbe->setTag(kToolDoneTag);
    sonoScreen->setScale(1);
    sonoImage->runAction(engine::seq(
        engine::fadeTo(kSonoFadeSeconds, kOpacityDue),
        engine::animate(std::vector<std::string>(std::begin(kSonoFrames), std::end(kSonoFrames)),
                        kSonoFrameSeconds)));
    cream->runAction(engine::seq(engine::fadeTo(kCreamFadeSeconds, 0), engine::scaleTo(0, 0.0f)));
    // The screen's sequence sets the length of the scan: after kSonoShownSeconds it collapses and
    // calls endUltrasound. Image and cream run beside it on their own times.
    sonoScreen->runAction(engine::seq(engine::delay(kSonoShownSeconds), engine::scaleTo(0, 0.0f),
                                      engine::call([this] { endUltrasound(); })));
}

void MommyCheckup::endUltrasound() {
    ultrasoundProbe->setPosition(kUltrasoundGone);
    dragKind = 0;
    EndPartical();
    scheduleNextTool(kUltrasoundNextAfter);
    scrollListTo(kScrollAfterUltrasound);
}

// The spoon is marked done so the finger still on it cannot feed (and end the level) again.
void MommyCheckup::endSpoon() {
    spoon->setTag(kToolDoneTag);
    ringMouth->setVisible(false);
    stopAllEffects();
    playEffect(kDrinkSound);
    spoon->runAction(engine::seq(engine::moveTo(kToMouthSeconds, kSpoonAtMouth),
                                 engine::delay(kSpoonAtMouthSeconds),
                                 engine::moveTo(kAwaySeconds, kSpoonGone)));
    tray->runAction(engine::seq(engine::delay(kPropsWaitSeconds),
                                engine::moveTo(kAwayLaterSeconds, kTrayGoneAfterSyrup)));
    syrupBottle->runAction(engine::seq(engine::delay(kPropsWaitSeconds),
                                       engine::moveTo(kAwayLaterSeconds, kBottleGone)));
    // The syrup's shrinking closes the level: with a wait of 2 s and a shrink of 1 s, endActivity
    // would run 3 s after the spoon reached the mouth.
    syrup->runAction(engine::seq(engine::delay(kSyrupWaitSeconds),
                                 engine::scaleTo(kSyrupSeconds, 0.0f),
                                 engine::call([this] { endActivity(); })));
    dragKind = 0;
}

void MommyCheckup::endActivity() {
    markWaiting(toolButtons[kToolCount - 1]);
    activityDone(overlay_.get());
    addCelebration(this);
}

// ---- letting go ----

void MommyCheckup::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchLogCount_, touchPoint);
    releaseTool(static_cast<Tool>(dragKind));
}

// The kit puts the tool back; the glide, the tissue's sound, the tablet and the cream are this
// screen's own.
void MommyCheckup::releaseTool(Tool tool) {
    const Tools::Row* row = kToolKit.row(static_cast<int>(tool));
    if (!row) return;  // nothing held, or the pressure monitor, which runs by itself
    if (row->glides) hint_->HideHand();
    if (row->extra.quietsOnRelease) {
        stopAllEffects();
        // The sound was just cut off, so the gate must forget it; otherwise it would still count
        // as playing and keep the next wipe silent.
        SoundGate(soundGate).reset();
    }
    if (row->extra.keepsRubbing) stopAllEffects();
    kToolKit.release(*this, *row);
    if (tool == Tool::Tablet) {
        engine::Sprite* tablet = tablets[selectedTablet - 1];
        tablet->setLocalZOrder(0);
        tablet->setPosition(dragOrigin);
    }
    if (row->extra.keepsRubbing) {
        showRubHintOnce();
        // Still rubbing: from now on any drag rubs the cream in, until the last rub.
        return;
    }
    dragKind = 0;
}

// After the cream tube's first release the hand shows how to rub.
void MommyCheckup::showRubHintOnce() {
    // The probe's tag serves as the memory that the hint was shown, so later releases during
    // rubbing do not bring it back.
    if (probe->getTag() == kRubHintShownTag) return;
    probe->setTag(kRubHintShownTag);
    hint_->OneWayMove(kRubFrom, kRubTo, kRubRotation, 0, kHintScale, kHintForever);
}

// The tool must have a row in the kit, because the result is dereferenced unchecked; releaseTool
// shows that a lookup can come back null.
void MommyCheckup::follow(Tool tool) {
    kToolKit.follow(*this, *kToolKit.row(static_cast<int>(tool)), touchPoint);
}

// The probe is shared by several tools, so a finished one moves it away from its target instead of
// leaving it there.
void MommyCheckup::parkProbe() {
    probe->setPosition(kProbeParked);
}

namespace checkup {

// Takes the generator as a parameter, so the caller decides where the numbers come from.
int readingPicture(engine::Random& random) {
    return random.uniformInt(1, kReadingPictures);
}

}  // namespace checkup

}  // namespace game
