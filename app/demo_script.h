// The built-in demo: the whole game from launch to bedtime, played by `tovani --headless --demo`
// and where there is no display. Its text is tests/app/scripts/whole_game.txt, built into the
// program.
#pragma once

#include <string>

namespace app {

// The whole-game script's text.
std::string demoScript();

// Where the demo's screenshots go unless --shots says otherwise.
inline constexpr const char* kDemoShotsDir = "out/shots";

}  // namespace app
