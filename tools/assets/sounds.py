"""Synthesised sounds and the two music tracks, encoded to MP3 with lame.

Plain Python (no numpy): each sound is a list of float samples at 22050 Hz,
mono, mixed from tones, sweeps, filtered noise and a little vowel-like voice.
Lengths follow the game's pacing (a paced sound is restarted only after its
length), and the looping ones wrap around so that their end meets their start.
"""

import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi


def buf(seconds):
    return [0.0] * int(round(seconds * RATE))


def add_into(out, samples, at=0.0, gain=1.0, wrap=False):
    start = int(round(at * RATE))
    n = len(out)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        out[j] += s * gain


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


# ---------------------------------------------------------------- generators

def tone(freq, dur, amp=0.5, attack=0.005, decay=None, harmonics=((1, 1.0),), vibrato=0.0):
    """A tone with an attack, then either an exponential decay (time constant
    `decay`) or a hold with a short release."""
    n = int(dur * RATE)
    out = [0.0] * n
    rel = min(0.03, dur / 4)
    for i in range(n):
        t = i / RATE
        if t < attack:
            e = t / attack
        elif decay:
            e = math.exp(-(t - attack) / decay)
        else:
            e = 1.0
        if t > dur - rel:
            e *= max(0.0, (dur - t) / rel)
        f = freq * (1 + vibrato * math.sin(TAU * 5.5 * t))
        s = 0.0
        for (k, a) in harmonics:
            s += a * math.sin(TAU * f * k * t)
        out[i] = amp * e * s
    return out


def sweep(f0, f1, dur, amp=0.5, attack=0.01, curve=1.0, harmonics=((1, 1.0),)):
    n = int(dur * RATE)
    out = [0.0] * n
    phase = 0.0
    rel = min(0.04, dur / 3)
    for i in range(n):
        t = i / RATE
        x = (t / dur) ** curve
        f = f0 + (f1 - f0) * x
        phase += TAU * f / RATE
        e = min(1.0, t / attack) if attack > 0 else 1.0
        if t > dur - rel:
            e *= max(0.0, (dur - t) / rel)
        s = 0.0
        for (k, a) in harmonics:
            s += a * math.sin(phase * k)
        out[i] = amp * e * s
    return out


def noise(dur, amp=0.5, seed=1, lowpass=0.3, highpass=0.0, env=None):
    """Filtered white noise; `lowpass` and `highpass` are one-pole factors
    (0..1, larger = more of the band kept); `env(t)` shapes the loudness."""
    rnd = random.Random(seed)
    n = int(dur * RATE)
    out = [0.0] * n
    lp = 0.0
    hp_prev_in = 0.0
    hp = 0.0
    for i in range(n):
        x = rnd.uniform(-1, 1)
        lp += lowpass * (x - lp)
        y = lp
        if highpass > 0:
            hp = (1 - highpass) * (hp + y - hp_prev_in)
            hp_prev_in = y
            y = hp
        e = env(i / RATE) if env else 1.0
        out[i] = amp * e * y
    return out


FORMANTS = {
    "a": ((730, 90), (1090, 110), (2440, 170)),
    "e": ((530, 80), (1840, 120), (2480, 170)),
    "i": ((300, 70), (2290, 120), (3010, 170)),
    "o": ((570, 80), (840, 100), (2410, 170)),
    "u": ((320, 70), (870, 100), (2240, 170)),
}


