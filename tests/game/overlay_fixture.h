// An activity that carries the overlay the way every activity does, stand-in levels for the
// level table, and a fixture that records scene changes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "game/core/activity.h"
#include "game/core/level_registry.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// Design points of the overlay's buttons with the fit of a 1136 x 640 screen.
inline constexpr engine::Vec2 kHomePoint{60, 500};
inline constexpr engine::Vec2 kMusicPoint{170, 500};
inline constexpr engine::Vec2 kNextPoint{965, 500};
inline constexpr engine::Vec2 kRatePoint{1075, 500};
inline constexpr engine::Vec2 kYesPoint{452, 190};
inline constexpr engine::Vec2 kNoPoint{668, 190};
inline constexpr engine::Vec2 kSkipPoint{818, 540};
// A point of the activity outside the exit frame and the corner buttons.
inline constexpr engine::Vec2 kActivityPoint{200, 100};
// The activity's own button, drawn above the overlay.
inline constexpr engine::Vec2 kToolPoint{1000, 100};

// What the next TestActivity's build does.
struct TestActivityOptions {
    bool story = true;
};

// Adds its overlay at z 50 and (by default) starts the story, as the activities do; counts the
// touches its own handler and its own button hear, and the entry call-backs it gets.
class TestActivity : public Activity, public StoryEntryTarget {
  public:
    static inline TestActivityOptions next;

    static engine::Scene* createScene(const char* className) {
        return makeScene<TestActivity>(className);
    }

    void EntryEffect() override { entryTimes.push_back(engine::Director::get().getTotalTime()); }

    setting_panel* overlay = nullptr;
    engine::Button* toolButton = nullptr;
    int touchesEnded = 0;
    int toolPresses = 0;
    std::vector<double> entryTimes;

  protected:
    bool init() override {
        overlay = setting_panel::create();
        addChild(overlay, 50);
        if (next.story) overlay->IntroText();
        toolButton = engine::Button::create("Btn_Rate.png");
        toolButton->setName("toolButton");
        toolButton->setPosition(kToolPoint);
        toolButton->addClickEventListener([this](engine::Button*) { ++toolPresses; });
        addChild(toolButton, 60);
        return true;
    }
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onTouchEnded(engine::Touch&) override { ++touchesEnded; }
};

// The overlay's parent when it is no StoryEntryTarget.
class PlainActivity : public Activity {
  public:
    static engine::Scene* createScene(const char* className) {
        return makeScene<PlainActivity>(className);
    }
    setting_panel* overlay = nullptr;

  protected:
    bool init() override {
        overlay = setting_panel::create();
        addChild(overlay, 50);
        overlay->IntroText();
        return true;
    }
};

// Levels 3, 4 and 5 stand in for their activities; level 7's cannot be built (as if it were
// not in the game, whether or not its activity has landed); the rest are the game's own.
inline engine::Scene* standInLevel3() {
    return TestActivity::createScene("MommyCheckup");
}
inline engine::Scene* standInLevel4() {
    return TestActivity::createScene("MummyDressup");
}
inline engine::Scene* standInLevel5() {
    return TestActivity::createScene("BabyCareView");
}
inline engine::Scene* unbuildableLevel() {
    return nullptr;
}
inline SceneFactory standInLevels(int number) {
    switch (number) {
        case 3:
            return &standInLevel3;
        case 4:
            return &standInLevel4;
        case 5:
            return &standInLevel5;
        case 7:
            return &unbuildableLevel;
        default:
            return nullptr;
    }
}

class OverlayTest : public GameTest {
  protected:
    OverlayTest() {
        TestActivity::next = {};
        setTestLevels(&standInLevels);
        engine::Director::get().setSceneObserver([this](const engine::SceneEvent& e) {
            if (e.kind == engine::SceneEvent::FadeBegan) {
                fades.push_back({e.scene->getName(), e.transition.duration, e.transition.color,
                                 harness_.time()});
            }
        });
    }
    ~OverlayTest() override { setTestLevels(nullptr); }

    // Runs a stand-in activity of `className` at level `level`.
    TestActivity* runActivity(const char* className, int level, bool story = true) {
        CurrentNumber = level;
        TestActivity::next.story = story;
        run(TestActivity::createScene(className));
        return activity();
    }
    TestActivity* activity() const {
        engine::Scene* scene = runningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<TestActivity*>(scene->getChildren().front());
    }
    setting_panel* overlay() const { return harness_.findAs<setting_panel>("setting_panel"); }

    struct Fade {
        std::string to;
        double seconds;
        engine::Color3B colour;
        double at;
    };
    std::vector<Fade> fades;
};

}  // namespace game::testing
