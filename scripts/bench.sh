#!/usr/bin/env bash
# Builds the Release benchmarks and runs them all on one pinned core, then prints one table:
# every screen's frame cost, scene switches, whole scripted runs (with and without drawing),
# peak memory, the hour of bedtime, start-up and the tweened-node benchmark.
#
#   scripts/bench.sh [SCRIPT[:LEVEL]...]     (default: every tests/app/scripts/*.txt)
#
# BENCH_CORE=N pins to core N (default: the least busy core over one second); BENCH_JOBS sets
# the build's parallelism (default 4, the machine is shared); BENCH_OUT keeps the raw results.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-rel
out=${BENCH_OUT:-$build/bench-results}
mkdir -p "$out"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVANI_BENCH=ON >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-4}" --target game_bench game_perf engine_bench render_bench >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The core that was idlest over one second, from two looks at /proc/stat.
idlest_core() {
  local a b
  a=$(grep '^cpu[0-9]' /proc/stat)
  sleep 1
  b=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$a") <(echo "$b") | awk '{
      n = (NF - 2) / 2; busy1 = 0; busy2 = 0
      for (i = 2; i <= n + 1; i++) { if (i != 5 && i != 6) busy1 += $i }
      for (i = n + 3; i <= 2 * n + 2; i++) { if (i != n + 6 && i != n + 7) busy2 += $i }
      d = busy2 - busy1; sub("cpu", "", $1)
      if (best == "" || d < bestd) { best = $1; bestd = d }
    } END { print best }'
}
core=${BENCH_CORE:-$(idlest_core)}
pin=(taskset -c "$core")

if [ $# -gt 0 ]; then scripts=("$@"); else scripts=(tests/app/scripts/*.txt); fi
bedtime=""
for s in "${scripts[@]}"; do
  case "$s" in *level11*) bedtime=$s ;; esac
done

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# 1 and 3: every screen's frame and its switch; 6: the engine's tweened nodes.
"${pin[@]}" "$build/game_bench" --benchmark_format=json --benchmark_out="$out/game_bench.json" \
  --benchmark_out_format=json >/dev/null 2>"$out/game_bench.err"
"${pin[@]}" "$build/engine_bench" --benchmark_filter=BM_TweenedNodes --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$out/engine_bench.json" \
  --benchmark_out_format=json >/dev/null 2>"$out/engine_bench.err"
# What any drawn frame of the game costs at the least: the rippling backdrop every screen has.
"${pin[@]}" "$build/render_bench" --benchmark_filter=BM_WaveScreen --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_out="$out/render_bench.json" \
  --benchmark_out_format=json >/dev/null 2>"$out/render_bench.err"

# 2 and 4: each script in a process of its own (so its peak memory is its own), three times
# without drawing; once drawing every frame, the slow run and the one that holds every image.
: >"$out/scripts.txt"
for s in "${scripts[@]}"; do
  for _ in 1 2 3; do
    "${pin[@]}" "$build/game_perf" script "$s" >>"$out/scripts.txt"
  done
  "${pin[@]}" "$build/game_perf" script --draw --size 1136x640 "$s" >>"$out/scripts.txt"
done
if [ -n "$bedtime" ]; then
  "${pin[@]}" "$build/game_perf" bedtime --minutes 60 "$bedtime" >"$out/bedtime.txt"
else
  echo "bedtime none" >"$out/bedtime.txt"
fi

# 5: launch to the first frame, from just before the program is started (its exec).
: >"$out/startup.txt"
for _ in 1 2 3 4 5 6 7 8 9 10; do
  "${pin[@]}" "$build/game_perf" launch >>"$out/startup.txt"
done

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
{
  echo "cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
  echo "cores=$(nproc) pinned_core=$core"
  echo "load_before=$load_before load_after=$load_after"
} >"$out/machine.txt"

python3 scripts/bench_table.py "$out"
