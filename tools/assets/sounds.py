"""The pack's sound effects, each with its recipe kind, encoded to MP3 with lame.

Three kinds of recipe make them: the voice (festival, see voice.py), soundfont
instruments played from note data (FluidSynth, see soundfont.py) and shaped
noise for water, rubbing and steam. Nothing is a bare sine or sweep, which
grates when a child taps the same thing twenty times.

Every effect lasts exactly its length in the game, which paces sounds by it:
FluidSynth's reverb tails are faded out inside that length. The looping ones
wrap so that their end runs into their start. All are made at the game's
mixing rate, 44100 Hz, mono but for the stereo sleepy loop.
"""

import math
import random

import music
import pcm
import soundfont as sf
import voice

RATE = 44100       # the game's mixing rate: nothing is resampled on the way
MONO_BITRATE = 64

# the kinds a recipe may be; the pure-tone path (sines and sweeps) is gone for good
KINDS = ("voice", "soundfont", "noise", "soundfont+noise")

# RMS each effect is brought to, unless its peak would pass pcm.PEAK_CAP_DB first; the
# music plays at 0.1 with files at -15 dB RMS, so effects sit near -24 dB to meet it
LEVEL_DB = -24.0
VOICE_DB = -22.0      # the words stand a little forward
QUIET_DB = -29.0      # the click, played very often and sometimes twice at once
HUSH_DB = -28.0       # long hisses and water, which sit under the game for seconds
SLEEPY_DB = -31.0     # the eye-mask loop plays over the lullaby and several may stack


# ---------------------------------------------------------------- shaped noise

def noise(seconds, seed, lowpass=0.3, highpass=0.0, env=None, rate=RATE):
    """White noise through one-pole filters (factors 0..1 for a 22050 Hz step, larger
    keeps more of the band); `env(t)` shapes the loudness."""
    rnd = random.Random(seed)
    lowpass = 1 - (1 - lowpass) ** (22050.0 / rate)
    highpass = 1 - (1 - highpass) ** (22050.0 / rate) if highpass > 0 else 0.0
    n = int(round(seconds * rate))
    out = [0.0] * n
    lp = hp = prev = 0.0
    for i in range(n):
        lp += lowpass * (rnd.uniform(-1, 1) - lp)
        y = lp
        if highpass > 0:
            hp = (1 - highpass) * (hp + y - prev)
            prev = y
            y = hp
        out[i] = y * (env(i / rate) if env else 1.0)
    return out


def resonant(samples, centre, q=4.0, rate=RATE):
    """A band-pass (constant peak) whose centre may move: `centre(t)` in Hz. On noise
    this gives the hollow, bubbly colour of water without any pitched tone."""
    out = [0.0] * len(samples)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        w = 2 * math.pi * centre(i / rate) / rate
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def swell(seconds, attack, release):
    return lambda t: min(1.0, t / attack) * min(1.0, max(0.0, seconds - t) / release)


def rub(seconds, strokes_hz, seed, lowpass=0.25):
    """Rubbing: band-limited noise that swells with each stroke."""
    return noise(seconds, seed, lowpass, 0.05,
                 env=lambda t: (0.55 - 0.45 * math.cos(2 * math.pi * strokes_hz * t)) *
                 min(1.0, max(0.0, seconds - t) / 0.05))


def bursts(seconds, times, seed, length=0.08, lowpass=0.5, decay=0.02):
    """Short noise hits (bites, chews, rips) at the given times."""
    out = [0.0] * int(round(seconds * RATE))
    for k, t0 in enumerate(times):
        hit = noise(length, seed + k, lowpass, 0.1, env=lambda t: math.exp(-t / decay))
        out = pcm.mix(out, pcm.delayed(hit, t0, RATE))
    return out[:int(round(seconds * RATE))]


