#!/usr/bin/python3
"""The Windows build under Wine against the native program: the same scripted runs give the
same scene, audio, store and host events and matching screenshots; settings written in one run
are read back in the next; the monkey plays clean; the installer installs silently, the
installed program works and the uninstaller removes it.
   windows_test.py --root DIR --out DIR --native EXE --exe tovani.exe --wine LOADER
                   --installer SETUP.exe --version V
The Wine prefix, the debug and DLL settings come from the environment (scripts/windows.sh)."""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image, ImageChops

# The browser check's tolerance: a pixel differs when a channel is off by more than this; a
# shot matches when few differ and the mean difference is small.
CHANNEL_TOLERANCE = 40
MAX_DIFFERING_SHARE = 0.02
MAX_MEAN_DIFFERENCE = 4
COMPARED_EVENTS = ("scene", "audio", "store", "host")
MONKEY_SEED = 7
# Libraries every Windows has; anything else the program loads must be shipped beside it.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "shell32.dll",
               "ole32.dll", "oleaut32.dll", "advapi32.dll", "imm32.dll", "setupapi.dll",
               "version.dll", "winmm.dll"}
SCRIPT_TIMEOUT = 900
# Real seconds the window gets to start and write its first settings.
WINDOW_SECONDS = 60

results = []


def check(name, ok, detail=""):
    results.append(ok)
    print(f"{'ok  ' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}", flush=True)
    return ok


class Runner:
    def __init__(self, args):
        self.args = args
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    def native(self, *flags):
        return subprocess.run([self.args.native, *flags], env=self.env, capture_output=True,
                              text=True, timeout=SCRIPT_TIMEOUT)

    def wine(self, program, *flags, cwd=None):
        return subprocess.run([self.args.wine, program, *flags], env=self.env, cwd=cwd,
                              capture_output=True, text=True, timeout=SCRIPT_TIMEOUT)

    def wait_for_wine(self):
        wineserver = Path(self.args.wine).with_name("wineserver")
        subprocess.run([str(wineserver), "-w"], env=self.env, timeout=SCRIPT_TIMEOUT)

    # A Windows path in the prefix as a path here.
    def unix_path(self, windows_path):
        done = self.wine("winepath.exe", "-u", windows_path)
        return Path(done.stdout.strip())

    def windows_folder(self, variable):
        done = self.wine("cmd.exe", "/c", f"echo %{variable}%")
        return done.stdout.strip()


def compared_events(path):
    kept = []
    for line in Path(path).read_text().splitlines():
        event = json.loads(line)
        if event.get("event") in COMPARED_EVENTS:
            kept.append(line)
    return kept


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"#{i}: Windows {x} / native {y}"
    i = min(len(a), len(b))
    return f"#{i}: Windows {a[i] if i < len(a) else '(none)'} / native {b[i] if i < len(b) else '(none)'}"


def compare_events(name, windows_file, native_file):
    ours, theirs = compared_events(windows_file), compared_events(native_file)
    same = ours == theirs
    return check(f"{name}: the same {len(theirs)} scene, audio, store and host events as the native run",
                 same and len(theirs) > 0, "" if same else "first difference at " + first_difference(ours, theirs))


def shot_difference(a, b):
    first, second = Image.open(a).convert("RGB"), Image.open(b).convert("RGB")
    if first.size != second.size:
        return None
    diff = ImageChops.difference(first, second)
    channels = diff.split()
    over = [c.point(lambda v: 255 if v > CHANNEL_TOLERANCE else 0) for c in channels]
    worst = ImageChops.lighter(ImageChops.lighter(over[0], over[1]), over[2])
    pixels = first.size[0] * first.size[1]
    differing = worst.histogram()[255] / pixels
    total = sum(v * n for c in channels for v, n in enumerate(c.histogram()))
    return differing, total / (3 * pixels)


