// One whole director frame (input, timers, actions, updates; no drawing) with N tweening sprites.
#include <benchmark/benchmark.h>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

void BM_TweenedNodes(benchmark::State& state) {
    engine::Director& director = engine::Director::get();
    director.reset();
    director.setDesignResolutionSize({1136, 640});
    auto* scene = engine::Node::create<engine::Scene>();
    director.runWithScene(scene);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* sprite = engine::Sprite::createEmpty({32, 32});
        sprite->setPosition({static_cast<float>(i % 1136), static_cast<float>(i % 640)});
        scene->addChild(sprite);
        // Long enough that no tween ends during the measurement.
        sprite->runAction(engine::together(engine::moveBy(1e6, {100, 50}),
                                           engine::scaleTo(1e6, 2.0f), engine::fadeTo(1e6, 10)));
    }
    director.mainLoop(1.0 / 60.0);  // the first step of every action
    for (auto _ : state) director.mainLoop(1.0 / 60.0);
    state.SetLabel("one iteration = one frame");
    director.reset();
}

BENCHMARK(BM_TweenedNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
