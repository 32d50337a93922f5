"""The two skeletons: the animated title and the play-room baby.

Each is a Spine 3.8 JSON file, a libgdx text atlas and the atlas page image.
"""

import json
import os

from PIL import Image

import characters as ch
from paint import BLUE, DARK, MINT, ORANGE, PINK, WHITE, YELLOW, Canvas, darker, lighter, save_png

PAGE = (512, 512)


# ---------------------------------------------------------------- region art

def title_banner(w, h):
    c = Canvas(w, h)
    # a bubbly sea-shell plate with the game's name
    c.ellipse(w / 2, h / 2 + 6, w / 2 - 6, h / 2 - 14, fill=darker(BLUE, 0.3))
    c.ellipse(w / 2, h / 2, w / 2 - 6, h / 2 - 14, fill=lighter(BLUE, 0.2), outline=WHITE, width=6)
    for (x, y, r) in ((40, 40, 18), (320, 50, 14), (30, 170, 12), (335, 180, 16)):
        c.circle(x, y, r, fill=(255, 255, 255, 160), outline=WHITE, width=3)
    c.text(w / 2, h * 0.4, "Tovani", 76, fill=PINK, stroke=WHITE, stroke_w=6)
    c.text(w / 2, h * 0.68, "Care", 56, fill=YELLOW, stroke=DARK, stroke_w=5)
    c.heart(w * 0.84, h * 0.66, 22, PINK, outline=WHITE, width=3)
    return c.image()


def title_star(w, h):
    c = Canvas(w, h)
    c.star(w / 2, h / 2 + 2, w / 2 - 3, YELLOW, outline=darker(ORANGE, 0.1), width=3)
    c.circle(w * 0.42, h * 0.44, 3, fill=DARK)
    c.circle(w * 0.58, h * 0.44, 3, fill=DARK)
    c.arc(w / 2, h * 0.56, 7, 5, 20, 160, DARK, 2)
    return c.image()


def baby_full(w, h):
    c = Canvas(w, h)
    # the root is at the feet: the bottom centre of this picture
    ch.baby(c, (w / 2, 130), (108, 100), [(w / 2 - 34, 125), (w / 2 + 34, 125)], (16, 18),
            onesie=MINT, body=(w / 2, 215, h - 4, 190))
    ch.expression(c, (w / 2, 180), "happy", 20)
    return c.image()


# ---------------------------------------------------------------- files

