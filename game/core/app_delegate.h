// The game's application object: the start-up sequence and the background/foreground rules.
#pragma once

#include "engine/application.h"

namespace game {

class AppDelegate : public engine::Application {
  public:
    AppDelegate();
    // Shuts the audio engine down.
    ~AppDelegate() override;

    // Reads the device size, sets the 1136 x 640 exact-fit design resolution and the fit,
    // starts the music, loads the two settings (writing them on the first run), adds the
    // "fonts" and "images" search paths and runs the splash screen.
    bool applicationDidFinishLaunching() override;
    // Effects and music go quiet; nothing else stops.
    void applicationDidEnterBackground() override;
    // The volumes of the settings that are on come back.
    void applicationWillEnterForeground() override;
};

}  // namespace game
