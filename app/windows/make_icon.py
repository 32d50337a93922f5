#!/usr/bin/python3
"""Writes the program's Windows icon from the pack's square pictures, one size each.
   make_icon.py OUT.ico PNG..."""
import sys

from PIL import Image


def main():
    out, sources = sys.argv[1], sys.argv[2:]
    pictures = [Image.open(p).convert("RGBA") for p in sources]
    pictures.sort(key=lambda p: p.width)
    largest = pictures[-1]
    # Each size is kept as drawn (not scaled down from the largest), so small ones stay sharp.
    largest.save(out, format="ICO", sizes=[(p.width, p.height) for p in pictures],
                 append_images=pictures[:-1])


if __name__ == "__main__":
    main()
