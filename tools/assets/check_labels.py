#!/usr/bin/python3
"""Lists the pictures the generator writes text on; fails when one is outside the grown-up list.

    /usr/bin/python3 tools/assets/check_labels.py [--jobs N]

Every picture recipe is run on its canvas (nothing is written) while the drawing kit logs each
text it draws. Pictures of the grown-up list may show words; every other picture must draw no
text at all, not even a digit.
"""

import argparse
import concurrent.futures
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_assets  # noqa: E402
import paint  # noqa: E402
import skeletons  # noqa: E402
from grown_up import GROWN_UP_TEXT  # noqa: E402


def picture_jobs():
    return make_assets.picture_entries(make_assets.read_catalogue())


def texts_of(job):
    """Draws one picture and returns the texts written on it."""
    name, _, size = job
    paint.TEXT_LOG.clear()
    make_assets.images.RECIPES[name](paint.Canvas(*size))
    return name, list(paint.TEXT_LOG)


def skeleton_texts():
    """The atlas pages are drawn by the skeleton module: Title.png carries the game's name."""
    found = {}
    for page, _, regions in skeletons.SKELETONS.values():
        paint.TEXT_LOG.clear()
        for _, draw, w, h in regions:
            draw(w, h)
        if paint.TEXT_LOG:
            found[page] = list(paint.TEXT_LOG)
    return found


def verdict(name):
    return "grown-up text" if name in GROWN_UP_TEXT else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = ap.parse_args()
    start = time.monotonic()
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        drawn = dict(pool.map(texts_of, picture_jobs(), chunksize=4))
    drawn.update(skeleton_texts())
    labelled = {n: t for n, t in drawn.items() if t}
    bad = []
    for name in sorted(labelled):
        why = verdict(name)
        print("%s: %s%s" % (name, " | ".join(t.replace("\n", " ") for t in labelled[name]),
                            "" if why is None else "  (%s)" % why))
        if why is None:
            bad.append(name)
    print("text drawn on %d of %d pictures, %d outside the grown-up list; %.1f s"
          % (len(labelled), len(drawn), len(bad), time.monotonic() - start))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
