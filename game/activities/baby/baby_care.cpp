// The baby care's handlers: calling a tool in, the three dragged steps, the pacifier and the end.
#include "game/activities/baby/baby_care.h"

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/core/effects.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"

game::setting_panel* BabyCare_setting = nullptr;
game::Hand_Indication* BabyCare_hint = nullptr;

namespace game {

using namespace baby_care;
using engine::Vec2;

namespace {

// Lets a node serve as a timer: while a plain delay runs on it this is false, and it turns true
// again when the delay ends. powderBaby uses the pillow this way.
bool runsNoAction(const engine::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

}  // namespace

engine::Scene* BabyCareView::createScene() {
    return makeScene<BabyCareView>("BabyCareView");
}

bool BabyCareView::init() {
    // The hint layer and the overlay are stored before the elements are built, so hint_ and
    // overlay_ are set for anything that runs from buildElements on. Their z arguments, not this
    // order, are there to keep them above the scene.
    hint_.set(addHintLayer(this, kActivityHintZ));
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    buildElements();
    return true;
}

// ---- the lists ----

void BabyCareView::EntryEffect() {
    sideScroll->scrollToTop(kListScrollSeconds, false);
}

// Sends both lists to their bottom end. EntryEffect brings back the side list alone; the pacifier
// list returns to its top when openPacifierPanel has moved its panel in.
void BabyCareView::ScrollRunAction() {
    pacifierScroll->scrollToBottom(kListScrollSeconds, false);
    sideScroll->scrollToBottom(kListScrollSeconds, false);
}

void BabyCareView::OnButtonThumbTap(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    const int tag = sender->getTag();
    engine::log("taggg buny %d", tag);
    // The thumbnails' tags are consecutive, so kFirstThumbTag itself gives step 1 and the next tag
    // step 2.
    const int32_t step = tag - kFirstThumbTag + 1;
    // The range tests come first because thumbOfStep is to be asked just for a real step. A
    // thumbnail that isn't due ignores the tap.
    if (step < kLotion || step > kPacifierStep || !isDue(thumbOfStep(step))) return;
    if (step == kPacifierStep) {
        openPacifierPanel();
    } else {
        callToolLater(step);
    }
}

// The tool comes half a second after the tap, and only for the step whose thumbnail was
// tapped: the milk thumbnail stays due through the bottle's animation, and by then the step
// has moved on to the pacifiers, which have no tool to bring.
void BabyCareView::callToolLater(int32_t step) {
    runAction(engine::seq(engine::delay(kToolCallDelay), engine::call([this, step] {
                              if (currentStep == step) BabbleRunAction();
                          })));
}

// Uses currentStep at the moment it runs, not at the tap, and has no check of its own: the caller
// makes sure that the step has a tool.
void BabyCareView::BabbleRunAction() {
    playEffect(kItemBackSound);
    engine::Sprite* tool = tools[currentStep];
    // The arrival and the pulse are two separate actions on the same sprite, so they run side by
    // side, not one after the other.
    tool->runAction(engine::moveTo(kToolArrivalSeconds, kToolReadyAt));
    startToolPulse(tool);
}

// The pulse has no end of its own. It is started when a tool arrives and again when returnTool
// lets one go.
void BabyCareView::startToolPulse(engine::Sprite* tool) {
    tool->runAction(engine::repeatForever(dipAndBack(kToolPulse)));
}

// The list is scrolled to its top after the panel has arrived, so the movement is seen.
void BabyCareView::openPacifierPanel() {
    bottomPanel->runAction(engine::seq(
        engine::moveTo(kPacifierPanelSeconds, kPacifierPanelAt),
        engine::call([this] { pacifierScroll->scrollToTop(kListScrollSeconds, false); })));
}

// ---- picking up ----

bool BabyCareView::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    kToolKit.pickEveryAt(
        *this, touchPoint,
        [this](const Tools::Row& row) {
            // Both conditions are needed: the finished tag bars a bottle that feedMilk has already
            // used, and isDue bars tools that are not ready for use.
            return tools[row.tool]->getTag() != kFinishedTag && isDue(tools[row.tool]);
        },
        [this](const Tools::Row& row) {
            draggedTool = row.tool;
            pickUp(row.tool);
        });
    // A patch with any opacity has lotion on it, so touching it starts the rubbing. The test
    // doesn't depend on whether a tool was picked above.
    if (boxContains(lotionPatch, touchPoint) && lotionPatch->getOpacity() != 0) {
        rubbing = true;
        hint_->HideHand();
    }
    // Claims the touch even if it hit nothing, so that its moves and its end are delivered here
    // too.
    return true;
}

// Shows where the tool just taken has to go. These hints have no time limit, so each needs its
// matching hide call: HideArrow for lotion, HideHand for powder, HideRound1 for milk.
void BabyCareView::pickUp(int32_t tool) {
    switch (tool) {
        case kLotion:
            hint_->ArrowHint(lotionPatch->getPosition(), 0, 0, kBabyHintScale, kHintForever);
            break;
        case kPowder:
            hint_->OneWayMove(kPowderGlideFrom, kPowderGlideTo, 0, 0, kBabyHintScale, kHintForever);
            powderParticles->setPosition(powderNozzle());
            break;
        case kMilk:
            hint_->Round1Indi1(face->getPosition(), 0, kHintForever);
            break;
        default:
            break;
    }
}

// Called when the bottle has left after pouring, and again when a rub is broken off early.
void BabyCareView::showRubHint() {
    hint_->OneWayMove(kRubGlideFrom, kRubGlideTo, 0, 0, kBabyHintScale, kHintForever);
}

// ---- working ----

void BabyCareView::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    // A held lotion bottle comes first, whatever rubbing says. Otherwise rubbing shuts out milk
    // and powder, so one drag never rubs and feeds at once.
    if (draggedTool == kLotion) {
        tiltAndFollow(kLotion);
        pourIfOverPatch();
    } else if (!rubbing) {
        if (draggedTool == kMilk) {
            feedIfAtMouth();
        } else if (draggedTool == kPowder) {
            tiltAndFollow(kPowder);
            powderBaby();
        }
    } else {
        rubLotion();
    }
}