def compare_shots(name, windows_dir, native_dir):
    shots = sorted(p.name for p in Path(native_dir).glob("*.png"))
    bad = []
    worst_share, worst_mean = 0.0, 0.0
    for shot in shots:
        ours = Path(windows_dir) / shot
        if not ours.exists():
            bad.append(f"{shot} missing")
            continue
        measured = shot_difference(ours, Path(native_dir) / shot)
        if measured is None:
            bad.append(f"{shot} has another size")
            continue
        share, mean = measured
        worst_share, worst_mean = max(worst_share, share), max(worst_mean, mean)
        if share > MAX_DIFFERING_SHARE or mean > MAX_MEAN_DIFFERENCE:
            bad.append(f"{shot}: {share * 100:.2f}% differ, mean {mean:.2f}")
    return check(f"{name}: its {len(shots)} screenshots match the native ones", shots and not bad,
                 "; ".join(bad[:5]) if bad else
                 f"at worst {worst_share * 100:.2f}% of pixels differ, mean difference {worst_mean:.2f}")


def scripted_run(runner, out, name, script, extra=()):
    """Plays a script natively and under Wine, each into its own folder; True when both ran."""
    ok = True
    for side in ("native", "windows"):
        folder = out / name / side
        folder.mkdir(parents=True)
        flags = ["--headless", "--seed", "1", "--assets", str(runner.args.root / "assets"),
                 "--script", str(script), "--shots", str(folder),
                 "--events", str(folder / "events.jsonl"), *extra]
        done = runner.native(*flags) if side == "native" else runner.wine(runner.args.exe, *flags)
        (folder / "stderr.txt").write_text(done.stderr)
        if side == "windows":
            ok &= check(f"{name}: the Windows driver plays the script", done.returncode == 0,
                        "" if done.returncode == 0 else f"exit {done.returncode}; {done.stderr.strip()[-300:]}")
        elif done.returncode != 0:
            ok &= check(f"{name}: the native driver plays the script", False, f"exit {done.returncode}")
    return ok


def test_scripts(runner, out):
    root = runner.args.root
    for name, script in (("title_to_level1", root / "app/web/test/title_to_level1.txt"),
                         ("whole_game", root / "tests/app/scripts/whole_game.txt")):
        if scripted_run(runner, out, name, script):
            compare_events(name, out / name / "windows/events.jsonl", out / name / "native/events.jsonl")
            compare_shots(name, out / name / "windows", out / name / "native")


def store_events(path):
    return [json.loads(l) for l in compared_events(path) if '"event":"store"' in l]


def test_settings(runner, out):
    """The title's music switch, tapped in two runs on one data folder: the second run starts
    with the music off as the first left it, and its write replaces the file."""
    script = out / "music_switch.txt"
    script.write_text("wait 9\ntapnode musicButton\nwait 1\n")
    for side in ("native", "windows"):
        data = out / "settings" / side / "data"
        data.mkdir(parents=True)
        for run in (1, 2):
            events = out / "settings" / side / f"run{run}.jsonl"
            flags = ["--headless", "--seed", "1", "--assets", str(runner.args.root / "assets"),
                     "--data", str(data), "--script", str(script), "--events", str(events)]
            done = runner.native(*flags) if side == "native" else runner.wine(runner.args.exe, *flags)
            if done.returncode != 0:
                check(f"settings: {side} run {run}", False, f"exit {done.returncode}: {done.stderr[-300:]}")
                return
    win, nat = out / "settings/windows", out / "settings/native"
    for run in (1, 2):
        compare_events(f"settings run {run}", win / f"run{run}.jsonl", nat / f"run{run}.jsonl")
    first, second = store_events(win / "run1.jsonl"), store_events(win / "run2.jsonl")
    check("settings: the first run turns the music off and writes it",
          {"key": "Music", "value": "0"} in [{"key": e["key"], "value": e["value"]} for e in first])
    second_keys = [(e["key"], e["value"]) for e in second]
    volumes = [json.loads(l) for l in compared_events(win / "run2.jsonl")
               if '"setBackgroundMusicVolume"' in l]
    starts_off = any(v["volume"] < 0.01 and v["t"] < 1 for v in volumes)
    check("settings: the second run reads them back (no first-run defaults, the music starts off)",
          second_keys == [("Music", "1")] and starts_off,
          f"store events {second_keys}, music starts {'off' if starts_off else 'on'}")
    files = sorted(p.name for p in (win / "data").iterdir())
    # Read as bytes: the file must be the native one byte for byte (no "\r\n" line ends).
    text = (win / "data/settings.txt").read_bytes() if (win / "data/settings.txt").exists() else b""
    same = text == (nat / "data/settings.txt").read_bytes()
    check("settings: the second write replaced the file (Music = 1, the native bytes, nothing else "
          "left in the folder)", b"Music = 1\n" in text and same and files == ["settings.txt"],
          f"files {files}, {'the same bytes' if same else 'other bytes'} as the native file")


