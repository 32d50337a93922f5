// Tests for the recording audio backend, its forwarding, and the silent default engine.
#include "engine/audio/recording_audio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::AudioCall;
using engine::RecordingAudio;

// Checks that RecordingAudio logs calls in order as AudioCall entries, and that its queries for
// counts, active loops, current music and volumes agree with the calls made. An optional clock
// stamps the entries, an observer sees them as they are made, and a forward engine receives the
// calls with sound ids translated to its own. The last test covers the global engine:
// setAudioEngine installs a backend, and null brings back the silent default.
TEST(RecordingAudio, RecordsEveryCallWithTheClocksTime) {
    double now = 0;
    // The clock reads now by reference, so each assignment below sets the time of the next call.
    // now is declared first and therefore outlives the recorder.
    RecordingAudio audio([&now] { return now; });
    std::vector<std::string> observed;
    audio.setObserver([&observed](const AudioCall& c) { observed.push_back(c.op); });

    struct Expected {
        double time;
        const char* op;
        const char* file;
        float value;
        bool loop;
    };
    // What value holds depends on the operation: a volume, an effect's gain, or a flag as 1 or 0.
    // For playMusic it mirrors loop, so the second one logs 0 although the music volume is 0.1;
    // for stopMusic it is the argument passed.
    const Expected expected[] = {
        {0.0, "playMusic", "BabyBG.mp3", 1.0f, true},
        {0.25, "musicVolume", "", 0.1f, false},
        {0.5, "playEffect", "click_Selection.mp3", 1.0f, false},
        {0.75, "playEffect", "Spa_shower.mp3", 0.5f, true},
        {1.0, "stopEffect", "", 0.0f, false},
        {1.25, "stopAllEffects", "", 0.0f, false},
        {1.5, "effectsVolume", "", 0.0001f, false},
        {1.75, "stopMusic", "", 1.0f, false},
        {2.0, "playMusic", "rhymes_Sleeping.mp3", 0.0f, false},
        {2.25, "stopMusic", "", 0.0f, false},
        {2.5, "end", "", 0.0f, false},
    };
    audio.playBackgroundMusic("BabyBG.mp3", true);
    now = 0.25;
    audio.setBackgroundMusicVolume(0.1f);
    now = 0.5;
    const uint32_t click = audio.playEffect("click_Selection.mp3", false, 1.0f, 0.0f, 1.0f);
    now = 0.75;
    const uint32_t shower = audio.playEffect("Spa_shower.mp3", true, 1.0f, 0.0f, 0.5f);
    now = 1.0;
    audio.stopEffect(shower);
    now = 1.25;
    audio.stopAllEffects();
    now = 1.5;
    audio.setEffectsVolume(0.0001f);
    now = 1.75;
    audio.stopBackgroundMusic(true);
    now = 2.0;
    audio.playBackgroundMusic("rhymes_Sleeping.mp3", false);
    now = 2.25;
    audio.stopBackgroundMusic(false);
    now = 2.5;
    audio.end();

    // Stops the test on a length mismatch, since the loop indexes both lists together.
    ASSERT_EQ(audio.calls().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const AudioCall& got = audio.calls()[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(std::to_string(i) + " " + want.op);
        EXPECT_EQ(got.time, want.time);
        EXPECT_EQ(got.op, want.op);
        EXPECT_EQ(got.file, want.file);
        EXPECT_EQ(got.value, want.value);
        EXPECT_EQ(got.loop, want.loop);
        EXPECT_EQ(observed.at(i), want.op);
    }
    EXPECT_EQ(audio.calls()[2].id, click);
    EXPECT_EQ(audio.calls()[3].id, shower);
    // A stopEffect entry carries the id of the sound it stopped.
    EXPECT_EQ(audio.calls()[4].id, shower);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.1f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0001f);
    EXPECT_EQ(audio.currentMusic(), "");

    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
    // Clearing the log also resets the effect counts.
    EXPECT_EQ(audio.countEffect("click_Selection.mp3"), 0);
}

TEST(RecordingAudio, WithoutAClockCallsAreAtTimeZero) {
    RecordingAudio audio;
    audio.playEffect("a.mp3", false, 1, 0, 1);
    audio.setEffectsVolume(1.0f);
    for (const AudioCall& c : audio.calls()) EXPECT_EQ(c.time, 0.0);
}

