"""Every picture of the pack: one recipe per file name.

A recipe draws on a Canvas of the file's size. Where the game lays one
picture over another, or reads a point of a picture (a tool's tip, a
child's local position), the recipe places that point from the game's own
numbers, using `Canvas.place` / `Canvas.at_design`.
"""

import math
import random

import characters as ch
import glyphs as g
from paint import (BLUE, DARK, GREEN, GREY, HAIR, LILAC, MINT, NAVY,
                   ORANGE, PINK, PURPLE, RED, ROSE, SILVER, SKIN, SKY, TEAL, WHITE, WOOD, YELLOW,
                   Canvas, darker, lighter, mix, seed_of, vertical_gradient)

RECIPES = {}
SIZES = {}


def recipe(name, size=None):
    def wrap(fn):
        RECIPES[name] = fn
        if size:
            SIZES[name] = size
        return fn
    return wrap


def add(name, fn, size=None):
    RECIPES[name] = fn
    if size:
        SIZES[name] = size


# ================================================================= helpers

def tile(c, color, glyph=None, glyph_box=None):
    """A list button: a soft rounded tile with a picture on it."""
    lw = max(2, min(c.w, c.h) / 30)
    c.rect(2, 2, c.w - 2, c.h - 2, fill=lighter(color, 0.55), outline=darker(color, 0.2), width=lw,
           r=min(c.w, c.h) * 0.2)
    c.rect(2 + lw * 2, 2 + lw * 2, c.w - 2 - lw * 2, c.h * 0.45, fill=lighter(color, 0.7),
           r=min(c.w, c.h) * 0.15)
    if glyph:
        glyph(c, glyph_box or (c.w * 0.1, c.h * 0.08, c.w * 0.9, c.h * 0.92))


def round_button(c, color, glyph=None):
    r = min(c.w, c.h) / 2.0 - 2
    cx, cy = c.w / 2.0, c.h / 2.0
    lw = max(2, r / 14)
    c.circle(cx, cy + r * 0.05, r, fill=darker(color, 0.3))
    c.circle(cx, cy, r - lw * 0.5, fill=color, outline=darker(color, 0.35), width=lw)
    c.ellipse(cx, cy - r * 0.45, r * 0.65, r * 0.32, fill=lighter(color, 0.35))
    if glyph:
        k = 0.62
        glyph(c, (cx - r * k, cy - r * k, cx + r * k, cy + r * k))


def badge(c, color, glyph, margin=0.1):
    """A button drawn as its own sign (a house, a note, a star): a sticker in the button's
    colour, so each button has the outline of what it does."""
    m = min(c.w, c.h) * margin
    side = min(c.w, c.h) - 2 * m
    x0, y0 = (c.w - side) / 2.0, (c.h - side) / 2.0
    c.sticker(lambda l: glyph(l, (x0, y0, x0 + side, y0 + side), color),
              border=min(c.w, c.h) * 0.075)


def pill_button(c, color, label=None, glyph=None):
    """A wide button; grown-up buttons carry a word, the others a big sign in the middle."""
    lw = max(2, c.h / 18)
    c.rect(2, 4, c.w - 2, c.h - 2, fill=darker(color, 0.3), r=c.h * 0.45)
    c.rect(2, 2, c.w - 2, c.h - 5, fill=color, outline=darker(color, 0.35), width=lw, r=c.h * 0.45)
    c.rect(c.h * 0.3, 6, c.w - c.h * 0.3, c.h * 0.42, fill=lighter(color, 0.3), r=c.h * 0.2)
    if glyph:
        side = c.h * 0.64
        glyph(c, (c.w / 2 - side * 0.8, c.h * 0.16, c.w / 2 + side * 0.8, c.h * 0.16 + side))
    if label:
        c.label(label, box=(8, 6, c.w - 8, c.h - 8), largest=60)


def thing(c, glyph, box=None):
    """An object drawn on its own, as it is held or lies in the scene."""
    glyph(c, box or (2, 2, c.w - 2, c.h - 2))


def pick(c, glyph, box=None):
    """An object to choose from a tray or a list: a sticker with a white rim, so it reads on
    any panel and keeps its own silhouette."""
    b = max(3.0, min(c.w, c.h) / 16.0)
    c.sticker(lambda l: glyph(l, box or (b * 1.4, b * 1.2, c.w - b * 1.4, c.h - b * 1.8)),
              border=b)


def panel(c, color, title=None, r=None):
    lw = max(3, min(c.w, c.h) / 60)
    r = r if r is not None else min(c.w, c.h) * 0.1
    c.rect(4, 8, c.w - 2, c.h - 2, fill=(0, 0, 0, 60), r=r)
    c.rect(2, 2, c.w - 6, c.h - 8, fill=lighter(color, 0.5), outline=darker(color, 0.3), width=lw, r=r)
    c.rect(2 + lw * 3, 2 + lw * 3, c.w - 6 - lw * 3, c.h - 8 - lw * 3,
           outline=lighter(color, 0.8), width=lw, r=r * 0.8)
    if title:
        c.label(title, box=(10, 10, c.w - 14, 10 + min(60, c.h * 0.16)), largest=44)


def plain(color):
    def fn(c):
        c.img.paste(color, (0, 0, c.img.width, c.img.height))
    return fn


# ================================================================= backgrounds

def _bg(name, top, bottom, deco):
    def fn(c):
        base = vertical_gradient(c.w, c.h, top, bottom)
        layer = Canvas(c.w, c.h, ss=2)
        deco(layer, random.Random(seed_of(name)))
        base.alpha_composite(layer.image())
        return base
    return fn


def _bubbles(c, rnd, n, color=WHITE, alpha=70, rmax=40):
    for _ in range(n):
        x, y, r = rnd.uniform(0, c.w), rnd.uniform(0, c.h * 0.8), rnd.uniform(8, rmax)
        c.circle(x, y, r, outline=color + (alpha,), width=3)
        c.circle(x - r * 0.35, y - r * 0.35, r * 0.2, fill=color + (alpha,))


def _sand(c, rnd, y, color=(240, 215, 160)):
    pts = [(0, c.h)]
    for i in range(15):
        pts.append((c.w * i / 14.0, y + math.sin(i * 1.3) * 14))
    pts.append((c.w, c.h))
    c.poly(pts, fill=color)


def _weed(c, x, base, height, color=(90, 180, 120)):
    pts = []
    for i in range(12):
        t = i / 11.0
        pts.append((x + math.sin(t * 6.0) * 14, base - height * t))
    c.line(pts, color, 16)


def _floor(c, y, color):
    c.rect(0, y, c.w, c.h, fill=color)
    c.line([(0, y), (c.w, y)], darker(color, 0.15), 6)


def _window(c, x, y, w, h, sky=(190, 225, 255)):
    c.rect(x - 10, y - 10, x + w + 10, y + h + 10, fill=WHITE, r=16)
    c.rect(x, y, x + w, y + h, fill=sky, r=10)
    c.line([(x + w / 2, y), (x + w / 2, y + h)], WHITE, 10)
    c.line([(x, y + h / 2), (x + w, y + h / 2)], WHITE, 10)


def _tiles(c, y0, y1, size, color, alpha=50):
    y = y0
    while y < y1:
        c.line([(0, y), (c.w, y)], color + (alpha,), 3)
        y += size
    x = 0
    while x < c.w:
        c.line([(x, y0), (x, y1)], color + (alpha,), 3)
        x += size


def _stars(c, rnd, n, color, rmax=14, ymax=None):
    for _ in range(n):
        c.star(rnd.uniform(0, c.w), rnd.uniform(0, ymax or c.h), rnd.uniform(5, rmax), color)


def _sea(c, rnd):
    _sand(c, rnd, c.h * 0.82)
    for x in (90, 230, 1150, 1300):
        _weed(c, x, c.h * 0.86, rnd.uniform(140, 240))
    _bubbles(c, rnd, 18)


def _spa(c, rnd):
    _tiles(c, 0, c.h * 0.74, 70, WHITE, 60)
    _floor(c, c.h * 0.74, (240, 200, 220))
    for x in (140, 1260):
        c.rect(x - 40, c.h * 0.74 - 60, x + 40, c.h * 0.74, fill=(200, 140, 110), r=10)
        for a in (-40, 0, 40):
            c.ellipse(x + a, c.h * 0.74 - 110, 26, 60, fill=(110, 190, 130))
    _bubbles(c, rnd, 8, alpha=60)


# The backdrops are 1400 x 860, centred on the design's 1136 x 640: a backdrop pixel (x, y) shows
# at design (x - 132, 750 - y). The corner buttons are pinned to the screen's corners, so across
# ratios they cover design x below 230 and above 900 from y 450 up: wall pictures keep to
# x 260..880 up there.
WALL_WINDOW = (852, 195, 170, 150)


def _care(c, rnd):
    _window(c, *WALL_WINDOW)
    _floor(c, c.h * 0.76, (230, 200, 170))
    c.rect(380, 210, 545, 330, fill=(255, 240, 200), outline=WOOD, width=10, r=6)
    c.heart(462, 272, 36, PINK)


def _clinic(c, rnd):
    _tiles(c, 0, c.h * 0.75, 90, WHITE, 45)
    _floor(c, c.h * 0.75, (200, 225, 230))
    # the sign hangs right of the middle, at design (798, 560): the corner buttons are pinned
    # to the screen's corners at every ratio, so it stays clear of them
    c.circle(930, 190, 52, fill=WHITE)
    g.plus(c, (884, 144, 976, 236), RED)


def _nursery(c, rnd):
    _stars(c, rnd, 26, (255, 255, 255, 120), 16, c.h * 0.7)
    _floor(c, c.h * 0.78, (235, 210, 180))
    _window(c, *WALL_WINDOW)


def _kitchen(c, rnd):
    _tiles(c, c.h * 0.2, c.h * 0.62, 60, WHITE, 70)
    c.rect(0, c.h * 0.62, c.w, c.h * 0.7, fill=WOOD)
    _floor(c, c.h * 0.7, (230, 190, 150))
    _window(c, *WALL_WINDOW)


def _bath(c, rnd):
    _tiles(c, 0, c.h * 0.76, 80, WHITE, 80)
    _floor(c, c.h * 0.76, (170, 215, 230))
    _bubbles(c, rnd, 14, alpha=110, rmax=34)


def _boutique(c, rnd):
    for x in range(0, c.w, 120):
        c.rect(x, 0, x + 60, c.h * 0.74, fill=(255, 255, 255, 35))
    c.poly([(0, 0), (220, 0), (120, 500), (0, 560)], fill=(200, 80, 140))
    c.poly([(c.w, 0), (c.w - 220, 0), (c.w - 120, 500), (c.w, 560)], fill=(200, 80, 140))
    _floor(c, c.h * 0.74, (230, 190, 230))
    _stars(c, rnd, 12, (255, 240, 150, 160), 14, c.h * 0.6)


