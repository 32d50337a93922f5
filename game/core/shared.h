// Timings, volumes, sounds and effects that several screens share.
#pragma once

namespace game {

// Volumes: a setting that is off is a tiny volume, never a stop.
constexpr float kMusicOnVolume = 0.1f;
constexpr float kEffectsOnVolume = 1.0f;
constexpr float kOffVolume = 0.0001f;
// The title screen's and the overlay's own "off" levels.
constexpr float kTitleMusicOffVolume = 0.002f;
constexpr float kOverlayBuildMusicOffVolume = 0.00001f;
constexpr float kOverlaySwitchMusicOffVolume = 0.0002f;

// Design space.
constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
constexpr float kCentreX = 568.0f;
constexpr float kCentreY = 320.0f;

// Music.
inline constexpr const char* kGameMusic = "BabyBG.mp3";

// Stored settings: the first-run mark and the two switches (1 on, 0 off).
inline constexpr const char* kFirstRunKey = "FirstTime_Enter";
inline constexpr const char* kSoundKey = "sound";
inline constexpr const char* kMusicKey = "Music";

// Sounds every screen uses.
inline constexpr const char* kClickSound = "click_Selection.mp3";
inline constexpr const char* kTapButtonNewSound = "Tap Button New.mp3";
inline constexpr const char* kStepDoneSound = "object_End_sparkle.mp3";
inline constexpr const char* kActivityDoneSound = "FinalPartical.mp3";
// A towel drying the mother or the baby; paced by its length so it does not stutter.
inline constexpr const char* kTowelSound = "towel.mp3";
constexpr double kTowelSoundSeconds = 0.68;
// A sip from a glass, a bottle or a spoon.
inline constexpr const char* kDrinkSound = "drinkJuies.mp3";
// The spoken praises, numbered from 1; the praise rows in feel.h say which each screen draws.
inline constexpr const char* kPraiseVoiceFormat = "Vocal_S_%d.mp3";

// Particle effects every screen uses.
inline constexpr const char* kBubblesParticle = "babool_Back.plist";
inline constexpr const char* kStepDoneParticle = "blst.plist";
inline constexpr const char* kCelebrationParticle = "FullScreenPlist.plist";
constexpr int kCelebrationZ = 20;

// Scene changes.
constexpr double kLevelFadeSeconds = 0.5;
constexpr double kTitleToLevelsFadeSeconds = 0.3;
constexpr double kSplashFadeSeconds = 0.5;
constexpr double kHomeToTitleFadeSeconds = 0.7;
constexpr double kBackToTitleFadeSeconds = 0.5;
constexpr double kMiniGameFadeSeconds = 0.2;

// Every activity's overlay (story card, settings, Next) sits above its own pictures.
constexpr int kActivityOverlayZ = 50;
// The hint hand of most activities lies level with the overlay; a few screens keep it lower,
// under pictures of their own.
constexpr int kActivityHintZ = 50;

// The baby's blink: the eyes shut for 0.2 s, then stay open 2 to 4 s, a wait drawn once per
// screen so each visit has its own steady rhythm.
constexpr double kBabyEyesShutSeconds = 0.2;
constexpr double kBabyEyesOpenMinSeconds = 2.0;
constexpr double kBabyEyesOpenSpreadSeconds = 2.0;
// The mother's blink: one 0.5 s blink after a whole-second wait of 1 to 4 s, drawn again each
// time the blink is restarted.
constexpr int kMotherBlinkWaitMin = 1;
constexpr int kMotherBlinkWaitMax = 4;
constexpr double kMotherBlinkSeconds = 0.5;

// Progress kept in opacities: a tool or target that is due, one waiting or finished, one used.
constexpr int kOpacityDue = 255;
constexpr int kOpacityWaiting = 150;
constexpr int kOpacityUsed = 254;

// A tool slides back into its panel with this sound.
inline constexpr const char* kItemBackSound = "item_back_to_place.mp3";
// The ring that marks where a held tool goes.
inline constexpr const char* kRingHintParticle = "Ring_Hint.plist";
// The hidden picture whose box is a dragged tool's working area or a fixed target.
inline constexpr const char* kHitBoxImage = "CloseNormal.png";
// The hidden picture whose box is a target or a tool's working area on the baby screens and
// the mother's care and checkup (the spa uses kHitBoxImage).
inline constexpr const char* kSelectedHitBoxImage = "CloseSelected.png";
// Endless repetition as the game writes it.
constexpr unsigned kForever = 4294967295u;

// Wave backdrops: a 15 s period over a 30 x 30 grid, 5 waves of amplitude 5.
constexpr double kWavePeriodSeconds = 15.0;
constexpr int kWaveGridCells = 30;
constexpr int kWaveCount = 5;
constexpr float kWaveAmplitude = 5.0f;

}  // namespace game