// Three rounds of three effects give 9 ids, with the click played twice a round, so 6 times. The
// counts include sounds that have since been stopped.
TEST(RecordingAudio, IdsAreUniqueAndCountsFollowTheFile) {
    RecordingAudio audio;
    std::set<uint32_t> ids;
    uint32_t last = 0;
    for (int i = 0; i < 3; ++i) {
        for (const char* file : {"click_Selection.mp3", "click_Selection.mp3", "Vocal_S_1.mp3"}) {
            const uint32_t id = audio.playEffect(file, false, 1, 0, 1);
            // Starting last at 0 also proves that the first id is above 0, so 0 is never handed
            // out here.
            EXPECT_GT(id, last);
            last = id;
            ids.insert(id);
        }
        audio.stopAllEffects();  // ids keep counting after a stop-all
    }
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(audio.countEffect("click_Selection.mp3"), 6);
    EXPECT_EQ(audio.countEffect("Vocal_S_1.mp3"), 3);
    EXPECT_EQ(audio.countEffect("missing.mp3"), 0);
}

TEST(RecordingAudio, ActiveLoopsFollowStopsOfOneAndOfAll) {
    RecordingAudio audio;
    const uint32_t shower = audio.playEffect("Spa_shower.mp3", true, 1, 0, 1);
    const uint32_t once = audio.playEffect("click_Selection.mp3", false, 1, 0, 1);
    const uint32_t sleepA = audio.playEffect("sleeping_2.mp3", true, 1, 0, 1);
    const uint32_t sleepB = audio.playEffect("sleeping_2.mp3", true, 1, 0, 1);
    // The one-shot click is absent, and two plays of the same file count as separate loops.
    EXPECT_EQ(audio.activeLoops(), (std::set<uint32_t>{shower, sleepA, sleepB}));

    audio.stopEffect(once);
    audio.stopEffect(sleepA);
    EXPECT_EQ(audio.activeLoops(), (std::set<uint32_t>{shower, sleepB}));
    audio.stopEffect(sleepA);  // twice is harmless
    audio.stopEffect(12345);   // never issued
    EXPECT_EQ(audio.activeLoops(), (std::set<uint32_t>{shower, sleepB}));

    audio.stopAllEffects();
    EXPECT_TRUE(audio.activeLoops().empty());
    audio.stopEffect(shower);  // the game stops its stored id after a stop-all
    EXPECT_TRUE(audio.activeLoops().empty());

    const uint32_t again = audio.playEffect("Spa_shower.mp3", true, 1, 0, 1);
    // Only the new play is active; the stop-all and the late stop leave nothing behind that hides
    // it.
    EXPECT_EQ(audio.activeLoops(), (std::set<uint32_t>{again}));
}

