"""Small drawing kit for the placeholder art.

Everything is drawn on a supersampled canvas and scaled down at the end, so
edges come out smooth. Coordinates are in final image pixels, y down, as PIL
has them; `Canvas.at_design` converts a point of the 1136 x 640 game space
(y up) into the picture when the caller knows where the picture is placed.
"""

import math
import os
import zlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_PATH = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"

_font_cache = {}

# Every text drawn since the last reset, for the check that lists which pictures carry words.
TEXT_LOG = []


def font(size):
    size = max(6, int(round(size)))
    if size not in _font_cache:
        if not os.path.exists(FONT_PATH):
            raise SystemExit("missing font %s (install fonts-comfortaa)" % FONT_PATH)
        _font_cache[size] = ImageFont.truetype(FONT_PATH, size)
    return _font_cache[size]


def seed_of(name):
    """Stable seed for a file name (the built-in hash() changes per run)."""
    return zlib.crc32(name.encode("utf-8"))


# A friendly palette; every colour is an RGB triple.
PINK = (255, 150, 190)
ROSE = (240, 100, 150)
BLUE = (110, 170, 255)
SKY = (170, 215, 255)
NAVY = (40, 60, 120)
MINT = (120, 220, 180)
TEAL = (60, 190, 200)
YELLOW = (255, 215, 90)
ORANGE = (255, 160, 80)
PURPLE = (180, 140, 240)
LILAC = (215, 190, 250)
RED = (240, 90, 90)
GREEN = (120, 200, 90)
BROWN = (170, 120, 80)
WOOD = (205, 155, 105)
CREAM = (255, 245, 220)
WHITE = (255, 255, 255)
GREY = (170, 175, 185)
DARK = (45, 45, 70)
SKIN = (255, 214, 190)
SKIN_DARK = (235, 170, 150)
BABY_SKIN = (255, 224, 205)
HAIR = (140, 80, 60)
SILVER = (205, 210, 220)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def darker(c, t=0.35):
    return mix(c[:3], (0, 0, 0), t)


def lighter(c, t=0.45):
    return mix(c[:3], (255, 255, 255), t)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a if len(c) == 3 else c[3])


