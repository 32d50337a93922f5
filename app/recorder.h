// What the player does in the window, written as a driver script the headless driver replays.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"

namespace app {

// Lines in the script language with the waits between them in whole frames. Each touch and
// back key costs the replay one frame (it runs a frame after queueing it), background and
// foreground none, so the recorder counts the frames the replay will have run and waits
// only for the rest: the replay then feeds every input before the same frame as the window.
class ScriptRecorder {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    // `header` is written first, as comment lines.
    explicit ScriptRecorder(const std::string& header);

    enum class Touch { Down, Move, Up };
    // `frame`: the frames the window has run before this input reaches the game.
    void touch(Touch phase, engine::Vec2 layerPoint, uint64_t frame);
    void keyBack(uint64_t frame);
    void background(uint64_t frame);
    void foreground(uint64_t frame);
    // The session ended after `frame` frames: the replay runs as long.
    void finish(uint64_t frame);

    const std::string& text() const { return text_; }
    bool save(const std::string& path) const;

    // A number as the script reads it back to the same float.
    static std::string number(float v);
    // Seconds that a reader rounding to the nearest frame reads as `frames` frames.
    static std::string seconds(uint64_t frames);

  private:
    void waitUntil(uint64_t frame);

    std::string text_;
    uint64_t replayFrames_ = 0;
};

}  // namespace app
