// A running scene in a fresh engine, for tests of nodes, actions, timers and input.
#pragma once

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/testing/harness.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        Director::get().setDesignResolutionSize({1136, 640});
        scene_ = Node::create<Scene>();
        scene_->setName("TestScene");
        Director::get().runWithScene(scene_);
    }

    // The first frame after runAction captures start values; time accrues from the next one.
    void startActions() { harness_.frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) harness_.frame();
    }

    Harness harness_;
    Scene* scene_ = nullptr;
};

}  // namespace engine::testing
