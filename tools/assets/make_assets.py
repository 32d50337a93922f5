#!/usr/bin/python3
"""Builds the whole placeholder asset pack into assets/.

    /usr/bin/python3 tools/assets/make_assets.py [--out DIR] [--only sounds,...]

The list of files comes from tools/assets/catalogue.tsv (every file the game
names, with its size hint); the pictures, sounds, particle systems and
skeletons are drawn and synthesised here with fixed seeds, so every run gives
the same files. `--only` rebuilds some parts (images, skeletons, particles,
sounds, fonts, icons) and keeps the other parts' files and manifest rows.
The Debian packages it needs are listed in README.md.
"""

import argparse
import gzip
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import icon  # noqa: E402
import images  # noqa: E402
import particles  # noqa: E402
import skeletons  # noqa: E402
import sounds  # noqa: E402
from paint import FONT_PATH, Canvas, save_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
FOLDERS = {"image": "images", "sound": "sounds", "music": "sounds", "particle": "particles",
           "skeleton": "skeletons", "atlas": "skeletons", "atlas-page": "skeletons",
           "font": "fonts"}
MUSIC = {"BabyBG.mp3", "rhymes_Sleeping.mp3"}
# never shipped: the first is written by the game when the player saves a
# picture, and there is no sixth praise voice
NOT_SHIPPED = {"Image_Save.png", "Vocal_S_6.mp3"}

FONT_DOC = "/usr/share/doc/fonts-comfortaa"
# what the sounds are made with, whose licences go with them
SOUND_LICENCES = (
    ("The voice: the CMU SLT HTS voice for Festival, spoken offline with text2wave",
     "/usr/share/doc/festvox-us-slt-hts/copyright"),
    ("The instruments: the Fluid (R3) General MIDI SoundFont, played with FluidSynth",
     "/usr/share/doc/fluid-soundfont-gm/copyright"),
)


def read_catalogue():
    rows = []
    with open(os.path.join(HERE, "catalogue.tsv"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            rec = dict(zip(header, line.split("\t")))
            if rec["name"] in NOT_SHIPPED:
                continue
            rows.append(rec)
    return rows


def parse_size(hint):
    w, h = hint.lower().split("x")
    return int(w), int(h)


def clean_note(text):
    return " ".join(text.replace("\t", " ").split())


def picture_entries(rows):
    """(name, role, size) of every picture: the catalogue's, then the particle textures."""
    todo = [r for r in rows if r["kind"] == "image"]
    missing = [r["name"] for r in todo if r["name"] not in images.RECIPES]
    if missing:
        raise SystemExit("no picture recipe for: " + ", ".join(missing))
    entries = [(r["name"], r["role"], images.SIZES.get(r["name"]) or parse_size(r["size_hint"]))
               for r in todo]
    return entries + [(n, "particle texture", images.SIZES[n]) for n in images.PARTICLE_TEXTURES]


def build_images(rows, out, manifest):
    for name, role, size in picture_entries(rows):
        c = Canvas(*size)
        result = images.RECIPES[name](c)
        img = result if hasattr(result, "save") else c.image()
        assert img.size == tuple(size), (name, img.size, size)
        save_png(img, os.path.join(out, "images", name))
        manifest.append((name, "image", size[0], size[1], role))


def build_sounds(rows, out, manifest):
    for r in rows:
        if r["kind"] != "sound":
            continue
        name = r["name"]
        kind = "music" if name in MUSIC else "sound"
        sounds.make(name, os.path.join(out, "sounds", name))
        manifest.append((name, kind, "", "", sounds.note_for(name, r["role"])))
    write_sound_licences(os.path.join(out, "sounds", "LICENCES.txt"))


def write_sound_licences(path):
    parts = ["The sounds in this folder were made by tools/assets from note data and texts of\n"
             "our own. The instruments and the voice they are played and spoken with come\n"
             "under the licences below, copied from their Debian packages.\n"]
    for (what, doc) in SOUND_LICENCES:
        with open(doc, encoding="utf-8") as f:
            parts.append("=" * 78 + "\n" + what + "\n(" + doc + ")\n" + "=" * 78 + "\n\n" + f.read())
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(parts))


def build_particles(rows, out, manifest):
    names = [r["name"] for r in rows if r["kind"] == "particle"]
    for name in names:
        particles.write(name, os.path.join(out, "particles", name))
        manifest.append((name, "particle", "", "", next(r["role"] for r in rows if r["name"] == name)))


def build_skeletons(rows, out, manifest):
    for r in rows:
        if r["kind"] == "skeleton":
            page = skeletons.write(r["name"], os.path.join(out, "skeletons"))
            manifest.append((r["name"], "skeleton", "", "", r["role"]))
            atlas = r["name"].replace(".json", ".atlas")
            manifest.append((atlas, "atlas", "", "", "atlas of " + r["name"]))
            manifest.append((page[0], "atlas-page", page[1], page[2], "page image of " + atlas))


def build_fonts(rows, out, manifest):
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    for r in rows:
        if r["kind"] == "font":
            shutil.copyfile(FONT_PATH, os.path.join(out, "fonts", r["name"]))
            manifest.append((r["name"], "font", "", "", r["role"] + "; Comfortaa Bold (SIL OFL 1.1)"))
    write_licence(os.path.join(out, "fonts", "OFL.txt"))


def write_licence(path):
    with open(os.path.join(FONT_DOC, "copyright"), encoding="utf-8") as f:
        deb = f.read()
    holder = [ln.split(":", 1)[1].strip() for ln in deb.splitlines() if ln.startswith("Copyright:")][0]
    with gzip.open(os.path.join(FONT_DOC, "OFL.txt.gz"), "rt", encoding="utf-8") as f:
        ofl = f.read()
    head = ("The files ARLRDBD.TTF and \"Arial Rounded Bold.ttf\" in this folder are unmodified\n"
            "copies of Comfortaa Bold (Comfortaa-Bold.ttf), stored under the two file names\n"
            "the game loads. They are not Arial Rounded.\n\n"
            "Comfortaa: Copyright %s, with Reserved Font Name \"Comfortaa\".\n\n" % holder)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + ofl)