// The tool must have a row in kToolKit, since the pointer is used unchecked. This runs on every
// move, which works because rotateTo aims at a fixed angle: repeated calls don't add up.
void BabyCareView::tiltAndFollow(int32_t tool) {
    const Tools::Row& row = *kToolKit.row(tool);
    tools[tool]->runAction(engine::rotateTo(kToolTurnSeconds, row.extra.tilt));
    kToolKit.follow(*this, row, touchPoint);
}

// The patch is still transparent here, but its box has its full size.
void BabyCareView::pourIfOverPatch() {
    if (boxesMeet(tools[kLotion], lotionPatch)) pourLotion();
}

void BabyCareView::pourLotion() {
    engine::Sprite* bottle = tools[kLotion];
    markUsed(bottle);
    // The thumbnail stops being due as soon as the lotion is poured, so it can't call the bottle
    // in again during the rubbing.
    markWaiting(thumbOfStep(kLotion));
    bottle->setPosition(kLotionPourAt);
    for (int k = 0; k < kLotionDropCount; ++k) {
        // The drops fall one after another through their own delays. A fade of 0 seconds makes a
        // drop appear at once, just before it falls.
        lotionDrops[k]->runAction(
            engine::seq(engine::delay(kDropDelays[k]), engine::fadeTo(0, kOpacityDue),
                        engine::moveBy(kDropFallSeconds, kDropFall), engine::hide()));
    }
    lotionPatch->runAction(engine::seq(engine::delay(kPatchFadeDelay),
                                       engine::fadeTo(kPatchFadeSeconds, kOpacityDue)));
    // The bottle stays tilted while it pours, turns upright, then leaves by a distance relative to
    // kLotionPourAt. The rub hint waits until it is out of the way.
    bottle->runAction(engine::seq(engine::delay(kBottleLeavesDelay),
                                  engine::rotateTo(kToolTurnSeconds, 0),
                                  engine::moveBy(kBottleLeavesSeconds, kBottleLeaves),
                                  engine::call([this] { showRubHint(); })));
    // With no tool held, the rest of this drag can't pour again, and lifting the finger doesn't
    // run returnTool, which would bring the bottle back. Rubbing needs a new touch on the patch.
    draggedTool = kNoTool;
    hint_->HideArrow();
}

