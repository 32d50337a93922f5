#!/usr/bin/env python3
"""Prints the one table of scripts/bench.sh from the raw results in the folder it is given."""
import json
import statistics
import sys
from pathlib import Path

FRAME_TARGET_MS = {"1136x640": 4.0, "2340x1080": 12.0}
SWITCH_WARM_TARGET_MS = 50.0
HEADLESS_TARGET = 2000.0
DRAWN_TARGET = 60.0
MEMORY_TARGET_MB = 150.0
STARTUP_TARGET_MS = 50.0
WHOLE_GAME_SCRIPT = "whole_game.txt"
FRAME_AT_DRAWN_TARGET_MS = 1000.0 / (60 * DRAWN_TARGET)


def fields(line):
    """A result line: its kind (the first word, or the first word's key) and its key=value pairs."""
    words = line.split()
    values = dict(w.split("=", 1) for w in words if "=" in w)
    return words[0].split("=", 1)[0], values


def verdict(ok):
    return "ok" if ok else "MISS"


def row(name, measured, target, ok):
    print(f"{name:<44} {measured:<34} {target:<12} {verdict(ok) if ok is not None else ''}")


def main():
    out = Path(sys.argv[1])
    for line in (out / "machine.txt").read_text().splitlines():
        print(line)
    print()
    row("figure", "measured", "target", None)
    print("(a screen's worst frame / its worst after the first two, which upload its pictures and"
          " keep the stretched ones)")
    print("-" * 96)

    bench = json.loads((out / "game_bench.json").read_text())["benchmarks"]
    for b in bench:
        name = b["name"].split("/iterations")[0]
        if b.get("error_occurred"):
            row(name, "error: " + b.get("error_message", ""), "", False)
            continue
        if name.startswith("ScreenFrame/"):
            size = name.split("/")[-1]
            target = FRAME_TARGET_MS.get(size, 0)
            later = f"/{b['worst_play_ms']:.1f}" if "worst_play_ms" in b else ""
            measured = (f"median {b['median_ms']:.2f} ms, worst {b['worst_ms']:.1f}{later}"
                        f" (upd {b['update_ms']:.2f}, draw {b['draw_ms']:.2f})")
            row(name, measured, f"<= {target:g} ms", b["median_ms"] <= target)
    for b in bench:
        name = b["name"].split("/iterations")[0]
        if name.startswith("SceneSwitch/") and not b.get("error_occurred"):
            warm = name.endswith("/warm")
            measured = f"mean {b['real_time']:.2f} ms, worst {b['worst_ms']:.2f}"
            row(name, measured, f"<= {SWITCH_WARM_TARGET_MS:g} ms" if warm else "",
                b["real_time"] <= SWITCH_WARM_TARGET_MS if warm else None)

    runs = {}
    peaks = []
    for line in (out / "scripts.txt").read_text().splitlines():
        kind, f = fields(line)
        if kind == "script":
            runs.setdefault((f["script"], f["draw"]), []).append(float(f["ratio"]))
        elif kind == "total":
            peaks.append(float(f["peak_rss_mb"]))
    # The targets are the whole game's; a level's own script, a few seconds long for some, is
    # shown for comparison (its start weighs more in it).
    for (script, draw), ratios in sorted(runs.items()):
        best = max(ratios)
        drawn = draw == "1"
        target = DRAWN_TARGET if drawn else HEADLESS_TARGET
        label = f"Headless/{script}" + ("/drawn-1136x640" if drawn else "")
        whole = script == WHOLE_GAME_SCRIPT
        row(label, f"{best:.1f}x real time (best of {len(ratios)})",
            f">= {target:g}x" if whole else "", best >= target if whole else None)
    if peaks:
        row("Memory/peak RSS over the scripted runs", f"{max(peaks):.1f} MB", f"<= {MEMORY_TARGET_MB:g} MB",
            max(peaks) <= MEMORY_TARGET_MB)

    kind, bed = fields((out / "bedtime.txt").read_text().strip())
    if bed:
        growth = float(bed["rss_end_mb"]) - float(bed["rss_start_mb"])
        flat = growth <= 1.0 and int(bed["nodes_end"]) <= int(bed["nodes_start"]) + 20
        row(f"Memory/bedtime {bed['minutes']} min",
            f"RSS {bed['rss_start_mb']} -> {bed['rss_end_mb']} MB (max {bed['rss_max_mb']}), "
            f"nodes {bed['nodes_start']} -> {bed['nodes_end']} (max {bed['nodes_max']})", "flat", flat)
        row(f"Headless/bedtime {bed['minutes']} min asleep",
            f"{int(bed['minutes']) * 60 / float(bed['wall_s']):.0f}x real time", "", None)

    starts = [fields(line)[1] for line in (out / "startup.txt").read_text().splitlines()]
    if starts:
        exec_ms = [float(s["from_exec_ms"]) for s in starts]
        inproc = [float(s["in_process_ms"]) for s in starts]
        row("Startup/launch to first frame",
            f"median {statistics.median(exec_ms):.1f} ms, worst {max(exec_ms):.1f}"
            f" (in-process {statistics.median(inproc):.1f})", f"< {STARTUP_TARGET_MS:g} ms",
            statistics.median(exec_ms) < STARTUP_TARGET_MS)

    render = out / "render_bench.json"
    if render.exists():
        for b in json.loads(render.read_text())["benchmarks"]:
            if b.get("aggregate_name") == "median":
                row("Floor/" + b["run_name"].replace("BM_", "") + " (median of 3)",
                    f"{b['real_time']:.2f} ms a frame (a drawn run at {DRAWN_TARGET:g}x allows "
                    f"{FRAME_AT_DRAWN_TARGET_MS:.2f})", "", None)

    engine = json.loads((out / "engine_bench.json").read_text())["benchmarks"]
    for b in engine:
        if b.get("aggregate_name") == "median":
            row(b["run_name"] + " (median of 5)", f"{b['real_time']:.1f} {b['time_unit']} per frame", "", None)


if __name__ == "__main__":
    main()
