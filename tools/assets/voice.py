"""The spoken sounds: praise, colour names and shape names in a real voice.

Festival's `text2wave` speaks each text with the CMU SLT HTS voice (offline,
the same samples on every run). The voice is paced slower than it talks to
grown-ups and lifted a little in pitch for small children; each word is then
trimmed to its sound, faded at both ends and fitted into the length the game
gives the file. The lift stays small: a bigger one smears the consonants.
"""

import array
import os
import subprocess
import tempfile
import wave

VOICE = "voice_cmu_us_slt_arctic_hts"
LIFT_CENTS = 150     # pitch lift for a child-friendly voice
PACES = (0.8, 0.85, 0.9, 0.95, 1.0)  # HTS speed rates, slowest first: the slowest that fits wins
# (slower still, the words lose their shape: at 0.7 "Pink" is heard as "triangle")
LEAD_IN = 0.03       # silence kept before the word
TAIL = 0.06          # room kept after it for the fade
FADE_IN = 0.01
FADE_OUT = 0.05
QUIET = 0.01         # what counts as the word: above 1 % of its peak

# file -> (what it says, its length in the game)
SPOKEN = {
    "Vocal_S_1.mp3": ("Well done!", 1.2),
    "Vocal_S_2.mp3": ("Great job!", 1.2),
    "Vocal_S_3.mp3": ("Super!", 1.2),
    "Vocal_S_4.mp3": ("Amazing!", 1.2),
    "Vocal_S_5.mp3": ("Hooray!", 1.2),
    "Vocal_S_7.mp3": ("You did it!", 1.2),
    "ColorSound1.mp3": ("Green", 1.0),
    "ColorSound2.mp3": ("Yellow", 1.0),
    "ColorSound3.mp3": ("Red", 1.0),
    "ColorSound4.mp3": ("Blue", 1.0),
    "ColorSound5.mp3": ("Pink", 1.0),
    "ColorSound6.mp3": ("Grey", 1.0),
    "ShapeMINI_Sound1.mp3": ("Circle", 1.0),
    "ShapeMINI_Sound2.mp3": ("Square", 1.0),
    "ShapeMINI_Sound3.mp3": ("Triangle", 1.0),
    "ShapeMINI_Sound4.mp3": ("Star", 1.0),
    "ShapeMINI_Sound5.mp3": ("Heart", 1.0),
    "ShapeMINI_Sound6.mp3": ("Diamond", 1.0),
    "ShapeMINI_Sound7.mp3": ("Hexagon", 1.0),
    "ShapeMINI_Sound8.mp3": ("Moon", 1.0),
    "ShapeMINI_Sound9.mp3": ("Cross", 1.0),
}

# words the recogniser may also choose from, so that hearing the right one means something
DISTRACTORS = ("hello", "orange", "purple", "oval", "apple", "try again", "good night")


def says(name):
    """The text a spoken file says, or None for other files."""
    entry = SPOKEN.get(name)
    return entry[0] if entry else None


def _synthesise(text, pace, rate, tmp):
    txt = os.path.join(tmp, "say.txt")
    raw = os.path.join(tmp, "raw.wav")
    lifted = os.path.join(tmp, "lifted.wav")
    with open(txt, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    speed = '(set! hts_engine_params (append hts_engine_params (list (list "-r" %s))))' % pace
    subprocess.run(["text2wave", "-eval", "(%s)" % VOICE, "-eval", speed, txt, "-o", raw],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["sox", "-R", raw, "-r", str(rate), "-b", "16", lifted, "pitch", str(LIFT_CENTS)],
                   check=True)
    with wave.open(lifted) as w:
        pcm = array.array("h")
        pcm.frombytes(w.readframes(w.getnframes()))
    return [s / 32768.0 for s in pcm]


def _trim(samples, rate):
    peak = max(abs(s) for s in samples)
    loud = [i for i, s in enumerate(samples) if abs(s) > peak * QUIET]
    start = max(0, loud[0] - int(LEAD_IN * rate))
    end = min(len(samples), loud[-1] + int(TAIL * rate))
    return samples[start:end]


def _fade(samples, rate):
    fin, fout = int(FADE_IN * rate), int(FADE_OUT * rate)
    n = len(samples)
    out = list(samples)
    for i in range(min(fin, n)):
        out[i] *= i / fin
    for i in range(min(fout, n)):
        out[n - 1 - i] *= i / fout
    return out


def speak(name, rate):
    """The samples of a spoken file: the slowest pace whose word fits its length,
    padded with silence to exactly that length."""
    text, seconds = SPOKEN[name]
    room = int(round(seconds * rate))
    with tempfile.TemporaryDirectory() as tmp:
        for pace in PACES:
            word = _trim(_synthesise(text, pace, rate, tmp), rate)
            if len(word) <= room:
                break
        else:
            raise SystemExit("%s: %r does not fit in %.2f s" % (name, text, seconds))
    return _fade(word, rate) + [0.0] * (room - len(word))
