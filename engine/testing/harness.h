// Drives the engine (and the game on top of it) in simulated time, for tests and the driver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/math.h"

namespace engine {

class Node;

// A fresh engine per harness: the director is reset, audio is recorded against the simulated
// clock, the log is captured, the shared random engine is seeded, and the writable folder is a
// new temporary one. Time advances only in fixed 1/60 s frames.
class Harness {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit Harness(Size frameSize = {1136, 640}, uint32_t seed = 1);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs frames until `seconds` of simulated time have passed (rounded to whole frames).
    void advance(double seconds);
    void frame();
    double time() const { return Director::get().getTotalTime(); }

    // Touches at world design points (the layer's space when the fit is 1).
    void touchDown(Vec2 p);
    void touchMove(Vec2 p);
    void touchUp(Vec2 p);
    void touchCancel(Vec2 p);
    // Down, one frame, up, one frame.
    void tap(Vec2 p);
    // Down, a move every frame along the line for `seconds`, up.
    void drag(Vec2 from, Vec2 to, double seconds);
    void keyBack();

    // The first node of this name in the running scene, in draw order (null when none).
    Node* find(const std::string& name) const;
    template <typename T>
    T* findAs(const std::string& name) const {
        return dynamic_cast<T*>(find(name));
    }
    // World centre of a named node's box (the driver's tapnode).
    Vec2 centreOf(const std::string& name) const;

    const std::vector<std::string>& logLines() const { return log_; }
    bool logged(const std::string& line) const;
    int countLogged(const std::string& line) const;
    void clearLog() { log_.clear(); }

    RecordingAudio& audio() { return *audio_; }
    const std::string& writablePath() const { return writable_; }

  private:
    std::unique_ptr<RecordingAudio> audio_;
    std::vector<std::string> log_;
    LogSink previousSink_;
    std::string writable_;
    int touchId_ = 1;
};

}  // namespace engine
