#!/usr/bin/python3
"""Checks the pack's sounds as the game hears them, and prints every figure.

    /usr/bin/python3 tools/assets/check_sounds.py [ASSETS]

- recipes: every sound has a recipe of a known kind, and none is a pure tone;
- lengths: each effect decodes to its length in the game (the game paces by it);
- voice: pocketsphinx, given a grammar of every quoted text plus a few other
  words, hears each spoken file as what its manifest note says it says;
- mix: `sox FILE -n stats` RMS and peak, with music at the game's 0.1 and
  effects at 1.0: music near the median effect, no loud effect, no peak over
  -1 dBFS, the sleepy loop not far over the lullaby it plays against;
- loops: the music as SDL_mixer plays it on repeat (recorded through SDL's
  file audio driver) and the looping effects as SDL_mixer loops a decoded
  chunk, checked at the loop point for a gap (a shifted restart, a drop in
  level) and a click (a jump no neighbouring sample makes).

Decoding goes through the game's own SDL_mixer (and so through mpg123 with
its gapless rule: the encoder's delay and padding, recorded in lame's header,
are dropped). Exits 1 if any check fails.
"""

import array
import ctypes
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sounds  # noqa: E402
import voice  # noqa: E402

MIX_RATE = 44100           # the game opens SDL_mixer at 44100 Hz, stereo, 16 bit
MUSIC_VOLUME_DB = -20.0    # the game's music volume, 0.1
MUSIC_NEAR_MEDIAN_DB = 12.0
EFFECT_MAX_RMS_DB = -12.0
PEAK_MAX_DB = -1.0
SLEEPY_OVER_LULLABY_DB = 6.0
LENGTH_TOLERANCE = 0.005   # seconds
MIN_MUSIC_SECONDS = {"BabyBG.mp3": 90.0, "rhymes_Sleeping.mp3": 60.0}
LULLABY, SLEEPY = "rhymes_Sleeping.mp3", "sleeping_2.mp3"
POCKETSPHINX_MODEL = "/usr/share/pocketsphinx/model/en-us"
PURE_TONE_KINDS = ("sine", "sweep", "tone")
# high frequencies at a join quieter than this are the codec's own edge error, not a click
CLICK_FLOOR_DBFS = -50.0

failures = []


def fail(text):
    failures.append(text)
    print("  FAIL " + text)


# ---------------------------------------------------------------- decoding as the game does

class Mixer:
    """SDL_mixer opened the way the game opens it; `decode` is Mix_LoadWAV."""

    class Chunk(ctypes.Structure):
        _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.POINTER(ctypes.c_int16)),
                    ("alen", ctypes.c_uint32), ("volume", ctypes.c_uint8)]

    def __init__(self):
        self.sdl = ctypes.CDLL("libSDL2-2.0.so.0")
        self.mix = ctypes.CDLL("libSDL2_mixer-2.0.so.0")
        self.sdl.SDL_RWFromFile.restype = ctypes.c_void_p
        self.sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(Mixer.Chunk)
        self.mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.mix.Mix_FreeChunk.argtypes = [ctypes.POINTER(Mixer.Chunk)]
        self.mix.Mix_LoadMUS.restype = ctypes.c_void_p
        self.mix.Mix_LoadMUS.argtypes = [ctypes.c_char_p]
        self.mix.Mix_PlayMusic.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.mix.Mix_FreeMusic.argtypes = [ctypes.c_void_p]
        MIX_INIT_MP3, AUDIO_S16SYS, SDL_INIT_AUDIO = 8, 0x8010, 0x10
        if self.sdl.SDL_Init(SDL_INIT_AUDIO) != 0:
            raise SystemExit("check_sounds: SDL cannot start its audio")
        if self.mix.Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3 == 0:
            raise SystemExit("check_sounds: SDL_mixer has no MP3 decoder")
        if self.mix.Mix_OpenAudio(MIX_RATE, AUDIO_S16SYS, 2, 1024) != 0:
            raise SystemExit("check_sounds: SDL_mixer cannot open audio")

    def decode(self, path):
        """Interleaved stereo 16-bit samples of a file, as the game holds an effect."""
        chunk = self.mix.Mix_LoadWAV_RW(self.sdl.SDL_RWFromFile(path.encode(), b"rb"), 1)
        if not chunk:
            return None
        c = chunk.contents
        out = array.array("h", ctypes.string_at(c.abuf, c.alen))
        self.mix.Mix_FreeChunk(chunk)
        return out

    def record_music(self, path, seconds, raw):
        """Plays a file as the game plays its music (Mix_PlayMusic, looping) into `raw`
        through SDL's file driver, which runs as fast as it can."""
        music = self.mix.Mix_LoadMUS(path.encode())
        if not music:
            raise SystemExit("check_sounds: SDL_mixer cannot load " + path)
        self.mix.Mix_PlayMusic(music, -1)
        want = seconds * MIX_RATE * 4
        t0 = time.time()
        while (not os.path.exists(raw) or os.path.getsize(raw) < want) and time.time() - t0 < 120:
            time.sleep(0.02)
        self.mix.Mix_HaltMusic()
        self.mix.Mix_FreeMusic(music)
        self.mix.Mix_CloseAudio()


