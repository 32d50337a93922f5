// Bedtime's handlers: the five steps in order, the drops on the baby, and falling asleep.
#include "game/activities/dressup_play_sleep/sleeping_view.h"

#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "game/core/effects.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* Sleeping_setting = nullptr;
game::Hand_Indication* Sleeping_Hint = nullptr;

namespace game {

using namespace sleeping;

namespace {

constexpr const char* kNoteScheduleKey = "PlayPartical";

}  // namespace

engine::Scene* SleepingView::createScene() {
    return makeScene<SleepingView>("SleepingView");
}

bool SleepingView::init() {
    overlay_.set(addStoryOverlay(this, kOverlayZ));
    // There is no level after bedtime.
    overlay_->nextMenu->setVisible(false);
    hint_.set(addHintLayer(this, kActivityHintZ));
    buildElements();
    showTapHint(kBedHint);
    return true;
}

// The mask's loops end with the last step; a child who leaves before it must not take them
// along to the level screen and the next level.
void SleepingView::onExit() {
    for (uint32_t id : maskLoops_) engine::audio().stopEffect(id);
    maskLoops_.clear();
    Activity::onExit();
}

void SleepingView::showTapHint(const TapHint& hint) {
    hint_->Tap_Effect(hint.at, 0, hint.delay, kHintScale, kHintForever, 0, kHintNodY);
}

void SleepingView::activate(engine::Node* node, double wait) {
    node->setTag(kActiveTag);
    startPulse(node, wait);
}

bool SleepingView::takesTouch(const engine::Node* node, engine::Vec2 at) const {
    return node->getTag() == kActiveTag && boxContains(node, at);
}

// ---- touch began: the first element that takes the touch handles it ----

bool SleepingView::onTouchBegan(engine::Touch& touch) {
    const engine::Vec2 at = toLayer(touch);
    const auto active = [this](const sleeping::Tools::Row& row) {
        return row.held(*this)->getTag() == kActiveTag;
    };
    if (takesTouch(bedPart4, at)) {
        raiseBed();
    } else if (const sleeping::Tools::Row* row = kToolKit.pickAt(*this, at, active)) {
        pickUp(*row);
    } else if (takesTouch(musicPlayer, at)) {
        playLullaby();
    }
    return true;
}

void SleepingView::raiseBed() {
    playEffect(kClickSound);
    hint_->HideHand();
    hint_->Apprisiation();
    bedPart4->setTag(0);
    bedPart4->runAction(engine::moveTo(kBedSlideSeconds, kBedUpAt));
    activate(pacifier, kNextToolWait);
    showTapHint(kPacifierHint);
}

void SleepingView::pickUp(const sleeping::Tools::Row& row) {
    kToolKit.pick(*this, row);
    face->setTexture(row.extra.faceWhileHeld);
    hint_->HideHand();
    if (row.extra.alsoOnPick) (this->*row.extra.alsoOnPick)();
    heldTool = row.tool;
}

// The pacifier comes out of the mouth and waits on the stone again, done.
void SleepingView::takePacifierOut() {
    pacifierInUse->runAction(engine::moveTo(kPacifierLeavesSeconds, kPacifierGoneAt));
    pacifier->setVisible(true);
    pacifier->setPosition(kPacifierHome);
}

// Every pick-up of the mask starts one more loop; all of them end with the last step.
void SleepingView::startMaskLoop() {
    maskLoops_.push_back(engine::audio().playEffect(kMaskSound, true));
}

void SleepingView::playLullaby() {
    playEffect(kClickSound);
    hint_->HideHand();
    overlay_->OpenSetting_Pannal();
    musicPlayer->setTag(0);
    musicPlayer->stopAllActions();
    engine::audio().stopAllEffects();
    maskLoops_.clear();
    playEffect(kActivityDoneSound);
    addCelebration(this);
    // The lullaby plays at this level whatever the music switch says: the child asked for it.
    engine::audio().playBackgroundMusic(kLullaby, true);
    engine::audio().setBackgroundMusicVolume(kLullabyVolume);
    engine::Director::get().scheduler().schedule(this, kNoteScheduleKey, kNoteInterval,
                                                 [this] { PlayPartical(); });
    darkOverlay->runAction(
        engine::seq(engine::delay(kDarkenWait), engine::fadeTo(kDarkenSeconds, kOpacityDue)));
}

void SleepingView::PlayPartical() {
    noteParticles = engine::ParticleSystem::create(kNoteParticle);
    noteParticles->setName("noteParticles");
    noteParticles->setPosition(musicPlayer->getPosition());
    // A new system comes every half second for as long as the child sleeps: each one must end
    // and remove itself, or the room would fill up over the night.
    if (noteParticles->getDuration() < 0) noteParticles->setDuration(kNoteLongestSeconds);
    noteParticles->setAutoRemoveOnFinish(true);
    addChild(noteParticles);
    const int picture = notePicture(engine::sharedRandom());
    noteParticles->setTexture(
        engine::textureCache().addImage(engine::formatString(kNoteTexture, picture)));
}

// ---- moves: the held tool follows the finger and drops on its target ----

void SleepingView::onTouchMoved(engine::Touch& touch) {
    const sleeping::Tools::Row* row = kToolKit.row(heldTool);
    if (!row) return;
    kToolKit.follow(*this, *row, toLayer(touch));
    if (boxesMeet(row->held(*this), row->extra.target(*this))) (this->*row->extra.drop)();
}

void SleepingView::dropPacifier() {
    mouthRing->setVisible(false);
    hint_->HideHand();
    pacifierInUse->setVisible(true);
    pacifier->setVisible(false);
    pacifier->setTag(0);
    heldTool = static_cast<int32_t>(Held::None);
    hint_->Apprisiation();
    showTapHint(kMilkHint);
    activate(milkBottle, kNextToolWait);
}

void SleepingView::dropMilkBottle() {
    hint_->HideHand();
    mouthRing->setVisible(false);
    milkInUse->setVisible(true);
    milkBottle->setVisible(false);
    milkBottle->setTag(0);
    engine::audio().stopAllEffects();
    playEffect(kDrinkSound);
    heldTool = static_cast<int32_t>(Held::None);
    std::vector<std::string> frames;
    for (int k = 1; k <= kMilkFrames; ++k) frames.push_back(engine::formatString(kMilkUseFrame, k));
    milkInUse->runAction(
        engine::seq(engine::animate(frames, kMilkFrameSeconds), engine::delay(kMilkRestSeconds),
                    engine::moveTo(kMilkBackSeconds, kMilkBackAt), engine::call([this] {
                        hint_->Apprisiation();
                        face->setTexture(kFaceCalm);
                        activate(eyeMask, kEyeMaskPulseWait);
                    })));
    showTapHint(kEyeMaskHint);
}

void SleepingView::dropEyeMask() {
    eyeRing->setVisible(false);
    eyeMaskInUse->setVisible(true);
    eyeMask->setVisible(false);
    eyeMask->setTag(0);
    heldTool = static_cast<int32_t>(Held::None);
    hint_->Apprisiation();
    activate(musicPlayer, kNextToolWait);
    showTapHint(kMusicHint);
}

// ---- release: a tool let go short of its target goes home at once ----

void SleepingView::onTouchEnded(engine::Touch& touch) {
    logTouchEnd(touchCount, toLayer(touch));
    returnHeldTool();
    heldTool = static_cast<int32_t>(Held::None);
}

// A returned tool keeps its turn but no longer pulses.
void SleepingView::returnHeldTool() {
    const sleeping::Tools::Row* row = kToolKit.row(heldTool);
    if (!row) return;
    kToolKit.release(*this, *row);
    if (row->extra.faceOnRelease) face->setTexture(row->extra.faceOnRelease);
}

namespace sleeping {

int notePicture(engine::Random& random) {
    return static_cast<int>(random.next() % kNoteTextures) + 1;
}

}  // namespace sleeping

}  // namespace game