TEST(RecordingAudio, MusicTracksThePlayingFile) {
    RecordingAudio audio;
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.playBackgroundMusic("BabyBG.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "BabyBG.mp3");
    // Starting another file replaces the current one without a stop in between.
    audio.playBackgroundMusic("rhymes_Sleeping.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "rhymes_Sleeping.mp3");
    audio.stopBackgroundMusic(false);
    EXPECT_EQ(audio.currentMusic(), "");
}

// The forward issues its own ids; giving it a head start makes the two sets differ, so a
// stop forwarded with our id instead of its id is caught.
TEST(RecordingAudio, ForwardsEveryCallAndTranslatesIds) {
    RecordingAudio forward;
    for (int i = 0; i < 5; ++i) forward.playEffect("warm-up.mp3", false, 1, 0, 1);
    // Empties the log so that the indexes below start at the first forwarded call. The ids keep
    // counting, which preserves the head start.
    forward.clear();

    RecordingAudio audio;
    // The forward is held by pointer and is declared before the recorder, so it is destroyed after
    // it.
    audio.setForward(&forward);
    audio.playBackgroundMusic("BabyBG.mp3", true);
    audio.setBackgroundMusicVolume(0.1f);
    const uint32_t shower = audio.playEffect("Spa_shower.mp3", true, 1.0f, 0.0f, 0.5f);
    const uint32_t click = audio.playEffect("click_Selection.mp3", false, 1, 0, 1);
    audio.stopEffect(shower);
    audio.stopEffect(shower);  // already stopped: not sent again
    audio.stopEffect(999);     // unknown: not sent
    audio.setEffectsVolume(0.0001f);
    audio.stopAllEffects();
    audio.stopEffect(click);  // ended by the stop-all: not sent
    audio.stopBackgroundMusic(true);
    audio.end();

    // Twelve calls were made and nine arrive: the repeated, the unknown and the already ended
    // stopEffect are dropped.
    const std::vector<AudioCall>& sent = forward.calls();
    const std::vector<std::string> ops = {"playMusic",      "musicVolume", "playEffect",
                                          "playEffect",     "stopEffect",  "effectsVolume",
                                          "stopAllEffects", "stopMusic",   "end"};
    ASSERT_EQ(sent.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(sent[i].op, ops[i]) << i;
    EXPECT_EQ(sent[0].file, "BabyBG.mp3");
    EXPECT_TRUE(sent[0].loop);
    EXPECT_EQ(sent[1].value, 0.1f);
    EXPECT_EQ(sent[2].file, "Spa_shower.mp3");
    EXPECT_EQ(sent[2].value, 0.5f);
    EXPECT_TRUE(sent[2].loop);
    // Together these show the translation: the forward's id differs from ours, yet the stop names
    // the sound the forward itself started.
    EXPECT_NE(sent[2].id, shower);
    EXPECT_EQ(sent[4].id, sent[2].id);
    EXPECT_EQ(sent[5].value, 0.0001f);
    EXPECT_EQ(sent[7].value, 1.0f);
    // The forward keeps its own state from the calls it receives, not just a log of them.
    EXPECT_EQ(forward.getEffectsVolume(), 0.0001f);
    EXPECT_EQ(forward.getBackgroundMusicVolume(), 0.1f);
    EXPECT_TRUE(forward.activeLoops().empty());

    // Our ids are still ours, whatever the forward answers.
    EXPECT_EQ(click, shower + 1);
}

TEST(RecordingAudio, StopsReachTheForwardOnlyForTheirOwnSound) {
    RecordingAudio forward;
    RecordingAudio audio;
    audio.setForward(&forward);
    const uint32_t a = audio.playEffect("a.mp3", true, 1, 0, 1);
    const uint32_t b = audio.playEffect("b.mp3", true, 1, 0, 1);
    forward.playEffect("c.mp3", true, 1, 0, 1);  // a sound the recorder never issued
    audio.stopEffect(b);
    // Of the three loops on the forward, stopping b must leave a and c. The direct c.mp3 belongs
    // to the forward's caller, and the recorder's stops must not touch it.
    EXPECT_EQ(forward.activeLoops().size(), 2u);
    // The forward's log holds a, b and c at 0, 1 and 2, so index 1 is the play of b.
    EXPECT_EQ(forward.calls().back().id, forward.calls()[1].id);
    audio.stopEffect(a);
    EXPECT_EQ(forward.calls().back().id, forward.calls()[0].id);
    EXPECT_EQ(forward.activeLoops().size(), 1u);

    audio.setForward(nullptr);
    const uint32_t c = audio.playEffect("c.mp3", true, 1, 0, 1);
    audio.stopEffect(c);
    // Three plays and two stops make five; the play and stop after detaching add none.
    EXPECT_EQ(forward.calls().size(), 5u);
}

TEST(AudioEngine, TheSilentDefaultAnswersUntilABackendIsInstalled) {
    // Begins from the default, whatever backend another test may have installed.
    engine::setAudioEngine(nullptr);
    engine::AudioEngine& silent = engine::audio();
    const uint32_t first = silent.playEffect("a.mp3");
    // Even with no sound, the default hands out rising ids and remembers its volumes, so callers
    // can use both as usual.
    EXPECT_GT(silent.playEffect("a.mp3", true), first);
    silent.setBackgroundMusicVolume(0.002f);
    silent.setEffectsVolume(0.0001f);
    EXPECT_EQ(silent.getBackgroundMusicVolume(), 0.002f);
    EXPECT_EQ(silent.getEffectsVolume(), 0.0001f);

    RecordingAudio recorder;
    engine::setAudioEngine(&recorder);
    EXPECT_EQ(&engine::audio(), &recorder);
    engine::audio().playEffect("click_Selection.mp3");
    EXPECT_EQ(recorder.countEffect("click_Selection.mp3"), 1);
    // The engine refers to the recorder itself, which is a local, so it has to be uninstalled
    // before the test ends.
    engine::setAudioEngine(nullptr);
    // The same default object returns; it is not created anew.
    EXPECT_EQ(&engine::audio(), &silent);
}

}  // namespace
