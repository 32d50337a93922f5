// Runs one activity as the level screen starts it, with its story card skipped, for the
// activities' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

class ActivityTest : public GameTest {
  protected:
    // Builds the screen of `className` at level `level` (CurrentNumber), runs it, and unless
    // `keepStory` waits for the card and skips it (input is on again afterwards). Returns the
    // screen's layer (null when it could not be built).
    template <typename Screen>
    Screen* startActivity(const char* className, int level, bool keepStory = false) {
        useDesignResolution();
        CurrentNumber = level;
        const ScreenEntry* entry = findScreen(className);
        if (!entry) return nullptr;
        run(entry->create());
        Screen* screen = dynamic_cast<Screen*>(runningScene()->getChildByName(className));
        if (screen && !keepStory) skipStory();
        harness_.audio().clear();
        harness_.clearLog();
        return screen;
    }

    // The card is in place 1.2 s after the start; Skip takes it away.
    void skipStory() {
        harness_.advance(1.5);
        harness_.tap(harness_.centreOf("skipButton"));
        harness_.advance(0.2);
    }

    // Starts the screen into `screen`, which must be built with the scene's overlay in
    // `overlay` (the screen's own global).
    template <typename Screen>
    void startWithOverlay(Screen*& screen, const char* className, int level,
                          setting_panel* const& overlay) {
        screen = startActivity<Screen>(className, level);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(overlay, harness_.find("setting_panel"));
    }

    int effects(const char* file) { return harness_.audio().countEffect(file); }
};

}  // namespace game::testing
