"""Renders note data on the General MIDI soundfont with FluidSynth.

A score is a list of notes; it is written as a standard MIDI file (one tick a
millisecond) and played by `fluidsynth` in fast-render mode into a WAV file,
which comes back as float samples. FluidSynth renders the same bytes on every
run, so the pack stays reproducible.
"""

import array
import os
import struct
import subprocess
import tempfile
import wave

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
DRUMS = 9  # the General MIDI percussion channel

# General MIDI programs (zero-based) of the instruments the pack plays
CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBRAPHONE, MARIMBA, XYLOPHONE = 8, 9, 10, 11, 12, 13
SLOW_STRINGS, WARM_PAD = 49, 89


class Note:
    """One note: start and length in seconds, on a channel that plays `program`
    (ignored on the percussion channel, where `key` picks the instrument)."""

    __slots__ = ("at", "length", "key", "velocity", "program", "channel", "pan")

    def __init__(self, at, length, key, velocity=90, program=MARIMBA, channel=0, pan=64):
        self.at, self.length, self.key, self.velocity = at, length, key, velocity
        self.program, self.channel, self.pan = program, channel, pan


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_file(notes, end):
    """A one-track MIDI file at one tick a millisecond that lasts until `end` s."""
    events = []  # (tick, order, bytes): program changes first, note-offs before note-ons
    setup = {}
    for n in notes:
        if n.channel != DRUMS:
            setup[n.channel] = (n.program, n.pan)
    for ch, (program, pan) in sorted(setup.items()):
        events.append((0, 0, bytes([0xC0 | ch, program])))
        events.append((0, 0, bytes([0xB0 | ch, 10, pan])))
    for n in notes:
        on = int(round(n.at * 1000))
        off = max(on + 1, int(round((n.at + n.length) * 1000)))
        events.append((on, 2, bytes([0x90 | n.channel, n.key, n.velocity])))
        events.append((off, 1, bytes([0x80 | n.channel, n.key, 0])))
    # a harmless controller at the end keeps the player (and the render) going until then
    events.append((int(round(end * 1000)), 3, bytes([0xB0, 91, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    body = bytearray(b"\x00\xFF\x51\x03" + (1000000).to_bytes(3, "big"))
    tick = 0
    for (t, _, data) in events:
        body += _varlen(t - tick) + data
        tick = t
    body += b"\x00\xFF\x2F\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1000) +
            b"MTrk" + struct.pack(">I", len(body)) + bytes(body))


def fluidsynth(mid, wav, rate, reverb=True, gain=0.6, sample_format="s16"):
    """Plays a MIDI file into a WAV file as fast as the machine allows (no chorus: its
    modulation would make copies of a loop differ)."""
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-F", wav, "-T", "wav", "-O", sample_format,
                    "-r", str(rate), "-g", str(gain), "-C", "0", "-R", "1" if reverb else "0",
                    "-o", "synth.reverb.room-size=0.35", "-o", "synth.reverb.level=0.45",
                    SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)


def render(notes, seconds, rate=44100, reverb=True, gain=0.6):
    """Plays the notes and returns `seconds` of stereo sound as two float lists."""
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "score.mid")
        wav = os.path.join(tmp, "out.wav")
        with open(mid, "wb") as f:
            f.write(midi_file(notes, seconds + 0.05))
        fluidsynth(mid, wav, rate, reverb, gain)
        with wave.open(wav) as w:
            pcm = array.array("h")
            pcm.frombytes(w.readframes(w.getnframes()))
    n = int(round(seconds * rate))
    left = [s / 32768.0 for s in pcm[0::2]][:n]
    right = [s / 32768.0 for s in pcm[1::2]][:n]
    left += [0.0] * (n - len(left))
    right += [0.0] * (n - len(right))
    return left, right
