#!/usr/bin/python3
"""One PNG showing every picture of the pack with its name, for review.

    /usr/bin/python3 tools/assets/contact_sheet.py [OUT.png] [--assets DIR] [--columns N]

Pictures are shrunk to fit their cell (never enlarged past 2x) and drawn on
a checkerboard so that transparent and white parts can be told apart. The
file name and the real size are written under each one: the pictures carry no
words themselves, so this sheet is where a maintainer finds which is which.
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"

CELL_W, CELL_H, PIC_H = 200, 196, 150


def checker(w, h, size=10):
    img = Image.new("RGBA", (w, h), (235, 235, 235, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, size):
        for x in range((y // size) % 2 * size, w, size * 2):
            d.rectangle([x, y, x + size - 1, y + size - 1], fill=(205, 205, 210, 255))
    return img


def read_images(assets):
    rows = []
    with open(os.path.join(assets, "manifest.tsv"), encoding="utf-8") as f:
        f.readline()
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) >= 2 and cols[1] in ("image", "atlas-page"):
                folder = "images" if cols[1] == "image" else "skeletons"
                rows.append((cols[0], os.path.join(assets, folder, cols[0])))
    return rows


def fit_text(draw, text, font_path, width, start):
    size = start
    while size > 8:
        f = ImageFont.truetype(font_path, size)
        if draw.textlength(text, font=f) <= width:
            return f
        size -= 1
    return ImageFont.truetype(font_path, 8)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out", nargs="?", default=os.path.join(ROOT, "out", "contact_sheet.png"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--columns", type=int, default=14)
    args = ap.parse_args()

    pics = read_images(args.assets)
    if not pics:
        sys.exit("no pictures listed in %s/manifest.tsv" % args.assets)
    cols = args.columns
    rows = (len(pics) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * CELL_W, rows * CELL_H + 40), (250, 250, 252, 255))
    d = ImageDraw.Draw(sheet)
    d.text((10, 8), "Tovani Care placeholder pack: %d pictures" % len(pics), fill=(40, 40, 70),
           font=ImageFont.truetype(FONT, 22))
    small = ImageFont.truetype(FONT, 11)
    bg = checker(CELL_W - 10, PIC_H)
    for i, (name, path) in enumerate(pics):
        x, y = (i % cols) * CELL_W, (i // cols) * CELL_H + 40
        sheet.alpha_composite(bg, (x + 5, y + 4))
        try:
            img = Image.open(path).convert("RGBA")
        except (OSError, ValueError) as e:
            d.text((x + 10, y + 60), "unreadable: %s" % e, fill=(200, 0, 0), font=small)
            continue
        w, h = img.size
        k = min((CELL_W - 14) / float(w), (PIC_H - 4) / float(h), 2.0)
        tw, th = max(1, int(w * k)), max(1, int(h * k))
        thumb = img.resize((tw, th), Image.LANCZOS if k < 1 else Image.NEAREST)
        sheet.alpha_composite(thumb, (x + 5 + (CELL_W - 10 - tw) // 2, y + 4 + (PIC_H - th) // 2))
        label = name
        f = fit_text(d, label, FONT, CELL_W - 8, 13)
        d.text((x + CELL_W / 2, y + PIC_H + 16), label, fill=(30, 30, 60), font=f, anchor="mm")
        d.text((x + CELL_W / 2, y + PIC_H + 33), "%d x %d" % (w, h), fill=(110, 110, 130), font=small,
               anchor="mm")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    sheet.convert("RGB").save(args.out, optimize=True)
    print("wrote %s (%d pictures)" % (args.out, len(pics)))


if __name__ == "__main__":
    main()
