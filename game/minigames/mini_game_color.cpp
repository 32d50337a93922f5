// The colour game's handlers: picking the drop up, the bottles it meets, the next colour and
// the finish.
#include "game/minigames/mini_game_color.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* MiniGameColor_setting = nullptr;
game::Hand_Indication* MiniGameColor_hand = nullptr;

namespace game {

engine::Scene* MiniGameColor::createScene() {
    return makeScene<MiniGameColor>("MiniGameColor");
}

bool MiniGameColor::init() {
    overlay_.set(addMiniGameOverlay(this));
    hint_.set(addHintLayer(this, mini::kHintZ));
    // The play room built next shows no story again.
    ISstory = 1;
    buildElements();
    hint_->OneWayMove(drop->getPosition(), bottles[order[1] - 1]->getPosition(), 0,
                      mini::kHintDelaySeconds, kHintScale, kHintForever);
    return true;
}

// The drop and its name in the colour of the turn.
void MiniGameColor::showTurnColour() {
    const size_t colour = static_cast<size_t>(order[turn] - 1);
    drop->setColor(colourTable[colour]);
    char text[32];
    std::snprintf(text, sizeof text, "%s", nameTable[colour].c_str());
    nameLabel->setString(text);
    nameLabel->setColor(colourTable[colour]);
}

bool MiniGameColor::onTouchBegan(engine::Touch& touch) {
    const engine::Vec2 point = toLayer(touch);
    // Not while it grows back in the next colour, nor once it has gone after the last one.
    if (boxContains(drop, point) && drop->isVisible() && drop->getNumberOfRunningActions() == 0) {
        hint_->HideHand();
        Tap_Sound();
        dragging = 1;
    }
    return true;
}

void MiniGameColor::onTouchMoved(engine::Touch& touch) {
    if (dragging) drop->setPosition(toLayer(touch));
}

void MiniGameColor::onTouchEnded(engine::Touch& touch) {
    int count = turn;
    logTouchEnd(count, toLayer(touch));
    if (!dragging) return;
    // Every bottle is looked at, the later ones with the next turn's colour: the shrunken drop
    // still lies at the drop point.
    for (int bottle = 1; bottle <= colours::kColourCount; ++bottle) examineBottle(bottle);
    dragging = 0;
    drop->setPosition(colours::kDropHome);
}

void MiniGameColor::examineBottle(int bottle) {
    engine::Sprite* glass = bottles[bottle - 1];
    if (!boxesMeet(glass, drop) || !isDue(glass)) return;
    engine::log("tag first %d___%d", bottle, order[bottle]);
    if (turn < colours::kFinishedTurn && bottle == order[turn]) fillBottle(bottle);
}

void MiniGameColor::fillBottle(int bottle) {
    engine::log("truee,%d", bottle);
    engine::audio().stopAllEffects();
    char sound[32];
    std::snprintf(sound, sizeof sound, colours::kColourSoundFormat, bottle);
    engine::audio().playEffect(sound);
    fillBars[bottle - 1]->runAction(engine::progressTo(colours::kFillSeconds, colours::kFullFill));
    markUsed(bottles[bottle - 1]);
    drop->setScale(0);
    nameLabel->setScale(0);
    ++turn;
    if (turn == colours::kFinishedTurn) {
        drop->setVisible(false);
        finish();
        return;
    }
    drop->runAction(engine::scaleTo(colours::kDropGrowSeconds, 1.0f));
    nameLabel->runAction(engine::scaleTo(colours::kDropGrowSeconds, 1.0f));
    showTurnColour();
}

void MiniGameColor::finish() {
    MiniGame[mini::kColourGameDone] = 1;
    colorBox->runAction(engine::seq(engine::delay(colours::kBoxWaitSeconds),
                                    engine::moveBy(colours::kBoxSlideSeconds, colours::kBoxSlide)));
    celebrateMiniGame(overlay_.get(), hint_.get(), backdrop.wavingBackdrop, popup);
}

}  // namespace game
