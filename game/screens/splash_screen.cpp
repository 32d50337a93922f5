// The splash screen: its element table, then the build step and the diagnostic touch log.
#include "game/screens/splash_screen.h"

#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "game/core/scene_flow.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/screens/main_screen.h"
#include "game/screens/underwater_scene.h"

namespace game {
namespace {

using engine::Vec2;

// Builds the loading screen out of sprites, a skeleton and a progress bar, and lets actions
// attached to those nodes do all the moving. The init method assembles the scenery, title and bar
// once. After that the bar's own action sequence sets the pace: its last step calls
// showTitleScreen, which changes the scene. The touch handlers only record the latest point and
// log it on release, so touches neither shorten nor skip the wait.
constexpr const char* kBackdropFile = "SplashScreen_BG.png";

// The fish cross the screen once and stay off it.
struct FishCrossing {
    const char* file;
    Vec2 start;
    Vec2 end;
    bool wiggles;
};
// Each path is 1400 units long, so at 20 s a fish moves 70 units per second.
constexpr FishCrossing kFish[kFishCount] = {
    {"Fish1.png", {-100, 139}, {1300, 139}, true},
    {"Fish2.png", {1300, 203}, {-100, 203}, true},
    {"Fish3.png", {1300, 58}, {-100, 58}, true},
    {"Fish4.png", {-100, 461}, {1300, 461}, false},
};
constexpr double kFishCrossSeconds = 20.0;

constexpr const char* kTitleSkeletonFile = "Title.json";
constexpr const char* kTitleAtlasFile = "Title.atlas";
constexpr Vec2 kTitlePosition{565, 248};
constexpr int kTitleTrack = 1;
// The title rocks and breathes: 4.0 s per cycle.
constexpr double kTitleRockSeconds = 0.7;
constexpr double kTitleBreathSeconds = 0.6;
// One cycle has four turns and two scalings: 4 x 0.7 + 2 x 0.6 = 4.0 s. Changing either duration
// changes the cycle length.
constexpr float kTitleRockDegrees = 10.0f;
constexpr float kTitleBreathScale = 0.85f;

struct PlacedImage {
    const char* name;
    const char* file;
    Vec2 position;
};
constexpr PlacedImage kBarBack{"barBack", "SplashScreen_PBack.png", {553, 230}};
constexpr PlacedImage kBarFill{"barFill", "SplashScreen_PFill.png", {553, 234}};
constexpr PlacedImage kLoadingCaption{"loadingCaption", "SplashScreen_Loading.png", {558, 157}};

// The title screen follows 0.5 + 7 + 0.5 = 8 s after the build.
constexpr double kBarStartDelay = 0.5;
// The fill runs on time alone and measures no real loading. The bar is half full 0.5 + 3.5 = 4 s
// after the build.
constexpr double kBarFillSeconds = 7.0;
constexpr double kBarEndDelay = 0.5;

}  // namespace

engine::Scene* SplashScreen::createScene() {
    return makeScene<SplashScreen>("SplashScreen");
}

void SplashScreen::Tap_Sound() {
    engine::audio().playEffect(kTapButtonNewSound);
}

bool SplashScreen::init() {
    touchCount = 1;
    const WavingBackdrop waving = addWavingBackdrop(this, kBackdropFile);
    backdrop = waving.backdrop;
    waveGrid = waving.waveGrid;
    wavingBackdrop = waving.wavingBackdrop;
    addFish();
    addBubbles(this);
    addTitle();
    addLoadingBar();
    return true;
}

void SplashScreen::addFish() {
    for (int i = 0; i < kFishCount; ++i) {
        const FishCrossing& f = kFish[i];
        fish[i] = createSprite(this, f.file, {0, 0}, 1, 1, 0);
        // Node names count from 1 while the array counts from 0, so fish[0] carries the name
        // "fish[1]".
        fish[i]->setName(indexedName("fish", i + 1));
        fish[i]->setPosition(f.start);
        fish[i]->runAction(engine::moveTo(kFishCrossSeconds, f.end));
        // The wiggle is a separate endless action that runs alongside the move, so it does not
        // lengthen the 20 s crossing.
        if (f.wiggles) fish[i]->runAction(fishWiggle());
    }
}

void SplashScreen::addTitle() {
    titleSkeleton =
        engine::SkeletonAnimation::createWithJsonFile(kTitleSkeletonFile, kTitleAtlasFile, 1.0f);
    titleSkeleton->setName("titleSkeleton");
    titleSkeleton->setPosition(kTitlePosition);
    addChild(titleSkeleton);
    titleSkeleton->setAnimation(kTitleTrack, "Idle", false);
    // The targets are absolute, not relative: each cycle ends at 0 degrees and scale 1, where the
    // next one begins, so repeating it builds up no drift.
    titleSkeleton->runAction(
        engine::repeatForever(engine::seq(engine::rotateTo(kTitleRockSeconds, -kTitleRockDegrees),
                                          engine::rotateTo(kTitleRockSeconds, 0),
                                          engine::scaleTo(kTitleBreathSeconds, kTitleBreathScale),
                                          engine::scaleTo(kTitleBreathSeconds, 1.0f),
                                          engine::rotateTo(kTitleRockSeconds, kTitleRockDegrees),
                                          engine::rotateTo(kTitleRockSeconds, 0))));
}

void SplashScreen::addLoadingBar() {
    barBack = createSprite(this, kBarBack.file, kBarBack.position, 1, 1, 0);
    barBack->setName(kBarBack.name);

    barFill = engine::ProgressTimer::create(engine::Sprite::create(kBarFill.file));
    barFill->setName(kBarFill.name);
    // The midpoint on the left edge and a change rate of 1 in x and 0 in y make the bar grow
    // rightwards at full height.
    barFill->setMidpoint({0, 0.5f});
    barFill->setBarChangeRate({1, 0});
    barFill->setPercentage(0);
    barFill->setPosition(kBarFill.position);
    addChild(barFill);
    // This sequence is the screen's only way onward. Stopping the bar's actions or removing the
    // bar before the last step would leave the splash screen up.
    barFill->runAction(
        engine::seq(engine::delay(kBarStartDelay), engine::progressFromTo(kBarFillSeconds, 0, 100),
                    engine::delay(kBarEndDelay), engine::call([this] { showTitleScreen(); })));

    loadingCaption = createSprite(this, kLoadingCaption.file, kLoadingCaption.position, 1, 1, 0);
    loadingCaption->setName(kLoadingCaption.name);
}

void SplashScreen::showTitleScreen() {
    changeScene(MainScreen::createScene(), kSplashFadeSeconds, engine::Color3B::black());
}

// Returning true claims the touch, which is what lets the moved and ended handlers receive the
// rest of it.
bool SplashScreen::onTouchBegan(engine::Touch& touch) {
    lastTouch = toLayer(touch);
    return true;
}

void SplashScreen::onTouchMoved(engine::Touch& touch) {
    lastTouch = toLayer(touch);
}

void SplashScreen::onTouchEnded(engine::Touch& touch) {
    // Stored before logging, so the log shows the release point and not the last move.
    lastTouch = toLayer(touch);
    logTouchEnd(touchCount, lastTouch);
}

}  // namespace game
