"""The Tovani mother and her baby, drawn in layers.

The game lays eyes, expressions, hair and clothes over the body pictures at
fixed points, so each drawing takes the face points (in picture pixels) that
the screen needs and puts the features exactly there. A layer argument picks
what to draw: "body" (the full character), "eyes_closed", "hair" or "shadow".
"""

import math

from paint import (BABY_SKIN, DARK, HAIR, PINK, ROSE, SKIN, SKIN_DARK, SKY, TEAL, WHITE, darker,
                   lighter)

FIN = TEAL


def _eye_open(c, x, y, rx, ry):
    c.ellipse(x, y, rx, ry, fill=WHITE, outline=DARK, width=max(1.5, rx / 8))
    c.circle(x + rx * 0.1, y + ry * 0.12, min(rx, ry) * 0.62, fill=(70, 110, 190))
    c.circle(x + rx * 0.1, y + ry * 0.12, min(rx, ry) * 0.36, fill=DARK)
    c.circle(x + rx * 0.32, y - ry * 0.22, min(rx, ry) * 0.2, fill=WHITE)


def _eye_closed(c, x, y, rx, ry, skin):
    # a lid the colour of the skin, with a curved lash line on its lower edge
    c.ellipse(x, y, rx * 1.12, ry * 1.12, fill=skin)
    c.arc(x, y - ry * 0.1, rx * 0.9, ry * 0.7, 10, 170, DARK, max(2, rx / 5))
    for dx in (-0.5, 0, 0.5):
        c.line([(x + rx * dx * 0.9, y + ry * 0.55), (x + rx * dx * 1.1, y + ry * 0.95)], DARK,
               max(1.2, rx / 9))


def mother(c, head, head_r, eyes, eye_r, mouth, layer="body", belly=None, body_top=None,
           dress_color=PINK, hair_color=HAIR, brows=None, nose=None, neck_w=None, pregnant=True,
           hair=True, eye_holes=None, shoulders=None, hem=None, sleeves=None):
    """Draw the mother. `head` is the head centre, `eyes` a pair of eye centres,
    `mouth` the mouth centre; `belly` (x, y, r) places the round belly."""
    hx, hy = head
    rx, ry = head_r
    lw = max(2, rx / 22)
    if layer == "eyes_closed":
        for (ex, ey) in eyes:
            _eye_closed(c, ex, ey, eye_r[0], eye_r[1], SKIN)
        return
    if layer == "hair":
        _mother_hair(c, hx, hy, rx, ry, hair_color, lw)
        return
    # body below the head
    top = body_top if body_top is not None else hy + ry * 0.8
    nw = neck_w if neck_w else rx * 0.36
    c.rect(hx - nw, hy + ry * 0.6, hx + nw, top + ry * 0.4, fill=SKIN_DARK)
    bottom = c.h - 1
    sh = shoulders if shoulders else rx * 1.3
    hm = hem if hem else c.w * 0.42
    st = top + ry * 0.25
    arm = max(8, sh * 0.2)
    c.poly([(hx - sh, st + arm * 0.5), (hx - sh * 0.7, st), (hx + sh * 0.7, st), (hx + sh, st + arm * 0.5),
            (hx + hm, bottom), (hx - hm, bottom)], fill=dress_color, outline=darker(dress_color), width=lw)
    c.ellipse(hx, st + ry * 0.05, nw * 1.4, ry * 0.12, fill=SKIN_DARK)
    if belly and pregnant:
        bx, by, br = belly
        c.circle(bx, by, br, fill=lighter(dress_color, 0.2), outline=darker(dress_color), width=lw)
        c.heart(bx, by, br * 0.25, lighter(dress_color, 0.6))
    # arms over the dress; with a baby on the way the hands rest on the belly
    for s in (-1, 1):
        shoulder = (hx + s * sh * 0.92, st + arm * 0.7)
        if belly and pregnant:
            bx, by, br = belly
            elbow = (hx + s * (sh + arm * 0.4), by - br * 0.35)
            hand = (bx + s * br * 0.72, by - br * 0.05)
        else:
            elbow = (hx + s * (sh + arm * 0.5), st + (bottom - st) * 0.3)
            hand = (hx + s * (sh + arm * 0.2), st + (bottom - st) * 0.5)
        sleeve = sleeves if sleeves else darker(dress_color, 0.08)
        c.line([shoulder, elbow], sleeve, arm * 1.15)
        c.line([elbow, hand], SKIN, arm)
        c.circle(hand[0], hand[1], arm * 0.62, fill=SKIN, outline=darker(SKIN, 0.25), width=lw * 0.6)
    # fins on both sides of the head: Tovani ears
    for s in (-1, 1):
        fx = hx + s * rx * 0.98
        c.poly([(fx, hy - ry * 0.1), (fx + s * rx * 0.45, hy - ry * 0.45), (fx + s * rx * 0.38, hy + ry * 0.05),
                (fx + s * rx * 0.5, hy + ry * 0.3), (fx, hy + ry * 0.25)], fill=FIN,
               outline=darker(FIN), width=lw)
    if hair:
        c.ellipse(hx, hy - ry * 0.1, rx * 1.08, ry * 1.08, fill=hair_color)
    c.ellipse(hx, hy, rx, ry, fill=SKIN, outline=darker(SKIN, 0.25), width=lw)
    if hair:
        # fringe over the forehead
        c.ellipse(hx, hy - ry * 0.78, rx * 0.92, ry * 0.36, fill=hair_color)
        c.ellipse(hx - rx * 0.45, hy - ry * 0.6, rx * 0.45, ry * 0.3, fill=hair_color)
    if brows:
        for (bx, by) in brows:
            c.arc(bx, by + eye_r[1] * 0.6, eye_r[0] * 1.0, eye_r[1] * 0.6, 200, 340, darker(HAIR, 0.2),
                  max(2, eye_r[0] / 5))
    if eye_holes:
        # transparent holes: the eye whites and eyeballs show from behind
        for (ex, ey) in eyes:
            c.ellipse(ex, ey, eye_r[0] + lw, eye_r[1] + lw, fill=DARK)
        for (ex, ey) in eyes:
            c.ellipse(ex, ey, eye_r[0], eye_r[1], fill=(0, 0, 0, 0))
    else:
        for (ex, ey) in eyes:
            _eye_open(c, ex, ey, eye_r[0], eye_r[1])
    for (ex, ey) in eyes:
        c.ellipse(ex + (ex - hx) * 0.25, ey + eye_r[1] * 2.1, eye_r[0] * 0.6, eye_r[1] * 0.4,
                  fill=lighter(ROSE, 0.5))
    if nose:
        c.arc(nose[0], nose[1], rx * 0.07, ry * 0.05, 0, 180, darker(SKIN, 0.3), lw)
    mx, my = mouth
    c.ellipse(mx, my, rx * 0.22, ry * 0.1, fill=ROSE)
    c.ellipse(mx, my - ry * 0.05, rx * 0.22, ry * 0.06, fill=SKIN)


