// The simulated-time harness.
#include "engine/testing/harness.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "engine/audio.h"
#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"

namespace engine {
namespace fs = std::filesystem;

// The director is reset before it gets its frame size and before the new audio and log sink go in.
// The recorder is given a function rather than a number for its clock, so it reads the simulated
// time at the moment it asks. The previous log sink is kept for the destructor to put back.
Harness::Harness(Size frameSize, uint32_t seed) {
    Director& d = Director::get();
    d.reset();
    d.setFrameSize(frameSize);
    audio_ = std::make_unique<RecordingAudio>([] { return Director::get().getTotalTime(); });
    setAudioEngine(audio_.get());
    previousSink_ = setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    sharedRandom().seed(seed);
    std::random_device rd;
    writable_ =
        (fs::temp_directory_path() / ("tovani-test-" + std::to_string(rd()))).string() + "/";
    fs::create_directories(writable_);
    fileUtils().setWritablePath(writable_);
}

// The audio pointer and the log sink both lead into this object, so they are detached here, before
// the members they use are destroyed.
Harness::~Harness() {
    Director::get().reset();
    setAudioEngine(nullptr);
    setLogSink(previousSink_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(writable_, ec);
    fileUtils().setWritablePath("");
}

void Harness::frame() {
    Director::get().mainLoop(kFrame);
}

// Rounds to the nearest frame: 0.5 s runs 30 frames, and 0.008 s (0.48 of a frame) runs none.
void Harness::advance(double seconds) {
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) frame();
}

void Harness::touchDown(Vec2 p) {
    Director::get().queueTouchBegan(touchId_, p);
    frame();
}

void Harness::touchMove(Vec2 p) {
    Director::get().queueTouchMoved(touchId_, p);
    frame();
}

void Harness::touchUp(Vec2 p) {
    Director::get().queueTouchEnded(touchId_, p);
    frame();
    // Down, moves and up share one id; the next touch gets a fresh one.
    ++touchId_;
}

void Harness::touchCancel(Vec2 p) {
    Director::get().queueTouchCancelled(touchId_, p);
    frame();
    ++touchId_;
}

void Harness::tap(Vec2 p) {
    touchDown(p);
    touchUp(p);
}

void Harness::drag(Vec2 from, Vec2 to, double seconds) {
    touchDown(from);
    // At least one move, even for 0 seconds. With 0.1 s there are 6 moves, t going from 1/6 to
    // exactly 1, so the last lands on `to`; down and up add a frame each, 8 in all.
    const long frames = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * t);
    }
    touchUp(to);
}

// Press and release are queued together and handed over in the same frame.
void Harness::keyBack() {
    Director::get().queueKeyPressed(KeyCode::Back);
    Director::get().queueKeyReleased(KeyCode::Back);
    frame();
}

Node* Harness::find(const std::string& name) const {
    Scene* s = Director::get().getRunningScene();
    return s ? s->findByName(name) : nullptr;
}

Vec2 Harness::centreOf(const std::string& name) const {
    Node* n = find(name);
    return n ? n->getWorldBoundingBox().center() : Vec2{};
}

bool Harness::logged(const std::string& line) const {
    return countLogged(line) > 0;
}

// Counts lines equal to `line` as a whole; a part of a line does not match.
int Harness::countLogged(const std::string& line) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), line));
}

}  // namespace engine