def test_monkey(runner, out):
    flags = ["--headless", "--assets", str(runner.args.root / "assets"), "--monkey", str(MONKEY_SEED),
             "--minutes", "1"]
    done = runner.wine(runner.args.exe, *flags)
    native = runner.native(*flags)
    (out / "monkey.txt").write_text(done.stdout + done.stderr)
    summary = done.stdout.strip().splitlines()[-1] if done.stdout.strip() else ""
    try:
        clean = json.loads(summary).get("clean") is True
    except json.JSONDecodeError:
        clean = False
    check(f"the monkey plays one simulated minute under Wine, clean (seed {MONKEY_SEED})",
          done.returncode == 0 and clean, f"exit {done.returncode}; {summary[:300]}")
    native_summary = native.stdout.strip().splitlines()[-1] if native.stdout.strip() else ""
    check("the monkey's run under Wine is the native one", summary == native_summary,
          "" if summary == native_summary else f"native {native_summary[:300]}")


def start_display():
    """A virtual display of our own (Xvfb picks a free number); returns the process and it."""
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    number = xvfb.stdout.readline().strip()
    return xvfb, f":{number}"


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def test_window(runner):
    """The program as a player starts it: a window (on a virtual display), the pack found beside
    it, and its first settings written into %APPDATA%\\Tovani Care."""
    data = runner.unix_path(runner.windows_folder("APPDATA") + "\\Tovani Care")
    shutil.rmtree(data, ignore_errors=True)
    xvfb, display = start_display()
    exe = Path(runner.args.exe)
    game = subprocess.Popen([runner.args.wine, exe.name], cwd=exe.parent,
                            env=dict(runner.env, DISPLAY=display, SDL_VIDEODRIVER="windows"),
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        written = wait_for(lambda: "FirstTime_Enter = true" in
                           ((data / "settings.txt").read_text() if (data / "settings.txt").exists() else ""),
                           WINDOW_SECONDS)
    finally:
        game.terminate()
        output = game.communicate(timeout=SCRIPT_TIMEOUT)[0]
        runner.wait_for_wine()
        xvfb.terminate()
        xvfb.wait()
    windowed = "a window on SDL's windows video driver" in output
    check("the game opens a window and keeps its settings in %APPDATA%\\Tovani Care",
          written and windowed, f"settings {'written' if written else 'not written'} in {data}; "
          f"{output.strip().splitlines()[0] if output.strip() else 'no output'}")


def imported_dlls(path):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(path)], capture_output=True,
                          text=True).stdout
    return dump, {l.split(":", 1)[1].strip().lower() for l in dump.splitlines() if "DLL Name:" in l}


def ico_images(path):
    data = Path(path).read_bytes()
    count = struct.unpack_from("<H", data, 4)[0]
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset:offset + size])
    return images