def atlas_text(page_name, regions):
    lines = ["", page_name, "size: %d,%d" % PAGE, "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for (name, x, y, w, h) in regions:
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def keys(kind, *frames):
    out = []
    for f in frames:
        if kind == "rotate":
            out.append({"time": f[0], "angle": f[1]})
        else:
            out.append({"time": f[0], "x": f[1], "y": f[2]})
    return out


def title_json():
    # root at the title position; the art spans root + (-162..+198, +24..+249)
    entry = {
        "bones": {
            "title": {
                "translate": keys("translate", (0, 0, 320), (0.6, 0, -12), (0.9, 0, 0), (5.3, 0, 0)),
                "scale": keys("scale", (0, 0.3, 0.3), (0.6, 1.12, 1.12), (0.9, 0.95, 0.95),
                              (1.2, 1, 1), (3.0, 1.05, 1.05), (4.2, 1, 1), (5.3, 1, 1)),
                "rotate": keys("rotate", (0, -20), (0.6, 6), (0.9, 0), (2.0, 0), (2.4, 4),
                               (2.8, -4), (3.2, 0), (5.3, 0)),
            },
            "star": {
                "scale": keys("scale", (0, 0, 0), (1.2, 0, 0), (1.5, 1.3, 1.3), (1.8, 1, 1), (5.3, 1, 1)),
                "rotate": keys("rotate", (0, 0), (1.5, 0), (2.5, 90), (3.5, 180), (4.5, 270), (5.3, 360)),
            },
        }
    }
    # loops cleanly: the last pose equals the first
    idle = {
        "bones": {
            "title": {
                "translate": keys("translate", (0, 0, 0), (1.5, 0, 10), (3.0, 0, 0)),
                "rotate": keys("rotate", (0, 0), (0.75, 2), (2.25, -2), (3.0, 0)),
            },
            "star": {
                "rotate": keys("rotate", (0, 0), (1.0, 120), (2.0, 240), (3.0, 360)),
                "scale": keys("scale", (0, 1, 1), (1.5, 1.2, 1.2), (3.0, 1, 1)),
            },
        }
    }
    return {
        "skeleton": {"hash": "tovani-title", "spine": "3.8", "x": -162, "y": 24, "width": 360,
                     "height": 225, "images": "./"},
        "bones": [
            {"name": "root"},
            {"name": "title", "parent": "root", "x": 18, "y": 136.5, "rotation": 0, "scaleX": 1,
             "scaleY": 1, "length": 100},
            {"name": "star", "parent": "title", "x": 150, "y": 80, "rotation": 0, "scaleX": 1,
             "scaleY": 1, "length": 20},
        ],
        "slots": [{"name": "banner", "bone": "title", "attachment": "banner"},
                  {"name": "star", "bone": "star", "attachment": "star"}],
        "skins": [{"name": "default", "attachments": {
            "banner": {"banner": {"x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1,
                                  "width": 360, "height": 225}},
            "star": {"star": {"x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1,
                              "width": 64, "height": 64}},
        }}],
        "animations": {"Entry": entry, "Idle": idle},
    }


def baby_json():
    # root at the feet; the baby stands about 450 pts above it
    idol = {
        "bones": {
            "body": {
                "scale": keys("scale", (0, 1, 1), (0.8, 1.02, 1.04), (1.6, 1, 1)),
                "rotate": keys("rotate", (0, 0), (0.4, 2), (1.2, -2), (1.6, 0)),
            }
        }
    }
    wave = {
        "bones": {
            "body": {"translate": keys("translate", (0, 0, 0), (0.3, 0, 30), (0.6, 0, 0))}
        }
    }
    return {
        "skeleton": {"hash": "tovani-baby", "spine": "3.8", "x": -150, "y": 0, "width": 300,
                     "height": 450, "images": "./"},
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1,
             "scaleY": 1, "length": 300},
        ],
        "slots": [{"name": "baby", "bone": "body", "attachment": "baby"}],
        "skins": [{"name": "default", "attachments": {
            "baby": {"baby": {"x": 0, "y": 225, "rotation": 0, "scaleX": 1, "scaleY": 1,
                              "width": 300, "height": 450}},
        }}],
        "animations": {"idol": idol, "jump": wave},
    }


SKELETONS = {
    "Title.json": ("Title.png", title_json, [("banner", title_banner, 360, 225),
                                             ("star", title_star, 64, 64)]),
    "Baby.json": ("Baby.png", baby_json, [("baby", baby_full, 300, 450)]),
}


def write(name, folder):
    """Writes the skeleton, its atlas and page; returns (page file, width, height)."""
    page_name, make_json, regions = SKELETONS[name]
    os.makedirs(folder, exist_ok=True)
    page = Image.new("RGBA", PAGE, (0, 0, 0, 0))
    placed = []
    x, y, row_h = 2, 2, 0
    for (rname, draw, w, h) in regions:
        if x + w > PAGE[0] - 2:
            x, y, row_h = 2, y + row_h + 2, 0
        page.alpha_composite(draw(w, h), (x, y))
        placed.append((rname, x, y, w, h))
        x += w + 2
        row_h = max(row_h, h)
    save_png(page, os.path.join(folder, page_name))
    with open(os.path.join(folder, name.replace(".json", ".atlas")), "w", encoding="utf-8",
              newline="\n") as f:
        f.write(atlas_text(page_name, placed))
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        json.dump(make_json(), f, indent=1, sort_keys=False)
        f.write("\n")
    return (page_name, PAGE[0], PAGE[1])