def write_manifest(out, manifest):
    order = {"image": 0, "atlas-page": 1, "skeleton": 2, "atlas": 3, "particle": 4, "music": 5,
             "sound": 6, "font": 7}
    rows = sorted(manifest, key=lambda m: (order[m[1]], m[0]))
    with open(os.path.join(out, "manifest.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("file\tkind\twidth\theight\tnotes\n")
        for (name, kind, w, h, notes) in rows:
            f.write("%s\t%s\t%s\t%s\t%s\n" % (name, kind, w, h, clean_note(notes)))


# each part: its builder and the manifest kinds it writes (their folders follow FOLDERS)
PARTS = {
    "images": (build_images, ("image",)),
    "skeletons": (build_skeletons, ("skeleton", "atlas", "atlas-page")),
    "particles": (build_particles, ("particle",)),
    "sounds": (build_sounds, ("sound", "music")),
    "fonts": (build_fonts, ("font",)),
}


def read_manifest(out):
    path = os.path.join(out, "manifest.tsv")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        f.readline()
        return [tuple(ln.rstrip("\n").split("\t")) for ln in f if ln.strip()]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--only", default=",".join(list(PARTS) + ["icons"]),
                    help="comma-separated parts: " + ", ".join(list(PARTS) + ["icons"]))
    args = ap.parse_args()
    out = args.out
    only = [p for p in args.only.split(",") if p]
    unknown = [p for p in only if p not in PARTS and p != "icons"]
    if unknown:
        raise SystemExit("unknown part: " + ", ".join(unknown))
    rows = read_catalogue()
    kinds = {k for p in only if p in PARTS for k in PARTS[p][1]}
    for folder in {FOLDERS[k] for k in kinds}:
        path = os.path.join(out, folder)
        if os.path.isdir(path):
            shutil.rmtree(path)
        os.makedirs(path)
    manifest = [m for m in read_manifest(out) if m[1] not in kinds]
    for part, (build, _) in PARTS.items():
        if part in only:
            build(rows, out, manifest)
    write_manifest(out, manifest)
    if "icons" in only:
        # the application icon is the program's, not a file the game names: it stays out of the manifest
        icon.write(os.path.join(out, "icons"))
    print("wrote %d files into %s" % (len(manifest), out))


if __name__ == "__main__":
    main()
