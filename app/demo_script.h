// The built-in demo: a tour of the game, played by `tovani --headless --demo` and where there is no
// display.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app {

// One line of the driver's script language per entry, in order.
std::span<const std::string_view> demoScriptLines();
// The same lines as one script text.
std::string demoScript();

// Where the demo's screenshots go unless --shots says otherwise.
inline constexpr const char* kDemoShotsDir = "out/shots";

}  // namespace app