def record_music(path, seconds, tmp):
    """Runs the recording in a child process: SDL picks its audio driver at start-up."""
    raw = os.path.join(tmp, "music.raw")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, SDL_DISKAUDIODELAY="0")
    subprocess.run([sys.executable, os.path.abspath(__file__), "--record", path, str(seconds)],
                   env=env, check=True, stderr=subprocess.DEVNULL)
    data = array.array("h")
    with open(raw, "rb") as f:
        data.frombytes(f.read())
    return data


# ---------------------------------------------------------------- the manifest and catalogue

def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        return [dict(zip(header, ln.rstrip("\n").split("\t"))) for ln in f if ln.strip()]


def catalogue_lengths():
    """file -> seconds for the effects with a fixed length (None for loops)."""
    out = {}
    for r in read_tsv(os.path.join(HERE, "catalogue.tsv")):
        m = re.fullmatch(r"([0-9.]+) s", r.get("size_hint", ""))
        out[r["name"]] = float(m.group(1)) if m else None
    return out


def quoted(note):
    m = re.search(r'says "([^"]+)"', note)
    return m.group(1) if m else None


# ---------------------------------------------------------------- figures

def sox_stats(path):
    """(RMS dB, peak dB) of the whole file from `sox FILE -n stats`."""
    text = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True,
                          check=True).stderr
    figures = {}
    for line in text.splitlines():
        parts = line.split()
        if line.startswith("RMS lev dB"):
            figures["rms"] = float(parts[3])
        elif line.startswith("Pk lev dB"):
            figures["peak"] = float(parts[3])
    return figures["rms"], figures["peak"]


def frames_of(pcm):
    return len(pcm) // 2


def left(pcm):
    return pcm[0::2]


def window_rms(x, start, n):
    seg = x[max(0, start):start + n]
    return (sum(s * s for s in seg) / max(1, len(seg))) ** 0.5


def db_ratio(a, b, k):
    return k * math.log10(max(a, 1e-9) / max(b, 1e-9))