def voice(syllables, amp=0.45):
    """A vowel-like voice: each syllable is (start, length, vowel, f0 start,
    f0 end). Harmonics of f0 are weighted by the vowel's formants."""
    end = max(s[0] + s[1] for s in syllables)
    out = [0.0] * int((end + 0.05) * RATE)
    for (start, length, vowel, fa, fb) in syllables:
        n = int(length * RATE)
        phases = [0.0] * 16
        seg = [0.0] * n
        for i in range(n):
            t = i / RATE
            x = t / length
            f0 = fa + (fb - fa) * x
            f0 *= 1 + 0.012 * math.sin(TAU * 6 * t)
            e = min(1.0, t / 0.04) * min(1.0, (length - t) / 0.08)
            s = 0.0
            for k in range(1, 16):
                fk = f0 * k
                if fk > 4200:
                    break
                phases[k] += TAU * fk / RATE
                w = 0.0
                for (F, bw) in FORMANTS[vowel]:
                    w += 1.0 / (1.0 + ((fk - F) / bw) ** 2)
                s += w * math.sin(phases[k]) / (1 + 0.15 * k)
            seg[i] = e * s
        add_into(out, seg, start, amp * 0.5)
    return out


def bell(freq, dur, amp=0.4, decay=0.25):
    return tone(freq, dur, amp, attack=0.002, decay=decay,
                harmonics=((1, 1.0), (2.76, 0.35), (5.4, 0.12)))


def marimba(freq, dur, amp=0.4, decay=0.18):
    return tone(freq, dur, amp, attack=0.003, decay=decay, harmonics=((1, 1.0), (4.0, 0.2)))


def pluck(freq, dur, amp=0.35, decay=0.35):
    return tone(freq, dur, amp, attack=0.004, decay=decay,
                harmonics=((1, 1.0), (2, 0.4), (3, 0.15)))


def loop_crossfade(samples, fade):
    """Fold the last `fade` seconds over the start so the end runs into it."""
    f = int(fade * RATE)
    body = samples[:-f]
    tail = samples[-f:]
    for i in range(f):
        a = i / float(f)
        body[i] = body[i] * a + tail[i] * (1 - a)
    return body


# ---------------------------------------------------------------- the sounds

def arpeggio(notes, step, length, voice_fn=bell, amp=0.35, decay=0.25):
    out = buf(length)
    for i, n in enumerate(notes):
        add_into(out, voice_fn(midi(n), max(0.05, length - i * step), amp, decay), i * step)
    return out


def rub(length, rate_hz, seed, amp=0.5, lowpass=0.25):
    return noise(length, amp, seed, lowpass, 0.05,
                 env=lambda t: (0.5 - 0.5 * math.cos(TAU * rate_hz * t)) *
                 min(1.0, (length - t) / 0.05))


def bursts(length, times, seed, blen=0.08, amp=0.6, lowpass=0.5):
    out = buf(length)
    for k, t0 in enumerate(times):
        add_into(out, noise(blen, amp, seed + k, lowpass, 0.1,
                            env=lambda t: math.exp(-t / (blen / 4))), t0)
    return out


def heart_monitor(length):
    out = buf(length)
    for t0 in (0.0, 1.0):
        add_into(out, tone(1000, 0.15, 0.4, 0.003), t0)
    return out


def gurgle(length, seed, base=300):
    rnd = random.Random(seed)
    out = buf(length)
    t = 0.0
    while t < length - 0.1:
        f = base * rnd.uniform(0.8, 1.6)
        add_into(out, sweep(f, f * 1.8, 0.07, 0.3), t)
        t += rnd.uniform(0.08, 0.16)
    return out


def bubbles(length, seed, amp=0.3):
    rnd = random.Random(seed)
    out = buf(length)
    t = 0.0
    while t < length - 0.08:
        f = rnd.uniform(500, 1100)
        add_into(out, sweep(f, f * 2.2, 0.05, amp, curve=0.5), t)
        t += rnd.uniform(0.04, 0.12)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, s in enumerate(p):
            out[i] += s
    return out


def fit(samples, seconds):
    n = int(round(seconds * RATE))
    samples = samples[:n] + [0.0] * max(0, n - len(samples))
    return samples


SHAPE_MOTIFS = [(72, 76, 79), (74, 77, 81), (76, 79, 84), (79, 76, 72), (72, 79, 76),
                (77, 81, 84), (71, 74, 79), (84, 79, 72), (72, 74, 76)]

