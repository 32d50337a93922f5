#!/usr/bin/python3
# The real window on a real X server: Xvfb with openbox, driven by xdotool and read by xprop,
# xwininfo and screenshots. It fits a small display, resizes and maximises with the frame
# letterboxed, goes full screen and leaves it by Escape, carries the icon, and opens the next
# time at the size it was left at (--size wins). Missing tools fail the test; nothing skips.
#   window_x11_test.py PATH/TO/tovani
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

DISPLAY_SIZE = (1024, 768)
FRAME = (1136, 640)
TOOLS = ["Xvfb", "openbox", "xdotool", "xprop", "xwininfo"]
# Everything below waits for the window system by polling, never longer than this.
TIMEOUT = 20.0

failures = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + (": " + detail if detail else ""), flush=True)
    if not ok:
        failures.append(name)
    return ok


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls `probe` until it returns something true; returns it, or None at the timeout."""
    until = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > until:
            print(f"     (gave up waiting for {what})", flush=True)
            return None
        time.sleep(0.05)


class Desktop:
    """An X server with a window manager, torn down with everything started on it."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0",
             f"{DISPLAY_SIZE[0]}x{DISPLAY_SIZE[1]}x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                        SDL_VIDEODRIVER="x11")
        self.env.pop("WAYLAND_DISPLAY", None)
        # Under the sanitizers: the X client libraries and the GL driver SDL loads for a real
        # window keep allocations past exit, reported from a module already unloaded. The game's
        # own leaks are checked by every other test, on the dummy video driver.
        asan = os.environ.get("ASAN_OPTIONS", "")
        self.env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for("openbox", lambda: "window id" in self.run("xprop", "-root",
                                                                   "_NET_SUPPORTING_WM_CHECK")):
            raise RuntimeError("openbox did not start")

    def run(self, *args):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True)
        return done.stdout

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

    def screenshot(self):
        from PIL import ImageGrab
        return ImageGrab.grab(xdisplay=self.display)


