#!/usr/bin/python3
"""Checks that no two pictures of one family share a silhouette, so a child tells them by shape.

    /usr/bin/python3 tools/assets/check_silhouettes.py [--assets DIR] [--least F]

A family (grown_up.FAMILIES) is a set of pictures shown side by side for a child to choose from:
the tools of one tray, the juices, the foods, the toys, the corner buttons. Each picture's alpha
mask (opaque where alpha is at least half) is scaled to one grid; two masks differ by the share
of the pixels covered by one and not the other, over the pixels covered by either. The check
fails when a pair of one family differs by less than F (colour alone does not count).
"""

import argparse
import itertools
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from grown_up import FAMILIES  # noqa: E402

GRID = 96


def mask(path):
    alpha = Image.open(path).convert("RGBA").getchannel("A")
    alpha = alpha.resize((GRID, GRID), Image.BILINEAR)
    return [v >= 128 for v in alpha.getdata()]


def difference(a, b):
    either = sum(1 for x, y in zip(a, b) if x or y)
    if either == 0:
        return 0.0
    return sum(1 for x, y in zip(a, b) if x != y) / float(either)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--least", type=float, default=0.12,
                    help="smallest share of differing pixels between two pictures of a family")
    args = ap.parse_args()
    failed = 0
    for family, names in FAMILIES.items():
        masks = {}
        for name in names:
            path = os.path.join(args.assets, "images", name)
            if not os.path.exists(path):
                print("%s: %s is missing" % (family, name))
                failed += 1
                continue
            masks[name] = mask(path)
        pairs = [(difference(masks[a], masks[b]), a, b) for a, b in itertools.combinations(masks, 2)]
        if not pairs:
            continue
        worst = min(pairs)
        print("%s: %d pictures, closest pair %s / %s differ by %.2f"
              % (family, len(masks), worst[1], worst[2], worst[0]))
        for d, a, b in sorted(pairs):
            if d < args.least:
                print("  same silhouette: %s and %s differ by %.2f (at least %.2f wanted)"
                      % (a, b, d, args.least))
                failed += 1
    print("%d pairs too alike" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
