"""Pictures of things, each drawn inside a box (x0, y0, x1, y1) of a Canvas.

A glyph never writes a caption; the caller adds the label so that the same
drawing serves a list button, a held tool and a thumbnail.
"""

import math

from paint import (BLUE, BROWN, CREAM, DARK, GREEN, GREY, LILAC, MINT, NAVY, ORANGE, PINK,
                   PURPLE, RED, ROSE, SILVER, SKY, TEAL, WHITE, WOOD, YELLOW, darker, lighter)


def _box(b):
    x0, y0, x1, y1 = b
    return x0, y0, x1, y1, x1 - x0, y1 - y0, (x0 + x1) / 2.0, (y0 + y1) / 2.0


def _lw(w, h):
    return max(1.5, min(w, h) / 28.0)


# ---------------------------------------------------------------- care tools

def thermometer(c, b, color=RED):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    # a diagonal stick with a bulb at the lower left and a display at the upper right
    bx, by = x0 + w * 0.2, y1 - h * 0.2
    tx, ty = x1 - w * 0.18, y0 + h * 0.18
    c.line([(bx, by), (tx, ty)], darker(SILVER, 0.4), w * 0.2 + lw * 2)
    c.line([(bx, by), (tx, ty)], WHITE, w * 0.2)
    c.line([(bx, by), (bx + (tx - bx) * 0.55, by + (ty - by) * 0.55)], color, w * 0.07)
    c.circle(bx, by, w * 0.12, fill=color, outline=darker(color), width=lw)


def pill(c, b, color=PINK):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.22
    c.rect(x0 + w * 0.1, cy - r, x1 - w * 0.1, cy + r, fill=WHITE, outline=darker(color), width=lw,
           r=r)
    c.rect(x0 + w * 0.1, cy - r, cx, cy + r, fill=color, r=r)
    c.rect(cx - r, cy - r, cx, cy + r, fill=color)
    c.rect(x0 + w * 0.1, cy - r, x1 - w * 0.1, cy + r, outline=darker(color), width=lw, r=r)


def tablet(c, b, color=PINK, kind=1):
    """One tablet of four shapes: round with a score line, capsule, heart and square."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.42
    edge = darker(color, 0.3)
    if kind == 1:
        c.circle(cx, cy, r, fill=color, outline=edge, width=lw)
        c.line([(cx - r * 0.6, cy), (cx + r * 0.6, cy)], edge, lw * 1.2)
    elif kind == 2:
        pill(c, b, color)
    elif kind == 3:
        c.heart(cx, cy + r * 0.05, r * 1.05, color, outline=edge, width=lw)
    else:
        c.regular(cx, cy, r * 1.1, 4, color, rot=0, outline=edge, width=lw)
    c.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.12, fill=lighter(color, 0.6))


def juice_glass(c, b, liquid, kind):
    """A juice in its own glass with its fruit on the rim: tumbler and orange, cup and apple,
    goblet and strawberry, mug and grapes, tall glass and lemon."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    glass_edge = darker(SKY, 0.45)
    wall = lighter(SKY, 0.6)
    top = y0 + h * 0.3
    if kind == 0:      # tumbler
        body = [(x0 + w * 0.2, top), (x1 - w * 0.2, top), (x1 - w * 0.28, y1), (x0 + w * 0.28, y1)]
        fill = [(x0 + w * 0.23, top + h * 0.12), (x1 - w * 0.23, top + h * 0.12),
                (x1 - w * 0.29, y1 - lw), (x0 + w * 0.29, y1 - lw)]
        c.poly(body, fill=wall)
        c.poly(fill, fill=liquid)
        c.poly(body, outline=glass_edge, width=lw)
        fx, fy = x1 - w * 0.24, top
        c.circle(fx, fy, w * 0.17, fill=ORANGE, outline=darker(ORANGE), width=lw)
        c.circle(fx, fy, w * 0.11, fill=lighter(ORANGE, 0.4))
    elif kind == 1:    # round cup
        c.ellipse(cx, y1 - h * 0.3, w * 0.3, h * 0.3, fill=wall, outline=glass_edge, width=lw)
        c.ellipse(cx, y1 - h * 0.27, w * 0.25, h * 0.24, fill=liquid)
        ax, ay = x0 + w * 0.28, top - h * 0.02
        c.circle(ax, ay, w * 0.16, fill=(170, 220, 80), outline=darker((170, 220, 80)), width=lw)
        c.line([(ax, ay - w * 0.14), (ax + w * 0.04, ay - w * 0.24)], BROWN, lw * 1.5)
    elif kind == 2:    # goblet on a stem
        c.poly([(x0 + w * 0.18, top), (x1 - w * 0.18, top), (cx + w * 0.12, y1 - h * 0.3),
                (cx - w * 0.12, y1 - h * 0.3)], fill=liquid, outline=glass_edge, width=lw)
        c.line([(cx, y1 - h * 0.3), (cx, y1 - h * 0.06)], glass_edge, lw * 2)
        c.ellipse(cx, y1 - h * 0.05, w * 0.22, h * 0.05, fill=wall, outline=glass_edge, width=lw)
        sx, sy = x0 + w * 0.26, top - h * 0.06
        c.poly([(sx - w * 0.12, sy - h * 0.04), (sx + w * 0.12, sy - h * 0.04), (sx, sy + h * 0.16)],
               fill=RED, outline=darker(RED), width=lw)
        c.ellipse(sx, sy - h * 0.06, w * 0.1, h * 0.04, fill=GREEN)
    elif kind == 3:    # mug with a handle
        c.arc(x1 - w * 0.24, cy + h * 0.2, w * 0.14, h * 0.16, 270, 450, glass_edge, lw * 3)
        c.rect(x0 + w * 0.16, top, x1 - w * 0.28, y1, fill=wall, outline=glass_edge, width=lw,
               r=w * 0.06)
        c.rect(x0 + w * 0.16 + lw, top + h * 0.12, x1 - w * 0.28 - lw, y1 - lw, fill=liquid, r=w * 0.04)
        for (dx, dy) in ((-0.1, -0.08), (0.08, -0.08), (0.0, 0.06), (-0.18, 0.04)):
            c.circle(cx + w * dx, top + h * dy - h * 0.04, w * 0.08, fill=PURPLE,
                     outline=darker(PURPLE), width=lw * 0.7)
    else:              # tall glass and a lemon
        c.rect(cx - w * 0.16, y0 + h * 0.22, cx + w * 0.16, y1, fill=wall, outline=glass_edge,
               width=lw, r=w * 0.04)
        c.rect(cx - w * 0.16 + lw, y0 + h * 0.34, cx + w * 0.16 - lw, y1 - lw, fill=liquid)
        c.line([(cx + w * 0.04, y0 + h * 0.6), (cx + w * 0.26, y0)], RED, max(2, w * 0.06))
        lx, ly = cx - w * 0.2, y0 + h * 0.22
        c.poly([(lx - w * 0.18, ly)] + [(lx + w * 0.18 * math.cos(math.radians(a)),
                                         ly - w * 0.18 * math.sin(math.radians(a)))
                                        for a in range(0, 181, 15)],
               fill=YELLOW, outline=darker(YELLOW), width=lw)


