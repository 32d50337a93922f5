"""The two music tracks and the sleepy loop, rendered on soundfont instruments.

The background music is 40 bars in five sections (celesta, music box, marimba
and soft strings take turns with the tune); the lullaby is Brahms's
"Wiegenlied" (1868, public domain) in 3/4 on a music box over a soft pad.

Seamless loops: each track is rendered three times in a row and the middle
copy kept, so the notes ringing across the loop point and the reverb are the
ones the track itself leaves behind; the last few milliseconds are faded into
what came just before the kept copy, so its last sample runs straight into its
first. Music plays at a tenth of full volume in the game, so its files are
made loud and dense: held strings and pads under the struck instruments, the
level set by RMS and the few loudest attacks bent under a ceiling.
"""

import array
import math
import os
import subprocess
import tempfile
import wave

import pcm
import soundfont as sf

RATE = 44100
LEVEL_DB = -15.0   # RMS of a music file (the game plays it at 0.1, that is -20 dB)
KNEE = 10 ** (-5 / 20)      # where the soft limiter starts to bend
CEILING = 10 ** (-2 / 20) # what it never passes; the encoder adds under a decibel
BITRATE = 112
SEAM = 0.02        # seconds faded into the loop's own past at its end

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def key(name):
    """MIDI key of a note name such as C5, F#4 or Bb3 (C4 = 60)."""
    k = NAMES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        k, rest = k + 1, rest[1:]
    elif rest[0] == "b":
        k, rest = k - 1, rest[1:]
    return 12 * (int(rest) + 1) + k


def line(text, start, beat, program, channel, velocity=80, legato=1.0, shift=0):
    """Notes of a tune written as `name beats` pairs (`r` rests, `|` marks bars)."""
    toks = [t for t in text.split() if t != "|"]
    notes, at = [], start
    for name, beats in zip(toks[0::2], toks[1::2]):
        b = float(beats)
        if name != "r":
            notes.append(sf.Note(at * beat, b * beat * legato, key(name) + shift, velocity, program, channel))
        at += b
    return notes, at


def held(chords, start, bar_beats, beat, program, channel, velocity=50, keys=(0, 1, 2)):
    """Each chord held for a whole bar."""
    notes = []
    for i, chord in enumerate(chords):
        for j in keys:
            notes.append(sf.Note((start + i * bar_beats) * beat, bar_beats * beat * 0.98,
                                 chord[j], velocity, program, channel))
    return notes


def broken(chords, start, bar_beats, beat, program, channel, pattern, velocity=60, step=1.0):
    """Each bar's chord played note by note: `pattern` lists chord tones (index, -1 = bass)."""
    notes = []
    for i, chord in enumerate(chords):
        for j, idx in enumerate(pattern):
            k = chord[0] - 12 if idx < 0 else chord[idx]
            notes.append(sf.Note((start + i * bar_beats + j * step) * beat, step * beat * 1.6,
                                 k, velocity, program, channel))
    return notes


def chord(root, kind="maj", octave=4):
    r = key(root + str(octave))
    third = 3 if kind == "min" else 4
    return (r, r + third, r + 7)


C, F, G = chord("C"), chord("F"), chord("G")
AM, DM, EM = chord("A", "min"), chord("D", "min"), chord("E", "min")
G7 = (key("G4"), key("B4"), key("F5"))

# ---------------------------------------------------------------- background music

THEME_A = ("E5 1 G5 1 C6 1 G5 1 | A5 1 G5 1 F5 2 | D5 1 E5 1 F5 1 D5 1 | E5 1 C5 1 G4 2 | "
           "A4 1 C5 1 E5 1 A5 1 | G5 1 F5 1 E5 1 D5 1 | E5 1 D5 1 B4 1 D5 1 | C5 3 r 1")
CHORDS_A = [C, F, G, C, AM, F, G, C]
THEME_B = ("A5 1.5 G5 0.5 F5 1 C5 1 | E5 1.5 D5 0.5 C5 2 | D5 1 F5 1 A5 1 F5 1 | G5 3 r 1 | "
           "G5 1 E5 1 B4 1 E5 1 | A5 1.5 G5 0.5 E5 2 | F5 1 E5 1 D5 1 B4 1 | C5 2 E5 1 G5 1")