def _playroom(c, rnd):
    c.ellipse(300, c.h * 0.86, 500, 200, fill=(150, 215, 120))
    c.ellipse(1100, c.h * 0.88, 560, 210, fill=(130, 200, 110))
    c.circle(932, 180, 55, fill=(255, 230, 120))
    for dx, r in ((0, 50), (50, 40), (-50, 38)):
        c.circle(475 + dx, 165, r, fill=(255, 255, 255, 200))


def _grass(c, rnd):
    y0 = c.h * 0.82
    c.rect(0, y0 + 30, c.w, c.h, fill=(110, 190, 90))
    for i in range(140):
        x = i * c.w / 139.0
        h = 40 + 30 * math.sin(i * 1.7) ** 2
        c.poly([(x - 9, y0 + 36), (x + 9, y0 + 36), (x + 2, y0 + 36 - h)], fill=(90, 175, 80))


def _night(c, rnd):
    _stars(c, rnd, 40, (255, 250, 200, 200), 10, c.h * 0.7)
    c.circle(920, 190, 62, fill=(255, 245, 190))
    c.circle(894, 172, 53, fill=(40, 50, 110))
    _floor(c, c.h * 0.8, (60, 60, 110))


def _play_board(c, rnd):
    for _ in range(14):
        k = rnd.randrange(len(g.SHAPES))
        x, y, r = rnd.uniform(0, c.w), rnd.uniform(0, c.h), rnd.uniform(30, 60)
        if y < 340 and not 390 < x < 1010:
            y += 340   # off the corner buttons
        g.shape(c, (x - r, y - r, x + r, y + r), g.SHAPES[k], g.SHAPE_COLORS[k] + (45,))


def _rainbow(c, rnd):
    cols = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]
    for i, col in enumerate(cols):
        c.arc(c.w / 2, c.h * 1.05, 700 - i * 40, 560 - i * 40, 180, 360, col + (70,), 40)
    _floor(c, c.h * 0.8, (240, 230, 250))


BACKGROUNDS = {
    "SplashScreen_BG.png": ((120, 200, 250), (40, 110, 200), _sea),
    "MainScreenBG.png": ((140, 215, 255), (50, 130, 215), _sea),
    "LevelScreen_BG.png": ((130, 210, 245), (60, 140, 210), _sea),
    "Spa_BG.png": ((250, 225, 240), (225, 195, 235), _spa),
    "MommyCareBG.png": ((255, 235, 215), (250, 215, 200), _care),
    "MommyCheckup_BG.png": ((215, 245, 240), (180, 225, 225), _clinic),
    "BabyC_BG.png": ((255, 240, 200), (250, 220, 190), _nursery),
    "BabyChakupBG.png": ((220, 235, 255), (190, 215, 245), _clinic),
    "Food_BG.png": ((255, 235, 200), (250, 210, 170), _kitchen),
    "Bath_BG.png": ((200, 240, 250), (150, 215, 240), _bath),
    "DressupBG.png": ((240, 200, 240), (210, 170, 235), _boutique),
    "Room_Bg.png": ((170, 220, 255), (210, 240, 255), _playroom),
    "Sleeping_BG.png": ((60, 70, 140), (30, 35, 90), _night),
    "Mini2_BG.png": ((210, 245, 215), (170, 225, 190), _play_board),
    "MiniGameColorBG.png": ((255, 245, 230), (250, 225, 240), _rainbow),
}
for _n, (_t, _b, _d) in BACKGROUNDS.items():
    add(_n, _bg(_n, _t, _b, _d))


@recipe("Room_BgGrass.png")
def _room_grass(c):
    _grass(c, random.Random(1))


# ================================================================= shades and hidden boxes

add("Black_BG.png", plain((0, 0, 0, 150)))
add("BlackBG_Lyr.png", plain((0, 0, 0, 150)))
add("Sleeping_blackBG.png", plain((8, 10, 40, 170)))
# hidden hit boxes: plain squares; they are never shown
add("CloseNormal.png", plain((255, 60, 60, 128)))
add("CloseSelected.png", plain((60, 120, 255, 128)))


# ================================================================= hint hand

@recipe("Hand_Indication.png")
def _hand(c):
    # the fingertip is the anchor: top edge, 30 % from the left
    tip_x = c.w * 0.3
    fw = c.w * 0.2
    glove, edge = WHITE, DARK
    c.ellipse(c.w * 0.55, c.h * 0.72, c.w * 0.4, c.h * 0.26, fill=glove, outline=edge, width=3)
    for i, dx in enumerate((0.5, 0.68, 0.84)):
        c.ellipse(c.w * dx, c.h * 0.55, fw * 0.5, fw * 0.62, fill=glove, outline=edge, width=3)
    c.rect(tip_x - fw / 2, 1, tip_x + fw / 2, c.h * 0.66, fill=glove, outline=edge, width=3, r=fw / 2)
    c.rect(tip_x - fw / 2 + 3, c.h * 0.45, tip_x + fw / 2 - 3, c.h * 0.7, fill=glove)
    c.ellipse(c.w * 0.18, c.h * 0.74, c.w * 0.14, c.h * 0.09, fill=glove, outline=edge, width=3)
    c.rect(c.w * 0.25, c.h * 0.92, c.w * 0.85, c.h - 1, fill=BLUE, r=6)
    c.circle(tip_x, 7, 4, fill=RED)


@recipe("Round_indication.png")
def _ring(c):
    r = c.w / 2 - 4
    c.circle(c.w / 2, c.h / 2, r, outline=(255, 230, 90), width=8)
    c.circle(c.w / 2, c.h / 2, r - 10, outline=WHITE + (160,), width=3)


@recipe("arrow.png")
def _arrow(c):
    # anchored at the bottom centre: the tip is there, pointing down
    w, h = c.w, c.h
    c.rect(w * 0.32, 2, w * 0.68, h * 0.55, fill=ORANGE, outline=darker(ORANGE), width=3, r=4)
    c.poly([(2, h * 0.5), (w - 2, h * 0.5), (w / 2, h - 1)], fill=ORANGE, outline=darker(ORANGE),
           width=3)
    c.rect(w * 0.32 + 3, h * 0.45, w * 0.68 - 3, h * 0.6, fill=ORANGE)


# ================================================================= top band and overlay buttons

def _badge(color, glyph):
    return lambda c: badge(c, color, glyph)


def _star(c, b, color):
    c.star((b[0] + b[2]) / 2, (b[1] + b[3]) / 2 + (b[3] - b[1]) * 0.04, (b[2] - b[0]) / 2, color,
           inner=0.5)


def _music_off(c, b, color):
    g.notes(c, b, color)
    g.cross_out(c, b)


def _sound_off(c, b, color):
    g.speaker(c, b, color, waves=False)
    g.cross_out(c, b)


add("Btn_Rate.png", _badge(YELLOW, _star))
add("Previous.png", _badge(BLUE, g.house))
add("NextSetting.png", _badge(GREEN, g.arrow_right))
add("Setting_MusicOn.png", _badge(PURPLE, g.notes))
add("Setting_MusicOFF.png", _badge(GREY, _music_off))
add("Setting_SoundON.png", _badge(ORANGE, g.speaker))
add("Setting_SoundOFF.png", _badge(GREY, _sound_off))
add("MainScreenMore.png", _badge(TEAL, g.plus))
add("Privacy_BTN.png", _badge(NAVY, g.lock))
add("LevelCompleteLevel.png", _badge(BLUE, g.house))
add("LevelCompleteReplay.png", _badge(GREEN, g.replay))
add("LevelCompleteRate.png", _badge(YELLOW, _star))


def _play_sign(c, b):
    x0, y0, x1, y1 = b
    cx, cy, r = (x0 + x1) / 2, (y0 + y1) / 2, (y1 - y0) / 2
    c.poly([(cx - r * 0.7, cy - r), (cx + r * 1.0, cy), (cx - r * 0.7, cy + r)], fill=WHITE,
           outline=darker(GREEN, 0.4), width=max(2, r / 10))


def _skip_sign(c, b):
    x0, y0, x1, y1 = b
    cx, cy, r = (x0 + x1) / 2, (y0 + y1) / 2, (y1 - y0) / 2
    for dx in (-0.8, 0.2):
        c.poly([(cx + r * dx, cy - r), (cx + r * (dx + 1.0), cy), (cx + r * dx, cy + r)], fill=WHITE,
               outline=darker(ORANGE, 0.4), width=max(1.5, r / 10))


@recipe("MainScrenPlay.png")
def _play(c):
    pill_button(c, GREEN, glyph=_play_sign)


add("yes_Btn_setting.png", lambda c: pill_button(c, GREEN, "Yes"))
add("no_Btn_setting.png", lambda c: pill_button(c, RED, "No"))
add("Story_SkipBtn.png", lambda c: pill_button(c, ORANGE, glyph=_skip_sign))
add("Button_Save_to_gallery.png", lambda c: pill_button(c, BLUE, glyph=g.camera))


@recipe("Up_Bt_Penal.png")
def _up(c):
    round_button(c, BLUE, lambda c, b: c.poly([(b[0], b[3]), ((b[0] + b[2]) / 2, b[1]), (b[2], b[3])],
                                              fill=WHITE))


@recipe("Down_Bt_Penal.png")
def _down(c):
    round_button(c, BLUE, lambda c, b: c.poly([(b[0], b[1]), ((b[0] + b[2]) / 2, b[3]), (b[2], b[1])],
                                              fill=WHITE))


@recipe("Fream_setting.png")
def _exit_frame(c):
    panel(c, BLUE)
    c.label("Exit?", box=(20, 40, c.w - 20, 150), largest=80)
    c.label("Do you want to leave?", box=(30, 150, c.w - 30, 200), largest=30)


@recipe("LevelCompletePopup.png")
def _popup(c):
    panel(c, PURPLE)
    c.label("Well done!", box=(20, 30, c.w - 20, 130), largest=64)
    for i, x in enumerate((0.2, 0.5, 0.8)):
        c.star(c.w * x, 175 - (20 if i == 1 else 0), 34, YELLOW, outline=darker(YELLOW), width=3)


# ================================================================= splash and title

@recipe("SplashScreen_PBack.png")
def _pback(c):
    c.rect(1, 1, c.w - 1, c.h - 1, fill=NAVY + (200,), outline=WHITE, width=4, r=c.h / 2)


@recipe("SplashScreen_PFill.png")
def _pfill(c):
    # a progress source: the whole picture is the filled bar, edge to edge
    c.img.paste((255, 200, 80, 255), (0, 0, c.img.width, c.img.height))
    for x in range(-40, c.w + 40, 36):
        c.poly([(x, 0), (x + 18, 0), (x + 18 - c.h * 0.6, c.h), (x - c.h * 0.6, c.h)],
               fill=(255, 225, 130))
    c.rect(0, 0, c.w, c.h * 0.3, fill=(255, 235, 170))