def _mother_hair(c, hx, hy, rx, ry, color, lw):
    c.ellipse(hx, hy - ry * 0.35, rx * 1.12, ry * 0.8, fill=color, outline=darker(color), width=lw)
    c.ellipse(hx, hy + ry * 0.05, rx * 0.9, ry * 0.75, fill=(0, 0, 0, 0))
    c.ellipse(hx, hy - ry * 0.78, rx * 0.92, ry * 0.36, fill=color)
    for s in (-1, 1):
        c.ellipse(hx + s * rx * 0.95, hy + ry * 0.3, rx * 0.22, ry * 0.6, fill=color)


def hair_style(c, head, head_r, style, color):
    """A worn hair style around a face that stays clear."""
    hx, hy = head
    rx, ry = head_r
    lw = max(2, rx / 14)
    dk = darker(color)
    if style == 0:      # long and straight
        c.rect(hx - rx * 1.5, hy - ry * 0.5, hx + rx * 1.5, hy + ry * 3.0, fill=color, r=rx * 0.6)
    elif style == 1:    # curly
        for i in range(14):
            a = math.radians(180 + 360 * i / 14.0)
            c.circle(hx + math.cos(a) * rx * 1.25, hy + math.sin(a) * ry * 1.2, rx * 0.45, fill=color,
                     outline=dk, width=lw)
    elif style == 2:    # bun on top
        c.circle(hx, hy - ry * 1.35, rx * 0.6, fill=color, outline=dk, width=lw)
    elif style == 3:    # two pigtails
        for s in (-1, 1):
            c.ellipse(hx + s * rx * 1.55, hy + ry * 0.6, rx * 0.45, ry * 1.0, fill=color, outline=dk, width=lw)
            c.circle(hx + s * rx * 1.25, hy - ry * 0.1, rx * 0.2, fill=PINK)
    else:               # bob
        c.rect(hx - rx * 1.35, hy - ry * 0.6, hx + rx * 1.35, hy + ry * 1.2, fill=color, r=rx * 0.5)
    c.ellipse(hx, hy - ry * 0.35, rx * 1.25, ry * 0.9, fill=color, outline=dk, width=lw)
    # keep the face clear below the fringe line
    c.ellipse(hx, hy + ry * 0.12, rx * 0.98, ry * 0.9, fill=(0, 0, 0, 0))
    c.rect(hx - rx * 0.98, hy + ry * 0.1, hx + rx * 0.98, hy + ry * 3.5, fill=(0, 0, 0, 0))
    c.ellipse(hx, hy - ry * 0.72, rx * 0.95, ry * 0.32, fill=color)


