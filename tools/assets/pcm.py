"""Sample helpers shared by the sound modules: levels, fades, loops, WAV and MP3.

Samples are float lists in -1..1; stereo sound is a pair of lists. Levels are
set by RMS with a peak cap, so that MP3 encoding (which adds a little to the
peaks) stays under the pack's ceiling.
"""

import array
import math
import os
import subprocess
import tempfile
import wave

PEAK_CAP_DB = -3.0   # before encoding; the encoder's ripple adds up to about 1 dB


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def gain_for(channels, rms_db, peak_db=PEAK_CAP_DB):
    """The gain that brings the sound to `rms_db`, lowered if its peak would pass `peak_db`."""
    everything = [s for ch in channels for s in ch]
    level = rms(everything)
    top = peak(everything)
    if level <= 0:
        return 1.0
    return min(10 ** (rms_db / 20) / level, 10 ** (peak_db / 20) / top)


def scaled(samples, gain):
    return [s * gain for s in samples]


def mono(left, right):
    return [(a + b) * 0.5 for a, b in zip(left, right)]


def fit(samples, seconds, rate, fade_out=0.06):
    """Exactly `seconds` long: cut (with a fade, so a reverb tail ends softly) or padded."""
    n = int(round(seconds * rate))
    out = list(samples[:n]) + [0.0] * max(0, n - len(samples))
    if len(samples) >= n:
        f = min(n, int(fade_out * rate))
        for i in range(f):
            out[n - 1 - i] *= (i / f) ** 2
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, s in enumerate(p):
            out[i] += s
    return out


def delayed(samples, seconds, rate):
    return [0.0] * int(round(seconds * rate)) + list(samples)


def fold_loop(samples, fade, rate):
    """Folds the last `fade` seconds over the start (equal power) so the end runs into it;
    for sounds with no continuation of their own, such as noise."""
    f = int(fade * rate)
    body = list(samples[:-f])
    tail = samples[-f:]
    for i in range(f):
        a = i / float(f)
        body[i] = body[i] * math.sin(a * math.pi / 2) + tail[i] * math.cos(a * math.pi / 2)
    return body


def write_wav(path, channels, rate):
    n = len(channels[0])
    pcm = array.array("h", [0]) * (n * len(channels))
    for c, ch in enumerate(channels):
        pcm[c::len(channels)] = array.array(
            "h", (max(-32767, min(32767, int(round(s * 32767)))) for s in ch))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def encode(channels, rate, path, bitrate):
    """MP3 through lame, with its gapless header: the game's decoder (mpg123 inside
    SDL_mixer) reads it and drops the encoder's delay and padding, so the file decodes
    to exactly these samples, and a loop's end meets its start."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, channels, rate)
        mode = "m" if len(channels) == 1 else "j"
        subprocess.run(lame_command(mode, bitrate, rate, wav, path), check=True)


def lame_command(mode, bitrate, rate, wav, mp3):
    # the output rate is pinned: at low bit rates lame would resample on its own, and it
    # writes no gapless header into frames too small to hold one (mono 22050 Hz at 48 kbps)
    return ["lame", "--quiet", "-m", mode, "-b", str(bitrate), "--resample", "%g" % (rate / 1000.0),
            "--noreplaygain", wav, mp3]