def tablets(c, b):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    pill(c, (x0, y0, x1 - w * 0.2, cy + h * 0.1), PINK)
    pill(c, (x0 + w * 0.2, cy - h * 0.1, x1, y1), BLUE)


def glass(c, b, liquid=SKY, straw=None):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    if straw:
        c.line([(cx + w * 0.12, y1 - h * 0.3), (cx + w * 0.32, y0)], straw, max(2, w * 0.08))
    top = y0 + h * 0.2
    c.poly([(x0 + w * 0.18, top), (x1 - w * 0.18, top), (x1 - w * 0.26, y1), (x0 + w * 0.26, y1)],
           fill=lighter(SKY, 0.6))
    c.poly([(x0 + w * 0.21, top + h * 0.25), (x1 - w * 0.21, top + h * 0.25),
            (x1 - w * 0.27, y1 - lw), (x0 + w * 0.27, y1 - lw)], fill=liquid)
    c.poly([(x0 + w * 0.18, top), (x1 - w * 0.18, top), (x1 - w * 0.26, y1), (x0 + w * 0.26, y1)],
           outline=darker(SKY, 0.45), width=lw)


def towel(c, b, color=PINK):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(x0 + w * 0.08, y0 + h * 0.15, x1 - w * 0.08, y1 - h * 0.12, fill=color,
           outline=darker(color), width=lw, r=min(w, h) * 0.1)
    for i in range(3):
        yy = y0 + h * (0.32 + 0.16 * i)
        c.line([(x0 + w * 0.16, yy), (x1 - w * 0.16, yy)], lighter(color, 0.5), lw * 1.2)
    c.rect(x0 + w * 0.08, y1 - h * 0.3, x1 - w * 0.08, y1 - h * 0.2, fill=lighter(color, 0.6))


def towel_roll(c, b, color=SKY):
    """A towel rolled up: a soft cylinder lying down, its spiral end towards us."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w * 0.3, h * 0.26)
    ex = x1 - w * 0.08 - r * 0.6
    c.rect(x0 + w * 0.08, cy - r, ex, cy + r, fill=color, outline=darker(color), width=lw, r=r * 0.5)
    for i in range(3):
        xx = x0 + w * (0.22 + 0.14 * i)
        c.line([(xx, cy - r * 0.9), (xx, cy + r * 0.9)], lighter(color, 0.5), lw * 1.2)
    c.ellipse(ex, cy, r * 0.6, r, fill=lighter(color, 0.25), outline=darker(color), width=lw)
    c.arc(ex, cy, r * 0.4, r * 0.66, 0, 300, darker(color, 0.15), lw)
    c.arc(ex, cy, r * 0.2, r * 0.33, 60, 360, darker(color, 0.15), lw)


def tissue(c, b):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(x0 + w * 0.1, cy, x1 - w * 0.1, y1 - h * 0.05, fill=SKY, outline=darker(SKY), width=lw,
           r=w * 0.06)
    c.poly([(cx - w * 0.25, cy + h * 0.05), (cx - w * 0.1, y0 + h * 0.1), (cx + w * 0.15, y0),
            (cx + w * 0.25, cy + h * 0.05)], fill=WHITE, outline=GREY, width=lw)


def _turned_pad(cx, cy, hw, hh, r, angle):
    """The outline of a rounded rectangle turned by `angle` degrees, as a polygon."""
    pts = []
    for (qx, qy, a0) in ((1, -1, -90), (1, 1, 0), (-1, 1, 90), (-1, -1, 180)):
        ox, oy = qx * (hw - r), qy * (hh - r)
        for i in range(7):
            a = math.radians(a0 + 15 * i)
            pts.append((ox + r * math.cos(a), oy + r * math.sin(a)))
    t = math.radians(angle)
    return [(cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t))
            for (x, y) in pts]


def fever_pad(c, b, color=SKY):
    """A cooling gel pad for the forehead, laid aslant, with a snowflake on it."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    hh = min(h * 0.3, w * 0.2)
    c.poly(_turned_pad(cx, cy, w * 0.4, hh, hh * 0.7, -18), fill=color, outline=darker(color),
           width=lw)
    s = hh * 0.7
    for i in range(3):
        a = math.radians(60 * i)
        c.line([(cx - s * math.cos(a), cy - s * math.sin(a)), (cx + s * math.cos(a), cy + s * math.sin(a))],
               WHITE, lw * 1.3)