CHORDS_B = [F, C, DM, G, EM, AM, G, C]
# the strings' slow tune over the marimba's arpeggios
THEME_C = "E5 4 | F5 4 | G5 2 E5 2 | D5 4 | C5 4 | A4 2 C5 2 | B4 2 D5 2 | C5 4"
CHORDS_C = [AM, F, C, G, AM, F, G, C]

BG_BPM = 100       # a beat is 26460 samples, so every bar boundary falls on a sample
CEL, BOX, MAR, STR, PAD = 0, 1, 2, 3, 4


def background_score():
    beat = 60.0 / BG_BPM
    notes = []
    bar = 4

    def section(start, tune, chords, lead, lead_channel, shift=0, strings=72, extra=()):
        n, _ = line(tune, start, beat, lead, lead_channel, 88, 1.1, shift)
        notes.extend(n)
        notes.extend(held(chords, start, bar, beat, sf.SLOW_STRINGS, STR, strings))
        for e in extra:
            notes.extend(e(start, chords))

    marimba_bass = lambda s, ch: broken(ch, s, bar, beat, sf.MARIMBA, MAR, (-1, 1, 2, 1), 62)
    marimba_eighths = lambda s, ch: broken(ch, s, bar, beat, sf.MARIMBA, MAR,
                                           (-1, 0, 1, 2, 1, 2, 0, 1), 58, 0.5)
    celesta_sparkle = lambda s, ch: broken(ch, s, bar, beat, sf.CELESTA, CEL, (2, 1), 45, 2.0)

    section(0, THEME_A, CHORDS_A, sf.CELESTA, CEL, extra=(marimba_bass,))
    section(32, THEME_B, CHORDS_B, sf.MUSIC_BOX, BOX, extra=(marimba_bass,))
    n, _ = line(THEME_C, 64, beat, sf.SLOW_STRINGS, STR, 88, 1.0)
    notes.extend(n)
    notes.extend(held(CHORDS_C, 64, bar, beat, sf.WARM_PAD, PAD, 72))
    notes.extend(marimba_eighths(64, CHORDS_C))
    section(96, THEME_A, CHORDS_A, sf.MUSIC_BOX, BOX, extra=(marimba_bass, celesta_sparkle))
    n, _ = line(THEME_A, 96, beat, sf.CELESTA, CEL, 60, 1.0, -12)
    notes.extend(n)
    section(128, THEME_B, CHORDS_B, sf.MARIMBA, MAR, shift=-12, strings=78, extra=(celesta_sparkle,))
    return notes, 160 * beat


# ---------------------------------------------------------------- lullaby

# Brahms's Wiegenlied in C; the two-quaver pick-up closes the last bar so the tune loops
LULLABY = ("G4 2 E4 0.5 E4 0.5 | G4 2 E4 0.5 G4 0.5 | C5 1 B4 1.5 A4 0.5 | A4 1 G4 1 D4 0.5 E4 0.5 | "
           "F4 1 D4 1 D4 0.5 E4 0.5 | F4 2 D4 0.5 F4 0.5 | B4 0.5 A4 0.5 G4 1 B4 1 | C5 2 C4 0.5 C4 0.5 | "
           "C5 2 A4 0.5 F4 0.5 | G4 2 E4 0.5 C4 0.5 | F4 1 G4 1 A4 1 | G4 2 C4 0.5 C4 0.5 | "
           "C5 2 A4 0.5 F4 0.5 | G4 2 E4 0.5 C4 0.5 | F4 1 E4 1 D4 1 | C4 2 E4 0.5 E4 0.5")
LULLABY_CHORDS = [C, C, G, G, G7, G7, G7, C, F, C, G7, C, F, C, G7, C]
LULLABY_BPM = 72   # a beat is 36750 samples