def droplets(seconds, seed, per_second, rate=RATE):
    """Water: rushing noise with small resonant splashes scattered through it."""
    rnd = random.Random(seed)
    rush = noise(seconds, seed, 0.55, 0.03, rate=rate)
    out = [s * 0.6 for s in rush]
    count = int(seconds * per_second)
    for k in range(count):
        at = rnd.uniform(0, seconds - 0.05)
        f = rnd.uniform(900, 2600)
        drop = resonant(noise(0.04, seed * 100 + k, 0.9, 0.0, rate=rate,
                              env=lambda t: math.exp(-t / 0.008)), lambda t, f=f: f, 6.0, rate)
        start = int(at * rate)
        for i, s in enumerate(drop):
            if start + i < len(out):
                out[start + i] += 1.5 * s
    return out


def slurp(seconds, seed, sips_hz=5.0, low=350, high=900):
    """Drinking and pouring: noise through a resonance that rises with each sip."""
    rnd = random.Random(seed)
    phase = rnd.uniform(0, 1)
    src = noise(seconds, seed, 0.8, 0.0)
    centre = lambda t: low + (high - low) * (((t * sips_hz + phase) % 1.0) ** 0.7)
    env = lambda t: (0.35 + 0.65 * math.sin(math.pi * ((t * sips_hz + phase) % 1.0)) ** 2) * \
        min(1.0, t / 0.05) * min(1.0, max(0.0, seconds - t) / 0.1)
    return [s * env(i / RATE) for i, s in enumerate(resonant(src, centre, 5.0))]


def whoosh(seconds, seed, low=400, high=2400):
    """Air moving past: noise through a resonance that sweeps up and back, swelling."""
    src = noise(seconds, seed, 0.9, 0.0)
    centre = lambda t: low + (high - low) * math.sin(math.pi * t / seconds)
    shaped = resonant(src, centre, 1.5)
    return [s * math.sin(math.pi * i / len(shaped)) ** 2 for i, s in enumerate(shaped)]


# ---------------------------------------------------------------- soundfont

def play(notes, seconds, rate=RATE, reverb=True):
    """Mono soundfont sound, exactly `seconds` long with its reverb tail faded inside."""
    left, right = sf.render(notes, seconds + 0.3, rate, reverb)
    return pcm.fit(pcm.mono(left, right), seconds, rate, fade_out=min(0.08, seconds / 4))


def run(keys, step, program, velocity=90, length=0.5, at=0.0, channel=0):
    return [sf.Note(at + i * step, length, k, velocity, program, channel) for i, k in enumerate(keys)]


def hit(key, at=0.0, velocity=90):
    """One General MIDI percussion instrument (key = instrument)."""
    return sf.Note(at, 0.2, key, velocity, 0, sf.DRUMS)


# General MIDI percussion keys
HI_WOOD_BLOCK, LOW_WOOD_BLOCK, OPEN_TRIANGLE, MUTE_TRIANGLE, CLAVES, HI_BONGO = 76, 77, 81, 80, 75, 60


def sparkle(k):
    base = 84 + (0, 2, 4, 5, 7)[k - 1]
    return play(run([base, base + 4, base + 7, base + 12], 0.07, sf.GLOCKENSPIEL, 80, 0.4) +
                run([base - 12, base - 5], 0.1, sf.CELESTA, 60, 0.5, channel=1), 0.8)


def sleepy_loop(seconds=4.0):
    """A music-box lullaby figure over a warm pad, rendered with the loop's own past
    so the wrap is continuous (see music.render_loop)."""
    score = music.sleepy_figure(seconds)
    return music.split(music.render_loop(score, seconds, RATE))


# ---------------------------------------------------------------- the recipes

