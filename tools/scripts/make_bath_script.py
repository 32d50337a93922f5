#!/usr/bin/env python3
"""Writes tests/app/scripts/level9_bath.txt: the bath played from its story to the pulsing Next.

The rubbing tools need many passes over their targets, so the strokes are generated: the finger
sweeps a small grid over the head or the body, round after round, each point a `move` line.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "app", "scripts", "level9_bath.txt")


def grid(xs, ys):
    return [(x, y) for y in ys for x in xs]


def strokes(points, rounds, offset=(0, 0)):
    lines = []
    for r in range(rounds):
        for (x, y) in points:
            lines.append("move %d %d" % (x - offset[0], y - offset[1] + (r % 2)))
    return lines


HEAD = grid(range(510, 690, 24), range(360, 475, 22))
BODY = grid(range(495, 695, 24), range(130, 355, 22))

lines = [
    "# Level 9, the bath, started with `tovani --level 9`: from the story card to the pulsing",
    "# Next. Made by tools/scripts/make_bath_script.py (the rubbing strokes are generated).",
    "wait 2",
    "shot bath_01_story.png",
    "tapnode skipButton",
    "wait 1.2",
    "shot bath_02_start.png",
    "# Two toys into the tub; the tray brings the second one 2.8 s after the first.",
    "dragnode toyThumbs[1] 402 145 0.5",
    "wait 3",
    "dragnode toyThumbs[2] 762 128 0.5",
    "wait 1.5",
    "shot bath_03_toys.png",
    "# Shampoo: its working area lies (-70, +40) from the finger; the tray holds it at",
    "# (1043, 268) once it has slid in.",
    "tapnode sideThumbs[0]",
    "wait 1.5",
    "down 1043 268",
    *strokes(HEAD, 24, (-70, 40)),
    "up 800 560",
    "wait 1.2",
    "shot bath_04_shampoo.png",
    "# The shower from its holder rinses the head; its working area lies 70 below the finger.",
    "down 333 560",
    *strokes(HEAD, 24, (0, -70)),
    "up 800 560",
    "wait 0.5",
    "# Soap over the body.",
    "tapnode sideThumbs[1]",
    "wait 1.5",
    "down 1031 238",
    *strokes(BODY, 24),
    "up 800 560",
    "wait 1.2",
    "shot bath_05_soap.png",
    "# The shower again, over the body.",
    "down 333 560",
    *strokes(BODY, 24, (0, -70)),
    "up 800 560",
    "wait 0.5",
    "# The towel dries the baby.",
    "tapnode sideThumbs[2]",
    "wait 1.5",
    "down 1035 235",
    *strokes(grid(range(495, 695, 24), range(150, 400, 24)), 6),
    "up 800 560",
    "wait 2.5",
    "shot bath_06_done.png",
    "tapnode nextItem",
    "wait 1",
]
open(OUT, "w").write("\n".join(lines) + "\n")