def lullaby_score():
    beat = 60.0 / LULLABY_BPM
    notes = []
    pad_chords = [(a - 12, b - 12, c - 12) for (a, b, c) in LULLABY_CHORDS]
    # the pick-up of the first verse is the end of the last bar: the tune starts on its
    # first full bar, and the last bar's quavers lead back into it
    for verse, (shift, velocity) in enumerate(((0, 82), (12, 72))):
        start = verse * 48
        n, _ = line(LULLABY, start, beat, sf.MUSIC_BOX, BOX, velocity, 1.2, shift)
        notes.extend(n)
        notes.extend(held(pad_chords, start, 3, beat, sf.WARM_PAD, PAD, 82))
        notes.extend(broken(LULLABY_CHORDS, start, 3, beat, sf.MUSIC_BOX, CEL, (-1, 2, 1), 42))
    return notes, 96 * beat


def sleepy_figure(seconds):
    """Four seconds of a rocking music-box figure over a held pad chord (60 bpm, 4 beats)."""
    beat = seconds / 4
    notes = held([(key("F3"), key("A3"), key("C4"))], 0, 4, beat, sf.WARM_PAD, PAD, 55)
    notes += [sf.Note(i * beat, beat * 1.5, k, 45, sf.MUSIC_BOX, BOX)
              for i, k in enumerate((key("C5"), key("A4"), key("F4"), key("A4")))]
    return notes


# ---------------------------------------------------------------- rendering

def render_loop(notes, seconds, rate=RATE):
    """The loop as interleaved stereo floats of exactly `seconds` (see the module note)."""
    repeated = []
    for copy in range(3):
        repeated += [sf.Note(n.at + copy * seconds, n.length, n.key, n.velocity, n.program,
                             n.channel, n.pan) for n in notes]
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "score.mid")
        wav = os.path.join(tmp, "render.wav")
        raw = os.path.join(tmp, "render.f32")
        with open(mid, "wb") as f:
            f.write(sf.midi_file(repeated, 3 * seconds + 1.0))
        sf.fluidsynth(mid, wav, rate, reverb=True, gain=0.5, sample_format="float")
        subprocess.run(["sox", "-V1", wav, "-t", "f32", "-c", "2", raw], check=True)
        data = array.array("f")
        with open(raw, "rb") as f:
            data.frombytes(f.read())
    n = int(round(seconds * rate))
    loop = data[2 * n:4 * n]
    before = data[:2 * n]  # the copy just before the kept one, same positions
    seam = int(SEAM * rate)
    for i in range(seam):
        w = (i + 1) / seam
        for c in range(2):
            j = 2 * (n - seam + i) + c
            loop[j] = loop[j] * (1 - w) + before[j] * w
    return loop


def soft_limit(x, knee=KNEE, ceiling=CEILING):
    """Leaves samples under `knee` alone and bends the rest smoothly under `ceiling`: only
    the first milliseconds of the loudest struck notes reach it. Sample by sample, so a
    seamless loop stays seamless."""
    a = abs(x)
    if a <= knee:
        return x
    y = knee + (ceiling - knee) * math.tanh((a - knee) / (ceiling - knee))
    return y if x > 0 else -y


def levelled_wav(loop, path, rms_db=LEVEL_DB, rate=RATE):
    """Writes the loop as 16-bit stereo at `rms_db` RMS, its rare peaks bent under the ceiling."""
    total = sum(s * s for s in loop)
    g = 10 ** (rms_db / 20) / (total / len(loop)) ** 0.5
    pcm16 = array.array("h", (int(round(soft_limit(s * g) * 32767)) for s in loop))
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm16.tobytes())


def split(loop):
    return [list(loop[0::2]), list(loop[1::2])]


TRACKS = {
    "BabyBG.mp3": background_score,
    "rhymes_Sleeping.mp3": lullaby_score,
}


def make(name, path):
    notes, seconds = TRACKS[name]()
    loop = render_loop(notes, seconds)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "track.wav")
        levelled_wav(loop, wav)
        subprocess.run(pcm.lame_command("j", BITRATE, RATE, wav, path), check=True)
