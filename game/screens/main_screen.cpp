// The title screen: its element table, then the build step and the touch rules.
#include "game/screens/main_screen.h"

#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/ad_call_jni.h"
#include "game/core/feel.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/core/scene_flow.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/screens/parental_gate.h"
#include "game/screens/splash_screen.h"

namespace game {
namespace {

using engine::Vec2;

constexpr const char* kBackdropFile = "MainScreenBG.png";

constexpr const char* kPlayFile = "MainScrenPlay.png";
// Same x as the rest point, so the button rises straight up: from -1266 to 157, a run of 1423
// units in 0.7 s.
constexpr Vec2 kPlayStart{576, -1266};
constexpr Vec2 kPlayRest{576, 157};
constexpr double kPlayFlyInSeconds = 0.7;

constexpr const char* kSoundOnFile = "Setting_SoundON.png";
constexpr const char* kSoundOffFile = "Setting_SoundOFF.png";
constexpr const char* kMusicOnFile = "Setting_MusicOn.png";
constexpr const char* kMusicOffFile = "Setting_MusicOFF.png";

constexpr const char* kTitleSkeletonFile = "Title.json";
constexpr const char* kTitleAtlasFile = "Title.atlas";
constexpr Vec2 kTitlePosition{565, 248};
constexpr int kTitleTrack = 1;
// The switch to "Idle" goes by this clock, not by the end of "Entry", so the value has to follow
// the length of "Entry": shorter cuts the entry off, longer leaves the title without an animation
// to play in between. addTitle logs the lengths to compare with.
constexpr double kIdleAfterSeconds = 5.35;
constexpr const char* kTitleSound = "TitleSound.mp3";
// The title answers taps in this rectangle, at most once every 0.2 + 0.2 + 1.81 = 2.21 s.
constexpr engine::Rect kTitleTapArea{403, 272, 360, 225};
constexpr double kTitleRestSeconds = 1.81;

constexpr Vec2 kGateHostPosition{kCentreX, kCentreY};
constexpr engine::Size kGateHostSize{1200, 568};
// Above kExitLayerZ, so an open gate is drawn over the exit question.
constexpr int kGateHostZ = 1000;

constexpr int kExitLayerZ = 500;
constexpr const char* kExitShadeFile = "Black_BG.png";
constexpr float kExitShadeScale = 1.5f;
constexpr const char* kExitFrameFile = "Fream_setting.png";
constexpr Vec2 kExitCentre{kCentreX, kCentreY};
constexpr int kYesTag = 101;
constexpr int kNoTag = 102;
constexpr const char* kYesFile = "yes_Btn_setting.png";
constexpr const char* kNoFile = "no_Btn_setting.png";
constexpr Vec2 kYesPosition{452, 190};
constexpr Vec2 kNoPosition{668, 190};

// Counted from the tap: the button's dip is seen first, then the fade to the level screen starts.
constexpr double kGotoNextDelay = 0.5;
// A switch stays busy for 0.5 s, so a quick second tap does not flip it back.
constexpr int kSwitchBusyOpacity = 254;
constexpr double kSwitchBusySeconds = 0.5;

// The tap lock of this screen: a node that still runs an action counts as busy. The Play button
// therefore ignores taps during its 0.7 s fly-in, with no flag to keep in step.
bool isIdle(const engine::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

// The point must be in the same space as the node's bounding box. The touch code passes layer
// coordinates from toLayer, never the raw touch.
bool hits(const engine::Node* node, Vec2 p) {
    return node->getBoundingBox().containsPoint(p);
}

}  // namespace

// The small buttons are pinned to the top corners of a wide or tall screen.
const Element<MainScreen> MainScreen::kCornerButtons[kCornerButtonCount] = {
    {.name = "moreButton",
     .file = "MainScreenMore.png",
     .position = {62, 495},
     .pin = Pin::TopLeft,
     .keep = keep<&MainScreen::moreButton>},
    {.name = "musicButton",
     .file = "Setting_MusicOn.png",
     .position = {175, 495},
     .pin = Pin::TopLeft,
     .keep = keep<&MainScreen::musicButton>},
    {.name = "soundButton",
     .file = "Setting_SoundON.png",
     .position = {965, 495},
     .pin = Pin::TopRight,
     .keep = keep<&MainScreen::soundButton>},
    {.name = "rateButton",
     .file = "Btn_Rate.png",
     .position = {1075, 497},
     .pin = Pin::TopRight,
     .keep = keep<&MainScreen::rateButton>},
    {.name = "privacyButton",
     .file = "Privacy_BTN.png",
     .position = {1075, 377},
     .pin = Pin::TopRight,
     .keep = keep<&MainScreen::privacyButton>},
};

namespace {
// Nothing reads this constant. It exists so that its initialiser registers the table during static
// initialisation, under the same name that typeName() returns.
[[maybe_unused]] const bool kRegistered =
    registerElementTable<MainScreen::kCornerButtons>("MainScreen");
}  // namespace

engine::Scene* MainScreen::createScene() {
    return makeScene<MainScreen>("MainScreen");
}

// The order matters: showSettings sets the images of soundButton and musicButton, which are null
// until addButtons has run. The touch and key handlers use the buttons, title, gate host and exit
// layer without null checks, so all of them have to be built here.
bool MainScreen::init() {
    touchCount = 1;
    CurrentNumber = 0;
    const WavingBackdrop waving = addWavingBackdrop(this, kBackdropFile);
    backdrop = waving.backdrop;
    waveGrid = waving.waveGrid;
    wavingBackdrop = waving.wavingBackdrop;
    addBubbles(this);
    addFish();
    addButtons();
    addTitle();
    engine::audio().playEffect(kTitleSound);
    showSettings();
    addExitQuestion();
    return true;
}

void MainScreen::addFish() {
    addSwimmingFish(this, fish);
}

void MainScreen::addButtons() {
    playButton = createSprite(this, kPlayFile, kPlayStart, 1, 1, 0);
    playButton->setName("playButton");
    // The back ease carries the button a little past its rest point before it settles there.
    playButton->runAction(engine::easeBackOut(engine::moveTo(kPlayFlyInSeconds, kPlayRest)));
    // Fills the five corner button pointers through the keep entry of each table row. A button
    // added to the table also needs its member and a branch in onTouchEnded.
    game::buildElements(*this, kCornerButtons);
}

void MainScreen::addTitle() {
    titleSkeleton =
        engine::SkeletonAnimation::createWithJsonFile(kTitleSkeletonFile, kTitleAtlasFile, 1.0f);
    titleSkeleton->setName("titleSkeleton");
    titleSkeleton->setPosition(kTitlePosition);
    addChild(titleSkeleton);
    titleSkeleton->setAnimation(kTitleTrack, "Entry", false);
    engine::Director::get().scheduler().scheduleOnce(this, "IdelEffect", kIdleAfterSeconds,
                                                     [this] { IdelEffect(); });
    for (const auto& [name, seconds] : titleSkeleton->getAnimations()) {
        engine::log("%s -> duration %0.2f ", name.c_str(), static_cast<double>(seconds));
    }
}

// Brings volumes and images in line with the stored switches without changing them. Any value
// other than 1 shows as off. Music that is off gets kTitleMusicOffVolume here, while
// Music_On_Off_Method uses kOffVolume.
void MainScreen::showSettings() {
    engine::AudioEngine& audio = engine::audio();
    audio.setEffectsVolume(sound == 1 ? kEffectsOnVolume : kOffVolume);
    soundButton->setTexture(sound == 1 ? kSoundOnFile : kSoundOffFile);
    audio.setBackgroundMusicVolume(Music == 1 ? kMusicOnVolume : kTitleMusicOffVolume);
    musicButton->setTexture(Music == 1 ? kMusicOnFile : kMusicOffFile);
}

void MainScreen::addExitQuestion() {
    gateHost = engine::Sprite::createEmpty(kGateHostSize);
    gateHost->setName("gateHost");
    gateHost->setPosition(kGateHostPosition);
    // Tag 0 matches no GatedLink, so no link is chosen until pressGatedLink sets one.
    gateHost->setTag(0);
    addChild(gateHost, kGateHostZ);

    exitLayer = engine::Node::create<engine::Layer>();
    exitLayer->setName("exitLayer");
    exitLayer->setPosition(0, 0);
    // Scale 0 is how the question is hidden. It is built once with the screen, and showing or
    // hiding it only switches the scale between 1 and 0.
    exitLayer->setScale(0);
    addChild(exitLayer, kExitLayerZ);

    exitShade = engine::Button::create(kExitShadeFile);
    exitShade->setName("exitShade");
    exitShade->setPosition(kExitCentre);
    exitShade->setScale(kExitShadeScale);
    exitLayer->addChild(exitShade);

    exitFrame = engine::Button::create(kExitFrameFile);
    exitFrame->setName("exitFrame");
    exitFrame->setPosition(kExitCentre);
    // The frame is a button without a listener. These two settings keep it from reacting visibly
    // when pressed.
    exitFrame->setPressedActionEnabled(false);
    exitFrame->setZoomScale(0);
    exitLayer->addChild(exitFrame);

    // Yes and No share this listener; ExitLayer tells them apart by tag.
    auto answer = [this](engine::Button* sender, engine::TouchEventType type) {
        ExitLayer(sender, type);
    };
    yesButton = engine::Button::create(kYesFile);
    yesButton->setName("yesButton");
    yesButton->setPosition(kYesPosition);
    yesButton->setTag(kYesTag);
    yesButton->addTouchEventListener(answer);
    exitLayer->addChild(yesButton);

    noButton = engine::Button::create(kNoFile);
    noButton->setName("noButton");
    noButton->setPosition(kNoPosition);
    noButton->setTag(kNoTag);
    noButton->addTouchEventListener(answer);
    exitLayer->addChild(noButton);
}

void MainScreen::GotoNext() {
    changeScene(createLevelScreenScene(), kTitleToLevelsFadeSeconds, engine::Color3B::white());
}

void MainScreen::IdelEffect() {
    // Drops what is left of "Entry" so that nothing of it mixes with the loop.
    titleSkeleton->clearTracks();
    titleSkeleton->setAnimation(kTitleTrack, "Idle", true);
}

// Works only from 0 or 1; any other value leaves store, volume and image alone. turningOff is
// taken before the reload changes sound. Example: sound 1 gives turningOff true, 0 is stored and
// flushed, sound reloads as 0, the volume becomes kOffVolume and the button shows the off image.
void MainScreen::Sound_On_Off_Method() {
    engine::SettingsStore& store = engine::settingsStore();
    if (sound != 0 && sound != 1) return;
    const bool turningOff = sound == 1;
    store.setInt(kSoundKey, turningOff ? 0 : 1);
    store.flush();
    sound = loadStoredSwitch(kSoundKey);
    engine::audio().setEffectsVolume(turningOff ? kOffVolume : kEffectsOnVolume);
    soundButton->setTexture(sound == 1 ? kSoundOnFile : kSoundOffFile);
}

// The same steps as Sound_On_Off_Method, on the music's key, volume and button.
void MainScreen::Music_On_Off_Method() {
    engine::SettingsStore& store = engine::settingsStore();
    if (Music != 0 && Music != 1) return;
    const bool turningOff = Music == 1;
    store.setInt(kMusicKey, turningOff ? 0 : 1);
    store.flush();
    Music = loadStoredSwitch(kMusicKey);
    engine::audio().setBackgroundMusicVolume(turningOff ? kOffVolume : kMusicOnVolume);
    musicButton->setTexture(Music == 1 ? kMusicOnFile : kMusicOffFile);
}

// The event type is ignored, so the first event a button reports already counts as the answer. A
// null sender yields tag 0, which matches neither button and changes nothing.
void MainScreen::ExitLayer(engine::Button* sender, engine::TouchEventType) {
    const int tag = sender ? sender->getTag() : 0;
    engine::log("print %d", tag);
    if (tag == kNoTag) {
        exitLayer->setScale(0);
    } else if (tag == kYesTag) {
        exitLayer->setScale(0);
        engine::Director::get().end();
    }
}

// The node argument is unused; the gate always goes on gateHost. Exactly one outcome is expected
// per opening: LCHECK_REMOVE for the right code, Check_Call otherwise.
void MainScreen::LCREATE_CHECK(engine::Node*) {
    ParentalGate::open(
        gateHost, GatePlacement::TitleScreen, [this] { LCHECK_REMOVE(gateHost); },
        [this] { Check_Call(); });
}

void MainScreen::LCHECK_REMOVE(engine::Node*) {
    // Removing the gate takes away the host's children, not the host, so its tag can still be read
    // below.
    ParentalGate::remove(gateHost);
    switch (gateHost->getTag()) {
        case kRateLink:
            AdCall_Jni::OpenLink(engine::Link::StorePage);
            break;
        case kMoreGamesLink:
            AdCall_Jni::MoreGame();
            break;
        case kPrivacyLink:
            AdCall_Jni::OpenLink(engine::Link::PrivacyPolicy);
            break;
        default:
            // With no known link in the tag, the method ends here and Enable_Touch is not called.
            return;
    }
    Enable_Touch();
}

void MainScreen::Check_Call() {
    ParentalGate::remove(gateHost);
    Enable_Touch();
}

bool MainScreen::onTouchBegan(engine::Touch& touch) {
    lastTouch = toLayer(touch);
    return true;
}

void MainScreen::onTouchMoved(engine::Touch& touch) {
    lastTouch = toLayer(touch);
}

// Buttons act on release, and only the release point counts, so a finger may slide onto one. The
// first matching branch wins. A busy button fails its test and the point goes on to the later
// ones: a second tap on the sound button within 0.5 s usually ends up matching nothing.
void MainScreen::onTouchEnded(engine::Touch& touch) {
    const Vec2 p = toLayer(touch);
    lastTouch = p;
    logTouchEnd(touchCount, p);
    if (hits(playButton, p) && isIdle(playButton)) {
        pressPlay();
    } else if (kTitleTapArea.containsPoint(p) && isIdle(titleSkeleton)) {
        pressTitle();
    } else if (hits(soundButton, p) && isIdle(soundButton)) {
        pressSwitch(soundButton, &MainScreen::Sound_On_Off_Method);
    } else if (hits(musicButton, p) && isIdle(musicButton)) {
        pressSwitch(musicButton, &MainScreen::Music_On_Off_Method);
    } else if (hits(rateButton, p)) {
        pressGatedLink(rateButton, kRateLink);
    } else if (hits(moreButton, p) && isIdle(moreButton)) {
        pressGatedLink(moreButton, kMoreGamesLink);
    } else if (hits(privacyButton, p)) {
        pressGatedLink(privacyButton, kPrivacyLink);
    }
}

void MainScreen::onKeyRealeased(engine::KeyCode key) {
    // Pressing the key again leaves the question open; only Yes or No hides it.
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Escape) exitLayer->setScale(1);
}

void MainScreen::pressPlay() {
    // Silences the title sound first. After Tap_Sound, this call would cut off the tap as well.
    engine::audio().stopAllEffects();
    Tap_Sound();
    playButton->runAction(dipAndBack(kPlayPress));
    engine::Director::get().scheduler().scheduleOnce(this, "GotoNext", kGotoNextDelay,
                                                     [this] { GotoNext(); });
}

void MainScreen::pressTitle() {
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kTitleSound);
    // The title squashes like a pressed button, then rests.
    titleSkeleton->runAction(engine::seq(dipAndBack(kPress), engine::delay(kTitleRestSeconds)));
}

// The dip and the delay run side by side, and the button is idle again only when both have ended.
// The delay does the locking; opacity 254 of 255 is practically invisible. The call-back may hold
// the bare pointer because the action runs on that same button.
void MainScreen::pressSwitch(engine::Sprite* button, void (MainScreen::*toggle)()) {
    button->runAction(dipAndBack(kPress));
    engine::audio().stopAllEffects();
    Tap_Sound();
    button->setOpacity(kSwitchBusyOpacity);
    button->runAction(engine::seq(engine::delay(kSwitchBusySeconds),
                                  engine::call([button] { button->setOpacity(255); })));
    (this->*toggle)();
}

void MainScreen::pressGatedLink(engine::Sprite* button, GatedLink link) {
    button->runAction(dipAndBack(kPress));
    Tap_Sound();
    // Set before the gate opens, because LCHECK_REMOVE reads the tag later to choose the link.
    gateHost->setTag(link);
    LCREATE_CHECK(gateHost);
}

}  // namespace game