@recipe("SplashScreen_Loading.png")
def _loading(c):
    c.label("Loading...", box=(0, 0, c.w, c.h), largest=44)


for _k, (_col, _dir) in enumerate(((ORANGE, True), (PINK, False), (YELLOW, False), (MINT, True)), 1):
    add("Fish%d.png" % _k, (lambda col, d: lambda c: g.fish(c, (2, 2, c.w - 2, c.h - 2), col, d))(_col, _dir))


# ================================================================= parental gate

@recipe("PWD_Frame.png")
def _pwd_frame(c):
    # No caption: the game writes its own instruction across the top of the frame.
    panel(c, TEAL)


@recipe("PWD_Box.png")
def _pwd_box(c):
    c.rect(2, 2, c.w - 2, c.h - 2, fill=WHITE, outline=NAVY, width=4, r=10)


@recipe("PWD_Btn.png")
def _pwd_btn(c):
    r = c.w / 2 - 2
    c.circle(c.w / 2, c.h / 2 + 2, r, fill=darker(BLUE, 0.35))
    c.circle(c.w / 2, c.h / 2, r - 1, fill=BLUE, outline=darker(BLUE, 0.3), width=3)
    c.ellipse(c.w / 2, c.h * 0.3, r * 0.6, r * 0.25, fill=lighter(BLUE, 0.35))


@recipe("PWD_Back.png")
def _pwd_back(c):
    c.poly([(2, c.h / 2), (c.w * 0.35, 2), (c.w - 2, 2), (c.w - 2, c.h - 2), (c.w * 0.35, c.h - 2)],
           fill=ORANGE, outline=darker(ORANGE), width=3)
    cx, cy = c.w * 0.62, c.h / 2
    c.line([(cx - 9, cy - 9), (cx + 9, cy + 9)], WHITE, 5)
    c.line([(cx - 9, cy + 9), (cx + 9, cy - 9)], WHITE, 5)


@recipe("PWD_Close.png")
def _pwd_close(c):
    round_button(c, RED, lambda c, b: (c.line([(b[0], b[1]), (b[2], b[3])], WHITE, 6),
                                       c.line([(b[0], b[3]), (b[2], b[1])], WHITE, 6)))


# ================================================================= level screen and stories

LEVELS = ["Spa", "Mommy care", "Checkup", "Dress up", "Baby care", "Baby checkup", "Baby food",
          "Play room", "Bath", "Baby dress up", "Bedtime"]
LEVEL_COLORS = [PINK, ORANGE, MINT, PURPLE, YELLOW, SKY, ORANGE, GREEN, TEAL, ROSE, NAVY]


def _level_glyph(k):
    return [
        lambda c, b: g.eye_pad(c, b, GREEN),
        lambda c, b: g.glass(c, b, ORANGE, straw=RED),
        lambda c, b: g.heart_monitor(c, b),
        lambda c, b: g.dress(c, b, ROSE),
        lambda c, b: g.milk_bottle(c, b),
        lambda c, b: g.thermometer(c, b),
        lambda c, b: g.food(c, b, "apple"),
        lambda c, b: g.ball(c, b),
        lambda c, b: g.duck(c, b),
        lambda c, b: g.cap(c, b, BLUE),
        lambda c, b: g.pacifier(c, b, PINK),
    ][k]


def _level_thumb(k):
    def fn(c):
        col = LEVEL_COLORS[k]
        panel(c, col, r=36)
        _level_glyph(k)(c, (c.w * 0.14, c.h * 0.12, c.w * 0.86, c.h * 0.86))
    return fn


def _story(k):
    def fn(c):
        col = LEVEL_COLORS[k]
        panel(c, col, r=40)
        # the picture fills the upper part; the lower third stays plain for the story text
        c.rect(30, 30, c.w - 34, c.h * 0.6, fill=lighter(col, 0.25), r=26)
        rnd = random.Random(100 + k)
        for _ in range(8):
            c.star(rnd.uniform(50, c.w - 50), rnd.uniform(50, c.h * 0.55), rnd.uniform(6, 14),
                   WHITE + (180,))
        _level_glyph(k)(c, (c.w * 0.3, 44, c.w * 0.7, c.h * 0.58))
        c.rect(30, c.h * 0.64, c.w - 34, c.h - 40, fill=WHITE + (120,), r=20)
    return fn


for _k in range(11):
    add("LevelScreen_Thumb%d.png" % (_k + 1), _level_thumb(_k))
    add("Story_Thumb%d.png" % (_k + 1), _story(_k))

add("LevelScreen_Object1.png", lambda c: g.shell(c, (2, 2, c.w - 2, c.h - 2), PINK, False))
add("LevelScreen_Object2.png", lambda c: g.shell(c, (2, 2, c.w - 2, c.h - 2), PINK, True))


# ================================================================= spa

SPA_FACE = (575, 340)


def _spa_eyes():
    return [(530, 342), (620, 341)]


@recipe("Spa_mommy.png")
def _spa_mommy(c):
    c.place(581, 26)
    head = c.at_design(575, 345)
    eyes = [c.at_design(*e) for e in _spa_eyes()]
    brows = [c.at_design(525, 398), c.at_design(624, 398)]
    ch.mother(c, head, (128, 150), eyes, (26, 18), c.at_design(575, 278), brows=brows,
              nose=c.at_design(575, 318), body_top=c.at_design(0, 170)[1], pregnant=False,
              dress_color=LILAC, neck_w=50, shoulders=240, hem=290)


@recipe("Mommy_Eyeblink.png")
def _spa_blink(c):
    c.place(575, 362)
    ch.mother(c, (0, 0), (1, 1), [c.at_design(*e) for e in _spa_eyes()], (26, 18), (0, 0),
              layer="eyes_closed")