PRAISE = {
    "Vocal_S_1.mp3": [(0.05, 0.7, "a", 280, 420)],                                   # yay!
    "Vocal_S_2.mp3": [(0.05, 0.45, "o", 300, 380), (0.45, 0.55, "o", 380, 260)],     # wo-ow
    "Vocal_S_3.mp3": [(0.05, 0.3, "i", 320, 360), (0.4, 0.6, "i", 420, 480)],        # yip-pee
    "Vocal_S_4.mp3": [(0.05, 0.4, "u", 380, 360), (0.45, 0.55, "e", 320, 260)],      # su-per
    "Vocal_S_5.mp3": [(0.05, 0.8, "e", 400, 260)],                                   # great
    "Vocal_S_7.mp3": [(0.05, 0.35, "u", 280, 300), (0.42, 0.65, "a", 330, 440)],     # hoo-ray
}

COLOURS = {
    "ColorSound1.mp3": [(0.05, 0.7, "i", 300, 240)],                                 # green
    "ColorSound2.mp3": [(0.05, 0.35, "e", 320, 300), (0.42, 0.5, "o", 300, 240)],    # yel-low
    "ColorSound3.mp3": [(0.05, 0.65, "e", 330, 250)],                                # red
    "ColorSound4.mp3": [(0.05, 0.7, "u", 310, 240)],                                 # blue
    "ColorSound5.mp3": [(0.05, 0.55, "i", 360, 280)],                                # pink
    "ColorSound6.mp3": [(0.05, 0.35, "e", 300, 300), (0.38, 0.45, "i", 300, 240)],   # gre-y
}


