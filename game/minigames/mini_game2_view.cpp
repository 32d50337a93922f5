// The shape game's handlers: picking a grown piece, matching it by its tag, the groups and the
// finish.
#include "game/minigames/mini_game2_view.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* MiniGame2_setting = nullptr;
game::Hand_Indication* MiniGame2View_hand = nullptr;

namespace game {

namespace {

// The slots of each stage's group.
int firstSlotOf(int stage) {
    return (stage - 1) * shapes::kGroupSize;
}

}  // namespace

engine::Scene* MiniGame2View::createScene() {
    return makeScene<MiniGame2View>("MiniGame2View");
}

bool MiniGame2View::init() {
    overlay_.set(addMiniGameOverlay(this));
    hint_.set(addHintLayer(this, mini::kHintZ));
    // The play room built next shows no story again.
    ISstory = 1;
    buildElements();
    stage = 1;
    engine::Director::get().scheduler().scheduleOnce(
        this, "objScaling", shapes::kFirstGroupDelaySeconds, [this] { objScaling(); });
    // The hand starts before the first group has grown in.
    hint_->OneWayMove(pieces[0]->getPosition(), objects[order[0] - 1]->getPosition(), 0,
                      mini::kHintDelaySeconds, kHintScale, kHintForever);
    return true;
}

void MiniGame2View::objScaling() {
    if (stage < 1 || stage > shapes::kStageCount) return;
    if (stage > 1) {
        const int previous = firstSlotOf(stage - 1);
        for (int slot = previous; slot < previous + shapes::kGroupSize; ++slot) {
            pieces[slot]->setScale(0);
        }
    }
    const int first = firstSlotOf(stage);
    for (int slot = first; slot < first + shapes::kGroupSize; ++slot) {
        pieces[slot]->runAction(engine::scaleTo(shapes::kGroupGrowSeconds, 1.0f));
    }
}

bool MiniGame2View::onTouchBegan(engine::Touch& touch) {
    const engine::Vec2 point = toLayer(touch);
    // Only a fully grown piece is picked: pieces of other groups and pieces still growing are
    // not. Where two lie under the finger the later slot wins.
    for (int slot = 0; slot < shapes::kShapeCount; ++slot) {
        engine::Sprite* piece = pieces[slot];
        if (!boxContains(piece, point) || piece->getScaleX() != 1.0f ||
            piece->getScaleY() != 1.0f) {
            continue;
        }
        hint_->HideHand();
        Tap_Sound();
        selectedPiece = slot + 1;
        startPoint = piece->getPosition();
    }
    return true;
}

void MiniGame2View::onTouchMoved(engine::Touch& touch) {
    if (selectedPiece == 0) return;
    pieces[selectedPiece - 1]->setPosition(toLayer(touch));
}

void MiniGame2View::onTouchEnded(engine::Touch& touch) {
    logTouchEnd(touchLogCount_, toLayer(touch));
    if (selectedPiece == 0) return;
    dropPiece(selectedPiece - 1);
}

void MiniGame2View::dropPiece(int slot) {
    engine::Sprite* piece = pieces[slot];
    // Every outline is looked at: a piece over a wrong outline and its own still matches.
    for (engine::Sprite* outline : outlines) {
        if (boxesMeet(outline, piece) && outline->getTag() == piece->getTag()) {
            matchPiece(slot, outline->getTag());
            return;
        }
    }
    piece->setPosition(startPoint);
    selectedPiece = 0;
}

void MiniGame2View::matchPiece(int slot, int shape) {
    engine::log("Shape No %d", shape);
    engine::audio().stopAllEffects();
    char sound[32];
    std::snprintf(sound, sizeof sound, shapes::kShapeSoundFormat, shape);
    engine::audio().playEffect(sound);
    engine::Sprite* piece = pieces[slot];
    piece->setPosition(outlines[shape - 1]->getPosition());
    piece->setScale(0);
    objects[shape - 1]->runAction(
        engine::seq(engine::scaleTo(shapes::kObjectGrowSeconds, 1.0f),
                    engine::jumpBy(shapes::kObjectHopSeconds, {0, 0}, shapes::kObjectHopHeight,
                                   shapes::kObjectHops)));
    selectedPiece = 0;
    ++matchCount;
    if (matchCount == shapes::kShapeCount) {
        finish();
        return;
    }
    if (matchCount % shapes::kGroupSize != 0) return;
    stage = matchCount / shapes::kGroupSize + 1;
    engine::Director::get().scheduler().scheduleOnce(
        this, "objScaling", shapes::kNextGroupDelaySeconds, [this] { objScaling(); });
}

void MiniGame2View::finish() {
    MiniGame[mini::kShapeGameDone] = 1;
    celebrateMiniGame(overlay_.get(), hint_.get(), backdrop.wavingBackdrop, popup);
}

}  // namespace game
