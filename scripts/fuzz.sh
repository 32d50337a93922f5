#!/usr/bin/env bash
# Builds the parser fuzz targets with clang's libFuzzer and runs one of them.
#   scripts/fuzz.sh                    lists the targets
#   scripts/fuzz.sh TARGET [SECONDS]   runs TARGET (default 60 s) on its corpus, seeded from
#                                      the asset pack; crashes land in build-fuzz/crashes/
#   scripts/fuzz.sh all [SECONDS]      runs each target in turn
# FUZZ_RUNS=N stops each target after N runs instead (SECONDS then only caps it; 0: no cap),
# so the long goal is   FUZZ_RUNS=1000000 scripts/fuzz.sh all 0
# FUZZ_SEED=N fixes libFuzzer's own random seed (the short run in scripts/test.sh uses 1).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
for f in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$f" .cpp)
  targets+=("${name#fuzz_}")
done
if [ $# -eq 0 ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
which=$1
seconds=${2:-60}

scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVANI_FUZZ=ON -DTOVANI_BENCH=OFF >/dev/null

# A small seed corpus for each target from the asset pack.
seed() {
  local name=$1 dir=build-fuzz/corpus/$1
  mkdir -p "$dir"
  case $name in
    particle) cp assets/particles/*.plist "$dir"/ ;;
    skeleton) cp assets/skeletons/*.json "$dir"/ ;;
    atlas) cp assets/skeletons/*.atlas "$dir"/ ;;
    png) find assets/images -name '*.png' -size -3k | sort | head -n 12 | xargs -I{} cp {} "$dir"/ ;;
    settings) printf 'Music = 1\nSound = 0\nStars = 2\n' >"$dir/settings.txt"
              printf 'Music = banana\n= 3\nSound\n' >"$dir/odd.txt" ;;
  esac
}

run() {
  local name=$1
  cmake --build build-fuzz -j"${FUZZ_JOBS:-4}" --target "fuzz_$name" >/dev/null
  seed "$name"
  mkdir -p "build-fuzz/crashes/$name"
  echo "fuzz: $name for $seconds s${FUZZ_RUNS:+ or $FUZZ_RUNS runs}"
  local log=build-fuzz/$name.log status=0
  local limits=(-max_total_time="$seconds")
  if [ -n "${FUZZ_RUNS:-}" ]; then limits+=(-runs="$FUZZ_RUNS"); fi
  if [ -n "${FUZZ_SEED:-}" ]; then limits+=(-seed="$FUZZ_SEED"); fi
  ASAN_OPTIONS=detect_leaks=1 "build-fuzz/fuzz_$name" "${limits[@]}" -rss_limit_mb=2048 \
    -max_len=65536 -timeout=10 -artifact_prefix="build-fuzz/crashes/$name/" -print_final_stats=1 \
    "build-fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|Test unit written)' "$log" || true
  # libFuzzer's exit code: 0 when nothing was found.
  return $status
}

if [ "$which" = all ]; then
  status=0
  for t in "${targets[@]}"; do run "$t" || status=1; done
  exit $status
fi
for t in "${targets[@]}"; do
  if [ "$t" = "$which" ]; then run "$which"; exit $?; fi
done
echo "fuzz: no target \"$which\"; targets: ${targets[*]}" >&2
exit 2
