// The title screen: Play, the sound and music switches, the gated links and the exit question.
#pragma once

#include "engine/button.h"
#include "engine/grid_node.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/element_table.h"
#include "game/screens/underwater_scene.h"

namespace game {

class MainScreen : public Activity {
  public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "MainScreen"; }

    // The corner buttons, pinned to the top corners: more games, music, sound, rate, privacy.
    static constexpr int kCornerButtonCount = 5;
    static const Element<MainScreen> kCornerButtons[kCornerButtonCount];

    // gateHost's tag: which gated action the parental gate leads to.
    enum GatedLink { kRateLink = 1, kMoreGamesLink = 2, kPrivacyLink = 3 };

    // The level screen, through a 0.3 s fade to white.
    void GotoNext();
    // The title's "Entry" has played: "Idle" loops from now on.
    void IdelEffect();
    // Each flips its stored switch, reloads it and sets its volume and its button's image.
    void Sound_On_Off_Method();
    void Music_On_Off_Method();
    // Yes (tag 101) and No (tag 102) of the exit question; run for every touch event they report.
    void ExitLayer(engine::Button* sender, engine::TouchEventType type);

    // The parental gate on gateHost: open it; its right code runs the link of gateHost's tag;
    // a wrong code or close only removes it. Both switch input on again.
    void LCREATE_CHECK(engine::Node* host);
    void LCHECK_REMOVE(engine::Node* host);
    void Check_Call();

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
    void onKeyRealeased(engine::KeyCode key) override;

  private:
    void addFish();
    void addButtons();
    void addTitle();
    void showSettings();
    void addExitQuestion();

    void pressPlay();
    void pressTitle();
    void pressSwitch(engine::Sprite* button, void (MainScreen::*toggle)());
    void pressGatedLink(engine::Sprite* button, GatedLink link);

    engine::Sprite* backdrop = nullptr;
    engine::GridNode* waveGrid = nullptr;
    engine::Sprite* wavingBackdrop = nullptr;
    engine::Sprite* fish[kFishCount] = {};
    engine::Sprite* playButton = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* musicButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* rateButton = nullptr;
    engine::Sprite* privacyButton = nullptr;
    engine::SkeletonAnimation* titleSkeleton = nullptr;
    engine::Sprite* gateHost = nullptr;
    engine::Layer* exitLayer = nullptr;
    engine::Button* exitShade = nullptr;
    engine::Button* exitFrame = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    int touchCount = 1;
    engine::Vec2 lastTouch;
};

}  // namespace game