// Each move inside the patch takes away one kRubStep, so progress depends on the number of moves
// and not on time. The scale aims at a fixed size and doesn't build up.
void BabyCareView::rubLotion() {
    if (boxContains(lotionPatch, touchPoint) && lotionPatch->getOpacity() >= kRubbedFrom) {
        lotionPatch->setOpacity(lotionPatch->getOpacity() - kRubStep);
        lotionPatch->runAction(engine::scaleTo(kPatchRubScaleSeconds, kPatchRubScale));
    }
    if (lotionPatch->getOpacity() < kRubbedBelow) finishLotion();
}

void BabyCareView::finishLotion() {
    // A fade-in still under way would bring the patch back, to be rubbed in a second time.
    lotionPatch->stopAllActions();
    lotionPatch->setOpacity(0);
    // The opacity is now 0, so rubLotion's closing test would hold on every further move. Clearing
    // rubbing keeps this drag from finishing the step twice.
    rubbing = false;
    stepSparkle(this, windowCentre(), 0);
    face->setTexture(kFaceCalm);
    draggedTool = kNoTool;
    // Must come before handOverStep: the tool is looked up through currentStep, and afterwards
    // that would be the powder.
    sendToolAway();
    handOverStep(kPowder);
}

// Two passes over the same points. The first handles sound and particles and is held back by the
// gate; the second counts powdered points and must not be, or points crossed while the sound plays
// would be missed.
void BabyCareView::powderBaby() {
    for (engine::Sprite* point : powderPoints) {
        if (!hitBoxMeets(point)) continue;
        SoundGate gate(soundGate);
        if (!gate.idle()) continue;
        stopAllEffects();
        gate.play(kPowderSound, kPowderSoundSeconds);
        hint_->HideHand();
        // The pillow's delay is the timer: the burst restarts at most once per
        // kPowderBurstSeconds.
        if (runsNoAction(pillow)) {
            powderParticles->resetSystem();
            pillow->runAction(engine::delay(kPowderBurstSeconds));
        }
    }
    for (engine::Sprite* point : powderPoints) {
        if (!hitBoxMeets(point) || !isDue(point)) continue;
        // Marking the point as waiting makes it fail isDue from now on, so passing over it again
        // doesn't count twice.
        markWaiting(point);
        ++powderCount;
        engine::log("pow count %d", powderCount);
    }
    // One move can cover several points and carry the count past the target, from one short to one
    // over for instance, so the test can't be for equality.
    if (powderCount >= kPowderPointsNeeded) finishPowder();
}

void BabyCareView::finishPowder() {
    hint_->HideHand();
    stepSparkle(this, windowCentre(), 0);
    // The face changes after a delay. As finishPowder also clears draggedTool, lifting the finger
    // skips returnTool and its calm face.
    face->runAction(engine::seq(engine::delay(kPowderFaceDelay),
                                engine::call([this] { face->setTexture(kFacePowdered); })));
    draggedTool = kNoTool;
    sendToolAway();
    handOverStep(kMilk);
}

void BabyCareView::feedIfAtMouth() {
    kToolKit.follow(*this, *kToolKit.row(kMilk), touchPoint);
    // Borrows one of the powder points as the mouth. Whether it has been powdered makes no
    // difference, since only its box is tested.
    if (hitBoxMeets(powderPoints[kMouthPoint]) && tools[kMilk]->getTag() != kFinishedTag)
        feedMilk();
}

// The milk thumbnail stays due until the bottle's animation has ended.
void BabyCareView::feedMilk() {
    engine::Sprite* bottle = tools[kMilk];
    bottle->setTag(kFinishedTag);
    face->setTexture(kFaceDrinking);
    stopAllEffects();
    playEffect(kDrinkSound);
    bottle->setPosition(kDrinkingBottleAt);
    bottle->setTexture(kMilkFrames[0]);
    hint_->HideRound1();
    // currentStep is still kMilk here, so this is the same bottle; the step moves on below, after
    // the action has been attached.
    tools[currentStep]->runAction(engine::seq(
        engine::animate(std::vector<std::string>(std::begin(kMilkFrames), std::end(kMilkFrames)),
                        kMilkFrameSeconds),
        engine::delay(kMilkAfterFramesSeconds), engine::moveTo(kMilkLeavesSeconds, kToolGoneAt),
        engine::call([this] {
            markDue(thumbOfStep(kPacifierStep));
            markWaiting(thumbOfStep(kMilk));
        })));
    // Lifting the finger now leaves the bottle and the drinking face alone. EndFunction puts the
    // calm face back after its own delay.
    draggedTool = kNoTool;
    currentStep = kPacifierStep;
    runAction(
        engine::seq(engine::delay(kEndFunctionDelay), engine::call([this] { EndFunction(); })));
}

