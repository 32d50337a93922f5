// The play room's second mini game, colour matching: a drop of each of six colours, asked for
// in a shuffled order, is dragged onto the bottle of its colour, which fills up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/math.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "game/minigames/mini_game_common.h"

// The colour game's overlay and hint layer while its scene runs (non-owning).
extern game::setting_panel* MiniGameColor_setting;
extern game::Hand_Indication* MiniGameColor_hand;

namespace game {

namespace colours {

constexpr int kColourCount = 6;
constexpr int32_t kFinishedTurn = kColourCount + 1;
// Bottle n carries the tag n + 99.
constexpr int kBottleTagOffset = 99;

struct ColourEntry {
    const char* name;
    engine::Color3B rgb;
    engine::Vec2 bottle;
    engine::Vec2 fillBar;
};
// Colour n is entry n - 1; it is also bottle n and the sound "ColorSound<n>.mp3".
extern const ColourEntry kColours[kColourCount];

constexpr engine::Vec2 kDropHome{991, 301};

// Every bottle starts a third full; a filled one runs to the top.
constexpr float kStartFill = 30;
constexpr double kStartFillSeconds = 0.1;
constexpr float kFullFill = 100;
constexpr double kFillSeconds = 0.5;
// The drop and its name grow back in the next colour.
constexpr double kDropGrowSeconds = 0.3;
// At the end the colour box waits, then slides out to the right.
constexpr double kBoxWaitSeconds = 0.7;
constexpr double kBoxSlideSeconds = 1.0;
constexpr engine::Vec2 kBoxSlide{1500, 0};

inline constexpr const char* kColourSoundFormat = "ColorSound%d.mp3";

}  // namespace colours

class MiniGameColor : public MiniGameScreen {
  public:
    MiniGameColor() : MiniGameScreen(MiniGameColor_setting, MiniGameColor_hand) {}

    static engine::Scene* createScene();

    const char* typeName() const override { return "MiniGameColor"; }

    // Values (nodes are non-owning references). Colour n's nodes are element n - 1 and are
    // named with n.
    int32_t turn = 1;  // 1 to 6 while playing, 7 when finished; also the touch log counter
    int32_t order[colours::kColourCount + 1] = {0, 1, 2, 3, 4, 5, 6};  // order[1]..order[6]
    int32_t dragging = 0;
    std::vector<engine::Color3B> colourTable;
    std::vector<std::string> nameTable;

    engine::Sprite* table = nullptr;
    engine::Sprite* colorBox = nullptr;
    engine::Sprite* drop = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Sprite* fillSprites[colours::kColourCount] = {};
    engine::ProgressTimer* fillBars[colours::kColourCount] = {};
    engine::Sprite* bottles[colours::kColourCount] = {};

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (mini_game_color_elements.cpp).
    void buildElements();
    void addNameLabel();
    void addFillBars();
    void dealColours();

    void examineBottle(int bottle);
    void fillBottle(int bottle);
    void showTurnColour();
    void finish();
};

}  // namespace game
