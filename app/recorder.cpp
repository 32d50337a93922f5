// The script recorder.
#include "app/recorder.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {

ScriptRecorder::ScriptRecorder(const std::string& header) {
    std::istringstream in(header);
    // The prefix goes on each line, so a header of several lines stays a comment throughout.
    for (std::string line; std::getline(in, line);) text_ += "# " + line + "\n";
}

std::string ScriptRecorder::number(float v) {
    char buffer[32];
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point to_chars: the fewest significant
    // digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    return buffer;
#else
    // to_chars writes no terminating null, so the string is built from the range up to `end`.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
#endif
}

std::string ScriptRecorder::seconds(uint64_t frames) {
    // Four decimals are far closer than half a frame, at any length.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(frames) * kFrame);
    // 90 frames give "1.5000", then "1.5"; 600 give "10.0000", "10.", then "10". The point stops
    // the loop before it eats zeros of the whole part.
    std::string out = buffer;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

void ScriptRecorder::waitUntil(uint64_t frame) {
    // Inputs that share a window frame put the replay ahead: two touches at frame 10 write one
    // wait and leave the count at 12, so a third at frame 15 waits 3 frames. Returning here also
    // keeps the unsigned subtraction from wrapping.
    if (frame <= replayFrames_) return;
    text_ += "wait " + seconds(frame - replayFrames_) + "\n";
    replayFrames_ = frame;
}

void ScriptRecorder::touch(Touch phase, engine::Vec2 p, uint64_t frame) {
    // Indexed by the value of Touch, so the order must match the enum.
    static constexpr const char* kWords[] = {"down", "move", "up"};
    waitUntil(frame);
    text_ +=
        std::string(kWords[static_cast<int>(phase)]) + " " + number(p.x) + " " + number(p.y) + "\n";
    ++replayFrames_;
}

void ScriptRecorder::keyBack(uint64_t frame) {
    waitUntil(frame);
    text_ += "key back\n";
    ++replayFrames_;
}

void ScriptRecorder::background(uint64_t frame) {
    waitUntil(frame);
    text_ += "background\n";
}

void ScriptRecorder::foreground(uint64_t frame) {
    waitUntil(frame);
    text_ += "foreground\n";
}

void ScriptRecorder::finish(uint64_t frame) {
    // Idle time after the last input becomes a closing wait.
    waitUntil(frame);
}

bool ScriptRecorder::save(const std::string& path) const {
    std::ofstream out(path);
    out << text_;
    return static_cast<bool>(out);
}

}  // namespace app