def heart_monitor(c, b):
    """The heart check: a big heart with its beat drawn across it and the sensor's cable."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.4
    c.line([(cx + r * 0.6, cy + r * 0.5), (x1 - w * 0.08, y1 - h * 0.1), (x1 - w * 0.02, y1 - h * 0.3)],
           DARK, lw * 1.6)
    c.circle(x1 - w * 0.04, y1 - h * 0.32, min(w, h) * 0.08, fill=BLUE, outline=darker(BLUE), width=lw)
    c.heart(cx - w * 0.04, cy, r, RED, outline=darker(RED), width=lw)
    pts = [(cx - r * 0.9, cy), (cx - r * 0.35, cy), (cx - r * 0.2, cy - r * 0.45), (cx, cy + r * 0.4),
           (cx + r * 0.15, cy - r * 0.1), (cx + r * 0.25, cy), (cx + r * 0.8, cy)]
    c.line([(x - w * 0.04, y) for (x, y) in pts], WHITE, lw * 1.5)


def cable(c, b, head=BLUE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.28
    c.line([(x0 + r, cy), (cx, cy + h * 0.2), (x1 - lw, cy - h * 0.1)], DARK, max(2, h * 0.1))
    c.circle(x0 + r + lw, cy, r, fill=head, outline=darker(head), width=lw)
    c.circle(x0 + r + lw, cy, r * 0.4, fill=WHITE)


def oxygen(c, b):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(cx, y0 + h * 0.1, x1 - w * 0.15, y1 - h * 0.08, fill=MINT, outline=darker(MINT),
           width=lw, r=w * 0.1)
    c.rect(cx + w * 0.05, y0, x1 - w * 0.2, y0 + h * 0.14, fill=GREY, r=w * 0.03)
    c.line([(cx, y0 + h * 0.3), (x0 + w * 0.3, cy)], SKY, max(2, w * 0.05))
    c.ellipse(x0 + w * 0.25, cy + h * 0.05, w * 0.17, h * 0.15, fill=lighter(SKY, 0.4),
              outline=darker(SKY), width=lw)


def cream_tube(c, b, color=PINK):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    # nozzle at the left end, crimped end at the right
    c.rect(x0, cy - h * 0.12, x0 + w * 0.14, cy + h * 0.12, fill=WHITE, outline=GREY, width=lw)
    c.poly([(x0 + w * 0.12, cy - h * 0.3), (x1 - w * 0.08, cy - h * 0.42),
            (x1 - w * 0.08, cy + h * 0.42), (x0 + w * 0.12, cy + h * 0.3)], fill=color,
           outline=darker(color), width=lw)
    c.rect(x1 - w * 0.1, cy - h * 0.45, x1, cy + h * 0.45, fill=GREY, r=2)


def syrup_bottle(c, b, color=ORANGE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(cx - w * 0.16, y0, cx + w * 0.16, y0 + h * 0.16, fill=RED, r=w * 0.05)
    c.rect(cx - w * 0.1, y0 + h * 0.14, cx + w * 0.1, y0 + h * 0.26, fill=darker(color, 0.2))
    c.rect(x0 + w * 0.12, y0 + h * 0.24, x1 - w * 0.12, y1, fill=color, outline=darker(color),
           width=lw, r=w * 0.18)
    c.rect(x0 + w * 0.2, cy, x1 - w * 0.2, y1 - h * 0.15, fill=WHITE, r=w * 0.05)
    k = min(w, h) * 0.13
    plus(c, (cx - k, cy + h * 0.18 - k, cx + k, cy + h * 0.18 + k), RED)


def syrup_with_spoon(c, b, color=ORANGE):
    """The syrup: its bottle with the spoon it is given with, lying beside it."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    syrup_bottle(c, (x0, y0, x0 + w * 0.62, y1), color)
    spoon(c, (x0 + w * 0.42, y1 - h * 0.5, x1, y1), bowl_left=True)


def spoon(c, b, bowl_left=True, color=SILVER):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    bx = x0 + w * 0.2 if bowl_left else x1 - w * 0.2
    hx = x1 - w * 0.04 if bowl_left else x0 + w * 0.04
    c.line([(bx, cy), (hx, y0 + h * 0.25)], darker(color, 0.2), max(2, h * 0.14))
    c.ellipse(bx, cy + h * 0.05, w * 0.18, h * 0.36, fill=color, outline=darker(color, 0.4),
              width=lw)


def probe(c, b):
    """The ultrasound probe: a wide head at the lower left, the handle and cable up to the right."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.line([(cx + w * 0.2, cy - h * 0.2), (x1 - w * 0.05, y0 + h * 0.2), (x1 - w * 0.2, y0 + h * 0.04)],
           DARK, max(2, lw * 1.6))
    c.line([(x0 + w * 0.3, y1 - h * 0.3), (cx + w * 0.2, cy - h * 0.2)], lighter(BLUE, 0.3),
           min(w, h) * 0.2)
    c.circle(x0 + w * 0.26, y1 - h * 0.26, min(w, h) * 0.22, fill=SILVER, outline=darker(SILVER, 0.4),
             width=lw)
    c.circle(x0 + w * 0.2, y1 - h * 0.2, min(w, h) * 0.12, fill=SKY, outline=BLUE, width=lw)


def bp_monitor(c, b):
    """The blood-pressure gauge: a round dial with a red needle, its tube and squeeze bulb."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.3
    gx, gy = x0 + r * 1.15, y0 + r * 1.15
    c.line([(gx + r * 0.5, gy + r * 0.8), (gx + r * 0.9, y1 - h * 0.2), (x1 - w * 0.2, y1 - h * 0.22)],
           DARK, lw * 1.6)
    c.ellipse(x1 - w * 0.16, y1 - h * 0.2, w * 0.14, h * 0.11, fill=NAVY, outline=darker(NAVY),
              width=lw)
    c.circle(gx, gy, r, fill=WHITE, outline=NAVY, width=lw * 1.6)
    for i in range(7):
        a = math.radians(150 + 240 * i / 6)
        c.line([(gx + math.cos(a) * r * 0.7, gy + math.sin(a) * r * 0.7),
                (gx + math.cos(a) * r * 0.86, gy + math.sin(a) * r * 0.86)], NAVY, lw)
    c.line([(gx, gy), (gx + r * 0.5, gy - r * 0.45)], RED, lw * 1.5)
    c.circle(gx, gy, r * 0.1, fill=RED)


def lotion(c, b, color=MINT):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(cx - w * 0.08, y0 + h * 0.02, cx + w * 0.2, y0 + h * 0.1, fill=GREY, r=2)
    c.rect(cx - w * 0.08, y0 + h * 0.06, cx + w * 0.08, y0 + h * 0.26, fill=GREY)
    c.rect(x0 + w * 0.22, y0 + h * 0.24, x1 - w * 0.22, y1 - h * 0.02, fill=color,
           outline=darker(color), width=lw, r=w * 0.14)
    c.heart(cx, cy + h * 0.12, min(w, h) * 0.11, WHITE)