def seam_figures(x, p, rate=MIX_RATE):
    """Measures one channel around the join at index p (x[p-1] is the loop's last sample,
    x[p] its first): the jump there against the largest step elsewhere in half a second,
    the high-frequency burst of the join's 2 ms against its neighbours', and the level
    of 50 ms on each side."""
    span = rate // 4
    steps = [abs(x[i] - x[i - 1]) for i in range(p - span, p + span) if i != p]
    jump = abs(x[p] - x[p - 1])
    w = rate // 500
    def burst(at):
        return sum((x[i + 1] - 2 * x[i] + x[i - 1]) ** 2 for i in range(at - w // 2, at + w // 2))
    around = sorted(burst(p + k * w) for k in range(-span // w + 1, span // w) if k != 0)
    seam_burst = burst(p)
    median = around[len(around) // 2] or 1
    near = min(window_rms(x, p - rate // 20, rate // 20), window_rms(x, p, rate // 20))
    at_join = window_rms(x, p - rate // 400, rate // 200)
    silent = longest_silence(x, p - rate // 20, p + rate // 20)
    return {"jump": jump, "largest_step": max(steps), "burst_db": db_ratio(seam_burst, median, 10),
            "burst_max_db": db_ratio(around[-1], median, 10), "dip_db": db_ratio(at_join, near, 20),
            "level_db": db_ratio(near, 32768, 20), "silent_ms": 1000.0 * silent / rate,
            "burst_dbfs": db_ratio(seam_burst / w, 32768.0 ** 2, 10)}


def longest_silence(x, start, end, quiet=8):
    """The longest run of samples within `quiet` of zero between start and end."""
    best = run = 0
    for i in range(start, end):
        run = run + 1 if abs(x[i]) <= quiet else 0
        best = max(best, run)
    return best


def seam_problems(f):
    """What is wrong at a loop point: a click stands out of its neighbours, a gap shows as
    silence or a dip in level."""
    problems = []
    if f["jump"] > f["largest_step"]:
        problems.append("the loop point jumps more than any sample near it (click)")
    if f["burst_db"] > max(6.0, f["burst_max_db"]) and f["burst_dbfs"] > CLICK_FLOOR_DBFS:
        problems.append("a burst of high frequencies at the loop point (click)")
    if f["dip_db"] < -6.0 or f["silent_ms"] > 1.0 or f["level_db"] < -60:
        problems.append("the sound drops out at the loop point (gap)")
    return problems


def seam_verdict(name, figs):
    for ch, f in enumerate(figs):
        print("    channel %d: jump %d (largest step nearby %d), join burst %+.1f dB over the median "
              "2 ms (loudest neighbour %+.1f dB; %.0f dBFS), level %.1f dBFS, 5 ms at the join "
              "%+.1f dB from the quieter 50 ms beside it, longest silence %.1f ms"
              % (ch, f["jump"], f["largest_step"], f["burst_db"], f["burst_max_db"], f["burst_dbfs"],
                 f["level_db"], f["dip_db"], f["silent_ms"]))
        for p in seam_problems(f):
            fail("%s: %s" % (name, p))


def looped_figures(once, times=2):
    """Seam figures of each channel of a decoded chunk played `times` over, as SDL_mixer
    loops a channel."""
    n = frames_of(once)
    repeated = once * times
    return [seam_figures(repeated[c::2], n) for c in range(2)]


# ---------------------------------------------------------------- the checks

def check_recipes(rows):
    print("recipes (kind of each sound):")
    for r in rows:
        try:
            kind = sounds.kind_of(r["file"])
        except KeyError:
            fail("%s: no recipe" % r["file"])
            continue
        print("  %-26s %s" % (r["file"], kind))
        if kind not in sounds.KINDS or any(t in kind for t in PURE_TONE_KINDS):
            fail("%s: made by the %s path" % (r["file"], kind))


def check_lengths(rows, decoded, hints):
    print("lengths as decoded by SDL_mixer (game's length in brackets):")
    for r in rows:
        name = r["file"]
        seconds = frames_of(decoded[name]) / MIX_RATE
        hint = hints.get(name)
        if name in MIN_MUSIC_SECONDS:
            print("  %-26s %.3f s (at least %.0f s)" % (name, seconds, MIN_MUSIC_SECONDS[name]))
            if seconds < MIN_MUSIC_SECONDS[name]:
                fail("%s: %.1f s of music, under %.0f s" % (name, seconds, MIN_MUSIC_SECONDS[name]))
        elif hint is None:
            print("  %-26s %.3f s (loop)" % (name, seconds))
        else:
            print("  %-26s %.3f s (%.2f s)" % (name, seconds, hint))
            if abs(seconds - hint) > LENGTH_TOLERANCE:
                fail("%s: lasts %.3f s, the game paces it by %.2f s" % (name, seconds, hint))


def recognise(pcm, grammar, tmp):
    wav = os.path.join(tmp, "heard.wav")
    speech = os.path.join(tmp, "speech.wav")
    with wave.open(wav, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(MIX_RATE)
        w.writeframes(pcm.tobytes())
    # the recogniser wants 16 kHz mono and a breath of silence around the word
    subprocess.run(["sox", "-R", wav, "-r", "16000", "-c", "1", "-b", "16", speech, "pad", "0.3", "0.3"],
                   check=True)
    out = subprocess.run(["pocketsphinx_continuous", "-infile", speech, "-jsgf", grammar,
                          "-hmm", os.path.join(POCKETSPHINX_MODEL, "en-us"),
                          "-dict", os.path.join(POCKETSPHINX_MODEL, "cmudict-en-us.dict"),
                          "-logfn", os.devnull], capture_output=True, text=True, check=True)
    return " ".join(out.stdout.split())


def words(text):
    return " ".join(re.sub(r"[^a-z ]", " ", text.lower()).split())


def check_voice(rows, decoded, tmp):
    spoken = [r for r in rows if re.match(r"(Vocal_S_|ColorSound|ShapeMINI_Sound)\d+\.mp3$", r["file"])]
    texts = {r["file"]: quoted(r["notes"]) for r in spoken}
    for name, text in texts.items():
        if text is None:
            fail('%s: its manifest note does not quote what it says (says "...")' % name)
    phrases = sorted({words(t) for t in texts.values() if t} | set(voice.DISTRACTORS))
    grammar = os.path.join(tmp, "pack.gram")
    with open(grammar, "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar pack;\npublic <said> = %s;\n" % " | ".join(phrases))
    print("voice (pocketsphinx against %d phrases: %s):" % (len(phrases), ", ".join(phrases)))
    heard_right = 0
    for name, text in sorted(texts.items()):
        if text is None:
            continue
        heard = recognise(decoded[name], grammar, tmp)
        right = heard == words(text)
        heard_right += right
        print('  %-26s says "%s", heard "%s"%s' % (name, text, heard, "" if right else "  <- wrong"))
        if not right:
            fail('%s: heard "%s" for "%s"' % (name, heard, text))
    print("  heard as said: %d of %d" % (heard_right, len(spoken)))


def check_mix(rows, assets):
    print("mix as the game plays it (sox stats; music at 0.1 = %+.0f dB, effects at 1.0):" % MUSIC_VOLUME_DB)
    played, peaks, effects = {}, {}, []
    for r in rows:
        rms, pk = sox_stats(os.path.join(assets, "sounds", r["file"]))
        in_game = rms + (MUSIC_VOLUME_DB if r["kind"] == "music" else 0.0)
        played[r["file"]], peaks[r["file"]] = in_game, pk
        print("  %-26s %-5s RMS %6.1f dB, peak %5.1f dBFS, in the game %6.1f dB"
              % (r["file"], r["kind"], rms, pk, in_game))
        if r["kind"] == "sound":
            effects.append(in_game)
            if rms > EFFECT_MAX_RMS_DB:
                fail("%s: RMS %.1f dB, over %.0f dB" % (r["file"], rms, EFFECT_MAX_RMS_DB))
        if pk > PEAK_MAX_DB:
            fail("%s: peaks at %.1f dBFS, over %.0f dBFS" % (r["file"], pk, PEAK_MAX_DB))
    median = statistics.median(effects)
    print("  median effect %.1f dB" % median)
    for r in rows:
        if r["kind"] == "music":
            gap = played[r["file"]] - median
            print("  %-26s at 0.1 is %+.1f dB from the median effect (within %.0f)"
                  % (r["file"], gap, MUSIC_NEAR_MEDIAN_DB))
            if abs(gap) > MUSIC_NEAR_MEDIAN_DB:
                fail("%s: %+.1f dB from the median effect" % (r["file"], gap))
    if SLEEPY in played and LULLABY in played:
        over = played[SLEEPY] - played[LULLABY]
        print("  %s at 1.0 is %+.1f dB over the lullaby at 0.1 (at most %+.0f)"
              % (SLEEPY, over, SLEEPY_OVER_LULLABY_DB))
        if over > SLEEPY_OVER_LULLABY_DB:
            fail("%s: %+.1f dB over the lullaby" % (SLEEPY, over))


def check_music_loops(rows, assets, decoded, tmp):
    print("music loops (SDL_mixer playing on repeat):")
    for r in rows:
        if r["kind"] != "music":
            continue
        name = r["file"]
        once = decoded[name]
        n = frames_of(once)
        played = record_music(os.path.join(assets, "sounds", name), 2 * n / MIX_RATE + 1.0, tmp)
        start = find_start(played, once)
        if start is None:
            fail("%s: the recording does not begin with the file's own sound" % name)
            continue
        restart = 2 * (start + n)
        probe = 2 * MIX_RATE // 10
        shift = max(abs(a - b) for a, b in zip(played[restart:restart + probe], once[:probe]))
        print("  %s: %d frames a pass (%.3f s), the second pass starts %d frames after the first, "
              "largest difference to the first pass's start %d" % (name, n, n / MIX_RATE, n, shift))
        if shift > 2:
            fail("%s: the second pass does not repeat the first (a shifted restart or a gap)" % name)
        seam_verdict(name, [seam_figures(played[c::2], start + n) for c in range(2)])


def find_start(played, once, search=MIX_RATE):
    head = once[:256]
    for k in range(0, min(search, frames_of(played))):
        if played[2 * k:2 * k + 256] == head:
            return k
    return None


def check_effect_loops(rows, decoded):
    print("looping effects (a decoded chunk repeated, as SDL_mixer loops a channel):")
    for r in rows:
        name = r["file"]
        if name not in sounds.LOOPING:
            continue
        once = decoded[name]
        n = frames_of(once)
        print("  %s: %d frames (%.3f s)" % (name, n, n / MIX_RATE))
        seam_verdict(name, looped_figures(once))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--record":
        mixer = Mixer()
        mixer.record_music(sys.argv[2], float(sys.argv[3]), os.environ["SDL_DISKAUDIOFILE"])
        return 0
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.dirname(HERE)),
                                                                 "assets")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    rows = [r for r in read_tsv(os.path.join(assets, "manifest.tsv")) if r["kind"] in ("sound", "music")]
    mixer = Mixer()
    decoded = {}
    for r in rows:
        pcm = mixer.decode(os.path.join(assets, "sounds", r["file"]))
        if pcm is None:
            fail("%s: SDL_mixer cannot decode it" % r["file"])
            return 1
        decoded[r["file"]] = pcm
    with tempfile.TemporaryDirectory() as tmp:
        check_recipes(rows)
        check_lengths(rows, decoded, catalogue_lengths())
        check_voice(rows, decoded, tmp)
        check_mix(rows, assets)
        check_effect_loops(rows, decoded)
        check_music_loops(rows, assets, decoded, tmp)
    print("%d sound files checked, %d failures" % (len(rows), len(failures)))
    for f in failures:
        print("  " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