void BabyCareView::EndFunction() {
    face->setTexture(kFaceCalm);
    stepSparkle(this, windowCentre(), 0);
}

// ---- release ----

void BabyCareView::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchEndCount, touchPoint);
    // A tool still held means its step isn't done, so it goes back to its place. Steps that finish
    // during the drag have cleared draggedTool already.
    if (draggedTool != kNoTool) {
        returnTool();
        return;
    }
    // The patch keeps the opacity it has reached, so the next touch on it carries on from there.
    if (rubbing && lotionPatch->getOpacity() != 0) {
        showRubHint();
        rubbing = false;
    }
}

// The work done so far stays: points already powdered remain powdered.
void BabyCareView::returnTool() {
    face->setTexture(kFaceCalm);
    hint_->HideRound1();
    powderParticles->stopSystem();
    // pickUp sets the emitter at the nozzle again when the powder is next taken. These resets run
    // for any returned tool, whichever one it was.
    powderParticles->setPosition(Hand_Indication::kFarAway);
    hint_->HideArrow();
    // draggedTool selects the sprite here and the row below, so it is cleared last.
    tools[draggedTool]->runAction(engine::rotateTo(kToolTurnSeconds, 0));
    kToolKit.release(*this, *kToolKit.row(draggedTool));
    startToolPulse(tools[currentStep]);
    draggedTool = kNoTool;
}

// ---- pacifiers and the end ----

void BabyCareView::OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    const int tag = sender->getTag();
    // A later tap simply overwrites the choice, so the pacifier can be changed after the first
    // one.
    chosenPacifier = tag;
    stopAllEffects();
    playEffect(kStepDoneSound);
    flyStarToMouth(tag);
}

void BabyCareView::flyStarToMouth(int tag) {
    // The list reports where the finger was lifted in its own terms; the star is a child of this
    // view and needs the point converted.
    const Vec2 touchEnd = convertToNodeSpace(pacifierScroll->getTouchEndPosition());
    engine::ParticleSystem* star = addBurst(this, kStarParticle, touchEnd, kStarZ, "star");
    engine::log("item tag %d", tag);
    // The tag on soundGate serves as a run-once flag: the first pacifier schedules the ending,
    // later ones just fly another star.
    if (soundGate->getTag() != kFinishedTag) {
        soundGate->setTag(kFinishedTag);
        runAction(engine::seq(engine::delay(kCompletionDelay),
                              engine::call([this] { completeActivity(); })));
    }
    star->runAction(engine::seq(engine::moveTo(kStarFlightSeconds, pacifierOnBaby->getPosition()),
                                engine::call([this, tag] { BlstPlist(tag); })));
}

void BabyCareView::BlstPlist(int tag) {
    (void)tag;
    stepSparkle(this, pacifierOnBaby->getPosition(), kStarZ);
    pacifierOnBaby->setVisible(true);
    // Reads chosenPacifier, not the tag passed in. If a second pacifier is tapped while the first
    // star is still flying, both arrivals show the second one. A tag of kPacifierPictureBase + 3
    // gives picture 3.
    pacifierOnBaby->setTexture(
        engine::formatString(kPacifierInMouthFormat, chosenPacifier - kPacifierPictureBase));
    playPraise(kBabyCarePraise);
}

void BabyCareView::completeActivity() {
    activityDone(overlay_.get());
    addCelebration(this);
}

// ---- helpers ----

void BabyCareView::sendToolAway() {
    tools[currentStep]->runAction(engine::moveTo(kToolGoneSeconds, kToolGoneAt));
}

// The step just finished hands its thumbnail's turn to the next one.
void BabyCareView::handOverStep(int32_t next) {
    // Relies on consecutive step numbers: next - 1 is the step just finished. Milk doesn't come
    // through here, because its thumbnails change over when the bottle's animation ends.
    currentStep = next;
    markWaiting(thumbOfStep(next - 1));
    markDue(thumbOfStep(next));
}

// Tests the tools' shared hit box, not the picture of the tool held. Pouring lotion is the
// exception and compares the bottle itself with the patch.
bool BabyCareView::hitBoxMeets(const engine::Node* target) const {
    return boxesMeet(toolHitBox, target);
}

}  // namespace game
