// The first screen: the underwater backdrop, the title and a loading bar that leads to the title
// screen.
#pragma once

#include <string>

#include "engine/action.h"
#include "engine/grid_node.h"
#include "engine/progress_timer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/screens/underwater_scene.h"

namespace game {

class SplashScreen : public Activity {
  public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "SplashScreen"; }

    // The splash screen's tap is "Tap Button New.mp3"; it never plays it itself.
    void Tap_Sound() override;

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    void addFish();
    void addTitle();
    void addLoadingBar();
    void showTitleScreen();

    engine::Sprite* backdrop = nullptr;
    engine::Sprite* wavingBackdrop = nullptr;
    engine::GridNode* waveGrid = nullptr;
    engine::Sprite* fish[kFishCount] = {};
    engine::SkeletonAnimation* titleSkeleton = nullptr;
    engine::Sprite* barBack = nullptr;
    engine::ProgressTimer* barFill = nullptr;
    engine::Sprite* loadingCaption = nullptr;
    int touchCount = 1;
    engine::Vec2 lastTouch;
};

}  // namespace game
