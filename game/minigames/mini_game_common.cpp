// The mini games' shared generator, overlay, finish and level-complete popup.
#include "game/minigames/mini_game_common.h"

#include <utility>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "game/core/feel.h"
#include "game/core/hand_indication.h"
#include "game/core/level_registry.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/overlay/setting_panel.h"

namespace game {

namespace {

// Any fixed seed does: what matters is that every run starts from the same one.

struct PopupButton {
    // Used as the node name as well as to tell the rows apart.
    const char* name;
    const char* image;
    engine::Vec2 position;
    // The popup member that receives the finished button. build() writes through it, so one row
    // ties picture, place and field together, and a new button needs a row here and a listener in
    // build().
    engine::Button* LevelCompletePopup::*field;
};
constexpr const char* kPopupImage = "LevelCompletePopup.png";
constexpr PopupButton kPopupButtons[] = {
    {"backButton", "LevelCompleteLevel.png", {437, 253}, &LevelCompletePopup::backButton},
    {"replayButton", "LevelCompleteReplay.png", {571, 253}, &LevelCompletePopup::replayButton},
    {"rateButton", "LevelCompleteRate.png", {704, 254}, &LevelCompletePopup::rateButton},
};
constexpr const char* kTouchBlockerImage = "Black_BG.png";

constexpr double kPopupWaitSeconds = 1.0;
constexpr double kPopupGrowSeconds = 0.3;
constexpr double kBlockerFadeSeconds = 0.2;
constexpr float kPressDelaySeconds = 0.1f;
constexpr int kPressSqueezes = 1;
constexpr float kInputOffSeconds = 2.0f;
// Shorter than kInputOffSeconds, so the screen starts to leave at 0.5 s while its input is still
// off until 2 s.
constexpr double kLeaveDelaySeconds = 0.5;
constexpr double kLeaveFadeSeconds = 0.5;
// Must equal the constant of the same name in setting_panel.cpp, which LCHECK_REMOVE compares with
// the host's tag.
constexpr int kRateGateTag = 1;

constexpr float kFinishBurstDelay = 0.5f;
constexpr double kPraiseDelaySeconds = 0.5;

}  // namespace

// For six values there are five draws: k = 0 picks among all 6, k = 4 between the last 2, and the
// sixth value is left where it lands. An empty or one-element span takes no draw at all, so the
// shared generator does not advance.
void shuffleMiniGameOrder(std::span<int> values) {
    const int n = static_cast<int>(values.size());
    for (int k = 0; k + 1 < n; ++k) {
        const int j = miniGameRandom().uniformInt(0, n - 1 - k);
        // A j of 0 swaps the value with itself, which is a valid outcome: every value must be able
        // to stay in place for the orders to be equally likely.
        std::swap(values[static_cast<size_t>(k)], values[static_cast<size_t>(k + j)]);
    }
}

setting_panel* addMiniGameOverlay(engine::Node* layer) {
    setting_panel* overlay = setting_panel::create();
    layer->addChild(overlay, kActivityOverlayZ);
    // create() has already built the menus, so nextMenu is set by now.
    overlay->nextMenu->setVisible(false);
    return overlay;
}

// The click listeners below capture this popup and read its fields when clicked, so it must stay
// at the same address for as long as its buttons can be pressed.
void LevelCompletePopup::build(Activity* screen, setting_panel* overlay, SceneFactory replay) {
    screen_ = screen;
    overlay_ = overlay;
    replay_ = replay;

    popupLayer = engine::Node::create<engine::Layer>();
    popupLayer->setName("popupLayer");
    // Scale 0 is the closed state itself, not just a look: hasStartedToGrow() reads it, and
    // press() refuses every click until it rises.
    popupLayer->setScale(0);
    screen->addChild(popupLayer, mini::kPopupLayerZ);

    // Parked far away until the end; there it catches every touch under the popup.
    touchBlocker = engine::Button::create(kTouchBlockerImage);
    touchBlocker->setName("touchBlocker");
    touchBlocker->setScale(1);
    touchBlocker->setZoomScale(0);
    touchBlocker->setOpacity(0);
    touchBlocker->setPosition(Hand_Indication::kFarAway);
    screen->addChild(touchBlocker, mini::kTouchBlockerZ);

    popup = createSprite(popupLayer, kPopupImage, mini::kScreenCentre, 1, 1, 0);
    popup->setName("popup");
    for (const PopupButton& b : kPopupButtons) {
        engine::Button* button = engine::Button::create(b.image);
        button->setName(b.name);
        button->setScale(1);
        button->setZoomScale(0);
        button->setPosition(b.position);
        popupLayer->addChild(button, mini::kPopupButtonZ);
        this->*b.field = button;
    }
    backButton->addClickEventListener([this](engine::Button* b) {
        if (press(b)) leaveLater(&createPlayRoomScene);
    });
    replayButton->addClickEventListener([this](engine::Button* b) {
        if (press(b)) leaveLater(replay_);
    });
    rateButton->addClickEventListener([this](engine::Button* b) {
        if (!press(b)) return;
        // The tag goes on before the gate opens, because LCHECK_REMOVE reads it afterwards to
        // decide whether the store page is wanted.
        overlay_->gateHost->setTag(kRateGateTag);
        overlay_->LCREATE_CHECK(overlay_->gateHost);
    });
}

// Timeline from the call: the blocker is in place at 0 s, fades in from 1.0 to 1.2 s, and the
// popup grows from 1.0 to 1.3 s. The buttons begin to act just after 1.0 s, before the popup has
// its full size.
void LevelCompletePopup::open() {
    touchBlocker->setPosition(mini::kScreenCentre);
    touchBlocker->runAction(
        engine::seq(engine::delay(kPopupWaitSeconds), engine::fadeIn(kBlockerFadeSeconds)));
    popupLayer->runAction(
        engine::seq(engine::delay(kPopupWaitSeconds), engine::scaleTo(kPopupGrowSeconds, 1.0f)));
}

// False before build() as well, when there is no layer yet.
bool LevelCompletePopup::hasStartedToGrow() const {
    return popupLayer && popupLayer->getScale() > 0;
}

// Returns false without sound, squeeze or input change while the popup is closed; the listeners
// must then do nothing more.
bool LevelCompletePopup::press(engine::Button* button) {
    if (!hasStartedToGrow()) return false;
    screen_->Tap_Sound();
    Scale_In_out(button, kPressDelaySeconds, kPressSqueezes);
    // Input stays off for 2 s, so a second button cannot follow the first.
    screen_->TouchMethod(kInputOffSeconds);
    return true;
}

// The scheduled call copies the factory and keeps no pointer to the popup. A null factory ends in
// no scene change.
void LevelCompletePopup::leaveLater(SceneFactory next) {
    engine::Director::get().scheduler().scheduleOnce(
        screen_, "leavePopup", kLeaveDelaySeconds, [next] {
            // Building a screen sets the globals, so a screen already leaving builds nothing.
            if (isLeaving() || !next) return;
            changeScene(next(), kLeaveFadeSeconds, engine::Color3B::black());
        });
}

void celebrateMiniGame(setting_panel* overlay, Hand_Indication* hint, engine::Node* voiceNode,
                       LevelCompletePopup& popup) {
    engine::audio().playEffect(kStepDoneSound);
    hint->Particle(mini::kScreenCentre, kFinishBurstDelay, true);
    // The praise waits as an action on voiceNode, so that node has to stay in the running scene
    // for the half second.
    voiceNode->runAction(engine::seq(engine::delay(kPraiseDelaySeconds),
                                     engine::call([] { playPraise(kMiniGamePraise); })));
    // Next was already hidden by addMiniGameOverlay, so these three take away the remaining corner
    // buttons.
    overlay->previousItem->setVisible(false);
    overlay->musicItem->setVisible(false);
    overlay->infoItem->setVisible(false);
    popup.open();
}

}  // namespace game
