#!/usr/bin/python3
"""Reads every shipped picture with an OCR and fails when words show outside the grown-up list.

    /usr/bin/python3 tools/assets/check_words.py [--assets DIR] [--allowed N] [--jobs N] [--verbose]

The players cannot read, so a word on a picture is noise to them. Each picture is laid on a light
and on a dark ground (white captions hide on white, dark ones on dark), enlarged when small, and
read by Debian's tesseract; a word counts when it has three letters or more and is in wamerican's
dictionary. The pictures that show a grown-up text on purpose (images.GROWN_UP_TEXT) are read
too but not counted; the check fails when words are read on more than N other pictures.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from contact_sheet import read_images  # noqa: E402
from grown_up import GROWN_UP_TEXT  # noqa: E402

DICTIONARY = "/usr/share/dict/american-english"
GROUNDS = {"light": (245, 245, 240), "dark": (30, 32, 44)}
# tesseract reads text from about 20 px high: small pictures are enlarged to this long side
READ_SIDE = 360
PAGES_PER_RUN = 24


def dictionary():
    with open(DICTIONARY, encoding="utf-8") as f:
        return {w.strip().lower() for w in f if w.strip().isalpha()}


def prepare(job):
    """Writes the picture on each ground into the scratch folder; returns the page paths."""
    index, path, scratch = job
    img = Image.open(path).convert("RGBA")
    k = max(1, min(4, READ_SIDE // max(img.size)))
    if k > 1:
        img = img.resize((img.width * k, img.height * k), Image.LANCZOS)
    pages = []
    for ground, colour in GROUNDS.items():
        page = Image.new("RGBA", (img.width + 40, img.height + 40), colour + (255,))
        page.alpha_composite(img, (20, 20))
        out = os.path.join(scratch, "%04d_%s.png" % (index, ground))
        page.convert("L").save(out)
        pages.append(out)
    return pages


def read_pages(pages):
    """One tesseract run over a list of pages; returns the text of each page."""
    listing = pages[0] + ".list"
    with open(listing, "w", encoding="utf-8") as f:
        f.write("\n".join(pages) + "\n")
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    out = subprocess.run(["tesseract", listing, "stdout", "--psm", "11"], capture_output=True,
                         text=True, env=env, check=False)
    if out.returncode != 0:
        raise SystemExit("tesseract failed: " + out.stderr.strip())
    texts = out.stdout.split("\f")
    return texts[:len(pages)] + [""] * (len(pages) - len(texts))


def words_in(text, known):
    return sorted({w.lower() for w in re.findall(r"[A-Za-z]{3,}", text) if w.lower() in known})


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--allowed", type=int, default=5,
                    help="most pictures outside the grown-up list with a word read")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--verbose", action="store_true", help="list the grown-up pictures' words too")
    args = ap.parse_args()

    start = time.monotonic()
    pics = read_images(args.assets)
    if not pics:
        sys.exit("no pictures listed in %s/manifest.tsv" % args.assets)
    known = dictionary()
    with tempfile.TemporaryDirectory(prefix="tovani-ocr-") as scratch, \
            concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        pages = list(pool.map(prepare, [(i, p, scratch) for i, (_, p) in enumerate(pics)],
                              chunksize=8))
        flat = [p for pair in pages for p in pair]
        runs = [flat[i:i + PAGES_PER_RUN] for i in range(0, len(flat), PAGES_PER_RUN)]
        texts = [t for chunk in pool.map(read_pages, runs) for t in chunk]

    found = {}
    for i, (name, _) in enumerate(pics):
        words = sorted(set(words_in(texts[2 * i], known)) | set(words_in(texts[2 * i + 1], known)))
        if words:
            found[name] = words
    outside = {n: w for n, w in found.items() if n not in GROWN_UP_TEXT}
    for name in sorted(found):
        if name in outside or args.verbose:
            tag = "" if name in outside else " (grown-up text)"
            print("%s%s: %s" % (name, tag, " ".join(found[name])))
    seconds = time.monotonic() - start
    print("words read on %d of %d pictures, %d outside the grown-up list (at most %d allowed); %.1f s"
          % (len(found), len(pics), len(outside), args.allowed, seconds))
    return 1 if len(outside) > args.allowed else 0


if __name__ == "__main__":
    sys.exit(main())
