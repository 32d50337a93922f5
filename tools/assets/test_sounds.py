#!/usr/bin/python3
"""Tests of the sound tools: the loop check catches real gaps and clicks, the scores
keep their metre, and the generator remakes the shipped sounds byte for byte.

    /usr/bin/python3 tools/assets/test_sounds.py [ASSETS]
"""

import math
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
os.environ.setdefault("SDL_AUDIODRIVER", "dummy")

import check_sounds  # noqa: E402
import music  # noqa: E402
import pcm  # noqa: E402
import sounds  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")
MIXER = None


def mixer():
    global MIXER
    if MIXER is None:
        MIXER = check_sounds.Mixer()
    return MIXER


def decoded_loop(channels, lame_extra=()):
    """A loop encoded the pack's way (plus `lame_extra`) and decoded as the game decodes it."""
    with tempfile.TemporaryDirectory() as tmp:
        wav, mp3 = os.path.join(tmp, "loop.wav"), os.path.join(tmp, "loop.mp3")
        pcm.write_wav(wav, channels, sounds.RATE)
        cmd = pcm.lame_command("j", music.BITRATE, sounds.RATE, wav, mp3)
        subprocess.run(cmd[:1] + list(lame_extra) + cmd[1:], check=True)
        return mixer().decode(mp3)


def problems(once):
    return [p for f in check_sounds.looped_figures(once) for p in check_sounds.seam_problems(f)]


def whole_cycles(seconds, hz=220.0, rate=sounds.RATE):
    """A tone with a whole number of cycles in `seconds`, so it loops perfectly; and a slow
    swell, so the signal is not the same everywhere."""
    n = int(seconds * rate)
    return [0.3 * math.sin(2 * math.pi * hz * i / rate) * (0.8 + 0.2 * math.sin(2 * math.pi * i / n))
            for i in range(n)]


class LoopCheck(unittest.TestCase):
    """The loop check, fed the game's own decoding of files with known faults."""

    def test_a_seamless_loop_passes(self):
        tone = whole_cycles(2.0)
        self.assertEqual(problems(decoded_loop([tone, tone])), [])

    def test_a_file_without_the_gapless_header_shows_its_gap(self):
        # without lame's header the decoder keeps the encoder's delay and padding: silence at the seam
        tone = whole_cycles(2.0)
        once = decoded_loop([tone, tone], ["-t"])
        self.assertGreater(check_sounds.frames_of(once), len(tone))
        self.assertIn("the sound drops out at the loop point (gap)", problems(once))

    def test_a_loop_that_stops_mid_wave_clicks(self):
        tone = whole_cycles(2.0)[:-37]
        self.assertTrue(any("click" in p for p in problems(decoded_loop([tone, tone]))))

    def test_a_silence_before_the_wrap_is_a_gap(self):
        tone = whole_cycles(2.0)
        hole = tone[:-2205] + [0.0] * 2205
        self.assertIn("the sound drops out at the loop point (gap)", problems(decoded_loop([hole, hole])))


class Scores(unittest.TestCase):
    """The note data keeps its metre and lengths."""

    def bars(self, tune):
        return [sum(float(b) for b in bar.split()[1::2]) for bar in tune.split("|")]

    def test_every_bar_is_full(self):
        for tune, beats in ((music.THEME_A, 4), (music.THEME_B, 4), (music.THEME_C, 4), (music.LULLABY, 3)):
            self.assertEqual(self.bars(tune), [beats] * 8 if beats == 4 else [3] * 16, tune[:30])
        self.assertEqual(len(music.LULLABY_CHORDS), 16)

    def test_tracks_are_long_and_fall_on_whole_samples(self):
        for name, least in (("BabyBG.mp3", 90), ("rhymes_Sleeping.mp3", 60)):
            _, seconds = music.TRACKS[name]()
            self.assertGreaterEqual(seconds, least)
            self.assertAlmostEqual(seconds * music.RATE, round(seconds * music.RATE), places=6)

    def test_no_note_outlives_its_track_by_more_than_a_bar(self):
        for name in music.TRACKS:
            notes, seconds = music.TRACKS[name]()
            self.assertLess(max(n.at + n.length for n in notes), seconds + 3.0, name)
            self.assertGreaterEqual(min(n.at for n in notes), 0.0, name)


class Recipes(unittest.TestCase):
    def test_every_effect_in_the_catalogue_has_a_recipe_and_none_is_a_pure_tone(self):
        rows = check_sounds.read_tsv(os.path.join(HERE, "catalogue.tsv"))
        for r in rows:
            if r["kind"] != "sound" or r["name"] == "Vocal_S_6.mp3":
                continue
            kind = sounds.kind_of(r["name"])
            self.assertIn(kind, sounds.KINDS, r["name"])
        self.assertFalse(hasattr(sounds, "sweep") or hasattr(sounds, "tone"))


class Reproducible(unittest.TestCase):
    def test_the_generator_remakes_the_shipped_sounds_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, os.path.join(HERE, "make_assets.py"), "--only", "sounds",
                            "--out", tmp], check=True, stdout=subprocess.DEVNULL)
            made = sorted(os.listdir(os.path.join(tmp, "sounds")))
            self.assertEqual(made, sorted(os.listdir(os.path.join(ASSETS, "sounds"))))
            for name in made:
                with open(os.path.join(tmp, "sounds", name), "rb") as a, \
                        open(os.path.join(ASSETS, "sounds", name), "rb") as b:
                    self.assertTrue(a.read() == b.read(), name + " differs")


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        ASSETS = sys.argv.pop(1)
    unittest.main(verbosity=2)