def _dirt(c, color=(150, 110, 70), big=0.15):
    rnd = random.Random(seed_of("dirt%dx%d" % (c.w, c.h)))
    for _ in range(max(3, c.w * c.h // 700)):
        x, y = rnd.uniform(c.w * 0.15, c.w * 0.85), rnd.uniform(c.h * 0.15, c.h * 0.85)
        r = rnd.uniform(2, max(3, min(c.w, c.h) * big))
        c.circle(x, y, r, fill=color + (120,))


for _k in range(1, 5):
    add("SpaView_EyebrowDirt%d.png" % _k,
        (lambda k: lambda c: (c.circle(c.w / 2, c.h / 2, c.w / 2 - 2 - k % 2, fill=(140, 100, 60, 200)),
                              c.circle(c.w * 0.4, c.h * 0.4, 3, fill=(190, 150, 110))))(_k))
add("SpaView_NoseDirt.png", _dirt)
add("SpaView_FaceDirt.png", lambda c: _dirt(c, (130, 100, 70), 0.06))
add("SpaView_EyeDirtL.png", _dirt)
add("SpaView_EyeDirtR.png", _dirt)
add("SpaView_EyeMaskL.png", lambda c: g.eye_pad(c, (1, 1, c.w - 1, c.h - 1)))
add("SpaView_EyeMaskR.png", lambda c: g.eye_pad(c, (1, 1, c.w - 1, c.h - 1)))
add("SpaView_UseTool9.png", lambda c: g.eye_pad(c, (1, 1, c.w - 1, c.h - 1)))
add("SpaView_UseTool9_1.png", lambda c: g.eye_pad(c, (1, 1, c.w - 1, c.h - 1)))


@recipe("SpaUse_Mask1.png")
def _mask(c):
    c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 3, c.h / 2 - 3, fill=(150, 215, 150, 210))
    rnd = random.Random(7)
    for _ in range(40):
        c.circle(rnd.uniform(30, c.w - 30), rnd.uniform(30, c.h - 30), rnd.uniform(4, 12),
                 fill=(120, 195, 125, 200))


@recipe("SpaView_Pimple1.png")
def _pimple(c):
    c.circle(c.w / 2, c.h / 2, c.w / 2 - 1, fill=(230, 110, 110))
    c.circle(c.w / 2, c.h / 2, c.w / 4, fill=(255, 235, 180))


@recipe("SpaView_Penal.png")
def _spa_panel(c):
    c.rect(0, 30, c.w, c.h, fill=(255, 225, 240), r=40)
    c.rect(0, 30, c.w, 70, fill=(240, 170, 205), r=20)
    c.rect(8, 80, c.w - 8, c.h - 8, outline=WHITE, width=4, r=30)


SPA_TOOLS = [
    ("shower", g.shower_head),
    ("towel", lambda c, b: g.towel(c, b, PINK)),
    ("steam", g.steamer),
    ("towel", lambda c, b: g.towel_roll(c, b, SKY)),
    ("nose strip", g.nose_strip),
    ("pimples", lambda c, b: g.pimple_tool(c, b, (b[0] + 8, b[1] + 6))),
    ("eyebrows", lambda c, b: g.tweezers(c, b, (b[0] + 6, b[1] + 6))),
]
# tool 1, the mask jar, is drawn with its in-use picture below
for _k, (_lab, _gl) in enumerate(SPA_TOOLS, 2):
    add("Panel_Tool%d.png" % _k, (lambda gl: lambda c: pick(c, gl))(_gl))
# the tool 6 icon while the strip is held, which is also the icon of the left eye mask
add("Panel_Tool6_1.png", lambda c: pick(c, lambda c, b: g.eye_pad(c, b)))


# Tool 1's in-use picture (220 x 140) lies over its icon (150 x 120) at rest, both centred on
# the slot: the icon sits at (35, 10) inside it. Both draw the same jar at the same place, and
# the brush along the same line to the tip at (10, 40), where the mask is spread, so at rest the
# two read as one jar with its brush.
MASK_ICON_AT = (35, 10)
MASK_BRUSH_TIP = (10, 40)


def _mask_jar(c, ox, oy, reach):
    """The mask jar with its brush; `reach` is how far (0..1) the brush runs to the tip."""
    def draw(l):
        jx0, jy0, jx1, jy1 = ox + 44, oy + 52, ox + 134, oy + 112
        root = (ox + 62, oy + 50)
        end = (MASK_BRUSH_TIP[0] - MASK_ICON_AT[0] + ox, MASK_BRUSH_TIP[1] - MASK_ICON_AT[1] + oy)
        tip = (root[0] + (end[0] - root[0]) * reach, root[1] + (end[1] - root[1]) * reach)
        l.line([root, tip], WOOD, 9)
        l.poly([(tip[0] - 2, tip[1] - 9), (tip[0] + 16, tip[1] - 4), (tip[0] + 14, tip[1] + 9),
                (tip[0] - 4, tip[1] + 7)], fill=(120, 200, 130), outline=darker(GREEN), width=2)
        l.rect(jx0 + 6, jy0 - 14, jx1 - 6, jy0 + 2, fill=WHITE, outline=GREY, width=3, r=4)
        l.rect(jx0, jy0, jx1, jy1, fill=MINT, outline=darker(MINT), width=3, r=12)
        l.ellipse((jx0 + jx1) / 2, jy0 + 32, 24, 12, fill=(120, 200, 130))
    c.sticker(draw, border=6)


# the icon's brush stops inside the icon, 8 from its left edge
add("Panel_Tool1.png", lambda c: _mask_jar(c, 0, 0, (62 - 8.0) / (62 + MASK_ICON_AT[0] - MASK_BRUSH_TIP[0])))
add("SpaView_UseTool1.png", lambda c: _mask_jar(c, MASK_ICON_AT[0], MASK_ICON_AT[1], 1.0))


@recipe("SpaView_UseTool2.png")
def _spa_shower(c):
    # the spray leaves the head at local (45,171), i.e. (45,69) from the top,
    # and falls towards the working point (50,120)
    hx, hy = 45, 69
    c.line([(c.w - 20, c.h - 10), (c.w * 0.7, c.h * 0.55), (hx + 30, hy - 20)], SILVER, 18)
    c.ellipse(hx, hy - 14, 40, 22, fill=SILVER, outline=darker(SILVER, 0.4), width=3)
    c.ellipse(hx, hy - 4, 34, 10, fill=SKY, outline=darker(SKY), width=2)
    for i in range(5):
        c.circle(hx - 20 + i * 10, hy - 4, 2.5, fill=BLUE)


@recipe("SpaView_UseTool3.png")
def _spa_towel(c):
    thing(c, lambda c, b: g.towel(c, b, PINK))


@recipe("SpaView_UseTool4.png")
def _spa_steamer(c):
    # nozzle at local (50,119) = (50,41) from the top; the steam rises from it
    nx, ny = 50, 41
    c.rect(20, 70, c.w - 16, c.h - 6, fill=TEAL, outline=darker(TEAL), width=3, r=20)
    c.line([(70, 80), (nx, ny + 6)], SILVER, 14)
    c.ellipse(nx, ny + 4, 14, 8, fill=SILVER, outline=GREY, width=2)


@recipe("SpaView_UseTool6.png")
def _strip(c):
    g.nose_strip(c, (0, 0, c.w, c.h))


@recipe("SpaView_UseTool7.png")
def _spa_pimple_tool(c):
    # tip at local (15,275) = (15,15) from the top
    g.pimple_tool(c, (0, 0, c.w, c.h), (15, 15))


def _tweezer_pic(pinched):
    def fn(c):
        # the prongs meet at local (15,105) = (15,15) from the top
        g.tweezers(c, (0, 0, c.w, c.h), (15, 15), pinched)
    return fn


add("SpaView_UseTool8.png", _tweezer_pic(False))
add("SpaView_UseTool8_1.png", _tweezer_pic(True))


@recipe("water_drop.png")
def _spa_drop(c):
    c.drop(c.w / 2, 1, c.w - 4, c.h - 2, SKY + (230,), outline=darker(SKY), width=2)
    c.circle(c.w * 0.4, c.h * 0.62, c.w * 0.1, fill=WHITE)


@recipe("WaterDrop.png")
def _drop(c):
    # hangs from its top point
    c.drop(c.w / 2, 1, c.w - 4, c.h - 2, SKY + (230,), outline=darker(SKY), width=2)
    c.circle(c.w * 0.4, c.h * 0.62, c.w * 0.1, fill=WHITE)


# ================================================================= mommy care

@recipe("Mummy_care.png")
def _mummy_care(c, layer="body"):
    c.place(583, 156)
    head = c.at_design(583, 318)
    eyes = [c.at_design(548, 330), c.at_design(618, 330)]
    ch.mother(c, head, (90, 100), eyes, (16, 13), c.at_design(583, 281), layer=layer,
              belly=c.at_design(583, 70) + (110,), body_top=c.at_design(0, 225)[1],
              nose=c.at_design(583, 302), shoulders=140, hem=190)


add("Mummy_careEB.png", lambda c: _mummy_care(c, "eyes_closed"))
add("Mummy_careHair.png", lambda c: _mummy_care(c, "hair"))


@recipe("MummyCareViweMommy.png")
def _mommy_checkup(c, layer="body"):
    c.place(560, 151)
    head = c.at_design(559, 440)
    eyes = [c.at_design(527, 446), c.at_design(591, 446)]
    ch.mother(c, head, (78, 90), eyes, (14, 11), c.at_design(561, 387), layer=layer,
              belly=c.at_design(559, 170) + (120,), body_top=c.at_design(0, 355)[1],
              nose=c.at_design(559, 412), dress_color=SKY, shoulders=130, hem=175)


add("MummyCareViweMommy_EB.png", lambda c: _mommy_checkup(c, "eyes_closed"))
add("MummyCareViweMommy_Hair.png", lambda c: _mommy_checkup(c, "hair"))


@recipe("Stand_mommycare.png")
def _stand(c):
    c.rect(10, 10, c.w - 10, 70, fill=WOOD, outline=darker(WOOD), width=4, r=20)
    for x in (60, c.w - 60):
        c.rect(x - 18, 60, x + 18, c.h - 6, fill=darker(WOOD, 0.1), r=8)


@recipe("TableSide.png")
def _side_table(c):
    c.rect(6, 20, c.w - 6, 60, fill=WOOD, outline=darker(WOOD), width=4, r=14)
    c.rect(c.w / 2 - 20, 55, c.w / 2 + 20, c.h - 20, fill=darker(WOOD, 0.1))
    c.rect(c.w / 2 - 70, c.h - 30, c.w / 2 + 70, c.h - 6, fill=darker(WOOD, 0.15), r=10)


@recipe("FaceDirt.png")
def _face_dirt(c):
    rnd = random.Random(3)
    for _ in range(26):
        c.circle(rnd.uniform(15, c.w - 15), rnd.uniform(12, c.h - 12), rnd.uniform(5, 14),
                 fill=(200, 120, 60, 190))


TABLET_COLORS = [PINK, BLUE, YELLOW, MINT]
for _k, _col in enumerate(TABLET_COLORS, 1):
    add("TabThumb%d.png" % _k, (lambda k, col: lambda c: pick(c, lambda c, b: g.tablet(c, b, col, k)))(_k, _col))

CARE_CATS = [("tablets", g.tablets), ("juice", lambda c, b: g.glass(c, b, ORANGE, straw=RED)),
             ("food", lambda c, b: g.food(c, b, "sandwich")), ("towel", lambda c, b: g.towel(c, b))]
for _k, (_lab, _gl) in enumerate(CARE_CATS, 1):
    add("CareMainThumb%d.png" % _k, (lambda gl: lambda c: pick(c, gl))(_gl))


@recipe("GlassBack.png")
def _glass_back(c):
    # 72 x 82: back wall of the glass; juice (64 x 74) sits centred inside it
    c.rect(1, 1, c.w - 1, c.h - 1, fill=(220, 240, 255, 110), outline=(150, 190, 230, 220), width=3,
           r=8)


@recipe("GlassFront.png")
def _glass_front(c):
    c.rect(1, 1, c.w - 1, c.h - 1, outline=(120, 170, 220, 255), width=3, r=8)
    c.rect(8, 8, 16, c.h - 14, fill=(255, 255, 255, 140), r=4)
    c.rect(1, c.h - 8, c.w - 1, c.h - 1, fill=(150, 190, 230, 200), r=4)


JUICES = [("orange", ORANGE), ("apple", (170, 220, 80)), ("berry", (235, 90, 140)),
          ("grape", PURPLE), ("lemon", YELLOW)]
for _k, (_lab, _col) in enumerate(JUICES, 1):
    add("JuiseThumb%d.png" % _k, (lambda k, col: lambda c: pick(
        c, lambda c, b: g.juice_glass(c, b, col, k - 1)))(_k, _col))
    # progress source: the liquid fills the whole picture
    add("Juice_use%d.png" % _k, (lambda col: lambda c: (
        c.img.paste(col + (235,), (0, 0, c.img.width, c.img.height)),
        c.rect(0, 0, c.w, 6, fill=lighter(col, 0.4) + (235,))))(_col))
    add("StrawUse%d.png" % _k, (lambda col: lambda c: (
        c.rect(2, 0, c.w - 2, c.h, fill=WHITE, outline=darker(RED, 0.1), width=1, r=3),
        [c.rect(2, y, c.w - 2, y + 8, fill=RED) for y in range(4, c.h, 18)]))(_col))

def _bitten(c, food):
    """The food with a bite taken out of its upper right: what is left after the first bite."""
    g.food(c, (2, 2, c.w - 2, c.h - 2), food)
    for (x, y) in ((0.7, 0.22), (0.82, 0.36), (0.58, 0.14)):
        c.circle(c.w * x, c.h * y, min(c.w, c.h) * 0.13, fill=(0, 0, 0, 0))


MOMMY_FOODS = ["sandwich", "soup", "cake", "pear"]
for _k, _f in enumerate(MOMMY_FOODS, 1):
    add("Food_Thumb_%d.png" % _k, (lambda f: lambda c: pick(c, lambda c, b: g.food(c, b, f)))(_f))
    add("Main_FoodUse%d.png" % _k, (lambda f: lambda c: _bitten(c, f))(_f))

add("useTowel.png", lambda c: thing(c, lambda c, b: g.towel(c, b, PINK)))


# ================================================================= mommy checkup

@recipe("Char_mommycarew.png")
def _checkup_bed(c):
    c.rect(10, 40, c.w - 10, c.h - 60, fill=WHITE, outline=GREY, width=5, r=30)
    c.rect(20, 40, 200, 120, fill=lighter(SKY, 0.5), r=30)
    c.rect(10, c.h - 80, c.w - 10, c.h - 50, fill=SILVER, r=10)
    for x in (40, c.w - 40):
        c.rect(x - 12, c.h - 60, x + 12, c.h - 4, fill=GREY, r=6)


@recipe("FivarImg1.png")
def _fever_mother(c):
    for i in range(3):
        c.ellipse(c.w * (0.25 + 0.25 * i), c.h / 2, c.w * 0.11, c.h * 0.35, fill=(240, 80, 80, 150))


@recipe("FivarImg.png")
def _fever_baby(c):
    for i in range(3):
        c.ellipse(c.w * (0.25 + 0.25 * i), c.h / 2, c.w * 0.11, c.h * 0.35, fill=(240, 80, 80, 150))


CHECKUP_TOOLS = [
    ("thermo", lambda c, b: g.thermometer(c, b)),
    ("fever", lambda c, b: g.fever_pad(c, b)),
    ("tissue", g.tissue),
    ("heart", g.heart_monitor),
    ("tablets", g.tablets),
    ("water", lambda c, b: g.glass(c, b, SKY)),
    ("oxygen", g.oxygen),
    ("cream", lambda c, b: g.cream_tube(c, b)),
    ("scan", g.probe),
    ("pressure", g.bp_monitor),
    ("syrup", lambda c, b: g.syrup_with_spoon(c, b)),
]
for _k, (_lab, _gl) in enumerate(CHECKUP_TOOLS, 1):
    add("mommycareThumb%d.png" % _k, (lambda gl: lambda c: pick(c, gl))(_gl))


@recipe("Usethermometer.png")
def _use_thermo(c):
    # the reading sits at (w/2+45, h/2+50), the upper right: the display is there
    g.thermometer(c, (0, 0, c.w, c.h))
    dx, dy = c.w / 2 + 45, c.h / 2 - 50
    c.rect(dx - 26, dy - 16, dx + 26, dy + 16, fill=NAVY, outline=WHITE, width=2, r=6)


def _reading(c, k):
    """The thermometer's display: k of eight bars lit, from green (fine) up to red (warm)."""
    for i in range(8):
        x = 3 + i * 4.3
        top = c.h - 4 - (c.h - 8) * (0.35 + 0.65 * i / 7.0)
        lit = i < k
        col = mix(GREEN, RED, i / 7.0) if lit else (70, 80, 110)
        c.rect(x, top, x + 3.2, c.h - 4, fill=col, r=1)


for _k in range(1, 9):
    add("TempImg%d.png" % _k, (lambda k: lambda c: _reading(c, k))(_k))

add("UseFever.png", lambda c: thing(c, lambda c, b: g.fever_pad(c, b)))
add("UseNepkeen.png", lambda c: thing(c, g.tissue))


@recipe("BackFream.png")
def _monitor_back(c):
    c.rect(2, 2, c.w - 2, c.h - 2, fill=NAVY, outline=SILVER, width=6, r=18)
    c.heart(60, 60, 26, RED)
    c.line([(28, 110), (44, 110), (52, 96), (62, 124), (70, 110), (92, 110)], GREEN, 4)
    c.rect(c.w * 0.45, 16, c.w - 16, c.h - 16, fill=(10, 30, 40), r=10)


@recipe("RtingOBJ.png")
def _trace(c):
    pts = []
    for i in range(0, c.w + 1, 4):
        ph = (i % 95) / 95.0
        y = c.h / 2
        if 0.4 < ph < 0.45:
            y -= (ph - 0.4) / 0.05 * c.h * 0.4
        elif 0.45 <= ph < 0.5:
            y = c.h / 2 - c.h * 0.4 + (ph - 0.45) / 0.05 * c.h * 0.7
        elif 0.5 <= ph < 0.55:
            y = c.h / 2 + c.h * 0.3 - (ph - 0.5) / 0.05 * c.h * 0.3
        pts.append((i, y))
    c.line(pts, (80, 255, 120), 4)


@recipe("upeerFreamRting.png")
def _monitor_top(c):
    # it is also the clipping stencil: the window is faint glass (alpha 30),
    # never a hole, so the trace shows through all of it
    c.rect(0, 0, c.w, c.h, fill=(200, 230, 255, 30))
    c.rect(1, 1, c.w - 1, c.h - 1, outline=SILVER, width=6, r=12)
    c.ellipse(c.w * 0.3, c.h * 0.2, c.w * 0.2, c.h * 0.08, fill=(255, 255, 255, 80))


@recipe("Tray.png")
def _tray(c):
    c.rect(2, 14, c.w - 2, c.h - 4, fill=SILVER, outline=darker(SILVER, 0.35), width=4, r=16)
    c.rect(16, 22, c.w - 16, c.h - 14, fill=lighter(SILVER, 0.5), r=10)


@recipe("UseHeartRatecabel.png")
def _hr_cable(c):
    # anchor (0.1, 0.5): the sensor is at the left end, the cable runs right
    sx, sy = c.w * 0.1, c.h / 2
    c.line([(sx, sy), (c.w * 0.5, sy + 12), (c.w - 1, sy - 6)], DARK, 10)
    c.circle(sx, sy, c.h * 0.42, fill=BLUE, outline=darker(BLUE), width=3)
    c.circle(sx, sy, c.h * 0.18, fill=WHITE)


@recipe("Water_mommyCare.png")
def _water(c):
    c.img.paste((140, 200, 255, 230), (0, 0, c.img.width, c.img.height))
    c.rect(0, 0, c.w, 6, fill=(200, 230, 255, 230))


@recipe("Oxygen_white_image.png")
def _mist(c):
    for (x, y, r) in ((0.3, 0.5, 0.28), (0.55, 0.4, 0.3), (0.72, 0.58, 0.24), (0.45, 0.65, 0.25)):
        c.circle(c.w * x, c.h * y, min(c.w, c.h) * r, fill=(255, 255, 255, 150))


@recipe("oxygenPiep.png")
def _oxygen_pipe(c):
    # anchor (0.1, 0.5): the mask is at the left end
    mx, my = c.w * 0.1, c.h / 2
    c.line([(mx, my), (c.w * 0.5, my + 10), (c.w - 1, my - 4)], (90, 150, 200), 12)
    c.ellipse(mx, my, c.h * 0.6, c.h * 0.46, fill=lighter(MINT, 0.3), outline=darker(MINT), width=3)


for _k in range(1, 5):
    add("MB_Cream%d.png" % _k, (lambda k: lambda c: [
        c.ellipse(c.w / 2, c.h / 2, c.w * (0.2 + 0.07 * k), c.h * (0.2 + 0.07 * k),
                  fill=(255, 250, 245, 120 + 30 * k)),
        c.ellipse(c.w * 0.4, c.h * 0.4, c.w * 0.1, c.h * 0.08, fill=WHITE)])(_k))


@recipe("Usetube.png")
def _tube(c):
    # the nozzle is the left end, where the cream comes out
    g.cream_tube(c, (0, 0, c.w, c.h))


@recipe("Use_Toolno9.png")
def _ultrasound(c):
    # the working point is at local (20, 20) and the finger holds (20, 120); at rest at
    # (1300, 60) the picture's top 27 rows left of x 173 lie over the monitor's lower edge,
    # so only the round top of the head reaches up there (it covers the working point); the
    # handle runs down-right to where the finger is, and the cable leaves to the right
    c.line([(150, 150), (300, 190), (460, 150), (600, 200), (c.w - 6, 170)], DARK, 12)
    c.line([(34, 64), (160, 150)], lighter(BLUE, 0.3), 46)
    c.line([(40, 68), (150, 144)], lighter(BLUE, 0.6), 14)
    c.circle(160, 150, 26, fill=darker(BLUE, 0.1))
    c.ellipse(22, 36, 20, 18, fill=SILVER, outline=darker(SILVER, 0.4), width=4)
    c.ellipse(20, 32, 11, 9, fill=SKY, outline=BLUE, width=3)


@recipe("Frant.png")
def _sono_front(c):
    # the screen's control side: placed 97 right of and 2 below the screen back, so the image
    # (300 wide on the back's centre) ends 173 in from this picture's left edge; left of that
    # all stays clear, and the casing with its knobs closes the monitor's right side
    x0, body = 174, (60, 70, 90)
    c.rect(x0, 0, c.w - 4, 297, fill=body, outline=SILVER, width=8, r=24)
    c.rect(x0, 8, x0 + 30, 289, fill=body)
    for i, col in enumerate((GREEN, YELLOW, SKY)):
        c.circle(x0 + 30, 70 + i * 56, 12, fill=col, outline=DARK, width=3)
    c.rect(x0 + 14, 236, x0 + 46, 262, fill=DARK, r=6)


@recipe("Down.png")
def _sono_back(c):
    c.rect(2, 2, c.w - 2, c.h - 2, fill=(60, 70, 90), outline=SILVER, width=8, r=24)


def _sono(k):
    def fn(c):
        c.rect(0, 0, c.w, c.h, fill=(15, 15, 25), r=10)
        c.poly([(c.w / 2, 6), (c.w - 20, c.h - 10), (20, c.h - 10)], fill=(40, 40, 55))
        bob = (k % 2) * 4
        col = (200, 200, 210)
        c.circle(c.w / 2 - 30, c.h * 0.5 - bob, 38, fill=col)
        c.ellipse(c.w / 2 + 30, c.h * 0.62 - bob, 50, 34, fill=col)
        c.circle(c.w / 2 - 40, c.h * 0.47 - bob, 5, fill=(40, 40, 55))
        c.heart(c.w / 2 + 35, c.h * 0.6 - bob, 8 + k, RED)
    return fn


for _k in range(1, 5):
    add("SonoGphybaby%d.png" % _k, _sono(_k))


@recipe("MChekupBloodPressure.png")
def _bp(c):
    c.rect(4, 4, c.w - 4, c.h - 4, fill=WHITE, outline=NAVY, width=6, r=28)
    c.circle(150, 150, 100, fill=lighter(SKY, 0.5), outline=NAVY, width=6)
    for i in range(9):
        a = math.radians(150 + 240 * i / 8)
        c.line([(150 + math.cos(a) * 80, 150 + math.sin(a) * 80),
                (150 + math.cos(a) * 95, 150 + math.sin(a) * 95)], NAVY, 4)
    c.line([(150, 150), (200, 100)], RED, 6)
    # the gauge bar is a child at local (308,96): a slot for it at the right
    gx, gy = 308, c.h - 96
    c.rect(gx - 22, gy - 76, gx + 22, gy + 76, fill=(230, 235, 245), outline=NAVY, width=3, r=8)


@recipe("MchekupBrightnessControler.png")
def _bp_fill(c):
    # progress source: the fill covers the whole picture
    for y in range(c.h):
        col = mix(RED, GREEN, y / float(c.h))
        c.rect(0, y, c.w, y + 1, fill=col)


@recipe("SpooneUse.png")
def _spoon(c):
    # bowl at the lower left: the syrup sits at local (16,12) = (16,38) from the top
    c.line([(30, 30), (c.w - 8, 12)], darker(SILVER, 0.2), 9)
    c.ellipse(22, 32, 20, 14, fill=SILVER, outline=darker(SILVER, 0.4), width=2)


@recipe("syrup.png")
def _syrup(c):
    c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 1, c.h / 2 - 1, fill=(240, 120, 40, 230))
    c.ellipse(c.w * 0.35, c.h * 0.35, c.w * 0.12, c.h * 0.12, fill=WHITE)


