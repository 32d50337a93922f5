"""The application icon: the baby's smiling face on a rounded pink tile with a heart, no words.

Drawn once at 512 px and scaled down (16 to 256) for the window, the web manifest and the
Linux and Windows packages; the maskable copy keeps the face inside the safe circle that
launchers crop to.
"""

import os

from PIL import Image

from paint import BABY_SKIN, DARK, HAIR, PINK, RED, ROSE, WHITE, Canvas, darker, lighter, save_png

SIZES = (16, 24, 32, 48, 64, 128, 192, 256, 512)
MASKABLE_SIZES = (192, 512)
NAME = "tovani-care-%d.png"
MASKABLE_NAME = "tovani-care-maskable-%d.png"


def _face(c, cx, cy, r):
    c.circle(cx, cy, r, fill=BABY_SKIN, outline=DARK, width=r * 0.045)
    # a curl of hair on the crown
    c.arc(cx + r * 0.08, cy - r * 0.92, r * 0.22, r * 0.2, 150, 400, HAIR, r * 0.07)
    for side in (-1, 1):
        ex, ey = cx + side * r * 0.36, cy - r * 0.08
        c.ellipse(ex, ey, r * 0.12, r * 0.15, fill=DARK)
        c.circle(ex + r * 0.04, ey - r * 0.05, r * 0.045, fill=WHITE)
        c.ellipse(cx + side * r * 0.58, cy + r * 0.28, r * 0.15, r * 0.09, fill=lighter(ROSE, 0.3))
    c.arc(cx, cy + r * 0.2, r * 0.3, r * 0.26, 20, 160, DARK, r * 0.07)


def _draw(size, tile_inset, face_scale):
    c = Canvas(size, size, ss=4)
    inset = size * tile_inset
    c.rect(inset, inset, size - inset, size - inset, fill=PINK, outline=darker(PINK, 0.25),
           width=size * 0.02, r=size * 0.2)
    r = size * 0.3 * face_scale
    _face(c, size * 0.5, size * 0.52, r)
    c.heart(size * 0.5 + r * 1.02, size * 0.52 - r * 0.95, r * 0.32, fill=RED, outline=DARK,
            width=r * 0.035)
    return c.image()


def write(out_dir):
    """Writes every size into out_dir; returns the file names."""
    os.makedirs(out_dir, exist_ok=True)
    big = _draw(512, 0.03, 1.0)
    names = []
    for s in SIZES:
        img = big if s == 512 else big.resize((s, s), Image.LANCZOS)
        save_png(img, os.path.join(out_dir, NAME % s))
        names.append(NAME % s)
    # maskable: a full-bleed tile, the face inside the central 80 % circle
    mask_big = _draw(512, -0.3, 0.8)
    for s in MASKABLE_SIZES:
        img = mask_big if s == 512 else mask_big.resize((s, s), Image.LANCZOS)
        save_png(img, os.path.join(out_dir, MASKABLE_NAME % s))
        names.append(MASKABLE_NAME % s)
    return names
