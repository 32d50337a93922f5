// The play room's first mini game, shape matching: nine pieces, three at a time, are dragged
// onto their outlines on a three-by-three board.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "engine/sprite.h"
#include "game/minigames/mini_game_common.h"

// The shape game's overlay and hint layer while its scene runs (non-owning).
extern game::setting_panel* MiniGame2_setting;
extern game::Hand_Indication* MiniGame2View_hand;

namespace game {

namespace shapes {

constexpr int kShapeCount = 9;
constexpr int kGroupSize = 3;
constexpr int kStageCount = 3;

// The groups come in after these waits: the first after the build, the others after the
// third and the sixth match.
constexpr double kFirstGroupDelaySeconds = 0.5;
constexpr double kNextGroupDelaySeconds = 0.3;
constexpr double kGroupGrowSeconds = 0.3;

// A matched object grows in and hops twice.
constexpr double kObjectGrowSeconds = 0.1;
constexpr double kObjectHopSeconds = 0.2;
constexpr float kObjectHopHeight = 10.0f;
constexpr int kObjectHops = 2;

inline constexpr const char* kShapeSoundFormat = "ShapeMINI_Sound%d.mp3";

}  // namespace shapes

class MiniGame2View : public MiniGameScreen {
  public:
    MiniGame2View() : MiniGameScreen(MiniGame2_setting, MiniGame2View_hand) {}

    static engine::Scene* createScene();

    const char* typeName() const override { return "MiniGame2View"; }

    // Brings in the group of pieces of the current stage.
    void objScaling();

    // Values (nodes are non-owning references). Shape n's nodes are element n - 1 and are
    // named with n; pieces are named by their slot.
    int32_t order[shapes::kShapeCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    int32_t stage = 1;
    int32_t selectedPiece = 0;  // slot + 1 of the held piece, 0 when none
    int32_t matchCount = 0;
    engine::Vec2 startPoint;

    engine::Sprite* frame = nullptr;
    engine::Sprite* outlines[shapes::kShapeCount] = {};
    engine::Sprite* objects[shapes::kShapeCount] = {};
    engine::Sprite* sidePanel = nullptr;
    engine::Sprite* pieces[shapes::kShapeCount] = {};

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (mini_game2_view_elements.cpp).
    void buildElements();
    void dealPieces();

    void dropPiece(int slot);
    void matchPiece(int slot, int shape);
    void finish();

    int touchLogCount_ = 1;
};

}  // namespace game