add("UseSyrap.png", lambda c: thing(c, lambda c, b: g.syrup_bottle(c, b)))


# ================================================================= baby pictures

# BabyC_Baby: eyes at centre+(-11,+78), mouth at centre+(-10,+24)
def _baby_main(c, layer="body"):
    cx, cy = c.w / 2, c.h / 2
    eyes_y = cy - 78
    eyes = [(cx - 11 - 32, eyes_y), (cx - 11 + 32, eyes_y)]
    ch.baby(c, (cx - 10, cy - 70), (108, 100), eyes, (16, 18), layer=layer,
            body=(cx - 10, cy + 15, c.h - 6, 190))


add("BabyC_Baby.png", _baby_main)


def _baby_checkup(c, layer="body"):
    c.place(554, 268)
    eyes = [c.at_design(510, 339), c.at_design(574, 339)]
    ch.baby(c, c.at_design(542, 330), (104, 96), eyes, (15, 17), layer=layer, onesie=MINT,
            body=(c.at_design(550, 0)[0], c.at_design(0, 245)[1], c.h - 6, 190))


add("Babychakeup_baby.png", _baby_checkup)
add("BabyChakupShadow.png", lambda c: _baby_checkup(c, "shadow"))


def _baby_dressup(c):
    c.place(537, 317)
    eyes = [c.at_design(510, 347), c.at_design(574, 347)]
    ch.baby(c, c.at_design(542, 330), (104, 96), eyes, (15, 17), onesie=WHITE,
            body=(c.at_design(545, 0)[0], c.at_design(0, 245)[1], c.h - 6, 190))