def powder(c, b, color=LILAC):
    """A squat round powder shaker with its holes on the top edge, where the powder leaves."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(x0 + w * 0.3, y0 + h * 0.02, x1 - w * 0.3, y0 + h * 0.2, fill=WHITE,
           outline=GREY, width=lw, r=w * 0.05)
    for i in range(3):
        c.circle(x0 + w * (0.4 + 0.1 * i), y0 + h * 0.1, min(w, h) * 0.025, fill=GREY)
    c.ellipse(cx, y0 + h * 0.58, w * 0.42, h * 0.4, fill=color, outline=darker(color), width=lw)
    c.star(cx, y0 + h * 0.6, min(w, h) * 0.16, WHITE)
    for (dx, dy) in ((-0.3, -0.02), (0.3, 0.04), (-0.2, 0.2)):
        c.circle(cx + w * dx, y0 + h * (0.6 + dy), min(w, h) * 0.03, fill=WHITE)


def milk_bottle(c, b, level=1.0, color=SKY):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.ellipse(cx, y0 + h * 0.1, w * 0.14, h * 0.1, fill=ORANGE, outline=darker(ORANGE), width=lw)
    c.rect(cx - w * 0.3, y0 + h * 0.17, cx + w * 0.3, y0 + h * 0.27, fill=color,
           outline=darker(color), width=lw, r=3)
    top = y0 + h * 0.27
    c.rect(x0 + w * 0.18, top, x1 - w * 0.18, y1 - h * 0.02, fill=lighter(SKY, 0.7),
           outline=darker(SKY, 0.4), width=lw, r=w * 0.16)
    if level > 0:
        mt = y1 - h * 0.04 - (y1 - h * 0.04 - top - h * 0.04) * level
        c.rect(x0 + w * 0.18 + lw, mt, x1 - w * 0.18 - lw, y1 - h * 0.02 - lw, fill=WHITE,
               r=w * 0.12)
    for i in range(3):
        yy = top + (y1 - top) * (0.3 + 0.2 * i)
        c.line([(x0 + w * 0.22, yy), (x0 + w * 0.34, yy)], darker(SKY, 0.3), lw)


def pacifier(c, b, color=PINK):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h)
    c.arc(cx, cy - r * 0.12, r * 0.26, r * 0.26, 180, 360, darker(color), max(2, r * 0.08))
    c.ellipse(cx, cy + r * 0.05, r * 0.42, r * 0.18, fill=color, outline=darker(color), width=lw)
    c.ellipse(cx, cy + r * 0.26, r * 0.13, r * 0.14, fill=lighter(YELLOW, 0.3),
              outline=darker(YELLOW, 0.2), width=lw)


def shampoo(c, b, color=PURPLE, nozzle_right=False):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    nx = x1 - w * 0.1 if nozzle_right else x0 + w * 0.1
    c.poly([(cx - w * 0.1, y0 + h * 0.12), (nx, y0 + h * 0.02), (nx, y0 + h * 0.1),
            (cx + w * 0.1, y0 + h * 0.2)], fill=WHITE, outline=GREY, width=lw)
    c.rect(cx - w * 0.15, y0 + h * 0.1, cx + w * 0.15, y0 + h * 0.24, fill=WHITE, outline=GREY,
           width=lw)
    c.rect(x0 + w * 0.12, y0 + h * 0.22, x1 - w * 0.12, y1 - h * 0.02, fill=color,
           outline=darker(color), width=lw, r=w * 0.2)
    for (dx, dy, rr) in ((-0.1, 0.55, 0.09), (0.12, 0.65, 0.07), (0.0, 0.78, 0.06)):
        c.circle(cx + w * dx, y0 + h * dy, w * rr, fill=lighter(color, 0.6))


def soap(c, b, color=PINK):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(x0 + w * 0.08, y0 + h * 0.2, x1 - w * 0.08, y1 - h * 0.12, fill=color,
           outline=darker(color), width=lw, r=h * 0.3)
    c.ellipse(cx, cy - h * 0.05, w * 0.22, h * 0.14, fill=lighter(color, 0.5))
    for (dx, dy, rr) in ((-0.3, -0.35, 0.09), (0.32, -0.32, 0.07), (0.2, -0.42, 0.05)):
        c.circle(cx + w * dx, cy + h * dy, min(w, h) * rr, fill=WHITE, outline=SKY, width=lw * 0.6)


def duck(c, b, color=YELLOW):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.ellipse(cx, cy + h * 0.15, w * 0.38, h * 0.25, fill=color, outline=darker(color), width=lw)
    c.circle(cx + w * 0.12, cy - h * 0.15, min(w, h) * 0.22, fill=color, outline=darker(color),
             width=lw)
    c.poly([(cx + w * 0.3, cy - h * 0.16), (x1 - w * 0.04, cy - h * 0.1),
            (cx + w * 0.3, cy - h * 0.04)], fill=ORANGE)
    c.circle(cx + w * 0.18, cy - h * 0.2, min(w, h) * 0.04, fill=DARK)


def boat(c, b, color=RED):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.poly([(x0 + w * 0.06, cy + h * 0.1), (x1 - w * 0.06, cy + h * 0.1), (x1 - w * 0.2, y1 - h * 0.1),
            (x0 + w * 0.2, y1 - h * 0.1)], fill=color, outline=darker(color), width=lw)
    c.line([(cx, cy + h * 0.1), (cx, y0 + h * 0.08)], BROWN, lw * 1.5)
    c.poly([(cx + lw, y0 + h * 0.1), (cx + lw, cy), (x1 - w * 0.2, cy)], fill=WHITE,
           outline=GREY, width=lw * 0.6)


def monkey(c, b):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.36
    for s in (-1, 1):
        c.circle(cx + s * r * 1.0, cy - r * 0.15, r * 0.35, fill=BROWN, outline=darker(BROWN), width=lw)
    c.circle(cx, cy, r, fill=BROWN, outline=darker(BROWN), width=lw)
    c.ellipse(cx, cy + r * 0.25, r * 0.65, r * 0.55, fill=CREAM)
    for s in (-1, 1):
        c.circle(cx + s * r * 0.35, cy - r * 0.2, r * 0.14, fill=WHITE)
        c.circle(cx + s * r * 0.35, cy - r * 0.18, r * 0.08, fill=DARK)
    c.arc(cx, cy + r * 0.3, r * 0.3, r * 0.2, 20, 160, DARK, lw)


def ball(c, b):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.4
    c.circle(cx, cy, r, fill=WHITE, outline=DARK, width=lw)
    c.ellipse(cx, cy, r, r * 0.35, fill=RED)
    c.ellipse(cx, cy, r * 0.35, r, fill=BLUE)
    c.circle(cx, cy, r * 0.15, fill=YELLOW)
    c.circle(cx, cy, r, outline=DARK, width=lw)


# ---------------------------------------------------------------- spa tools

def shower_head(c, b):
    """A hand shower: the round head at the upper left, its handle down to the right."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.3
    hx, hy = x0 + r * 1.1, y0 + r * 1.1
    c.line([(hx, hy), (x1 - w * 0.08, y1 - h * 0.1)], SILVER, max(4, min(w, h) * 0.14))
    c.line([(hx, hy), (x1 - w * 0.08, y1 - h * 0.1)], lighter(SILVER, 0.5), max(2, min(w, h) * 0.05))
    c.circle(hx, hy, r, fill=SILVER, outline=darker(SILVER, 0.4), width=lw)
    c.circle(hx, hy, r * 0.75, fill=lighter(SKY, 0.3))
    for i in range(7):
        a = 2 * math.pi * i / 7
        c.circle(hx + math.cos(a) * r * 0.45, hy + math.sin(a) * r * 0.45, r * 0.1, fill=BLUE)
    c.circle(hx, hy, r * 0.1, fill=BLUE)


