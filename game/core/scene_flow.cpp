// Scene changes and the level table.
#include "game/core/scene_flow.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/core/globals.h"
#include "game/core/shared.h"

namespace game {

// Activities register here as they join the game; see level_registry.cpp.
SceneFactory levelFactory(int number);
engine::Scene* createLevelScreenScene();
engine::Scene* createPlayRoomScene();

namespace {

// The scene that has asked to leave, known by pointer and by its unique arrival number (a later
// scene may reuse the address).
engine::Scene* g_committed = nullptr;
uint64_t g_committedId = 0;

bool hasCommitted(engine::Scene* scene) {
    return scene && scene == g_committed && scene->getOrderOfArrival() == g_committedId;
}

constexpr LevelEntry kLevels[] = {
    {1, "MommySpa", "log0", nullptr},      {2, "MommyCare", "log1", nullptr},
    {3, "MommyCheckup", "log2", nullptr},  {4, "MummyDressup", "log3", nullptr},
    {5, "BabyCareView", "log4", nullptr},  {6, "BabyCheckupView", "log5", nullptr},
    {7, "BabyFoodView", "log6", nullptr},  {8, "BabyPlayRoom", "log7", nullptr},
    {9, "BabyBathView", "log8", nullptr},  {10, "BabyDressup", "log8", nullptr},
    {11, "SleepingView", "log8", nullptr},
};

}  // namespace

const LevelEntry* levelTable() {
    return kLevels;
}

bool isLeaving() {
    return hasCommitted(engine::Director::get().getRunningScene());
}

const LevelEntry* findLevel(int number) {
    for (const LevelEntry& e : kLevels) {
        if (e.number == number) return &e;
    }
    return nullptr;
}

bool changeScene(engine::Scene* next, double seconds, engine::Color3B colour) {
    if (!next) return false;
    engine::Director& director = engine::Director::get();
    engine::Scene* running = director.getRunningScene();
    if (hasCommitted(running)) {
        engine::log("scene change to %s dropped: %s is already leaving", next->getName().c_str(),
                    running->getName().c_str());
        next->removeFromParent();
        return false;
    }
    g_committed = running;
    g_committedId = running ? running->getOrderOfArrival() : 0;
    director.replaceScene(next, {seconds, colour});
    return true;
}

bool startLevel(int number) {
    // Building the next screen already changes the globals, so a screen that is leaving
    // builds nothing more.
    if (isLeaving()) {
        engine::log("level %d not started: this screen is already leaving", number);
        return false;
    }
    const LevelEntry* entry = findLevel(number);
    const SceneFactory create = entry ? levelFactory(number) : nullptr;
    if (!create) {
        engine::log("level %d starts nothing", number);
        return false;
    }
    engine::log("%s", entry->logLine);
    return changeScene(create(), kLevelFadeSeconds);
}

void GotoBack() {
    if (isLeaving()) {
        engine::log("GotoBack dropped: this screen is already leaving");
        return;
    }
    if (Mini_No == 2 || Mini_No == 3) {
        changeScene(createPlayRoomScene(), kMiniGameFadeSeconds);
        return;
    }
    if (CurrentNumber == 11) {
        // Leaving bedtime brings the game's own music back, at the level the setting asks for.
        engine::audio().stopBackgroundMusic(false);
        engine::audio().playBackgroundMusic(kGameMusic, true);
        engine::audio().setBackgroundMusicVolume(Music == 1 ? kMusicOnVolume : kOffVolume);
    }
    changeScene(createLevelScreenScene(), kLevelFadeSeconds);
}

void resetSceneFlow() {
    g_committed = nullptr;
    g_committedId = 0;
}

}  // namespace game