add("Baby_Dressup.png", _baby_dressup)


@recipe("CommanEye_Close.png")
def _baby_eyes_closed(c):
    ch.baby(c, (0, 0), (1, 1), [(c.w / 2 - 32, c.h / 2), (c.w / 2 + 32, c.h / 2)], (16, 18),
            layer="eyes_closed")


@recipe("Eye_Close_dressup.png")
def _dress_eyes_closed(c):
    c.place(542, 347)
    ch.baby(c, (0, 0), (1, 1), [c.at_design(510, 347), c.at_design(574, 347)], (15, 17),
            layer="eyes_closed")


EXPRESSIONS = {1: "neutral", 2: "happy", 3: "uneasy", 4: "eating"}
for _k, _kind in EXPRESSIONS.items():
    # the mouth target is at centre+(-10,+24), the picture at centre+(-13,+27)
    add("FaceExpartion_%d.png" % _k, (lambda kind: lambda c: ch.expression(
        c, (c.w / 2 + 3, c.h / 2 + 3), kind, 24))(_kind))
for _k in (1, 3, 4):
    add("FaceExpartion_D_%d.png" % _k, (lambda kind: lambda c: ch.expression(
        c, (c.w / 2, c.h / 2), kind, 24))(EXPRESSIONS[_k]))


# ================================================================= baby care

@recipe("BabyC_Bad.png")
def _baby_bed(c):
    c.rect(10, 60, c.w - 10, c.h - 30, fill=(255, 235, 245), outline=ROSE, width=6, r=40)
    c.rect(0, 20, 40, c.h - 10, fill=WOOD, r=16)
    c.rect(c.w - 40, 20, c.w, c.h - 10, fill=WOOD, r=16)
    c.rect(10, c.h - 70, c.w - 10, c.h - 30, fill=PINK, r=20)


@recipe("BabyC_pillow.png")
def _pillow(c):
    c.rect(6, 10, c.w - 6, c.h - 10, fill=WHITE, outline=lighter(BLUE, 0.3), width=5, r=45)


SIDE_TOOLS = [("lotion", lambda c, b: g.lotion(c, b)), ("powder", lambda c, b: g.powder(c, b)),
              ("milk", lambda c, b: g.milk_bottle(c, b)), ("pacifier", lambda c, b: g.pacifier(c, b))]
for _k, (_lab, _gl) in enumerate(SIDE_TOOLS, 1):
    # tools 1-3 are also the dragged pictures; the powder leaves the top edge of #2
    add("BabyC_SideThumb%d.png" % _k, (lambda gl: lambda c: pick(c, gl))(_gl))


@recipe("BabyC_Lotion.png")
def _lotion_patch(c):
    c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 3, c.h / 2 - 3, fill=(255, 255, 255, 170))
    c.ellipse(c.w * 0.4, c.h * 0.4, c.w * 0.15, c.h * 0.12, fill=(255, 255, 255, 220))


@recipe("BabyC_LotionDrop.png")
def _lotion_drop(c):
    c.drop(c.w / 2, 1, c.w - 4, c.h - 2, (250, 250, 255), outline=GREY, width=2)


PACIFIER_COLORS = [PINK, BLUE, YELLOW, MINT, PURPLE]
for _k, _col in enumerate(PACIFIER_COLORS, 1):
    add("BabyC_pacifier_Thumb%d.png" % _k, (lambda col: lambda c: tile(
        c, col, lambda c, b: g.pacifier(c, b, col)))(_col))
    add("BabyC_SideUse%d.png" % _k, (lambda col: lambda c: g.pacifier(c, (0, 0, c.w, c.h), col))(_col))

for _k in range(1, 6):
    # the milk goes down frame by frame
    add("Sleeping_MilkUse%d.png" % _k, (lambda k: lambda c: thing(
        c, lambda c, b: g.milk_bottle(c, b, level=1.0 - 0.22 * (k - 1))))(_k))


# ================================================================= baby checkup

BABY_CHECKUP_TOOLS = [
    ("towel", lambda c, b: g.towel(c, b, SKY)), ("heart", lambda c, b: g.cable(c, b)),
    ("thermo", lambda c, b: g.thermometer(c, b)), ("fever", lambda c, b: g.fever_pad(c, b)),
    ("towel", lambda c, b: g.towel_roll(c, b, PINK)), ("tablet", lambda c, b: g.pill(c, b)),
    ("syrup", lambda c, b: g.syrup_with_spoon(c, b)),
]
for _k, (_lab, _gl) in enumerate(BABY_CHECKUP_TOOLS, 1):
    add("BabyChakupThumb%d.png" % _k, (lambda gl: lambda c: pick(c, gl))(_gl))


@recipe("BabyChekupBed.png")
def _exam_bed(c):
    c.rect(10, 40, c.w - 10, c.h - 80, fill=lighter(MINT, 0.5), outline=darker(MINT), width=6, r=40)
    for x in (50, c.w - 50):
        c.rect(x - 14, c.h - 90, x + 14, c.h - 6, fill=GREY, r=6)


@recipe("BedUpperpart.png")
def _bed_top(c):
    c.rect(6, 20, c.w - 6, c.h - 20, fill=lighter(MINT, 0.3), outline=darker(MINT), width=5, r=50)


@recipe("BabyChakupwaterdrop.png")
def _drip(c):
    c.drop(c.w / 2, 1, c.w - 4, c.h - 2, (180, 230, 180, 230), outline=darker(GREEN), width=2)


# ================================================================= baby food

BABY_FOODS = ["banana", "apple", "carrot", "porridge", "cookie", "egg", "melon", "juice"]
for _k, _f in enumerate(BABY_FOODS, 1):
    add("Food_ThumbSidePanel_%d.png" % _k, (lambda f: lambda c: pick(
        c, lambda c, b: g.food(c, b, f)))(_f))


@recipe("FoodChair.png")
def _chair(c):
    c.rect(40, 10, c.w - 40, c.h * 0.6, fill=lighter(RED, 0.3), outline=darker(RED), width=6, r=60)
    c.rect(20, c.h * 0.5, c.w - 20, c.h * 0.6, fill=WOOD, r=10)
    for x in (60, c.w - 60):
        c.line([(x, c.h * 0.6), (x + (-30 if x < c.w / 2 else 30), c.h - 8)], WOOD, 18)


@recipe("FoodEatTable.png")
def _eat_table(c):
    c.rect(4, 10, c.w - 4, 70, fill=WOOD, outline=darker(WOOD), width=5, r=20)
    for x in (60, c.w - 60):
        c.rect(x - 16, 60, x + 16, c.h - 4, fill=darker(WOOD, 0.1), r=6)


@recipe("Food_popup1.png")
def _thought(c):
    for (x, y, r) in ((0.3, 0.5, 0.3), (0.55, 0.38, 0.32), (0.72, 0.55, 0.26), (0.5, 0.62, 0.3)):
        c.circle(c.w * x, c.h * y, c.h * r + 6, fill=GREY)
    for (x, y, r) in ((0.3, 0.5, 0.3), (0.55, 0.38, 0.32), (0.72, 0.55, 0.26), (0.5, 0.62, 0.3)):
        c.circle(c.w * x, c.h * y, c.h * r, fill=WHITE)


add("Food_popup2.png", lambda c: c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, fill=WHITE,
                                           outline=GREY, width=3))
add("Food_popup3.png", lambda c: c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, fill=WHITE,
                                           outline=GREY, width=2))


@recipe("Food_plate.png")
def _plate(c):
    c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 4, fill=WHITE, outline=GREY, width=4)
    c.ellipse(c.w / 2, c.h / 2, c.w * 0.34, c.h * 0.28, outline=lighter(SKY, 0.2), width=3)


# ================================================================= bath

@recipe("Bath_Tab_back.png")
def _tub_back(c):
    c.rect(6, 30, c.w - 6, c.h - 6, fill=WHITE, outline=lighter(BLUE, 0.2), width=6, r=70)
    c.ellipse(c.w / 2, 50, c.w / 2 - 20, 30, fill=lighter(SKY, 0.3))


@recipe("Bath_Tab_front.png")
def _tub_front(c):
    c.rect(4, 10, c.w - 4, c.h - 6, fill=WHITE, outline=lighter(BLUE, 0.2), width=6, r=60)
    for i in range(10):
        c.circle(40 + i * 52, 16, 20, fill=(255, 255, 255, 230), outline=lighter(SKY, 0.3), width=3)


@recipe("Bath_Tab_front1.png")
def _tub_front1(c):
    c.rect(4, 4, c.w - 4, c.h - 4, fill=lighter(SKY, 0.4), outline=lighter(BLUE, 0.2), width=5, r=40)
    for x in (60, c.w - 60):
        c.rect(x - 24, c.h - 30, x + 24, c.h - 4, fill=YELLOW, r=10)


BATH_STEPS = [("shampoo", lambda c, b: g.shampoo(c, b)), ("soap", lambda c, b: g.soap(c, b)),
              ("towel", lambda c, b: g.towel(c, b, YELLOW))]
for _k, (_lab, _gl) in enumerate(BATH_STEPS, 1):
    add("Bath_Thumb_SidePenal%d.png" % _k, (lambda gl: lambda c: pick(c, gl))(_gl))


