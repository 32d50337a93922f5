// What the play room's two mini games share: the generator of their shuffles, the overlay they
// start with, the finish, the level-complete popup with back, replay and rate, and the screen
// base with what both hold; it brings in what both game screens are built of.
#pragma once

#include <span>

#include "engine/button.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/core/activity.h"
#include "game/core/globals.h"
#include "game/core/owned_global.h"
#include "game/core/scene_flow.h"
#include "game/screens/underwater_scene.h"

namespace game {

class setting_panel;
class Hand_Indication;

namespace mini {

// Mini-game layers and their z-orders.
constexpr int kHintZ = 40;
constexpr int kPopupLayerZ = 40;
constexpr int kTouchBlockerZ = 10;
constexpr int kPopupButtonZ = 10;

// The hint hand glides from the piece to its place, endlessly, until the first pick-up.
constexpr float kHintDelaySeconds = 0.3f;

// MiniGame's marks.
constexpr int kColourGameDone = 1;
constexpr int kShapeGameDone = 2;

// The screen centre, where the finish bursts and the blocker sits.
constexpr engine::Vec2 kScreenCentre{568, 320};

}  // namespace mini

// Fisher-Yates in the games' own order: for k from the first to the last but one, pick j
// uniformly in [0, n - 1 - k] and swap values[k] with values[k + j].
void shuffleMiniGameOrder(std::span<int> values);

// A mini game's overlay: no story, and no Next (a mini game cannot advance the level).
setting_panel* addMiniGameOverlay(engine::Node* layer);

// The popup that ends a mini game, its three buttons and the blocker under it. Each button
// acts only once the popup has started to grow; each plays the click, squeezes, and switches
// input off for 2 s. Back returns to a new play room and replay starts the game anew, both
// 0.5 s later through a 0.5 s fade through black; rate opens the overlay's parental gate.
class LevelCompletePopup {
  public:
    // Adds the blocker (z 10, far away) and the popup layer (z 40, scale 0) to `screen`.
    void build(Activity* screen, setting_panel* overlay, SceneFactory replay);
    // The blocker moves under the popup at once and fades in after 1 s; the popup grows in
    // 0.3 s after 1 s.
    void open();
    bool hasStartedToGrow() const;

    engine::Button* touchBlocker = nullptr;
    engine::Layer* popupLayer = nullptr;
    engine::Sprite* popup = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* replayButton = nullptr;
    engine::Button* rateButton = nullptr;

  private:
    bool press(engine::Button* button);
    void leaveLater(SceneFactory next);

    Activity* screen_ = nullptr;
    setting_panel* overlay_ = nullptr;
    SceneFactory replay_ = nullptr;
};

// The finish both games share once their mark is set: the sparkle, the big burst at the
// centre after 0.5 s, a praise 0.5 s later played from `voiceNode`, the overlay's home, music
// and rate hidden, and the popup.
void celebrateMiniGame(setting_panel* overlay, Hand_Indication* hint, engine::Node* voiceNode,
                       LevelCompletePopup& popup);

// What both game screens hold: the waving backdrop, the popup, and the overlay and hint layer
// they own while their scene runs (each screen names its own pair of globals).
class MiniGameScreen : public Activity {
  public:
    WavingBackdrop backdrop;  // its waving copy plays the delayed praise at the end
    LevelCompletePopup popup;

  protected:
    MiniGameScreen(setting_panel*& overlayGlobal, Hand_Indication*& hintGlobal)
        : overlay_(overlayGlobal), hint_(hintGlobal) {}

    OwnedGlobal<setting_panel> overlay_;
    OwnedGlobal<Hand_Indication> hint_;
};

}  // namespace game
