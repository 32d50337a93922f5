// The application object a front end drives: launch, background and foreground.
#pragma once

namespace engine {

class Application {
  public:
    virtual ~Application() = default;
    // Runs the start-up sequence and the first scene; false when the app cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app was minimised or lost focus: sounds go quiet, the game itself stops nothing.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