def test_executable(runner, version):
    exe = Path(runner.args.exe)
    folder = exe.parent
    dump, needed = imported_dlls(exe)
    check("tovani.exe is a 64-bit windowed program (no console window of its own)",
          "(Windows GUI)" in dump and "PE32+" in dump)
    shipped = {p.name.lower() for p in folder.glob("*.dll")}
    for dll in sorted(shipped):
        needed |= imported_dlls(folder / dll)[1]
    missing = sorted(needed - shipped - SYSTEM_DLLS)
    check(f"every DLL it loads is beside it or part of Windows ({len(shipped)} shipped)", not missing,
          f"missing {missing}")
    body = exe.read_bytes()
    key = body.find("ProductVersion\0".encode("utf-16-le"))
    # The value follows its key, padded to four bytes.
    check(f"its version information says {version}",
          key >= 0 and (version + "\0").encode("utf-16-le") in body[key:key + 64])
    images = ico_images(folder / "tovani.ico")
    check(f"its icon holds the pack's {len(images)} sizes", images and all(i in body for i in images))
    done = runner.wine(str(exe), "--version")
    check("tovani.exe --version under Wine", done.stdout.strip() == f"tovani {version}",
          done.stdout.strip() or done.stderr.strip()[-200:])


def test_installer(runner, version):
    installed = runner.windows_folder("LOCALAPPDATA") + "\\Programs\\Tovani Care"
    programs = runner.unix_path(installed)
    menu = runner.unix_path(runner.windows_folder("APPDATA") +
                            "\\Microsoft\\Windows\\Start Menu\\Programs\\Tovani Care.lnk")
    # What an earlier, interrupted run may have left.
    shutil.rmtree(programs, ignore_errors=True)
    menu.unlink(missing_ok=True)
    runner.wine(runner.args.installer, "/S")
    runner.wait_for_wine()
    wanted = ["tovani.exe", "SDL2.dll", "SDL2_mixer.dll", "Uninstall.exe", "assets/manifest.tsv"]
    absent = [w for w in wanted if not (programs / w).exists()]
    check("the installer installs silently into the user's programs folder", not absent,
          f"{programs}: missing {absent}")
    check("the installer adds a Start-menu entry", menu.exists(), str(menu))
    done = runner.wine(installed + "\\tovani.exe", "--check-assets", installed + "\\assets")
    lines = done.stdout.strip().splitlines()
    check("the installed program's --check-assets passes",
          done.returncode == 0 and lines and lines[-1].endswith(": 0 missing, 0 unreadable"),
          lines[-1] if lines else done.stderr.strip()[-200:])
    done = runner.wine(installed + "\\tovani.exe", "--version")
    check("the installed program is this version", done.stdout.strip() == f"tovani {version}",
          done.stdout.strip())
    runner.wine(installed + "\\Uninstall.exe", "/S")
    runner.wait_for_wine()
    left = sorted(str(p.relative_to(programs)) for p in programs.rglob("*")) if programs.exists() else []
    check("the uninstaller removes the program, its folder and its Start-menu entry",
          not programs.exists() and not menu.exists(), f"left: {left[:5]}, entry {menu.exists()}")


def main():
    parser = argparse.ArgumentParser()
    for flag in ("root", "out", "native", "exe", "wine", "installer", "version"):
        parser.add_argument("--" + flag, required=True)
    args = parser.parse_args()
    args.root, out = Path(args.root), Path(args.out)
    runner = Runner(args)
    steps = (lambda: test_executable(runner, args.version), lambda: test_scripts(runner, out),
             lambda: test_settings(runner, out), lambda: test_monkey(runner, out),
             lambda: test_window(runner), lambda: test_installer(runner, args.version))
    for step in steps:
        try:
            step()
        except Exception as e:  # a step that breaks is a failure, and the others still run
            check("a test step ran to its end", False, f"{type(e).__name__}: {e}")
    failed = results.count(False)
    print(f"windows-test: {len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
