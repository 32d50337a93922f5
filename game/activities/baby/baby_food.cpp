// The food screen's handlers: thinking of a food, choosing it from the list, serving it and
// feeding it to the baby.
#include "game/activities/baby/baby_food.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/core/effects.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* BabyFood_setting = nullptr;
game::Hand_Indication* Food_Hint = nullptr;

namespace game {

namespace {

// A picture shrunk to nothing has an empty box: it is out of the finger's reach, even at the
// one point where its box still lies.
bool underFinger(const engine::Node* node, engine::Vec2 point) {
    const engine::Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

}  // namespace

engine::Scene* BabyFoodView::createScene() {
    return makeScene<BabyFoodView>("BabyFoodView");
}

bool BabyFoodView::init() {
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    hint_.set(addHintLayer(this, kActivityHintZ));
    buildElements();
    return true;
}

void BabyFoodView::EntryEffect() {
    foodScroll->scrollToTop(food::kListScrollSeconds, false);
}

// ---- thinking ----

void BabyFoodView::ThinkingpopupOBJ() {
    face->setTexture(food::kThinkingFace);
    thoughtLayer->runAction(engine::scaleTo(food::kCloudGrowSeconds, 1.0f));
    foodScroll->setEnabled(true);
    glass->setPosition(food::kGlassAt);
    juiceLevel->runAction(engine::seq(engine::delay(0), engine::progressTo(0, food::kJuiceFull)));
    glass->setTag(0);
    wantedFood = static_cast<int32_t>(engine::sharedRandom().next() & food::kFoodDrawMask) + 1;
    wantedPicture->setTexture(food::foodPicture(wantedFood));
    wantedPicture->setTag(wantedFood);
}

// ---- choosing ----

void BabyFoodView::OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    chosenTag = sender->getTag();
    const int chosen = chosenTag - food::kButtonTagBase;
    if (chosen < 0 || chosen > food::kLargestChoice) return;
    engine::log("item tag %d__%d", chosen, wantedFood);
    if (chosen != wantedFood) {
        shakeButton(sender);
        engine::log("Wrong Iteam");
        return;
    }
    hideThought();
    countRightChoice();
    serveWantedFood();
}

void BabyFoodView::shakeButton(engine::Button* button) {
    button->runAction(engine::seq(engine::rotateTo(food::kShakeStepSeconds, food::kShakeDegrees),
                                  engine::rotateTo(food::kShakeStepSeconds, -food::kShakeDegrees),
                                  engine::rotateTo(food::kShakeStepSeconds, 0)));
}

// A cloud still growing in would come back over the plate: its growth stops with it.
void BabyFoodView::hideThought() {
    thoughtLayer->stopAllActions();
    thoughtLayer->setScale(0);
}

void BabyFoodView::countRightChoice() {
    ++servedCount;
    if (servedCount != food::kRightChoicesToFinish) return;
    servedCount = food::kFinishedCount;
    activityDone(overlay_.get());
    addCelebration(this);
}

// The food grows at the button, then flies to the plate with the star trail, both landing
// together; the list waits until the baby has eaten.
void BabyFoodView::serveWantedFood() {
    const engine::Vec2 from = convertToNodeSpace(foodScroll->getTouchEndPosition());
    engine::ParticleSystem* star = addBurst(this, food::kStarTrail, from, food::kStarZ, "star");
    servedFood->setTexture(food::foodPicture(wantedFood));
    servedFood->setPosition(from);
    servedFood->runAction(engine::seq(engine::scaleTo(food::kServeGrowSeconds, 1.0f),
                                      engine::moveTo(food::kServeFlySeconds, food::kPlateAt)));
    star->runAction(engine::seq(engine::delay(food::kStarWaitSeconds),
                                engine::moveTo(food::kStarFlySeconds, food::kStarLandsAt)));
    // The landing is the layer's own timer, so it comes even when the trail has burnt out.
    const int served = wantedFood;
    engine::Director::get().scheduler().scheduleOnce(this, "BlstPlist",
                                                     food::kStarWaitSeconds + food::kStarFlySeconds,
                                                     [this, served] { BlstPlist(served); });
    foodScroll->setEnabled(false);
    engine::Director::get().scheduler().scheduleOnce(
        this, "HandIndication", food::kFeedingHintAfterSeconds, [this] { HandIndication(); });
}

void BabyFoodView::BlstPlist(int servedFoodNumber) {
    if (servedFoodNumber != food::kJuice) return;
    glass->setScale(1);
    servedFood->setScale(0);
}

// The hint is only for a served item still waiting on the table: one already taken or eaten
// would leave the hand gliding on through the next thought.
void BabyFoodView::HandIndication() {
    if (!servedItemWaits()) return;
    hint_->OneWayMove(servedFood->getPosition(), mouthPoint->getPosition(), 0,
                          food::kHintDelaySeconds, kHintScale, kHintForever);
}

bool BabyFoodView::servedItemWaits() const {
    if (draggedItem != food::kHoldingNothing) return false;
    const bool foodWaits =
        servedFood->getScale() > 0 && servedFood->getNumberOfRunningActions() == 0;
    const bool glassWaits = glass->getScale() > 0 && glass->getTag() != food::kGlassDrunkTag;
    return foodWaits || glassWaits;
}

// ---- feeding ----

bool BabyFoodView::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    if (underFinger(servedFood, touchPoint) && servedFood->getNumberOfRunningActions() == 0) {
        Tap_Sound();
        draggedItem = food::kHoldingFood;
        hint_->HideHand();
    } else if (underFinger(glass, touchPoint) && glass->getTag() != food::kGlassDrunkTag) {
        Tap_Sound();
        draggedItem = food::kHoldingGlass;
        hint_->HideHand();
    }
    return true;
}

