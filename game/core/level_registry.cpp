// The screens that are in the game: one line each, with the level number of an activity.
#include "game/core/level_registry.h"

#include "engine/log.h"
#include "game/activities/baby/baby_bath.h"
#include "game/activities/baby/baby_care.h"
#include "game/activities/baby/baby_checkup.h"
#include "game/activities/baby/baby_food.h"
#include "game/activities/dressup_play_sleep/baby_dressup.h"
#include "game/activities/dressup_play_sleep/baby_play_room.h"
#include "game/activities/dressup_play_sleep/mummy_dressup.h"
#include "game/activities/dressup_play_sleep/sleeping_view.h"
#include "game/activities/mommy/mommy_care.h"
#include "game/activities/mommy/mommy_checkup.h"
#include "game/activities/mommy/mommy_spa.h"
#include "game/minigames/mini_game2_view.h"
#include "game/minigames/mini_game_color.h"
#include "game/screens/level_screen.h"
#include "game/screens/main_screen.h"
#include "game/screens/splash_screen.h"

namespace game {

namespace {

// clang-format off
const ScreenEntry kScreens[] = {
    {"SplashScreen", &SplashScreen::createScene, 0},
    {"MainScreen", &MainScreen::createScene, 0},
    {"LevelScreen", &LevelScreen::createScene, 0},
    {"MommySpa", &MommySpa::createScene, 1},
    {"MommyCare", &MommyCare::createScene, 2},
    {"MommyCheckup", &MommyCheckup::createScene, 3},
    {"MummyDressup", &MummyDressup::createScene, 4},
    {"BabyCareView", &BabyCareView::createScene, 5},
    {"BabyCheckupView", &BabyCheckupView::createScene, 6},
    {"BabyFoodView", &BabyFoodView::createScene, 7},
    {"BabyPlayRoom", &BabyPlayRoom::createScene, 8},
    {"MiniGame2View", &MiniGame2View::createScene, 0},
    {"MiniGameColor", &MiniGameColor::createScene, 0},
    {"BabyBathView", &BabyBathView::createScene, 9},
    {"BabyDressup", &BabyDressup::createScene, 10},
    {"SleepingView", &SleepingView::createScene, 11},
};
// clang-format on

LevelLookup g_testLevels = nullptr;

}  // namespace

// Looks screens up by class name or level number in one static table and hands back the entry or
// its factory, so a scene is built only when that factory is called. Level 0 marks a screen that
// is no activity, and the level functions pass it over. A lookup given to setTestLevels affects
// levelFactory alone. Spans and entry pointers stay valid for the whole run, as the table is
// static.
std::span<const ScreenEntry> screenTable() {
    return kScreens;
}

const ScreenEntry* findScreen(std::string_view className) {
    for (const ScreenEntry& e : kScreens) {
        // The string_view on the left makes this compare text rather than pointers, whole and
        // case-sensitive.
        if (className == e.className) return &e;
    }
    return nullptr;
}

std::string screenNames() {
    std::string names;
    for (const ScreenEntry& e : kScreens) {
        if (!names.empty()) names += ", ";
        names += e.className;
    }
    return names;
}

std::string levelNumbers() {
    std::string numbers;
    for (const ScreenEntry& e : kScreens) {
        // Skipping before the separator is written keeps the two mini games between levels 8 and 9
        // from leaving empty items: the text runs "7, 8, 9, 10, 11".
        if (e.level == 0) continue;
        if (!numbers.empty()) numbers += ", ";
        numbers += std::to_string(e.level);
    }
    return numbers;
}

void setTestLevels(LevelLookup lookup) {
    g_testLevels = lookup;
}

SceneFactory levelFactory(int number) {
    if (g_testLevels) {
        // A null answer for this number falls through to the table, so a test lookup can replace
        // or add a level but not hide one.
        if (SceneFactory create = g_testLevels(number)) return create;
    }
    for (const ScreenEntry& e : kScreens) {
        // Without the zero check, levelFactory(0) would return the splash screen's factory, the
        // first entry with level 0.
        if (e.level != 0 && e.level == number) return e.create;
    }
    return nullptr;
}

engine::Scene* createLevelScreenScene() {
    return LevelScreen::createScene();
}

engine::Scene* createPlayRoomScene() {
    // Found by name and not through levelFactory(8), so a test lookup does not change where the
    // mini games return to.
    const ScreenEntry* room = findScreen("BabyPlayRoom");
    if (!room) {
        engine::log("play room is not in the game yet");
        return nullptr;
    }
    return room->create();
}

engine::Scene* createTitleScene() {
    return MainScreen::createScene();
}

}  // namespace game