def baby(c, head, head_r, eyes, eye_r, layer="body", onesie=SKY, body=None):
    """The baby: a big round head, a soft body in a onesie. No mouth: the
    expression picture lays the mouth on top, so each screen can swap it."""
    hx, hy = head
    rx, ry = head_r
    lw = max(2, rx / 25)
    if layer == "eyes_closed":
        for (ex, ey) in eyes:
            _eye_closed(c, ex, ey, eye_r[0], eye_r[1], BABY_SKIN)
        return
    shadow = layer == "shadow"
    skin = (60, 60, 90, 90) if shadow else BABY_SKIN
    cloth = (60, 60, 90, 90) if shadow else onesie
    outline = None if shadow else darker(BABY_SKIN, 0.25)
    bx, btop, bbottom, bw = body if body else (hx, hy + ry * 0.85, c.h - 4, rx * 1.5)
    # arms and legs first, under the onesie
    for s in (-1, 1):
        c.line([(bx + s * bw * 0.42, btop + (bbottom - btop) * 0.15),
                (bx + s * bw * 0.7, btop + (bbottom - btop) * 0.5)], skin, rx * 0.32)
        c.circle(bx + s * bw * 0.7, btop + (bbottom - btop) * 0.5, rx * 0.2, fill=skin)
        c.line([(bx + s * bw * 0.22, bbottom - (bbottom - btop) * 0.2),
                (bx + s * bw * 0.3, bbottom - rx * 0.16)], skin, rx * 0.36)
    c.rect(bx - bw * 0.45, btop, bx + bw * 0.45, bbottom - (bbottom - btop) * 0.15, fill=cloth,
           outline=None if shadow else darker(onesie), width=lw, r=bw * 0.3)
    if not shadow:
        c.star(bx, btop + (bbottom - btop) * 0.4, bw * 0.14, lighter(onesie, 0.6))
    # little fins and the head
    for s in (-1, 1):
        fx = hx + s * rx * 0.96
        c.poly([(fx, hy - ry * 0.1), (fx + s * rx * 0.35, hy - ry * 0.35), (fx + s * rx * 0.3, hy + ry * 0.3),
                (fx, hy + ry * 0.25)], fill=(60, 60, 90, 90) if shadow else FIN,
               outline=None if shadow else darker(FIN), width=lw)
    c.ellipse(hx, hy, rx, ry, fill=skin, outline=outline, width=lw)
    if shadow:
        return
    # a curl of hair on top
    c.arc(hx, hy - ry * 0.9, rx * 0.18, ry * 0.16, 180, 450, darker(HAIR, 0.1), lw * 1.5)
    for (ex, ey) in eyes:
        _eye_open(c, ex, ey, eye_r[0], eye_r[1])
    for (ex, ey) in eyes:
        c.ellipse(ex + (ex - hx) * 0.15, ey + eye_r[1] * 2.2, eye_r[0] * 0.75, eye_r[1] * 0.45,
                  fill=lighter(ROSE, 0.55))


def expression(c, mouth, kind, size):
    """A mouth (and a little extra) for the baby's face, drawn at `mouth`."""
    mx, my = mouth
    r = size
    lw = max(2, r / 6)
    if kind == "neutral":
        c.arc(mx, my - r * 0.3, r * 0.45, r * 0.45, 30, 150, darker(ROSE, 0.3), lw)
    elif kind == "happy":
        c.poly([(mx + r * 0.6 * math.cos(math.radians(a)), my - r * 0.25 + r * 0.6 * math.sin(math.radians(a)))
                for a in range(0, 181, 15)], fill=darker(ROSE, 0.3))
        c.ellipse(mx, my + r * 0.15, r * 0.28, r * 0.14, fill=PINK)
    elif kind == "uneasy":
        c.arc(mx, my + r * 0.35, r * 0.42, r * 0.3, 210, 330, darker(ROSE, 0.3), lw)
        c.drop(mx + r * 1.3, my - r * 1.0, r * 0.35, r * 0.5, SKY)
    elif kind == "eating":
        c.ellipse(mx, my, r * 0.32, r * 0.38, fill=darker(ROSE, 0.35), outline=darker(ROSE, 0.5),
                  width=lw * 0.6)
        c.ellipse(mx, my + r * 0.15, r * 0.2, r * 0.14, fill=PINK)
    # rosy cheeks either side
    for s in (-1, 1):
        c.ellipse(mx + s * r * 1.25, my - r * 0.35, r * 0.3, r * 0.2, fill=lighter(ROSE, 0.45))

