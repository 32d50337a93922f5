// The play room's handlers: the doors to the mini games, the toys and the level's completion.
#include "game/activities/dressup_play_sleep/baby_play_room.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/core/progress.h"
#include "game/core/scene_flow.h"
#include "game/core/shared.h"
#include "game/core/sound_gate.h"
#include "game/overlay/setting_panel.h"

game::setting_panel* BabyPlayRoom_setting = nullptr;

namespace game {

namespace {

constexpr int kHintZ = 10;
constexpr int32_t kPlayRoomMiniNo = 1;
constexpr int kColourGameDone = 1;  // MiniGame element set by colour matching
constexpr int kShapeGameDone = 2;   // and by shape matching

}  // namespace

engine::Scene* BabyPlayRoom::createScene() {
    return makeScene<BabyPlayRoom>("BabyPlayRoom");
}

bool BabyPlayRoom::init() {
    overlay_.set(setting_panel::create());
    addChild(overlay_.get(), kActivityOverlayZ);
    // Coming back from a mini game the story has been told already.
    if (!ISstory) overlay_->IntroText();
    announceCompletionIfBothPlayed();
    buildElements();
    // The room shows no hints; its hint layer only stands ready.
    addHintLayer(this, kHintZ);
    Mini_No = kPlayRoomMiniNo;
    return true;
}

// Announced on every build while both are finished, as the mini games return here.
void BabyPlayRoom::announceCompletionIfBothPlayed() {
    if (!MiniGame[kColourGameDone] || !MiniGame[kShapeGameDone]) return;
    activityDone(overlay_.get());
    addCelebration(this);
}

void BabyPlayRoom::onTouchEnded(engine::Touch& touch) {
    const engine::Vec2 point = toLayer(touch);
    logTouchEnd(touchLogCount_, point);
    // Every test runs: a point inside two boxes triggers both.
    for (int door = 0; door < play_room::kDoorCount; ++door) openDoorAt(door, point);
    for (int toy = 0; toy < play_room::kToyCount; ++toy) playToyAt(toy, point);
}

void BabyPlayRoom::openDoorAt(int door, engine::Vec2 point) {
    engine::Sprite* thumb = miniGameThumbs[door];
    if (!boxContains(thumb, point) || !isDue(thumb)) return;
    // The first exit wins: after Next or the exit question's Yes no door opens, and once a
    // door is taken those are refused. Within the door's wait the other door may still be
    // chosen instead.
    if (!doorTaken_) {
        if (!overlay_->claimExit()) {
            engine::log("door %d ignored: the play room is already leaving", door + 1);
            return;
        }
        doorTaken_ = true;
    }
    Tap_Sound();
    thumb->stopAllActions();
    markUsed(thumb);
    thumb->runAction(dipAndBack(kPress));
    chosenMiniGame = door == 0 ? play_room::kShapeGame : play_room::kColourGame;
    engine::Director::get().scheduler().scheduleOnce(
        this, "GOTONext", play_room::kOpenDoorDelaySeconds, [this] { GOTONext(); },
        engine::Reschedule::Restart);
}

void BabyPlayRoom::playToyAt(int toy, engine::Vec2 point) {
    if (!boxContains(toys[toy], point)) return;
    SoundGate busy(backdrop.wavingBackdrop);
    if (!busy.idle()) return;
    engine::audio().stopAllEffects();
    busy.play(play_room::kToys[toy].sound, play_room::kToys[toy].soundSeconds);
}

void BabyPlayRoom::GOTONext() {
    if (chosenMiniGame != play_room::kShapeGame && chosenMiniGame != play_room::kColourGame) {
        return;
    }
    const play_room::DoorEntry& door = play_room::kDoors[chosenMiniGame - 1];
    const ScreenEntry* miniGame = findScreen(door.miniGameClass);
    if (miniGame) {
        Mini_No = door.miniNo;
        if (changeScene(miniGame->create(), kMiniGameFadeSeconds)) return;
    } else {
        engine::log("%s is not in the game yet", door.miniGameClass);
    }
    // Nothing opened: the room stays and its other exits are free again.
    Mini_No = kPlayRoomMiniNo;
    doorTaken_ = false;
    overlay_->releaseExit();
}

}  // namespace game