class Window:
    """One run of the game in a window on `desktop`."""

    def __init__(self, desktop, exe, *args):
        self.d = desktop
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([exe, *args], env=desktop.env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        # The window is looked for once the game runs in it (a renderer may make it again).
        wait_for("the game's launch", lambda: "fits itself to" in self.output())
        ids = wait_for("the game's window", lambda: self.d.run(
            "xdotool", "search", "--onlyvisible", "--name", "^Tovani Care$").split())
        if not ids:
            raise RuntimeError("no window appeared: " + self.output())
        self.id = ids[0]
        # The size settles once the window manager has framed the window.
        wait_for("the frame extents", lambda: "=" in self.prop("_NET_FRAME_EXTENTS"))

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def frame(self):
        """The frame the game fitted itself to at launch, from its log."""
        m = wait_for("the game's launch", lambda: re.search(r"fits itself to (\d+)x(\d+)",
                                                            self.output()))
        return (int(m.group(1)), int(m.group(2))) if m else None

    def prop(self, name):
        return self.d.run("xprop", "-id", self.id, name)

    def state(self):
        return self.prop("_NET_WM_STATE")

    def geometry(self):
        info = self.d.run("xwininfo", "-id", self.id)
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"),
                get("Height"))

    def size(self):
        return self.geometry()[2:]

    def extents(self):
        m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.prop("_NET_FRAME_EXTENTS"))
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)  # left right top bottom

    def key(self, name):
        self.d.run("xdotool", "key", "--window", self.id, name)

    def wait_size(self, size):
        return wait_for(f"the window at {size[0]}x{size[1]}", lambda: self.size() == size)

    def title_bar_double_click(self):
        x, y, w, _ = self.geometry()
        top = self.extents()[2]
        self.d.run("xdotool", "mousemove", str(x + w // 2), str(y - max(top // 2, 1)))
        self.d.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")

    def close(self):
        """Closes the window as a player does (the window manager's Alt+F4); the exit code."""
        self.d.run("xdotool", "windowactivate", "--sync", self.id)
        self.d.run("xdotool", "key", "alt+F4")
        try:
            return self.proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None

    def letterboxed(self):
        """Whether the client shows the frame's shape centred with black bars around it (polled:
        the next frame drawn after a change shows it)."""
        result = [False, ""]

        def probe():
            result[:] = self._letterboxed_now()
            return result[0]

        wait_for("the letterboxed frame", probe, timeout=5)
        return tuple(result)

    def _letterboxed_now(self):
        x, y, w, h = self.geometry()
        image = self.d.screenshot()
        scale = min(w / FRAME[0], h / FRAME[1])
        fw, fh = round(FRAME[0] * scale), round(FRAME[1] * scale)
        bx, by = (w - fw) // 2, (h - fh) // 2

        def dark(px, py):
            r, g, b = image.getpixel((x + px, y + py))[:3]
            return r + g + b < 30

        inside = [(bx + fw // 2, by + 4), (bx + fw // 2, by + fh - 5), (bx + 4, by + fh // 2),
                  (bx + fw - 5, by + fh // 2)]
        bars = []
        if by >= 4:
            bars += [(w // 2, by // 2), (w // 2, h - 1 - by // 2)]
        if bx >= 4:
            bars += [(bx // 2, h // 2), (w - 1 - bx // 2, h // 2)]
        lit = sum(not dark(*p) for p in inside)
        black = sum(dark(*p) for p in bars)
        detail = f"{w}x{h}: frame {fw}x{fh} at {bx},{by}; {lit}/{len(inside)} frame points lit, " \
                 f"{black}/{len(bars)} bar points black"
        return lit >= 3 and black == len(bars) and bars != [], detail


def first_launch(d, exe, data):
    win = Window(d, exe, "--data", data)
    left, right, top, bottom = win.extents()
    w, h = win.size()
    fits = w + left + right <= DISPLAY_SIZE[0] and h + top + bottom <= DISPLAY_SIZE[1]
    same_ratio = abs(w * FRAME[1] - h * FRAME[0]) <= FRAME[0]  # within a pixel of height
    check("the window fits the 1024x768 display at the game's ratio", fits and same_ratio,
          f"{w}x{h} with a frame of {left}+{right} by {top}+{bottom}")
    check("the game fits itself to the fitted window", win.frame() == (w, h), str(win.frame()))
    icon = win.prop("_NET_WM_ICON")
    check("the window carries the application icon", "Icon (128 x 128)" in icon,
          icon.splitlines()[0][:60] if icon else "no _NET_WM_ICON")
    actions = win.prop("_NET_WM_ALLOWED_ACTIONS")
    check("the window manager may resize and maximise it",
          all(a in actions for a in ("RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT")), actions.strip())

    d.run("xdotool", "windowsize", win.id, "600", "600")
    check("a resize takes the window to 600x600", bool(win.wait_size((600, 600))), str(win.size()))
    ok, detail = win.letterboxed()
    check("the frame follows the resize, letterboxed", ok, detail)

    win.title_bar_double_click()
    maximised = wait_for("maximised", lambda: "MAXIMIZED_HORZ" in win.state() and
                         "MAXIMIZED_VERT" in win.state())
    check("a double click on the title bar maximises it", bool(maximised), win.state().strip())
    ok, detail = win.letterboxed()
    check("the frame follows the maximised window, letterboxed", ok and win.size()[0] > 900, detail)
    win.title_bar_double_click()
    check("a second double click gives the 600x600 window back", bool(win.wait_size((600, 600))),
          str(win.size()))

    win.key("F11")
    full = wait_for("full screen", lambda: "FULLSCREEN" in win.state() and
                    win.size() == DISPLAY_SIZE)
    check("F11 goes full screen over the whole display", bool(full), f"{win.size()} {win.state()}")
    win.key("Escape")
    left_full = wait_for("full screen left", lambda: "FULLSCREEN" not in win.state())
    check("Escape in full screen leaves full screen", bool(left_full) and win.proc.poll() is None,
          win.state().strip())
    check("the window comes back at 600x600", bool(win.wait_size((600, 600))), str(win.size()))

    d.run("xdotool", "windowsize", win.id, "800", "450")
    win.wait_size((800, 450))
    code = win.close()
    check("Alt+F4 ends the game cleanly", code == 0, f"exit code {code}; {win.output()[-300:]}")


def later_launches(d, exe, data):
    kept = os.path.join(data, "window.txt")
    text = open(kept).read().strip() if os.path.exists(kept) else "(none)"
    check("the last size is kept beside the settings", text == "800x450", text)
    settings = os.path.join(data, "settings.txt")
    settings_text = open(settings).read() if os.path.exists(settings) else ""
    check("the game's settings hold no window size", "800" not in settings_text,
          settings_text.replace("\n", " ")[:120])

    win = Window(d, exe, "--data", data)
    check("the next launch opens at the kept size", bool(win.wait_size((800, 450))),
          str(win.size()))
    win.title_bar_double_click()
    wait_for("maximised", lambda: "MAXIMIZED_HORZ" in win.state())
    win.close()
    text = open(kept).read().strip() if os.path.exists(kept) else "(none)"
    check("a maximised window is kept as maximised over its plain size",
          text == "800x450 maximised", text)

    win = Window(d, exe, "--data", data)
    maximised = wait_for("maximised", lambda: "MAXIMIZED_HORZ" in win.state())
    check("and opens maximised the next time, the game fitted to the maximised window",
          bool(maximised) and win.frame() == win.size(), f"{win.state().strip()}; frame "
          f"{win.frame()}, window {win.size()}")
    win.close()

    win = Window(d, exe, "--data", data, "--size", "640x360")
    check("--size wins over the kept size", bool(win.wait_size((640, 360))), str(win.size()))
    win.close()


def main():
    exe = sys.argv[1]
    missing = [t for t in TOOLS if not shutil.which(t)]
    try:
        import PIL.ImageGrab  # noqa: F401
    except ImportError:
        missing.append("python3-pil")
    if missing:
        check("the window test's tools are installed (scripts/setup.sh)", False,
              "missing " + ", ".join(missing))
        return 1
    data = tempfile.mkdtemp(prefix="tovani-window-x11-")
    d = Desktop()
    try:
        first_launch(d, exe, data)
        later_launches(d, exe, data)
    except Exception as e:  # a window that never came, a tool that broke
        check("the window test ran to its end", False, repr(e))
    finally:
        d.close()
        shutil.rmtree(data, ignore_errors=True)
    print(f"window-test: {'FAILED ' + ', '.join(failures) if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
