// Scene changes between screens, and the table that maps a level number to its activity.
#pragma once

#include "engine/math.h"
#include "engine/scene.h"

namespace game {

using SceneFactory = engine::Scene* (*)();

struct LevelEntry {
    int number;
    const char* className;
    const char* logLine;  // written when the level starts
    SceneFactory create;  // null while the activity is not in the game yet
};

// The eleven levels in order.
const LevelEntry* levelTable();
const LevelEntry* findLevel(int number);

// Replaces the running scene through a cross-fade of `seconds` through `colour`. A screen
// commits to one exit: once it has asked for a change, further requests made while the same
// scene runs are dropped (the new scene is freed) and false is returned.
bool changeScene(engine::Scene* next, double seconds,
                 engine::Color3B colour = engine::Color3B::white());

// Whether the running scene has already asked for a scene change (its one exit is taken).
bool isLeaving();

// Starts the activity of `number` through a 0.5 s fade to white, writing its log line. A
// number with no activity starts nothing: it is logged and false is returned.
bool startLevel(int number);

// Where the exit question's Yes leads: the play room from a mini game, else the level screen
// (restoring the game's music first when leaving the sleeping activity).
void GotoBack();

// For tests: forget which scene has committed to an exit.
void resetSceneFlow();

}  // namespace game