def steamer(c, b):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(x0 + w * 0.15, cy - h * 0.1, x1 - w * 0.15, y1 - h * 0.05, fill=TEAL,
           outline=darker(TEAL), width=lw, r=w * 0.12)
    c.rect(cx - w * 0.08, y0 + h * 0.2, cx + w * 0.08, cy, fill=SILVER, outline=GREY, width=lw)
    for i in range(3):
        c.arc(cx - w * 0.1 + i * w * 0.1, y0 + h * 0.12, w * 0.06, h * 0.08, 180, 360, WHITE, lw)


def nose_strip(c, b, color=ORANGE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.rect(x0 + w * 0.04, cy - h * 0.3, x1 - w * 0.04, cy + h * 0.3, fill=color,
           outline=darker(color), width=lw, r=h * 0.2)
    c.rect(cx - w * 0.15, cy - h * 0.3, cx + w * 0.15, cy + h * 0.3, fill=lighter(color, 0.5))


def eye_pad(c, b, color=GREEN):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.ellipse(cx, cy, w * 0.46, h * 0.44, fill=lighter(color, 0.2), outline=darker(color),
              width=lw)
    c.ellipse(cx, cy, w * 0.34, h * 0.3, fill=lighter(color, 0.6))
    for i in range(6):
        a = 2 * math.pi * i / 6
        c.circle(cx + math.cos(a) * w * 0.18, cy + math.sin(a) * h * 0.16, min(w, h) * 0.04,
                 fill=lighter(color, 0.1))


def tweezers(c, b, tip, pinched=False):
    """Tweezers whose two prongs meet at `tip` (a point in the canvas)."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    tx, ty = tip
    gap = 2 if pinched else 10
    hx, hy = x1 - w * 0.08, y1 - h * 0.12
    c.line([(hx, hy - gap * 1.6), (tx, ty)], darker(SILVER, 0.3), max(3, w * 0.05))
    c.line([(hx - gap * 1.6, hy), (tx + 1, ty + 1)], SILVER, max(3, w * 0.05))


def pimple_tool(c, b, tip):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    tx, ty = tip
    c.line([(x1 - w * 0.15, y1 - h * 0.08), (tx + (x1 - tx) * 0.35, ty + (y1 - ty) * 0.35)],
           ROSE, max(6, w * 0.12))
    c.line([(tx + (x1 - tx) * 0.35, ty + (y1 - ty) * 0.35), (tx, ty)], SILVER, max(3, w * 0.04))
    c.circle(tx, ty, max(3, w * 0.04), fill=SILVER, outline=GREY, width=1)


# ---------------------------------------------------------------- food

FOODS = {
    "apple": RED, "banana": YELLOW, "carrot": ORANGE, "porridge": CREAM, "cookie": WOOD,
    "egg": WHITE, "melon": GREEN, "juice": ORANGE, "sandwich": WOOD, "soup": ORANGE,
    "cake": PINK, "grapes": PURPLE, "pear": GREEN, "cheese": YELLOW,
}


def food(c, b, kind):
    """One food. The cookie's bite is cut out to transparent: draw it on a canvas of its own."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.38
    if kind == "apple" or kind == "pear":
        col = RED if kind == "apple" else GREEN
        if kind == "pear":
            c.circle(cx, cy - r * 0.35, r * 0.55, fill=col, outline=darker(col), width=lw)
        c.circle(cx - r * 0.3, cy + r * 0.1, r * 0.75, fill=col, outline=darker(col), width=lw)
        c.circle(cx + r * 0.3, cy + r * 0.1, r * 0.75, fill=col, outline=darker(col), width=lw)
        c.circle(cx - r * 0.3, cy + r * 0.1, r * 0.7, fill=col)
        c.circle(cx + r * 0.3, cy + r * 0.1, r * 0.7, fill=col)
        c.line([(cx, cy - r * 0.55), (cx + r * 0.15, cy - r * 0.95)], BROWN, lw * 2)
        c.ellipse(cx + r * 0.4, cy - r * 0.8, r * 0.28, r * 0.13, fill=GREEN)
        c.circle(cx - r * 0.45, cy - r * 0.15, r * 0.15, fill=lighter(col, 0.6))
    elif kind == "banana":
        # a fat crescent: outer arc, then the inner arc back
        r *= 1.25
        cy += r * 0.3
        outer = [(cx + r * 1.1 * math.cos(math.radians(a)), cy - r * 0.55 + r * 1.15 * math.sin(math.radians(a)))
                 for a in range(15, 166, 6)]
        inner = [(cx + r * 0.85 * math.cos(math.radians(a)), cy - r * 0.75 + r * 0.75 * math.sin(math.radians(a)))
                 for a in range(160, 19, -6)]
        c.poly(outer + inner, fill=YELLOW, outline=darker(YELLOW, 0.3), width=lw)
        c.line([outer[0], (outer[0][0] + r * 0.12, outer[0][1] - r * 0.2)], BROWN, lw * 2.5)
        c.circle(outer[-1][0], outer[-1][1], r * 0.09, fill=BROWN)
    elif kind == "carrot":
        c.poly([(cx - r * 0.45, cy - r * 0.6), (cx + r * 0.45, cy - r * 0.6), (cx, cy + r * 1.1)],
               fill=ORANGE, outline=darker(ORANGE), width=lw)
        for dx in (-0.25, 0, 0.25):
            c.line([(cx + r * dx * 0.5, cy - r * 0.6), (cx + r * dx * 1.6, cy - r * 1.05)], GREEN,
                   lw * 2.2)
    elif kind in ("porridge", "soup"):
        col = CREAM if kind == "porridge" else ORANGE
        c.ellipse(cx, cy - r * 0.1, r * 1.05, r * 0.35, fill=col, outline=darker(col), width=lw)
        c.poly([(cx - r * 1.05, cy - r * 0.1), (cx + r * 1.05, cy - r * 0.1), (cx + r * 0.6, cy + r * 0.8),
                (cx - r * 0.6, cy + r * 0.8)], fill=SKY, outline=darker(SKY), width=lw)
        c.line([(cx + r * 0.3, cy - r * 0.2), (cx + r * 0.9, cy - r * 1.0)], SILVER, lw * 2)
    elif kind == "cookie":
        # a round cookie with a bite out of its upper right
        c.circle(cx, cy, r, fill=WOOD, outline=darker(WOOD), width=lw)
        for (dx, dy) in ((-0.4, -0.3), (0.1, -0.45), (0.1, 0.2), (-0.3, 0.45), (0.5, 0.35)):
            c.circle(cx + r * dx, cy + r * dy, r * 0.12, fill=BROWN)
        for (dx, dy) in ((0.78, -0.62), (0.98, -0.22), (0.4, -0.92)):
            c.circle(cx + r * dx, cy + r * dy, r * 0.3, fill=(0, 0, 0, 0))
    elif kind == "egg":
        # a fried egg: a wide wavy white with the yolk off its centre
        pts = []
        for i in range(48):
            a = 2 * math.pi * i / 48
            k = 1.0 + 0.12 * math.sin(5 * a)
            pts.append((cx + r * 1.15 * k * math.cos(a), cy + r * 0.72 * k * math.sin(a)))
        c.poly(pts, fill=WHITE, outline=GREY, width=lw)
        c.circle(cx - r * 0.2, cy - r * 0.05, r * 0.36, fill=YELLOW, outline=darker(YELLOW, 0.2),
                 width=lw)
    elif kind == "melon":
        c.poly([(cx - r, cy - r * 0.3), (cx + r, cy - r * 0.3), (cx, cy + r * 0.9)], fill=RED,
               outline=darker(GREEN), width=lw * 2)
        c.line([(cx - r, cy - r * 0.3), (cx + r, cy - r * 0.3)], GREEN, lw * 3)
        for (dx, dy) in ((-0.4, 0.0), (0.0, 0.15), (0.4, 0.0), (0.0, 0.45)):
            c.ellipse(cx + r * dx, cy + r * dy, r * 0.06, r * 0.1, fill=DARK)
    elif kind == "juice":
        glass(c, b, ORANGE, straw=RED)
    elif kind == "sandwich":
        c.poly([(cx - r, cy + r * 0.6), (cx + r, cy + r * 0.6), (cx, cy - r * 0.8)], fill=WOOD,
               outline=darker(WOOD), width=lw)
        c.line([(cx - r * 0.8, cy + r * 0.3), (cx + r * 0.8, cy + r * 0.3)], GREEN, lw * 2.5)
        c.poly([(cx - r * 0.75, cy + r * 0.5), (cx + r * 0.75, cy + r * 0.5), (cx, cy - r * 0.55)],
               fill=CREAM)
    elif kind == "cake":
        c.rect(cx - r, cy - r * 0.2, cx + r, cy + r * 0.8, fill=PINK, outline=darker(PINK), width=lw,
               r=r * 0.1)
        c.rect(cx - r, cy - r * 0.35, cx + r, cy - r * 0.05, fill=WHITE, r=r * 0.1)
        c.circle(cx, cy - r * 0.55, r * 0.2, fill=RED)
    elif kind == "grapes":
        for (dx, dy) in ((-0.4, -0.3), (0.0, -0.35), (0.4, -0.3), (-0.2, 0.05), (0.2, 0.05),
                         (0.0, 0.4)):
            c.circle(cx + r * dx, cy + r * dy, r * 0.3, fill=PURPLE, outline=darker(PURPLE), width=lw)
        c.line([(cx, cy - r * 0.6), (cx + r * 0.1, cy - r * 0.95)], BROWN, lw * 2)
    elif kind == "cheese":
        c.poly([(cx - r, cy + r * 0.5), (cx + r, cy + r * 0.5), (cx + r, cy - r * 0.1),
                (cx - r, cy - r * 0.6)], fill=YELLOW, outline=darker(YELLOW), width=lw)
        for (dx, dy) in ((-0.4, 0.1), (0.3, 0.2), (0.5, -0.05)):
            c.circle(cx + r * dx, cy + r * dy, r * 0.12, fill=darker(YELLOW, 0.15))


# ---------------------------------------------------------------- clothes and jewels

def cap(c, b, color=BLUE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.ellipse(cx, y1 - h * 0.22, w * 0.46, h * 0.12, fill=darker(color, 0.15))
    c.poly([(x0 + w * 0.14, y1 - h * 0.22)] +
           [(cx + math.cos(math.radians(a)) * w * 0.36, y1 - h * 0.22 - math.sin(math.radians(a)) * h * 0.62)
            for a in range(180, -1, -10)], fill=color, outline=darker(color), width=lw)
    c.circle(cx, y1 - h * 0.22 - h * 0.62, min(w, h) * 0.07, fill=lighter(color, 0.4))
    c.rect(cx - w * 0.36, y1 - h * 0.32, cx + w * 0.36, y1 - h * 0.22, fill=lighter(color, 0.4))


def sunglasses(c, b, color=DARK, frame=RED, lens=0.32):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    for s in (-1, 1):
        c.ellipse(cx + s * w * 0.22, cy, w * 0.2, h * lens, fill=color, outline=frame, width=lw * 1.6)
        c.ellipse(cx + s * w * 0.22 - w * 0.06, cy - h * 0.1, w * 0.05, h * 0.07, fill=WHITE)
    c.line([(cx - w * 0.05, cy - h * 0.08), (cx + w * 0.05, cy - h * 0.08)], frame, lw * 1.6)


def shirt(c, b, color=GREEN):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.poly([(cx - w * 0.2, y0 + h * 0.05), (cx - w * 0.46, y0 + h * 0.25), (cx - w * 0.36, y0 + h * 0.42),
            (cx - w * 0.28, y0 + h * 0.36), (cx - w * 0.28, y1 - h * 0.02),
            (cx + w * 0.28, y1 - h * 0.02), (cx + w * 0.28, y0 + h * 0.36),
            (cx + w * 0.36, y0 + h * 0.42), (cx + w * 0.46, y0 + h * 0.25), (cx + w * 0.2, y0 + h * 0.05),
            (cx, y0 + h * 0.14)], fill=color, outline=darker(color), width=lw)
    c.star(cx, cy + h * 0.1, min(w, h) * 0.14, lighter(color, 0.6))


def dress(c, b, color=ROSE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    c.poly([(cx - w * 0.16, y0 + h * 0.02), (cx + w * 0.16, y0 + h * 0.02), (cx + w * 0.2, y0 + h * 0.3),
            (cx + w * 0.46, y1 - h * 0.02), (cx - w * 0.46, y1 - h * 0.02), (cx - w * 0.2, y0 + h * 0.3)],
           fill=color, outline=darker(color), width=lw)
    c.rect(cx - w * 0.21, y0 + h * 0.26, cx + w * 0.21, y0 + h * 0.34, fill=lighter(color, 0.5))
    for i in range(4):
        c.circle(cx - w * 0.3 + i * w * 0.2, y1 - h * 0.18, min(w, h) * 0.04, fill=lighter(color, 0.6))


def necklace(c, b, color=YELLOW, bead=None):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    bead = bead or color
    c.arc(cx, y0, w * 0.42, h * 0.8, 10, 170, darker(color, 0.2), max(2, lw * 1.5))
    for i in range(9):
        a = math.radians(15 + 150 * i / 8.0)
        c.circle(cx + math.cos(a) * w * 0.42, y0 + math.sin(a) * h * 0.8, min(w, h) * 0.07,
                 fill=bead, outline=darker(bead), width=lw * 0.5)
    c.heart(cx, y0 + h * 0.86, min(w, h) * 0.13, RED if bead != RED else PINK)


def earring(c, b, color=YELLOW, style=0):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h)
    c.circle(cx, y0 + r * 0.12, r * 0.08, fill=color)
    c.line([(cx, y0 + r * 0.12), (cx, cy)], darker(color, 0.2), max(1.5, lw))
    if style == 0:
        c.circle(cx, cy + r * 0.15, r * 0.2, fill=color, outline=darker(color), width=lw)
    elif style == 1:
        c.star(cx, cy + r * 0.15, r * 0.25, color, outline=darker(color), width=lw)
    elif style == 2:
        c.heart(cx, cy + r * 0.15, r * 0.24, color, outline=darker(color), width=lw)
    elif style == 3:
        c.drop(cx, cy - r * 0.1, r * 0.36, r * 0.5, color, outline=darker(color), width=lw)
    else:
        c.regular(cx, cy + r * 0.15, r * 0.24, 4, color, rot=0, outline=darker(color), width=lw)


def hair_icon(c, b, color=BROWN, style=0):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    r = min(w, h) * 0.3
    c.circle(cx, cy - r * 0.2, r * 1.15, fill=color, outline=darker(color), width=lw)
    if style in (1, 3):
        c.rect(cx - r * 1.15, cy - r * 0.2, cx + r * 1.15, cy + r * 1.5, fill=color, r=r * 0.4)
    if style == 2:
        c.circle(cx, cy - r * 1.4, r * 0.5, fill=color, outline=darker(color), width=lw)
    if style == 4:
        for s in (-1, 1):
            c.circle(cx + s * r * 1.3, cy + r * 0.3, r * 0.45, fill=color, outline=darker(color),
                     width=lw)
    c.circle(cx, cy + r * 0.1, r * 0.8, fill=(255, 214, 190))
    c.ellipse(cx, cy - r * 0.55, r * 0.85, r * 0.35, fill=color)
    for s in (-1, 1):
        c.circle(cx + s * r * 0.3, cy + r * 0.1, r * 0.1, fill=DARK)
    c.arc(cx, cy + r * 0.35, r * 0.25, r * 0.15, 20, 160, ROSE, lw)


# ---------------------------------------------------------------- interface icons

def house(c, b, color=WHITE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    c.rect(x1 - w * 0.3, y0 + h * 0.08, x1 - w * 0.16, y0 + h * 0.4, fill=color)
    c.poly([(cx, y0), (x1, y0 + h * 0.48), (x0, y0 + h * 0.48)], fill=color)
    c.rect(x0 + w * 0.14, y0 + h * 0.44, x1 - w * 0.14, y1, fill=color)
    c.rect(cx - w * 0.11, y0 + h * 0.66, cx + w * 0.11, y1, fill=darker(color, 0.45), r=w * 0.04)


def note(c, b, color=WHITE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h)
    c.ellipse(cx - r * 0.2, y1 - r * 0.18, r * 0.22, r * 0.16, fill=color)
    c.line([(cx, y1 - r * 0.2), (cx, y0 + r * 0.06)], color, r * 0.1)
    c.poly([(cx, y0 + r * 0.02), (cx + r * 0.35, y0 + r * 0.2), (cx + r * 0.35, y0 + r * 0.38),
            (cx, y0 + r * 0.22)], fill=color)


def notes(c, b, color=WHITE):
    """Two notes under one beam: the music sign."""
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h)
    heads = [(x0 + r * 0.25, y1 - r * 0.17), (x1 - r * 0.2, y1 - r * 0.27)]
    for (hx, hy) in heads:
        c.ellipse(hx, hy, r * 0.2, r * 0.15, fill=color)
        c.line([(hx + r * 0.15, hy), (hx + r * 0.15, y0 + r * 0.22)], color, r * 0.11)
    c.poly([(heads[0][0] + r * 0.09, y0 + r * 0.12), (heads[1][0] + r * 0.2, y0),
            (heads[1][0] + r * 0.2, y0 + r * 0.2), (heads[0][0] + r * 0.09, y0 + r * 0.32)],
           fill=color)


def speaker(c, b, color=WHITE, waves=True):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h)
    c.rect(x0 + r * 0.04, cy - r * 0.17, x0 + r * 0.3, cy + r * 0.17, fill=color, r=r * 0.04)
    c.poly([(x0 + r * 0.26, cy - r * 0.17), (x0 + r * 0.56, cy - r * 0.44), (x0 + r * 0.56, cy + r * 0.44),
            (x0 + r * 0.26, cy + r * 0.17)], fill=color)
    if waves:
        for i in range(2):
            c.arc(x0 + r * 0.56, cy, r * (0.2 + 0.18 * i), r * (0.2 + 0.18 * i), -50, 50, color,
                  r * 0.09)


def cross_out(c, b, color=RED):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = min(w, h) * 0.13
    c.line([(x0 + w * 0.06, y0 + h * 0.06), (x1 - w * 0.06, y1 - h * 0.06)], color, lw)


def arrow_right(c, b, color=WHITE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    c.rect(x0 + w * 0.04, cy - h * 0.17, cx + w * 0.05, cy + h * 0.17, fill=color, r=h * 0.06)
    c.poly([(cx - w * 0.04, y0 + h * 0.06), (x1, cy), (cx - w * 0.04, y1 - h * 0.06)], fill=color)


def replay(c, b, color=WHITE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h) * 0.36
    c.arc(cx, cy + r * 0.1, r, r, 60, 340, color, r * 0.42)
    c.poly([(cx + r * 0.6, cy - r * 1.25), (cx + r * 1.38, cy - r * 0.3), (cx + r * 0.3, cy - r * 0.05)],
           fill=color)


def lock(c, b, color=WHITE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h)
    c.arc(cx, cy - r * 0.1, r * 0.24, r * 0.34, 180, 360, color, r * 0.12)
    c.line([(cx - r * 0.24, cy - r * 0.1), (cx - r * 0.24, cy)], color, r * 0.12)
    c.line([(cx + r * 0.24, cy - r * 0.1), (cx + r * 0.24, cy)], color, r * 0.12)
    c.rect(cx - r * 0.38, cy - r * 0.04, cx + r * 0.38, cy + r * 0.46, fill=color, r=r * 0.08)
    c.circle(cx, cy + r * 0.17, r * 0.07, fill=lighter(color, 0.6))
    c.rect(cx - r * 0.03, cy + r * 0.17, cx + r * 0.03, cy + r * 0.32, fill=lighter(color, 0.6))


def plus(c, b, color=WHITE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h) * 0.46
    c.rect(cx - r, cy - r * 0.32, cx + r, cy + r * 0.32, fill=color, r=r * 0.2)
    c.rect(cx - r * 0.32, cy - r, cx + r * 0.32, cy + r, fill=color, r=r * 0.2)


def camera(c, b, color=WHITE):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h)
    c.rect(cx - r * 0.45, cy - r * 0.25, cx + r * 0.45, cy + r * 0.35, fill=color, r=r * 0.08)
    c.rect(cx - r * 0.15, cy - r * 0.38, cx + r * 0.15, cy - r * 0.2, fill=color)
    c.circle(cx, cy + r * 0.05, r * 0.2, fill=BLUE)


# ---------------------------------------------------------------- shapes (shape game)

SHAPES = ["circle", "square", "triangle", "star", "heart", "diamond", "hexagon", "moon", "cross"]
SHAPE_COLORS = [RED, BLUE, GREEN, YELLOW, PINK, PURPLE, ORANGE, TEAL, ROSE]


def shape(c, b, kind, fill, outline=None, width=0):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    r = min(w, h) * 0.46
    if kind == "circle":
        c.circle(cx, cy, r, fill, outline, width)
    elif kind == "square":
        c.rect(cx - r * 0.85, cy - r * 0.85, cx + r * 0.85, cy + r * 0.85, fill, outline, width,
               r=r * 0.12)
    elif kind == "triangle":
        c.poly([(cx, cy - r), (cx + r * 0.98, cy + r * 0.8), (cx - r * 0.98, cy + r * 0.8)], fill,
               outline, width)
    elif kind == "star":
        c.star(cx, cy + r * 0.06, r * 1.05, fill, outline=outline, width=width)
    elif kind == "heart":
        c.heart(cx, cy + r * 0.05, r * 0.98, fill, outline, width)
    elif kind == "diamond":
        c.poly([(cx, cy - r), (cx + r * 0.75, cy), (cx, cy + r), (cx - r * 0.75, cy)], fill,
               outline, width)
    elif kind == "hexagon":
        c.regular(cx, cy, r, 6, fill, rot=0, outline=outline, width=width)
    elif kind == "moon":
        pts = []
        for i in range(41):
            a = math.radians(60 + 240 * i / 40.0)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        for i in range(41):
            a = math.radians(300 - 240 * i / 40.0)
            pts.append((cx + r * 0.35 + r * 0.7 * math.cos(a), cy + r * 0.85 * math.sin(a)))
        c.poly(pts, fill, outline, width)
    elif kind == "cross":
        t = r * 0.36
        c.poly([(cx - t, cy - r), (cx + t, cy - r), (cx + t, cy - t), (cx + r, cy - t), (cx + r, cy + t),
                (cx + t, cy + t), (cx + t, cy + r), (cx - t, cy + r), (cx - t, cy + t), (cx - r, cy + t),
                (cx - r, cy - t), (cx - t, cy - t)], fill, outline, width)


# ---------------------------------------------------------------- sea life

def fish(c, b, color=ORANGE, facing_right=True):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    s = 1 if facing_right else -1
    tail_x = cx - s * w * 0.3
    c.poly([(tail_x, cy), (cx - s * w * 0.48, cy - h * 0.35), (cx - s * w * 0.48, cy + h * 0.35)],
           fill=darker(color, 0.15), outline=darker(color), width=lw)
    c.ellipse(cx + s * w * 0.06, cy, w * 0.36, h * 0.38, fill=color, outline=darker(color), width=lw)
    c.poly([(cx, cy - h * 0.3), (cx + s * w * 0.12, cy - h * 0.48), (cx + s * w * 0.2, cy - h * 0.3)],
           fill=darker(color, 0.15))
    c.circle(cx + s * w * 0.24, cy - h * 0.06, min(w, h) * 0.09, fill=WHITE)
    c.circle(cx + s * w * 0.26, cy - h * 0.06, min(w, h) * 0.05, fill=DARK)
    c.arc(cx + s * w * 0.3, cy + h * 0.1, w * 0.05, h * 0.06, 0 if s > 0 else 90, 90 if s > 0 else 180,
          DARK, lw * 0.8)


def shell(c, b, color=PINK, open_=False):
    x0, y0, x1, y1, w, h, cx, cy = _box(b)
    lw = _lw(w, h)
    base_y = y1 - h * 0.12
    if open_:
        # upper half lifted: the bubbles come out of the gap
        c.poly([(x0 + w * 0.08, base_y - h * 0.15)] +
               [(cx + math.cos(math.radians(a)) * w * 0.42, base_y - h * 0.15 - math.sin(math.radians(a)) * h * 0.55)
                for a in range(180, -1, -10)], fill=color, outline=darker(color), width=lw)
        c.ellipse(cx, base_y - h * 0.08, w * 0.38, h * 0.1, fill=darker(color, 0.4))
        c.circle(cx, base_y - h * 0.12, min(w, h) * 0.1, fill=WHITE, outline=GREY, width=lw)
        c.poly([(x0 + w * 0.1, base_y), (x1 - w * 0.1, base_y), (cx + w * 0.3, y1), (cx - w * 0.3, y1)],
               fill=darker(color, 0.1), outline=darker(color), width=lw)
    else:
        pts = [(cx + math.cos(math.radians(a)) * w * 0.44, base_y - math.sin(math.radians(a)) * h * 0.72)
               for a in range(180, -1, -10)]
        c.poly([(x0 + w * 0.06, base_y)] + pts, fill=color, outline=darker(color), width=lw)
        for i in range(5):
            a = math.radians(30 + 30 * i)
            c.line([(cx, base_y), (cx + math.cos(a) * w * 0.36, base_y - math.sin(a) * h * 0.6)],
                   darker(color, 0.2), lw)
        c.rect(cx - w * 0.12, base_y - h * 0.02, cx + w * 0.12, y1, fill=darker(color, 0.1), r=3)
