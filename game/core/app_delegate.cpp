// The game's application object: launch, background and foreground.
#include "game/core/app_delegate.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/store.h"
#include "game/core/fit.h"
#include "game/core/globals.h"
#include "game/core/shared.h"
#include "game/screens/splash_screen.h"

namespace game {
namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

// Each write is flushed on its own, so a launch cut short still leaves the marks written so far.
void storeFirstRunDefaults() {
    engine::SettingsStore& store = engine::settingsStore();
    store.setBool(kFirstRunKey, true);
    store.flush();
    store.setInt(kSoundKey, 1);
    store.flush();
    store.setInt(kMusicKey, 1);
    store.flush();
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    engine::audio().end();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::get();
    // The window size before the design resolution is the device's own size in pixels.
    SCREEN_SIZE = director.getWinSize();
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionSize({kDesignWidth, kDesignHeight});
    applyFit(computeFit(SCREEN_SIZE));

    engine::AudioEngine& audio = engine::audio();
    audio.stopBackgroundMusic(false);
    audio.playBackgroundMusic(kGameMusic, true);
    audio.setBackgroundMusicVolume(kMusicOnVolume);

    if (!engine::settingsStore().getBool(kFirstRunKey)) storeFirstRunDefaults();
    sound = loadStoredSwitch(kSoundKey);
    Music = loadStoredSwitch(kMusicKey);
    audio.setBackgroundMusicVolume(Music == 1 ? kMusicOnVolume : kOffVolume);
    audio.setEffectsVolume(sound == 1 ? kEffectsOnVolume : kOffVolume);

    engine::fileUtils().addSearchPath("fonts", true);
    engine::fileUtils().addSearchPath("images", true);

    director.runWithScene(SplashScreen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::audio().setEffectsVolume(kOffVolume);
    engine::audio().setBackgroundMusicVolume(kOffVolume);
}

// A setting that is off keeps the quiet volume the background left it at.
void AppDelegate::applicationWillEnterForeground() {
    if (sound == 1) engine::audio().setEffectsVolume(kEffectsOnVolume);
    if (Music == 1) engine::audio().setBackgroundMusicVolume(kMusicOnVolume);
}

}  // namespace game