@recipe("Bath_Shawer.png")
def _bath_shower(c):
    # anchor (0.5, 0.1); the head is at the bottom and the water leaves 70 below
    # the anchor, where the hit box works; the hose runs off the top
    w, h = c.w, c.h
    c.line([(w / 2, 0), (w / 2, h - 80)], SILVER, 22)
    c.line([(w / 2, 0), (w / 2, h - 80)], lighter(SILVER, 0.4), 8)
    c.poly([(w / 2 - 24, h - 100), (w / 2 + 24, h - 100), (w - 8, h - 16), (8, h - 16)], fill=SILVER,
           outline=darker(SILVER, 0.4), width=4)
    c.rect(8, h - 22, w - 8, h - 3, fill=SKY, outline=darker(SKY), width=3, r=8)
    for i in range(7):
        c.circle(20 + i * (w - 40) / 6.0, h - 12, 3, fill=BLUE)


@recipe("Bath_ThumbPlat.png")
def _bath_tray(c):
    # the tray rests with its centre at design x 1022: its right 20 stay clear, so that the
    # card ends inside a 1136-wide screen; the tools on it span local x 78..208
    x0, x1 = 62, c.w - 20
    c.rect(x0, 40, x1, c.h - 10, fill=lighter(TEAL, 0.4), outline=darker(TEAL), width=5, r=30)
    c.rect(x0 + 14, c.h - 40, x1 - 14, c.h - 18, fill=lighter(TEAL, 0.7), r=10)


add("Bath_ShampooThumb.png", lambda c: thing(c, lambda c, b: g.shampoo(c, b)))
add("Bath_SoapThumb.png", lambda c: thing(c, lambda c, b: g.soap(c, b)))
add("Bath_SoapUse.png", lambda c: thing(c, lambda c, b: g.soap(c, b)))
add("Bath_Towel_Thumb.png", lambda c: thing(c, lambda c, b: g.towel(c, b, YELLOW)))
add("Bath_TowelUse.png", lambda c: thing(c, lambda c, b: g.towel(c, b, YELLOW)))
add("Bath_Toy_1_Thumb.png", lambda c: pick(c, lambda c, b: g.duck(c, b)))
add("Bath_Toy_2_Thumb.png", lambda c: pick(c, lambda c, b: g.boat(c, b)))
add("Bath_Water_Toy_1.png", lambda c: thing(c, lambda c, b: g.duck(c, b)))
add("Bath_Water_Toy_2.png", lambda c: thing(c, lambda c, b: g.boat(c, b)))


@recipe("Main_ShampooUSe.png")
def _shampoo_use(c):
    # the game flips it: the nozzle drawn at the upper right shows at the upper left
    g.shampoo(c, (0, 0, c.w, c.h), nozzle_right=True)


@recipe("BabyC_Babble.png")
def _foam(c):
    c.circle(c.w / 2, c.h / 2, c.w / 2 - 3, fill=(255, 255, 255, 230), outline=lighter(SKY, 0.1), width=4)
    c.circle(c.w * 0.36, c.h * 0.36, c.w * 0.1, fill=WHITE)


# ================================================================= mommy dress-up

DRESS_HEAD = (596, 450)


def _mom_dress_head(c):
    return c.at_design(*DRESS_HEAD)


@recipe("MDressUPMom.png")
def _dress_mom(c):
    c.place(598, 360)
    eyes = [c.at_design(574, 462), c.at_design(602, 462)]
    ch.mother(c, _mom_dress_head(c), (46, 52), eyes, (9, 8), c.at_design(588, 428),
              belly=c.at_design(600, 190) + (70,), body_top=c.at_design(0, 392)[1],
              nose=c.at_design(588, 445), dress_color=(235, 235, 245), eye_holes=True, neck_w=14,
              shoulders=62, hem=140, sleeves=SKIN)
    # ear lobes where the earrings hang
    for (x, y) in ((560, 433), (625, 439)):
        px, py = c.at_design(x, y)
        c.circle(px, py, 5, fill=SKIN, outline=darker(SKIN, 0.25), width=1.5)


@recipe("MDressWhitePart.png")
def _eye_white(c):
    c.place(588, 462)
    for x in (574, 602):
        px, py = c.at_design(x, 462)
        c.ellipse(px, py, 11, 10, fill=WHITE)


@recipe("MDressEyeball.png")
def _eyeball(c):
    # one picture behind both eye holes: a pupil under each
    c.place(588, 461)
    for x in (574, 602):
        px, py = c.at_design(x + 2, 461)
        c.circle(px, py, 5, fill=DARK)
        c.circle(px + 1.5, py - 1.5, 1.5, fill=WHITE)


@recipe("MDressUPChair.png")
def _dress_chair(c):
    c.rect(10, 30, c.w - 10, c.h - 50, fill=lighter(PURPLE, 0.3), outline=darker(PURPLE), width=6, r=50)
    for x in (50, c.w - 50):
        c.rect(x - 14, c.h - 60, x + 14, c.h - 4, fill=WOOD, r=6)


DRESS_CATS = [("hair", lambda c, b: g.hair_icon(c, b)), ("earrings", lambda c, b: g.earring(c, b)),
              ("dress", lambda c, b: g.dress(c, b)), ("necklace", lambda c, b: g.necklace(c, b))]
for _k, (_lab, _gl) in enumerate(DRESS_CATS, 1):
    add("MDressUPThumb%d.png" % _k, (lambda gl: lambda c: tile(c, PURPLE, gl))(_gl))

HAIR_COLORS = [HAIR, (60, 40, 30), (240, 200, 100), (200, 90, 50), (150, 90, 200)]
JEWEL_COLORS = [YELLOW, SILVER, PINK, SKY, RED]
DRESS_COLORS = [ROSE, SKY, YELLOW, MINT, PURPLE]

for _k in range(5):
    add("MDressUPHThumb%d.png" % (_k + 1), (lambda k: lambda c: tile(
        c, LILAC, lambda c, b: g.hair_icon(c, b, HAIR_COLORS[k], k)))(_k))
    add("MDressUPEThumb%d.png" % (_k + 1), (lambda k: lambda c: tile(
        c, LILAC, lambda c, b: g.earring(c, b, JEWEL_COLORS[k], k)))(_k))
    add("MDressUPDThumb%d.png" % (_k + 1), (lambda k: lambda c: tile(
        c, LILAC, lambda c, b: g.dress(c, b, DRESS_COLORS[k])))(_k))
    add("MDressUPNThumb%d.png" % (_k + 1), (lambda k: lambda c: tile(
        c, LILAC, lambda c, b: g.necklace(c, b, JEWEL_COLORS[k], JEWEL_COLORS[(k + 2) % 5])))(_k))


def _worn_hair(k):
    def fn(c):
        c.place(586, 412)
        ch.hair_style(c, c.at_design(*DRESS_HEAD), (46, 52), k, HAIR_COLORS[k])
    return fn


def _worn_earrings(k):
    def fn(c):
        c.place(588, 436)
        for (x, y) in ((560, 433), (625, 439)):
            px, py = c.at_design(x, y)
            g.earring(c, (px - 14, py - 2, px + 14, py + 30), JEWEL_COLORS[k], k)
    return fn


def _worn_dress(k):
    def fn(c):
        g.dress(c, (10, 4, c.w - 10, c.h - 2), DRESS_COLORS[k])
    return fn


def _worn_necklace(k):
    def fn(c):
        g.necklace(c, (20, 2, c.w - 20, c.h - 10), JEWEL_COLORS[k], JEWEL_COLORS[(k + 2) % 5])
    return fn


for _k in range(5):
    add("MDressUPHairUse%d.png" % (_k + 1), _worn_hair(_k))
    add("MDressUPEarringsUse%d.png" % (_k + 1), _worn_earrings(_k))
    add("MDressUPDressUse%d.png" % (_k + 1), _worn_dress(_k))
    add("MDressUPNecklessUse%d.png" % (_k + 1), _worn_necklace(_k))


# ================================================================= baby dress-up

CAP_COLORS = [BLUE, RED, GREEN, YELLOW, PURPLE]
GLASS_FRAMES = [RED, BLUE, PINK, ORANGE, GREEN]
CLOTH_COLORS = [GREEN, ORANGE, SKY, PINK, YELLOW]

add("MainThumb1.png", lambda c: tile(c, SKY, lambda c, b: g.cap(c, b)))
add("MainThumb2.png", lambda c: tile(c, SKY, lambda c, b: g.sunglasses(c, b)))
add("MainThumb3.png", lambda c: tile(c, SKY, lambda c, b: g.shirt(c, b)))

for _k in range(5):
    add("Dressup_CapThumb%d.png" % (_k + 1), (lambda k: lambda c: tile(
        c, YELLOW, lambda c, b: g.cap(c, b, CAP_COLORS[k])))(_k))
    add("Dressup_SunGlassesThumb%d.png" % (_k + 1), (lambda k: lambda c: tile(
        c, YELLOW, lambda c, b: g.sunglasses(c, b, DARK, GLASS_FRAMES[k])))(_k))
    add("Dressup_ClothThumb%d.png" % (_k + 1), (lambda k: lambda c: tile(
        c, YELLOW, lambda c, b: g.shirt(c, b, CLOTH_COLORS[k])))(_k))
    add("Dressup_CapUSE%d.png" % (_k + 1), (lambda k: lambda c: g.cap(
        c, (0, 0, c.w, c.h), CAP_COLORS[k]))(_k))
    # worn 16 pts above the eyes: the lenses sit low in the picture to cover them
    add("Dressup_SunGlassesUSE%d.png" % (_k + 1), (lambda k: lambda c: g.sunglasses(
        c, (0, 16, c.w, c.h), DARK, GLASS_FRAMES[k], lens=0.36))(_k))


def _worn_cloth(k):
    def fn(c):
        # placed 38 pts right of and 217 below the body's centre: line the shirt up with the body
        c.place(575, 100)
        x, top = c.at_design(545, 234)
        bottom = c.at_design(0, 80)[1]
        g.shirt(c, (x - 135, max(0, top), x + 135, bottom), CLOTH_COLORS[k])
    return fn


for _k in range(5):
    add("Dressup_ClothUSE%d.png" % (_k + 1), _worn_cloth(_k))


# ================================================================= play room

@recipe("Baby_Shadow.png")
def _shadow(c):
    c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 4, fill=(30, 40, 60, 80))


add("Room_Mini_Game1_Thumb.png", lambda c: tile(
    c, GREEN, lambda c, b: (g.shape(c, (b[0], b[1], (b[0] + b[2]) / 2, (b[1] + b[3]) / 2), "star", YELLOW),
                            g.shape(c, ((b[0] + b[2]) / 2, b[1], b[2], (b[1] + b[3]) / 2), "heart", PINK),
                            g.shape(c, (b[0] + (b[2] - b[0]) / 4, (b[1] + b[3]) / 2, b[2] - (b[2] - b[0]) / 4,
                                        b[3]), "triangle", BLUE))))