void BabyFoodView::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    switch (draggedItem) {
        case food::kHoldingFood:
            servedFood->setPosition(touchPoint);
            if (boxesMeet(servedFood, mouthPoint)) eat();
            break;
        case food::kHoldingGlass:
            glass->setPosition(touchPoint);
            if (boxesMeet(glass, mouthPoint)) drink();
            break;
        default:
            break;
    }
}

void BabyFoodView::eat() {
    face->setTexture(food::kEatingFace);
    stopAllEffects();
    playEffect(food::kEatSound);
    servedFood->runAction(engine::seq(
        engine::moveTo(food::kEatSlideSeconds, food::kEatenAt),
        engine::scaleTo(food::kEatShrinkSeconds, 0.0f), engine::delay(food::kEatPauseSeconds),
        engine::place(food::kFoodWaitsAt), engine::delay(food::kEatRestSeconds)));
    scheduleNextThought(food::kThinkAfterFoodSeconds);
    draggedItem = food::kHoldingNothing;
}

void BabyFoodView::drink() {
    stopAllEffects();
    playEffect(kDrinkSound);
    glass->setTag(food::kGlassDrunkTag);
    servedFood->runAction(
        engine::seq(engine::delay(food::kFoodParkDelaySeconds), engine::place(food::kFoodWaitsAt)));
    glass->runAction(engine::seq(engine::moveTo(food::kGlassTiltSeconds, food::kGlassDrinkAt),
                                 engine::delay(food::kGlassHeldSeconds), engine::scaleTo(0, 0.0f)));
    juiceLevel->runAction(engine::seq(engine::delay(food::kJuiceDrainDelaySeconds),
                                      engine::progressTo(food::kJuiceDrainSeconds, 0)));
    face->setTexture(food::kEatingFace);
    scheduleNextThought(food::kThinkAfterJuiceSeconds);
    draggedItem = food::kHoldingNothing;
}

void BabyFoodView::scheduleNextThought(double seconds) {
    engine::Director::get().scheduler().scheduleOnce(this, "ThinkingpopupOBJ", seconds,
                                                     [this] { ThinkingpopupOBJ(); });
}

// A food or glass let go short of the mouth goes back onto the plate (the glass lands a little
// higher than where it was served).
void BabyFoodView::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchEndCount, touchPoint);
    if (draggedItem == food::kHoldingGlass) glass->setPosition(food::kPlateAt);
    if (draggedItem == food::kHoldingFood) servedFood->setPosition(food::kPlateAt);
    draggedItem = food::kHoldingNothing;
}

}  // namespace game
