// Starting one screen straight after the normal start-up, for the front ends' --level and
// --screen flags: a parent's bug report, a test or a replay begins where it matters.
#pragma once

#include <string>
#include <string_view>

namespace game {

// Starts level `number` as the level screen starts it: `CurrentNumber` is the number,
// `Islevel` 0, the level's log line written, a 0.5 s fade to white. False (and `error` set to
// a line listing the valid numbers) when the level is not in the game.
bool startLevelDirectly(int number, std::string& error);

// Starts the screen of that class name through a 0.5 s fade to white; the mini games are
// started as the play room opens them (`CurrentNumber` 8 and their `Mini_No`). False (and
// `error` set to a line listing the valid names) for a name that is not in the game.
bool startScreenDirectly(std::string_view className, std::string& error);

// Whether the flags name something that can be started, without starting it.
bool isStartableLevel(int number, std::string& error);
bool isStartableScreen(std::string_view className, std::string& error);

}  // namespace game