def effect(name):
    """The samples of one effect; its length is the one the game paces by."""
    if name in PRAISE:
        return fit(voice(PRAISE[name]), 1.2)
    if name in COLOURS:
        return fit(voice(COLOURS[name]), 1.0)
    if name.startswith("ShapeMINI_Sound"):
        k = int(name[len("ShapeMINI_Sound"):-4]) - 1
        return fit(arpeggio(SHAPE_MOTIFS[k], 0.16, 1.0, marimba, 0.4, 0.2), 1.0)
    if name.startswith("Sparkle_S_"):
        k = int(name[len("Sparkle_S_"):-4])
        base = 84 + k
        return fit(arpeggio([base, base + 4, base + 7, base + 12], 0.07, 0.8), 0.8)
    table = {
        "click_Selection.mp3": lambda: fit(tone(1300, 0.06, 0.35, 0.002, 0.015), 0.15),
        "Tap Button New.mp3": lambda: fit(mix(tone(900, 0.08, 0.3, 0.002, 0.02),
                                              [0.0] * int(0.07 * RATE) + tone(1350, 0.1, 0.3, 0.002, 0.03)), 0.2),
        "object_End_sparkle.mp3": lambda: fit(arpeggio([88, 91, 95, 100], 0.09, 0.8, bell, 0.3, 0.12), 0.8),
        "FinalPartical.mp3": lambda: fit(mix(arpeggio([72, 76, 79, 84], 0.14, 2.0, pluck, 0.3, 0.5),
                                             [0.0] * int(0.6 * RATE) + tone(midi(72), 1.3, 0.12, 0.05, 0.6,
                                                                            ((1, 1), (1.5, 0.5), (2, 0.3)))), 2.0),
        "LC_S2.mp3": lambda: fit(arpeggio([79, 84, 88, 91], 0.11, 1.5, pluck, 0.32, 0.4), 1.5),
        "TitleSound.mp3": lambda: fit(arpeggio([72, 74, 76, 79, 84, 88], 0.16, 2.2, bell, 0.3, 0.35), 2.2),
        "particle.mp3": lambda: fit(noise(0.6, 0.6, 5, 0.15, 0.02, env=lambda t: math.sin(math.pi * t / 0.6) ** 2), 0.6),
        "item_back_to_place.mp3": lambda: fit(sweep(700, 350, 0.35, 0.3, curve=0.6), 0.4),
        "Spa_shower.mp3": lambda: loop_crossfade(noise(2.25, 0.45, 8, 0.45, 0.05), 0.25),
        "Shower_Sound.mp3": lambda: loop_crossfade(noise(2.25, 0.45, 9, 0.5, 0.04), 0.25),
        "Mask Spread.mp3": lambda: fit(mix(rub(1.1, 2.5, 10, 0.4, 0.12), bubbles(1.1, 11, 0.12)), 1.1),
        "towel rub.mp3": lambda: fit(rub(1.37, 3.0, 12, 0.45, 0.2), 1.37),
        "SteamSound.mp3": lambda: fit(noise(6.27, 0.4, 13, 0.6, 0.1,
                                            env=lambda t: min(1.0, t / 0.4) * min(1.0, (6.27 - t) / 0.8)), 6.27),
        "Bandage.mp3": lambda: fit(noise(0.1, 0.8, 14, 0.8, 0.2, env=lambda t: math.exp(-t / 0.03)), 0.15),
        "pimple remove.mp3": lambda: fit(sweep(900, 250, 0.12, 0.5, curve=0.4), 0.3),
        "drinkJuies.mp3": lambda: fit(gurgle(2.9, 15), 2.9),
        "EatFood.mp3": lambda: fit(bursts(0.8, (0.0, 0.25, 0.5), 16), 0.8),
        "towel.mp3": lambda: fit(noise(0.68, 0.45, 17, 0.25, 0.05, env=lambda t: math.sin(math.pi * t / 0.68)), 0.68),
        "pick_up_tissue.mp3": lambda: fit(noise(0.3, 0.4, 18, 0.5, 0.2, env=lambda t: math.sin(math.pi * t / 0.3)), 0.3),
        "vitamin_picking.mp3": lambda: fit(bell(1800, 0.4, 0.3, 0.08), 0.4),
        "Bip1.mp3": lambda: fit(mix(tone(2000, 0.12, 0.3, 0.003), [0.0] * int(0.22 * RATE) +
                                    tone(2000, 0.12, 0.3, 0.003)), 0.5),
        "heartcabelamchin.mp3": lambda: fit(heart_monitor(2.0), 2.0),
        "OxygenSound.mp3": lambda: fit(noise(2.0, 0.35, 19, 0.7, 0.3,
                                             env=lambda t: min(1.0, t / 0.2) * min(1.0, (2.0 - t) / 0.3)), 2.0),
        "RubSound.mp3": lambda: fit(rub(0.42, 2.4, 20, 0.45, 0.18), 0.42),
        "Powdertoolselect.mp3": lambda: fit(noise(1.01, 0.45, 21, 0.35, 0.05,
                                                  env=lambda t: math.exp(-t / 0.25)), 1.01),
        "EatBabySound.mp3": lambda: fit(mix(bursts(3.37, (0.1, 0.5, 0.9, 1.3, 1.7), 22, 0.07, 0.5),
                                            [0.0] * int(2.1 * RATE) + voice([(0.0, 1.0, "u", 260, 220)], 0.3)), 3.37),
        "shampooPour.mp3": lambda: fit(mix(gurgle(1.73, 23, 200), bubbles(1.73, 24, 0.1)), 1.73),
        "SoapRub.mp3": lambda: fit(mix(rub(1.73, 2.0, 25, 0.35, 0.2), bubbles(1.73, 26, 0.15)), 1.73),
        "effect_monkey_hint_1.mp3": lambda: fit(voice([(0.02, 0.3, "u", 420, 560), (0.36, 0.3, "u", 420, 560),
                                                       (0.72, 0.6, "a", 600, 380)], 0.45), 1.38),
        "backgroundToy.mp3": lambda: fit(sweep(1200, 1800, 0.2, 0.3), 0.29),
        "sleeping_2.mp3": lambda: sleepy_loop(4.0),
    }
    return table[name]()


