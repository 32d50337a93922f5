// The demo's script, one line per screen step, extended as screens are built.
#include "app/demo_script.h"

#include <iterator>

namespace app {
namespace {

// Times follow the game's own: the splash bar fills from 0.5 s to 7.5 s and the title fades
// in through black from 8 s to 8.5 s; Play answers once its 0.7 s fly-in is over.
constexpr std::string_view kDemoLines[] = {
    "# The splash screen: backdrop, fish, bubbles, title and the loading bar.",
    "wait 1",
    "shot 01_splash_start.png",
    "wait 3",
    "shot 02_splash_loading.png",
    "wait 3.9",
    "shot 03_splash_fade_to_black.png",
    "# The title screen.",
    "wait 1.6",
    "shot 04_title.png",
    "dump 04_title.json",
    "# The back key asks whether to leave; No keeps the game.",
    "key back",
    "wait 0.5",
    "shot 05_title_exit_question.png",
    "tapnode noButton",
    "wait 0.5",
    "shot 06_title_after_no.png",
    "# Play leads to the level screen through a 0.3 s fade to white.",
    "tapnode playButton",
    "wait 0.65",
    "shot 07_play_fade_to_white.png",
    "wait 1",
    "shot 08_level_screen.png",
    "dump 08_level_screen.json",
    "# Level 1, the spa: the story card types itself in; Skip starts the treatment.",
    "wait 2.5",
    "tapnode thumbnails[1]",
    "wait 3",
    "shot 09_spa_story.png",
    "tapnode skipButton",
    "wait 1.5",
    "shot 10_spa_start.png",
    "# The face mask is spread by dragging it over the face.",
    "dragnode toolIcons[0] 900 430 5",
    "wait 0.5",
    "shot 11_spa_mask_on.png",
    "# Home asks whether to leave; Yes goes back to the level screen.",
    "tapnode previousItem",
    "wait 0.5",
    "shot 12_spa_exit_question.png",
    "tapnode yesButton",
    "wait 1.5",
    "shot 13_back_on_level_screen.png",
};

}  // namespace

std::span<const std::string_view> demoScriptLines() {
    return kDemoLines;
}

std::string demoScript() {
    std::string text;
    for (std::string_view line : kDemoLines) {
        text.append(line);
        text.push_back('\n');
    }
    return text;
}

}  // namespace app