class Canvas:
    def __init__(self, w, h, ss=None, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        if ss is None:
            ss = 2 if w * h > 400000 else 4
        self.s = ss
        self.img = Image.new("RGBA", (w * ss, h * ss), bg)
        self.d = ImageDraw.Draw(self.img)
        self.placed_at = None

    # ---- coordinates -------------------------------------------------
    def place(self, cx, cy):
        """Remember where the picture's centre sits in game space."""
        self.placed_at = (cx, cy)
        return self

    def at_design(self, x, y):
        cx, cy = self.placed_at
        return (self.w / 2 + (x - cx), self.h / 2 - (y - cy))

    def _p(self, pts):
        s = self.s
        return [(x * s, y * s) for (x, y) in pts]

    # ---- shapes ---------------------------------------------------------
    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0, r=0):
        s = self.s
        box = [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]
        fill = rgba(fill) if fill else None
        outline = rgba(outline) if outline else None
        if r > 0:
            self.d.rounded_rectangle(box, radius=r * s, fill=fill, outline=outline,
                                     width=int(width * s))
        else:
            self.d.rectangle(box, fill=fill, outline=outline, width=int(width * s))

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=0):
        s = self.s
        box = [(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s]
        self.d.ellipse(box, fill=rgba(fill) if fill else None,
                       outline=rgba(outline) if outline else None, width=int(width * s))

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def poly(self, pts, fill=None, outline=None, width=0):
        pts = self._p(pts)
        if fill:
            self.d.polygon(pts, fill=rgba(fill))
        if outline and width:
            self.d.line(pts + [pts[0]], fill=rgba(outline), width=int(width * self.s),
                        joint="curve")
            for (x, y) in pts:
                rr = width * self.s / 2
                self.d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(outline))

    def line(self, pts, color, width):
        pts = self._p(pts)
        w = max(1, int(width * self.s))
        self.d.line(pts, fill=rgba(color), width=w, joint="curve")
        rr = w / 2
        for (x, y) in (pts[0], pts[-1]):
            self.d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(color))

    def arc(self, cx, cy, rx, ry, start, end, color, width):
        s = self.s
        box = [(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s]
        self.d.arc(box, start, end, fill=rgba(color), width=max(1, int(width * s)))

    def star(self, cx, cy, r, fill, points=5, inner=0.45, rot=-90, outline=None, width=0):
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180.0 / points)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill, outline, width)

    def heart(self, cx, cy, r, fill, outline=None, width=0):
        pts = []
        for i in range(64):
            t = 2 * math.pi * i / 64
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((cx + x * r / 16.0, cy + y * r / 16.0))
        self.poly(pts, fill, outline, width)

    def drop(self, cx, top, w, h, fill, outline=None, width=0):
        """A water drop hanging from its pointed top at (cx, top)."""
        r = w / 2.0
        cy = top + h - r
        pts = [(cx, top)]
        steps = 40
        for i in range(steps + 1):
            a = math.radians(-30 + 240 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(pts, fill, outline, width)

    def regular(self, cx, cy, r, n, fill, rot=-90, outline=None, width=0):
        pts = [(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
                cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)]
        self.poly(pts, fill, outline, width)

    # ---- text ------------------------------------------------------------
    def text(self, x, y, txt, size, fill=WHITE, stroke=DARK, stroke_w=None, anchor="mm"):
        s = self.s
        f = font(size * s)
        TEXT_LOG.append(txt)
        if stroke_w is None:
            stroke_w = max(1.0, size / 9.0) if stroke else 0
        self.d.text((x * s, y * s), txt, font=f, fill=rgba(fill), anchor=anchor,
                    stroke_width=int(round(stroke_w * s)),
                    stroke_fill=rgba(stroke) if stroke else None, align="center")

    def fit_size(self, txt, max_w, max_h, largest=40):
        size = largest
        while size > 6:
            f = font(size)
            l, t, r, b = f.getbbox(txt)
            lines = txt.count("\n") + 1
            if r - l + size / 4.0 <= max_w and (b - t) * lines * 1.15 <= max_h:
                return size
            size -= 1
        return size

    def label(self, txt, y=None, box=None, largest=None, fill=WHITE, stroke=DARK):
        """A short readable caption, sized to fit; by default near the bottom."""
        if box is None:
            bh = max(10, min(self.h * 0.3, 34))
            box = (2, self.h - bh - 2, self.w - 2, self.h - 2) if y is None else \
                (2, y - bh / 2, self.w - 2, y + bh / 2)
        x0, y0, x1, y1 = box
        if largest is None:
            largest = 30
        size = self.fit_size(txt, x1 - x0, y1 - y0, largest)
        self.text((x0 + x1) / 2, (y0 + y1) / 2, txt, size, fill=fill, stroke=stroke)
        return size

    # ---- stickers --------------------------------------------------------
    def sticker(self, draw, border=None, edge=DARK, rim=WHITE, shadow=True):
        """Draws `draw(layer)` as a die-cut sticker: a white rim around the drawing's own outline,
        a thin dark edge around the rim and a soft shadow below. The rim follows the drawing, so
        stickers of different things keep different silhouettes. Draw inside `border` of the
        edges (default a twentieth of the short side) so that the rim is not cut."""
        b = border if border is not None else max(2.0, min(self.w, self.h) / 20.0)
        layer = Canvas(self.w, self.h, ss=self.s)
        draw(layer)
        art = layer.img
        alpha = art.getchannel("A").point(lambda v: 255 if v > 96 else 0)

        def grown(px):
            blurred = alpha.filter(ImageFilter.GaussianBlur(px * self.s * 0.5))
            return blurred.point(lambda v: 255 if v > 20 else v * 12)

        rim_mask = grown(b * 0.72)
        edge_mask = grown(b)
        if shadow:
            shade = Image.new("RGBA", art.size, (20, 25, 45, 0))
            shade.putalpha(edge_mask.point(lambda v: v * 70 // 255))
            drop = int(b * 0.45 * self.s)
            self.img.alpha_composite(shade.crop((0, 0, art.width, art.height - drop)), (0, drop))
        self.img.alpha_composite(_solid(art.size, edge, edge_mask))
        self.img.alpha_composite(_solid(art.size, rim, rim_mask))
        self.img.alpha_composite(art)

    # ---- output --------------------------------------------------------
    def image(self):
        if self.s == 1:
            return self.img.copy()
        im = self.img.convert("RGBa").resize((self.w, self.h), Image.LANCZOS)
        return im.convert("RGBA")


def _solid(size, color, mask):
    img = Image.new("RGBA", size, rgba(color))
    img.putalpha(ImageChops.multiply(mask, Image.new("L", size, rgba(color)[3])))
    return img


def vertical_gradient(w, h, top, bottom):
    """A smooth top-to-bottom gradient; each row is one colour, so it packs small."""
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        c = mix(top, bottom, t)
        col.putpixel((0, y), (c[0], c[1], c[2], 255))
    return col.resize((w, h), Image.NEAREST)


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)