def sleepy_loop(length):
    # every frequency repeats a whole number of times in `length`, so it loops
    out = buf(length)
    n = len(out)
    for (f, a) in ((220.0, 0.14), (275.0, 0.09), (330.0, 0.07), (440.0, 0.03)):
        for i in range(n):
            t = i / RATE
            out[i] += a * math.sin(TAU * f * t) * (0.75 + 0.25 * math.sin(TAU * 0.5 * t))
    return out


# ---------------------------------------------------------------- music

def render_song(bpm, beats, melody, chords, lead=bell, lead_amp=0.22, bass_amp=0.16):
    beat = 60.0 / bpm
    length = beats * beat
    out = buf(length)
    t = 0.0
    for (note, dur) in melody:
        if note is not None:
            add_into(out, lead(midi(note), min(1.6, dur * beat + 0.6), lead_amp, 0.35), t, wrap=True)
        t += dur * beat
    for k, (root, third, fifth) in enumerate(chords):
        at = k * 4 * beat if len(chords) * 4 == beats else k * 3 * beat
        span = 4 if len(chords) * 4 == beats else 3
        add_into(out, pluck(midi(root - 12), span * beat, bass_amp, 0.8), at, wrap=True)
        for j in range(1, span):
            add_into(out, pluck(midi(third), 0.6, bass_amp * 0.45, 0.2), at + j * beat, wrap=True)
            add_into(out, pluck(midi(fifth), 0.6, bass_amp * 0.45, 0.2), at + j * beat, wrap=True)
    return out


C, F, G, AM = (48, 64, 67), (53, 65, 69), (55, 67, 71), (57, 64, 69)


def baby_bg():
    # 12 bars of 4/4 at 100 bpm: 28.8 s, wrapping so the loop point is seamless
    phrase_a = [(72, 1), (76, 1), (79, 1), (76, 1), (77, 1), (76, 1), (74, 2),
                (72, 1), (74, 1), (76, 1), (79, 1), (77, 2), (76, 2)]
    phrase_b = [(81, 1), (79, 1), (77, 1), (76, 1), (74, 1), (76, 1), (77, 2),
                (76, 1), (74, 1), (72, 1), (71, 1), (72, 4)]
    melody = phrase_a + phrase_b + phrase_a
    chords = [C, F, C, G, AM, F, G, C, C, F, G, C]
    return render_song(100, 48, melody, chords, lead=marimba, lead_amp=0.26)


def lullaby():
    # 12 bars of 3/4 at 90 bpm: 24 s
    melody = [(76, 2), (79, 1), (76, 2), (74, 1), (72, 3), (None, 3),
              (74, 2), (76, 1), (77, 2), (76, 1), (74, 3), (None, 3),
              (76, 2), (79, 1), (81, 2), (79, 1), (74, 3), (72, 3)]
    chords = [C, C, C, C, G, G, F, C, AM, F, G, C]
    return render_song(90, 36, melody, chords, lead=bell, lead_amp=0.2, bass_amp=0.12)


MUSIC = {"BabyBG.mp3": baby_bg, "rhymes_Sleeping.mp3": lullaby}


# ---------------------------------------------------------------- output

def normalise(samples, peak=0.8):
    m = max(1e-6, max(abs(s) for s in samples))
    k = min(peak / m, 4.0)
    return [s * k for s in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767))))
                               for s in samples))


def encode(samples, path, bitrate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, samples)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(bitrate), "--noreplaygain",
                        wav, path], check=True)


def make(name, path):
    if name in MUSIC:
        encode(normalise(MUSIC[name](), 0.7), path, 48)
    else:
        # the click plays very often, sometimes twice at once: keep it softer
        peak = 0.4 if name == "click_Selection.mp3" else 0.75
        encode(normalise(effect(name), peak), path, 32)