def effect_recipes():
    """file -> (kind, make() -> list of channels, RMS in dB)."""
    R = {}

    def add(name, kind, fn, level=LEVEL_DB):
        R[name] = (kind, fn, level)

    for name in voice.SPOKEN:
        add(name, "voice", lambda name=name: [voice.speak(name, RATE)], VOICE_DB)
    for k in range(1, 6):
        add("Sparkle_S_%d.mp3" % k, "soundfont", lambda k=k: [sparkle(k)])

    add("click_Selection.mp3", "soundfont",
        lambda: [play([hit(HI_WOOD_BLOCK, 0.0, 70)], 0.15, reverb=False)], QUIET_DB)
    add("Tap Button New.mp3", "soundfont",
        lambda: [play(run([84, 91], 0.07, sf.MARIMBA, 85, 0.15), 0.2, reverb=False)])
    add("object_End_sparkle.mp3", "soundfont",
        lambda: [play(run([88, 91, 95, 100], 0.08, sf.GLOCKENSPIEL, 85, 0.4) +
                      run([76, 83], 0.12, sf.CELESTA, 70, 0.4, channel=1), 0.8)])
    add("FinalPartical.mp3", "soundfont",
        lambda: [play(run([72, 76, 79, 84], 0.13, sf.MARIMBA, 95, 0.6) +
                      run([84, 88, 91, 96], 0.13, sf.GLOCKENSPIEL, 75, 0.6, channel=1) +
                      [sf.Note(0.55, 1.2, k, 70, sf.CELESTA, 2) for k in (72, 76, 79, 84)] +
                      [hit(OPEN_TRIANGLE, 0.55, 70)], 2.0)])
    add("LC_S2.mp3", "soundfont",
        lambda: [play(run([79, 84, 88, 91], 0.11, sf.XYLOPHONE, 90, 0.4) +
                      [sf.Note(0.45, 0.9, k, 70, sf.GLOCKENSPIEL, 1) for k in (91, 96)], 1.5)])
    add("TitleSound.mp3", "soundfont",
        lambda: [play(run([72, 74, 76, 79, 84, 88], 0.16, sf.CELESTA, 90, 0.8) +
                      run([60, 67], 0.32, sf.MARIMBA, 70, 0.8, channel=1) +
                      [sf.Note(0.96, 1.1, 96, 60, sf.GLOCKENSPIEL, 2)], 2.2)])
    add("particle.mp3", "noise", lambda: [whoosh(0.6, 5)])
    add("item_back_to_place.mp3", "soundfont+noise",
        lambda: [pcm.mix(pcm.scaled(whoosh(0.4, 6, 300, 1400), 0.6),
                         play([hit(LOW_WOOD_BLOCK, 0.22, 60)], 0.4, reverb=False))], -27.0)
    add("Spa_shower.mp3", "noise",
        lambda: [pcm.fold_loop(droplets(2.25, 8, 14, RATE), 0.25, RATE)], HUSH_DB)
    add("Shower_Sound.mp3", "noise",
        lambda: [pcm.fold_loop(droplets(2.25, 9, 18, RATE), 0.25, RATE)], HUSH_DB)
    add("Mask Spread.mp3", "noise",
        lambda: [pcm.mix(rub(1.1, 2.5, 10, 0.12),
                         pcm.scaled(slurp(1.1, 11, 3.0, 500, 1100), 0.4))], -26.0)
    add("towel rub.mp3", "noise", lambda: [rub(1.37, 3.0, 12, 0.2)], -26.0)
    add("SteamSound.mp3", "noise",
        lambda: [noise(6.27, 13, 0.6, 0.1, env=swell(6.27, 0.4, 0.8))], HUSH_DB)
    add("Bandage.mp3", "noise",
        lambda: [pcm.fit(bursts(0.15, (0.0, 0.02, 0.045), 14, 0.05, 0.8, 0.012), 0.15, RATE, 0.03)])
    add("pimple remove.mp3", "soundfont+noise",
        lambda: [pcm.mix(bursts(0.3, (0.0,), 15, 0.03, 0.7, 0.006),
                         play(run([96], 0.0, sf.XYLOPHONE, 70, 0.1, at=0.02), 0.3, reverb=False))])
    add("drinkJuies.mp3", "noise", lambda: [slurp(2.9, 15)], -25.0)
    add("EatFood.mp3", "noise", lambda: [bursts(0.8, (0.0, 0.25, 0.5), 16, 0.09, 0.45, 0.025)])
    add("towel.mp3", "noise",
        lambda: [noise(0.68, 17, 0.25, 0.05, env=lambda t: math.sin(math.pi * t / 0.68))], -26.0)
    add("pick_up_tissue.mp3", "noise",
        lambda: [noise(0.3, 18, 0.5, 0.2, env=lambda t: math.sin(math.pi * t / 0.3) *
                       (0.6 + 0.4 * math.sin(2 * math.pi * 23 * t)))], -26.0)
    add("vitamin_picking.mp3", "soundfont",
        lambda: [play([sf.Note(0.0, 0.3, 100, 80, sf.GLOCKENSPIEL), hit(MUTE_TRIANGLE, 0.0, 60)], 0.4)])
    add("Bip1.mp3", "soundfont",
        lambda: [play(run([96, 96], 0.22, sf.MARIMBA, 80, 0.12), 0.5, reverb=False)])
    add("heartcabelamchin.mp3", "soundfont",
        lambda: [play(run([84, 84], 1.0, sf.VIBRAPHONE, 75, 0.15), 2.0, reverb=False)], -29.0)
    add("OxygenSound.mp3", "noise",
        lambda: [noise(2.0, 19, 0.7, 0.3, env=swell(2.0, 0.2, 0.3))], HUSH_DB)
    add("RubSound.mp3", "noise", lambda: [rub(0.42, 2.4, 20, 0.18)], -26.0)
    add("Powdertoolselect.mp3", "noise",
        lambda: [noise(1.01, 21, 0.35, 0.05, env=lambda t: min(1.0, t / 0.02) * math.exp(-t / 0.25))])
    add("EatBabySound.mp3", "soundfont+noise",
        lambda: [pcm.mix(bursts(3.37, (0.1, 0.5, 0.9, 1.3, 1.7), 22, 0.07, 0.5, 0.02),
                         play(run([72, 76, 79, 84], 0.15, sf.MARIMBA, 75, 0.4, at=2.1), 3.37))])
    add("shampooPour.mp3", "noise", lambda: [slurp(1.73, 23, 3.0, 250, 600)], -25.0)
    add("SoapRub.mp3", "noise",
        lambda: [pcm.mix(rub(1.73, 2.0, 25, 0.2),
                         pcm.scaled(noise(1.73, 26, 0.9, 0.6,
                                          env=lambda t: 0.3 + 0.3 * math.sin(2 * math.pi * 7 * t)), 0.5))],
        -26.0)
    add("effect_monkey_hint_1.mp3", "soundfont",
        lambda: [play(run([79, 84, 79, 84], 0.14, sf.XYLOPHONE, 90, 0.2) +
                      run([88, 91, 96], 0.1, sf.XYLOPHONE, 95, 0.3, at=0.7) +
                      [hit(HI_BONGO, 0.0, 70), hit(HI_BONGO, 0.28, 70), hit(CLAVES, 0.7, 60)], 1.38)])
    add("backgroundToy.mp3", "soundfont",
        lambda: [play(run([91, 96], 0.08, sf.GLOCKENSPIEL, 85, 0.15), 0.29, reverb=False)])
    add("sleeping_2.mp3", "soundfont", sleepy_loop, SLEEPY_DB)
    return R


RECIPES = effect_recipes()
LOOPING = {"Spa_shower.mp3", "Shower_Sound.mp3", "sleeping_2.mp3"}


def kind_of(name):
    if name in music.TRACKS:
        return "soundfont"
    return RECIPES[name][0]


def make(name, path):
    if name in music.TRACKS:
        music.make(name, path)
        return
    _, fn, level = RECIPES[name]
    channels = fn()
    bitrate = music.BITRATE if len(channels) == 2 else MONO_BITRATE
    g = pcm.gain_for(channels, level)
    pcm.encode([pcm.scaled(ch, g) for ch in channels], RATE, path, bitrate)


def note_for(name, role):
    """The manifest note of a sound: its role, and what it says when it speaks."""
    text = voice.says(name)
    return '%s; says "%s"' % (role, text) if text else role
