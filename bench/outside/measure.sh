#!/usr/bin/env bash
# The runner measured from outside, whole process, side by side with the
# trivial SDL program (bench/anchor) in one run:
#   - start-up to exit, headless, with an existing and with a fresh data folder (hyperfine);
#   - peak memory (maximum resident set) headless in a puzzle over 600 frames;
#   - CPU over 20 s in a puzzle in a window under Xvfb, at rest, next to the
#     same puzzle while digits are entered (each one popping in: an action runs);
#   - whether a run without a catalogue maps libcurl.
# Usage: bench/outside/measure.sh [BUILD_DIR]   (needs hyperfine, Xvfb, GNU time)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
RUNNER=$(realpath "$BUILD/desktop/sudoku")
ANCHOR=$(realpath "$BUILD/bench/anchor/bench_anchor_sdl")
RUNS=${RUNS:-30}
SECONDS_MEASURED=${SECONDS_MEASURED:-20}
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== start-up to exit (headless, no script: launch and two frames)"
"$RUNNER" --headless --data "$work/existing" >/dev/null 2>&1
hyperfine -N --warmup 3 --runs "$RUNS" --export-json "$work/start.json" \
  -n anchor "$ANCHOR" \
  -n existing "$RUNNER --headless --data $work/existing" \
  -n fresh --prepare "rm -rf $work/fresh" "$RUNNER --headless --data $work/fresh" >/dev/null
python3 - "$work/start.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
a = r["anchor"]["median"]
for name in ("anchor", "existing", "fresh"):
    m = r[name]["median"]
    print(f"  {name:9s} median {m*1000:7.2f} ms  ({m/a:4.2f}x the anchor)")
PY

echo "== peak memory, headless in a puzzle over 600 frames (median of 5)"
printf 'frames 600\n' > "$work/600.txt"
peak() { # command... -> maximum resident set in KiB
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1
  cat "$work/peak"
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
anchor_kib=$(for i in 1 2 3 4 5; do peak "$ANCHOR"; done | median)
puzzle_kib=$(for i in 1 2 3 4 5; do
  peak "$RUNNER" --headless --data "$work/existing" --play 10 12 --script "$work/600.txt"; done | median)
python3 -c "import sys; a,p=int(sys.argv[1]),int(sys.argv[2]); print(f'  anchor {a/1024:6.1f} MiB, puzzle {p/1024:6.1f} MiB ({p/a:4.2f}x the anchor)')" \
  "$anchor_kib" "$puzzle_kib"

echo "== libcurl in a run without a catalogue"
printf 'frames 6000\n' > "$work/long.txt"
"$RUNNER" --headless --data "$work/existing" --script "$work/long.txt" >/dev/null 2>&1 &
pid=$!
sleep 1
maps=$(cat /proc/$pid/maps 2>/dev/null || true)
wait $pid || true
if grep -q libcurl <<<"$maps"; then echo "  libcurl mapped"; else echo "  libcurl not mapped"; fi
echo "  shared libraries of the runner at load (ldd): $(ldd "$RUNNER" | wc -l), libcurl among them: $(ldd "$RUNNER" | grep -c libcurl || true)"

echo "== CPU in a puzzle in a window under Xvfb, ${SECONDS_MEASURED} s, whole process"
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x900x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
read -r display <&3
export DISPLAY=":$display"
ticks=$(getconf CLK_TCK)
cpu_of() { # pid -> user+system ticks of every thread
  awk '{print $14 + $15}' "/proc/$1/stat"
}
window_cpu() { # label script-file
  local data="$work/window-$1"
  rm -rf "$data"
  cp -r "$work/existing" "$data"
  SUDOKU_FRAME_STATS=1 "$RUNNER" --data "$data" --play 10 12 --script "$2" >/dev/null 2>"$work/$1.err" &
  local pid=$!
  sleep 3  # start-up and the first frames are not counted
  local before after
  before=$(cpu_of $pid)
  sleep "$SECONDS_MEASURED"
  after=$(cpu_of $pid)
  wait $pid || true
  python3 -c "import sys; t=(int(sys.argv[2])-int(sys.argv[1]))/int(sys.argv[3]); print(f'  {sys.argv[4]:7s} {100*t/float(sys.argv[5]):6.2f} % of one core')" \
    "$before" "$after" "$ticks" "$1" "$SECONDS_MEASURED"
  grep -h "pictures shown" "$work/$1.err" | sed 's/^/          /' || true
}
total=$((SECONDS_MEASURED + 6))
printf 'wait %s\nquit\n' "$total" > "$work/idle.txt"
# A digit entered and erased in a blank cell, again and again: every entry pops
# the digit in over 0.15 s, so an action runs about half of the time.
{
  echo "tap 39 274"
  for ((i = 0; i < total * 2; i++)); do printf 'key 5\nwait 0.25\nkey backspace\nwait 0.25\n'; done
  echo quit
} > "$work/action.txt"
window_cpu idle "$work/idle.txt"
window_cpu action "$work/action.txt"
