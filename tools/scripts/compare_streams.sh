#!/bin/sh
# Records the event streams, dumps and screenshots of the whole game and of every level script at
# three window shapes with a fixed seed, and compares them byte for byte with an earlier record:
# a restructuring that keeps every file identical changed nothing the player sees or hears.
#
#   tools/scripts/compare_streams.sh record DIR [BUILD]     write a record into DIR
#   tools/scripts/compare_streams.sh compare DIR [BUILD]    record afresh and compare with DIR
#
# BUILD is the build folder (default build), built beforehand. Exit code 0 only when every run
# ends well and every file matches.
set -eu

mode=${1:?record or compare}
base=${2:?folder of the record}
build=${3:-build}
here=$(cd "$(dirname "$0")/../.." && pwd)
tovani="$here/$build/tovani"
sizes="1136x640 2340x1080 1024x768"

case "$mode" in
record) out=$base ;;
compare) out=$(mktemp -d) ;;
*) echo "usage: $0 record|compare DIR [BUILD]" >&2 && exit 2 ;;
esac
mkdir -p "$out"

# One run: its events, its shots and dumps, all in its own folder, from a fresh data folder.
run() {
    name=$1
    shift
    dir="$out/$name"
    mkdir -p "$dir/shots"
    data=$(mktemp -d)
    # Run inside the run's folder so the stream names its files the same way in every record.
    if ! (cd "$dir" && "$tovani" --headless --seed 1 --data "$data" --shots shots \
        --events events.jsonl "$@" >stdout 2>stderr); then
        echo "FAILED: $name" >&2
        echo "$name" >>"$out/.failed"
    fi
    rm -rf "$data"
}

jobs=0
for size in $sizes; do
    run "demo_$size" --size "$size" --demo &
    for script in "$here"/tests/app/scripts/level*_*.txt; do
        file=$(basename "$script" .txt)
        level=$(echo "$file" | sed 's/^level\([0-9]*\)_.*/\1/')
        if [ "$level" = 1 ]; then
            run "${file}_$size" --size "$size" --script "$script" &
        else
            run "${file}_$size" --size "$size" --level "$level" --script "$script" &
        fi
        jobs=$((jobs + 1))
        if [ $((jobs % 8)) = 0 ]; then wait; fi
    done
done
wait

if [ -e "$out/.failed" ]; then
    echo "some runs failed: $(tr '\n' ' ' <"$out/.failed")" >&2
    exit 1
fi
if [ "$mode" = record ]; then
    echo "recorded $(find "$out" -type f | wc -l) files in $out"
    exit 0
fi
# stderr carries the log, which may name temporary folders; everything else must match exactly.
if diff -r -q -x stderr "$base" "$out"; then
    echo "identical: $(find "$out" -type f ! -name stderr | wc -l) files"
    rm -rf "$out"
else
    echo "DIFFERENT: see $out" >&2
    exit 1
fi
