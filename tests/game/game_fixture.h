// A fresh game per test: engine harness, the shipped assets, clean globals and settings.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/testing/harness.h"
#include "game/core/fit.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"
#include "game/core/shared.h"

namespace game::testing {

inline void useShippedAssets() {
    engine::fileUtils().setAssetRoot(TOVANI_SOURCE_DIR "/assets");
    engine::fileUtils().setSearchPaths({"images", "fonts", "sounds", "particles", "skeletons", ""});
}

// Windows of the widest phone the game is drawn for, a 32:9 monitor and a 4:1 one, in pixels.
inline constexpr engine::Size kWideWindows[] = {{2340, 1080}, {3840, 1080}, {4320, 1080}};
inline std::string windowName(const ::testing::TestParamInfo<engine::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

// Fits the screens to a window of `pixels`, as the start-up does; call before a screen is built.
inline void fitWindow(engine::Size pixels) {
    applyFit(computeFit(pixels));
}

// A fixture set up in a window of the test's size: the design size and wider ones.
template <typename Fixture>
class InWindowOf : public Fixture, public ::testing::WithParamInterface<engine::Size> {
  protected:
    void SetUp() override {
        fitWindow(GetParam());
        Fixture::SetUp();
    }
};

// Whether any of `node` shows in the window (the harness's touches are window points).
inline bool showsInWindow(const engine::Node* node) {
    const engine::Rect window(0, 0, kDesignWidth, kDesignHeight);
    const engine::Rect box = node->getWorldBoundingBox();
    return box.size.width > 0 && box.maxX() > window.minX() && box.minX() < window.maxX() &&
           box.maxY() > window.minY() && box.minY() < window.maxY();
}
// Whether the window shows the point `at` of `layer`, where a finger can touch it.
inline bool windowShows(const engine::Node* layer, engine::Vec2 at) {
    const engine::Vec2 p = layer->convertToWorldSpace(at);
    return p.x >= 0 && p.x <= kDesignWidth && p.y >= 0 && p.y <= kDesignHeight;
}

// Each test starts as a new process would: globals at their initial values, an empty settings
// store in a fresh writable folder, the design resolution set as the start-up sequence does.
class GameTest : public ::testing::Test {
  protected:
    explicit GameTest(engine::Size frame = {1136, 640}) : harness_(frame) {
        game::resetGlobals();
        game::resetSceneFlow();
        useShippedAssets();
        engine::settingsStore().open(harness_.writablePath() + "settings.txt");
    }
    ~GameTest() override { engine::Director::get().reset(); }

    // Sets the design resolution the way the start-up sequence does (exact fit 1136 x 640).
    void useDesignResolution() { engine::Director::get().setDesignResolutionSize({1136, 640}); }

    // Down on `from`, one move to `to`, up there, and a frame.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        harness_.touchDown(from);
        harness_.touchMove(to);
        harness_.touchUp(to);
        harness_.frame();
    }
    // Moves the held tool back and forth by a point over `at`, `times` times.
    void rub(engine::Vec2 at, int times) {
        for (int i = 0; i < times; ++i)
            harness_.touchMove(at + engine::Vec2{0, (i % 2) ? 1.0f : 0.0f});
    }

    // Runs `scene` as the first scene and lets one frame pass so its actions start.
    void run(engine::Scene* scene) {
        engine::Director::get().runWithScene(scene);
        harness_.frame();
    }

    engine::Scene* runningScene() const { return engine::Director::get().getRunningScene(); }
    std::string runningName() const {
        auto* s = runningScene();
        return s ? s->getName() : std::string();
    }

    engine::Harness harness_;
};

}  // namespace game::testing
