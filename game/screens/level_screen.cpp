// The level screen: its element tables, the build step, the thumbnail taps and the level start.
#include "game/screens/level_screen.h"

#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/core/element_table.h"
#include "game/core/feel.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/screens/splash_screen.h"

// Builds a screen with a horizontally scrolling strip of level thumbnails and starts the tapped
// level. init assembles the parts, then scrolls the strip according to the CurrentNumber it was
// entered with. A release on a thumbnail goes to OnButtonClick, which stores the choice in
// CurrentNumber, shuts off input and schedules GotoNext half a second later. GotoNext either
// starts the level or undoes what the tap changed. CurrentNumber therefore carries two meanings in
// turn: the level the player came from, then the level to start.
game::setting_panel* LevelScreen_setting = nullptr;

namespace game {
namespace {

using engine::Vec2;

constexpr const char* kBackdropFile = "LevelScreen_BG.png";
// The music button sits at the home button's right on this screen too.
constexpr Vec2 kMusicMenuPosition{170, 500};

// The shells open and close in step: closed 7 s, open 7 s with their bubbles rising.
constexpr const char* kShellClosed = "LevelScreen_Object1.png";
constexpr const char* kShellOpen = "LevelScreen_Object2.png";
constexpr const char* kShellBubbles = "shellBubble.plist";
constexpr double kShellPhaseSeconds = 7.0;

// The strip: its size and content grow with the screen's side gaps.
constexpr float kStripViewWidth = 1500;
constexpr float kStripContentWidth = 4320;
// With no gap the content is 4320 wide; each unit of mrXMaxGap takes 2.5 off it, so a gap of 40
// gives 4220.
constexpr float kStripContentGapFactor = 2.5f;
constexpr float kStripHeight = 852;
constexpr const char* kThumbnailFormat = "LevelScreen_Thumb%d.png";
constexpr float kThumbnailSpacing = 360;
constexpr float kThumbnailFirstX = 190;
constexpr float kThumbnailY = 270;
// A tapped thumbnail is marked as used by this opacity.
constexpr int kUsedOpacity = 254;
// Full opacity doubles as the "may be tapped" flag: OnButtonClick accepts a thumbnail at exactly
// 255, and 254 refuses it with hardly a visible change.
constexpr int kFreshOpacity = 255;
constexpr const char* kThumbnailSound = "particle.mp3";
constexpr double kGotoNextDelaySeconds = 0.5;

// From the title screen the strip shows its right end, then sweeps to the left end.
constexpr double kSweepDelaySeconds = 1.0;
constexpr float kSweepSeconds = 1.5f;
// Back from a level, the strip moves to that level's part of its range (percent).
constexpr float kReturnScrollSeconds = 0.5f;
// Indexed by level number, so level 4 scrolls to 22 percent and levels 1 to 3 stay at the left
// end. Entry 0 just keeps the index aligned, because scrollToArrival treats 0 as a case of its
// own.
constexpr float kReturnPercent[LevelScreen::kLevelCount + 1] = {
    0, 0, 0, 0, 22, 44.7f, 44.2f, 66, 77, 100.7f, 100.7f, 100.7f,
};

using Row = Element<LevelScreen>;
// clang-format off
const Row kShellElements[] = {
    {.name = "leftShell", .file = kShellClosed, .position = {63, 57},
     .keep = keep<&LevelScreen::leftShell>},
    {.name = "rightShell", .file = kShellClosed, .position = {1080, 57},
     .keep = keep<&LevelScreen::rightShell>},
    {.name = "leftShellBubbles", .kind = ElementKind::Particles, .file = kShellBubbles,
     .position = {58, 35}, .keep = keep<&LevelScreen::leftShellBubbles>},
    {.name = "rightShellBubbles", .kind = ElementKind::Particles, .file = kShellBubbles,
     .position = {1082, 35}, .keep = keep<&LevelScreen::rightShellBubbles>},
};
// clang-format on
[[maybe_unused]] const bool kRegistered = registerElementTable<kShellElements>("LevelScreen");

}  // namespace

engine::Scene* LevelScreen::createScene() {
    return makeScene<LevelScreen>("LevelScreen");
}

bool LevelScreen::init() {
    addOverlay();
    touchCount = 1;
    Islevel = 1;
    ISstory = 0;
    const WavingBackdrop waving = addWavingBackdrop(this, kBackdropFile);
    backdrop = waving.backdrop;
    waveGrid = waving.waveGrid;
    wavingBackdrop = waving.wavingBackdrop;
    addShells();
    addBubbles(this);
    addFish();
    addStrip();
    // Must come after addStrip, which creates levelStrip, and before the reset below, which
    // overwrites the number that tells where the player came from.
    scrollToArrival(CurrentNumber);
    CurrentNumber = 1;
    return true;
}

void LevelScreen::addOverlay() {
    LevelScreen_setting = setting_panel::create();
    addChild(LevelScreen_setting, kActivityOverlayZ);
    LevelScreen_setting->nextMenu->setVisible(false);
    LevelScreen_setting->musicMenu->setPosition(kMusicMenuPosition.x - mrXMaxGap,
                                                kMusicMenuPosition.y + mrYMaxGap);
}

void LevelScreen::addShells() {
    buildElements(*this, kShellElements);
    const std::pair<engine::Sprite*, engine::ParticleSystem*> shells[] = {
        {leftShell, leftShellBubbles}, {rightShell, rightShellBubbles}};
    // Each pass copies the two pointers into locals so that the repeating callbacks hold them by
    // value and don't depend on this array, which is gone once the method returns.
    for (const auto& pair : shells) {
        engine::Sprite* shell = pair.first;
        engine::ParticleSystem* bubbles = pair.second;
        // Stopped now and restarted with every opening.
        bubbles->stopSystem();
        // One round lasts 14 s: the shell opens at 7 s and closes at 14 s. Both shells get the
        // same delays in the same call, which keeps them in step.
        shell->runAction(engine::repeatForever(
            engine::seq(engine::delay(kShellPhaseSeconds), engine::call([shell, bubbles] {
                            shell->setTexture(kShellOpen);
                            bubbles->resetSystem();
                        }),
                        engine::delay(kShellPhaseSeconds), engine::call([shell, bubbles] {
                            shell->setTexture(kShellClosed);
                            bubbles->stopSystem();
                        }))));
    }
}

void LevelScreen::addFish() {
    addSwimmingFish(this, fish);
}

void LevelScreen::addStrip() {
    levelStrip = engine::ScrollView::create();
    levelStrip->setName("levelStrip");
    levelStrip->setDirection(engine::ScrollDirection::Horizontal);
    levelStrip->setViewSize({kStripViewWidth - mrXGap, kStripHeight});
    levelStrip->setInnerContainerSize(
        {kStripContentWidth - kStripContentGapFactor * mrXMaxGap, kStripHeight});
    levelStrip->setPosition(-mrXMaxGap, 0);
    levelStrip->setBounceEnabled(true);
    levelStrip->setTouchEnabled(true);
    levelStrip->setScrollBarEnabled(false);
    addChild(levelStrip);
    // Done once the view and content sizes are set, since the right end depends on both. This is
    // the starting point for the sweep and also where the strip stays for an unexpected arrival
    // number.
    levelStrip->jumpToRight();

    for (int k = 1; k <= kLevelCount; ++k) {
        engine::Button* thumb = engine::Button::create(engine::formatString(kThumbnailFormat, k));
        thumb->setName(indexedName("thumbnails", k));
        // Level 1 sits at x 190, level 2 at 550 and level 11 at 190 + 360 * 10 = 3790, in the
        // coordinates of the strip's content.
        thumb->setPosition(kThumbnailSpacing * static_cast<float>(k - 1) + kThumbnailFirstX,
                           kThumbnailY);
        thumb->setScale(1);
        thumb->setPressedActionEnabled(false);
        // The tag is the level number and also the index into thumbnails; OnButtonClick relies on
        // the two agreeing.
        thumb->setTag(k);
        thumb->addTouchEventListener([this](engine::Button* sender, engine::TouchEventType type) {
            OnButtonClick(sender, type);
        });
        levelStrip->addChild(thumb);
        thumbnails[k] = thumb;
    }
}

void LevelScreen::scrollToArrival(int arrivedFrom) {
    if (arrivedFrom == 0) {
        // The right end stays in view for 1 s, then the sweep takes 1.5 s, so the strip comes to
        // rest about 2.5 s after the action starts.
        runAction(engine::seq(engine::delay(kSweepDelaySeconds), engine::call([this] {
                                  levelStrip->scrollToLeft(kSweepSeconds, true);
                              })));
    } else if (arrivedFrom >= 1 && arrivedFrom <= kLevelCount) {
        levelStrip->scrollToPercentHorizontal(kReturnPercent[arrivedFrom], kReturnScrollSeconds,
                                              true);
    } else {
        engine::log("level screen entered with level %d; the strip stays at its right end",
                    arrivedFrom);
    }
}

void LevelScreen::OnButtonClick(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    const int k = sender->getTag();
    engine::log("Tap Log %d", k);
    // Guards the array access below: index 0 holds null and 12 would be past the end.
    if (k < 1 || k > kLevelCount) return;
    engine::Button* thumb = thumbnails[k];
    // A thumbnail already used or still nodding takes no second tap.
    if (thumb->getOpacity() != kFreshOpacity || thumb->getNumberOfRunningActions() > 0) return;
    // Saved before CurrentNumber is overwritten, so that GotoNext can put the old number back if
    // the level does not start.
    numberBeforeTap_ = CurrentNumber;
    tappedLevel_ = k;
    CurrentNumber = k;
    engine::log("Tap Log %d", k);
    Tap_Sound();
    engine::audio().playEffect(kThumbnailSound);
    // Input stays off during the half second before GotoNext, so no other thumbnail can replace
    // the pending choice; GotoNext switches it on again only when the start fails.
    Disable_Touch();
    thumb->setOpacity(kUsedOpacity);
    // The level thumbnails dip further than a button, to 0.85.
    thumb->runAction(dipAndBack(kDeepPress));
    engine::Director::get().scheduler().scheduleOnce(this, "GotoNext", kGotoNextDelaySeconds,
                                                     [this] { GotoNext(); });
}

// Islevel is cleared before startLevel runs and set back to 1 only on failure. On success nothing
// is restored, so the thumbnail stays marked as used.
void LevelScreen::GotoNext() {
    Islevel = 0;
    if (startLevel(CurrentNumber)) return;
    // Kept for the log line at the end, since CurrentNumber is restored first.
    const int unreachable = CurrentNumber;
    CurrentNumber = numberBeforeTap_;
    Islevel = 1;
    // tappedLevel_ is 0 until a first tap and after a failed start, and thumbnails[0] is null, so
    // the range check is needed before the thumbnail is made tappable again.
    if (tappedLevel_ >= 1 && tappedLevel_ <= kLevelCount) {
        thumbnails[tappedLevel_]->setOpacity(kFreshOpacity);
    }
    tappedLevel_ = 0;
    Enable_Touch();
    engine::log("level %d cannot be started: the level screen stays, input is on again",
                unreachable);
}

// These handlers just record the latest touch position in layer coordinates; levels are started
// through the thumbnails' own listeners.
bool LevelScreen::onTouchBegan(engine::Touch& touch) {
    lastTouch = toLayer(touch);
    return true;
}

void LevelScreen::onTouchMoved(engine::Touch& touch) {
    lastTouch = toLayer(touch);
}

void LevelScreen::onTouchEnded(engine::Touch& touch) {
    lastTouch = toLayer(touch);
    logTouchEnd(touchCount, lastTouch);
}

}  // namespace game
