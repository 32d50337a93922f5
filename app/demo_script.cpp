// The demo's script: the whole-game script, as built into the program.
#include "app/demo_script.h"

#include <string_view>

namespace app {

// Written at build time from tests/app/scripts/whole_game.txt (cmake/embed_text.cmake).
extern const std::string_view kWholeGamePieces[];
extern const int kWholeGamePiecesCount;

std::string demoScript() {
    std::string text;
    for (int i = 0; i < kWholeGamePiecesCount; ++i) text.append(kWholeGamePieces[i]);
    return text;
}

}  // namespace app