add("Room_Mini_Game2_Thumb.png", lambda c: tile(
    c, ORANGE, lambda c, b: [c.drop(b[0] + (b[2] - b[0]) * (0.2 + 0.3 * i), b[1] + 6,
                                    (b[2] - b[0]) * 0.26, (b[3] - b[1]) * 0.8, col,
                                    outline=darker(col), width=2)
                             for i, col in enumerate((RED, YELLOW, BLUE))]))
add("Room_Toy_1_Thumb.png", lambda c: pick(c, g.monkey))
add("Room_Toy_2_Thumb.png", lambda c: pick(c, g.ball))


# ================================================================= sleeping

@recipe("SleepingLeftSton.png")
def _stone_l(c):
    c.rect(10, 60, c.w - 10, c.h - 6, fill=(150, 150, 190), outline=(100, 100, 140), width=6, r=60)
    c.rect(30, 70, c.w - 30, 100, fill=(180, 180, 215), r=14)


@recipe("SleepingRightSton.png")
def _stone_r(c):
    c.rect(10, 60, c.w - 10, c.h - 6, fill=(150, 150, 190), outline=(100, 100, 140), width=6, r=60)
    c.rect(30, 70, c.w - 30, 100, fill=(180, 180, 215), r=14)


@recipe("Sleeping_bedpart1.png")
def _bed1(c):
    c.rect(6, 10, c.w - 6, c.h - 10, fill=(120, 90, 160), outline=(80, 60, 120), width=6, r=40)
    c.rect(30, 30, c.w - 30, c.h - 60, fill=(240, 235, 255), r=30)


@recipe("Sleeping_bedpart2.png")
def _bed2(c):
    c.rect(4, 8, c.w - 4, c.h - 8, fill=(120, 90, 160), outline=(80, 60, 120), width=6, r=30)


@recipe("Sleeping_bedpart3.png")
def _bed3(c):
    c.rect(6, 6, c.w - 6, c.h - 6, fill=(140, 110, 180), outline=(80, 60, 120), width=6, r=60)
    c.star(c.w / 2, c.h / 2, 40, (255, 240, 150))


@recipe("Sleeping_bedpart4.png")
def _blanket(c):
    c.rect(4, 6, c.w - 4, c.h - 6, fill=(160, 200, 255), outline=(90, 130, 200), width=6, r=40)
    rnd = random.Random(11)
    for _ in range(12):
        c.star(rnd.uniform(40, c.w - 40), rnd.uniform(30, c.h - 30), rnd.uniform(8, 14), WHITE)


add("Sleeping_pacifierTHumb.png", lambda c: pick(c, lambda c, b: g.pacifier(c, b, PINK)))
add("Sleeping_pacifierUse.png", lambda c: g.pacifier(c, (0, 0, c.w, c.h), PINK))
add("Sleeping_milk bottleThumb.png", lambda c: pick(c, lambda c, b: g.milk_bottle(c, b)))
def _sleep_mask(c, b):
    x0, y0, x1, y1 = b
    w, h = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    c.line([(x0, cy), (x1, cy)], DARK, max(2, h / 16))
    for s in (-1, 1):
        c.ellipse(cx + s * w * 0.22, cy, w * 0.24, h * 0.42, fill=PURPLE, outline=darker(PURPLE),
                  width=max(2, h / 22))
        # closed sleepy eyes on the mask
        c.arc(cx + s * w * 0.22, cy - h * 0.08, w * 0.12, h * 0.15, 20, 160, WHITE, max(2, h / 22))


add("EyeMaskThumb.png", lambda c: pick(c, _sleep_mask))
add("SleepingEyeMaskUse.png", lambda c: _sleep_mask(c, (2, 2, c.w - 2, c.h - 2)))


@recipe("Sleeping_MusicPlay_Shadow.png")
def _player_shadow(c):
    c.ellipse(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, fill=(20, 20, 50, 90))


@recipe("Sleeping_MusicPlay.png")
def _player(c):
    c.rect(6, 20, c.w - 6, c.h - 6, fill=(255, 200, 120), outline=darker(ORANGE), width=5, r=24)
    c.circle(c.w * 0.3, c.h * 0.55, 28, fill=darker(ORANGE, 0.2), outline=DARK, width=3)
    c.circle(c.w * 0.3, c.h * 0.55, 10, fill=DARK)
    g.note(c, (c.w * 0.56, c.h * 0.3, c.w * 0.9, c.h * 0.75), NAVY)
    c.rect(c.w * 0.4, 4, c.w * 0.6, 24, fill=darker(ORANGE), r=6)


def _note_texture(k):
    def fn(c):
        b = (2, 2, c.w - 2, c.h - 2)
        if k % 2:
            g.note(c, b, WHITE)
        else:
            c.ellipse(c.w * 0.28, c.h * 0.78, c.w * 0.2, c.h * 0.15, fill=WHITE)
            c.ellipse(c.w * 0.72, c.h * 0.7, c.w * 0.2, c.h * 0.15, fill=WHITE)
            c.line([(c.w * 0.45, c.h * 0.78), (c.w * 0.45, c.h * 0.15), (c.w * 0.89, c.h * 0.08),
                    (c.w * 0.89, c.h * 0.7)], WHITE, c.w * 0.09)
    return fn


for _k in range(1, 8):
    add("SleepingNodes%d.png" % _k, _note_texture(_k))


# ================================================================= shape game

@recipe("Mini2_fream.png")
def _board(c):
    c.rect(4, 4, c.w - 4, c.h - 4, fill=(255, 250, 230), outline=WOOD, width=14, r=30)
    for i in (1, 2):
        c.line([(c.w * i / 3.0, 20), (c.w * i / 3.0, c.h - 20)], lighter(WOOD, 0.4), 4)
        c.line([(20, c.h * i / 3.0), (c.w - 20, c.h * i / 3.0)], lighter(WOOD, 0.4), 4)


for _k, (_s, _col) in enumerate(zip(g.SHAPES, g.SHAPE_COLORS), 1):
    add("Mini2_ShadowOfShape%d.png" % _k, (lambda s: lambda c: (
        g.shape(c, (6, 6, c.w - 6, c.h - 6), s, (120, 120, 140, 110), outline=(90, 90, 110), width=3)))(_s))
    add("Mini2_Shadowobj%d.png" % _k, (lambda s, col: lambda c: (
        g.shape(c, (6, 6, c.w - 6, c.h - 6), s, col, outline=darker(col), width=3)))(_s, _col))
    add("Mini2_ShadowThumb%d.png" % _k, (lambda s, col: lambda c: (
        g.shape(c, (4, 4, c.w - 4, c.h - 4), s, col, outline=darker(col), width=3)))(_s, _col))


# ================================================================= colour game

@recipe("tableColor.png")
def _colour_table(c):
    for y in (150, 380):
        c.rect(10, y, c.w - 10, y + 30, fill=WOOD, outline=darker(WOOD), width=4, r=12)
    c.rect(30, 180, 60, c.h - 4, fill=darker(WOOD, 0.1), r=8)
    c.rect(c.w - 60, 180, c.w - 30, c.h - 4, fill=darker(WOOD, 0.1), r=8)


@recipe("ColorBox.png")
def _colour_box(c):
    c.rect(4, 10, c.w - 4, c.h - 4, fill=WOOD, outline=darker(WOOD), width=5, r=20)
    c.rect(20, 20, c.w - 20, 40, fill=lighter(WOOD, 0.4), r=8)


@recipe("DropColorminigame.png")
def _colour_drop(c):
    # tinted at run time: white and light grey only
    c.drop(c.w / 2, 1, c.w - 6, c.h - 3, WHITE, outline=(200, 200, 205), width=3)
    c.circle(c.w * 0.38, c.h * 0.6, c.w * 0.1, fill=(235, 235, 240))


# the fill bar sits 7 left of and 7 below the bottle centre; the bottle's clear
# inside matches it, so 30 % and 100 % both look right
FILL_W, FILL_H = 72, 120
BOTTLE_W, BOTTLE_H = 100, 150


def _fill_box():
    cx, cy = BOTTLE_W / 2.0 - 7, BOTTLE_H / 2.0 + 7
    return (cx - FILL_W / 2.0, cy - FILL_H / 2.0, cx + FILL_W / 2.0, cy + FILL_H / 2.0)


@recipe("FullDrops.png", size=(FILL_W, FILL_H))
def _fill(c):
    c.img.paste((255, 255, 255, 255), (0, 0, c.img.width, c.img.height))
    c.rect(0, 0, c.w, 8, fill=(235, 235, 240))


@recipe("bottleColorMINIgame.png", size=(BOTTLE_W, BOTTLE_H))
def _bottle(c):
    x0, y0, x1, y1 = _fill_box()
    cx = (x0 + x1) / 2
    lw = 5
    c.rect(cx - 14, 2, cx + 14, y0 + 2, fill=(210, 235, 255, 120), outline=(120, 160, 210), width=3, r=4)
    c.rect(cx - 17, 0, cx + 17, 10, fill=WOOD, r=4)
    c.rect(x0 - lw / 2, y0 - lw / 2, x1 + lw / 2, y1 + lw / 2, outline=(120, 160, 210), width=lw, r=14)
    c.rect(x0 + 6, y0 + 10, x0 + 14, y1 - 24, fill=(255, 255, 255, 120), r=4)


# ================================================================= misc

@recipe("Line.png")
def _line(c):
    c.img.paste((200, 200, 220, 200), (0, 0, c.img.width, c.img.height))


@recipe("Main_Penal.png")
def _side_panel(c):
    c.rect(2, 2, c.w - 2, c.h - 2, fill=(255, 255, 255, 200), outline=lighter(BLUE, 0.1), width=6, r=30)
    c.rect(12, 12, c.w - 12, c.h - 12, outline=lighter(BLUE, 0.6), width=3, r=22)


# ================================================================= particle textures

def _soft_dot(c, color=WHITE):
    for i in range(10, 0, -1):
        c.circle(c.w / 2, c.h / 2, c.w / 2 * i / 10.0, fill=color + (int(255 * (1 - i / 11.0) ** 1.5),))


PARTICLE_TEXTURES = {
    "particle_star.png": ((32, 32), lambda c: c.star(16, 17, 15, WHITE, inner=0.45)),
    "particle_bubble.png": ((32, 32), lambda c: (c.circle(16, 16, 14, fill=(255, 255, 255, 60),
                                                          outline=WHITE, width=2.5),
                                                 c.circle(11, 11, 3.5, fill=WHITE))),
    "particle_dot.png": ((32, 32), _soft_dot),
    "particle_drop.png": ((16, 24), lambda c: c.drop(8, 1, 13, 22, WHITE)),
    "particle_smoke.png": ((64, 64), lambda c: _soft_dot(c)),
    "particle_note.png": ((32, 32), lambda c: g.note(c, (2, 2, 30, 30), WHITE)),
}
for _n, (_sz, _fn) in PARTICLE_TEXTURES.items():
    add(_n, _fn, size=_sz)
