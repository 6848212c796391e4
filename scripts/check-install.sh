#!/usr/bin/env bash
# What a packager and a player do, from a fresh clone: build, install into a
# temporary prefix, delete the clone and its build tree, then start the
# installed runner from another folder: headless (the main menu, a stage) and
# in a window under Xvfb (the same, drawn), and validate the desktop entry.
# Usage: bash scripts/check-install.sh [REPOSITORY] [extra cmake options...]
# REPOSITORY defaults to this checkout. Takes a full build's time, so it is a
# script rather than a ctest test (ctest's install test uses the build at hand).
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=${1:-$(pwd)}
shift || true
bash scripts/install-deps.sh

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sudoku-install-check.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
fail() { echo "check-install: FAILED: $*" >&2; exit 1; }

echo "check-install: cloning $REPO"
git clone -q "$REPO" "$WORK/clone"
echo "check-install: building"
(cd "$WORK/clone" && BUILD_DIR=build bash scripts/build.sh -DSUDOKU_BUILD_TESTS=OFF -DSUDOKU_BUILD_BENCHMARKS=OFF "$@") \
  >"$WORK/build.log" 2>&1 || { tail -n 30 "$WORK/build.log" >&2; fail "the build"; }
cmake --install "$WORK/clone/build" --prefix "$PREFIX" >/dev/null
rm -rf "$WORK/clone"
echo "check-install: installed into $PREFIX; the clone and its build tree are gone"

desktop-file-validate "$PREFIX/share/applications/sudoku.desktop" || fail "desktop-file-validate refused the entry"
for size in 32 48 64 128 256; do
  [[ -f $PREFIX/share/icons/hicolor/${size}x${size}/apps/sudoku.png ]] || fail "no ${size}x${size} icon"
done
"$PREFIX/bin/sudoku" --version

mkdir -p "$WORK/elsewhere"
cd "$WORK/elsewhere"
RUNNER=$PREFIX/bin/sudoku
DATA=$WORK/data

# Headless: the first run reaches the main menu; a stage is played.
"$RUNNER" --headless --data "$DATA" --script - <<<"wait 4
dump menu.txt" 2>menu-err.txt || fail "headless menu run: $(cat menu-err.txt)"
grep -q MainMenu menu.txt || fail "the headless run did not reach the main menu"
# Stage 1's top-left cell is empty: a tap selects it and a key enters 4 there.
ENTERED='image=ingame/num4.png pos=39.0,626.0'
"$RUNNER" --headless --data "$DATA" --play 10 1 --script - <<<"frames 5
tap 39 626
frames 2
key 4
frames 2
dump play.txt" 2>play-err.txt || fail "headless stage run: $(cat play-err.txt)"
grep -q SudokuGame play.txt || fail "the headless run did not open the stage"
grep -q "$ENTERED" play.txt || fail "the headless run did not enter the digit"
! grep -q "cannot load" menu-err.txt play-err.txt || fail "pictures missing: $(cat menu-err.txt play-err.txt)"
echo "check-install: headless: main menu and stage 1 from $PREFIX"

# A window under Xvfb: the same two scenes, drawn; in the stage a mouse click
# on the top-left cell and the key 4 enter the digit there.
rm -rf "$DATA"
xvfb-run -a -s "-screen 0 1024x1024x24" bash -c "
  set -e
  '$RUNNER' --data '$DATA' --script - <<<'wait 4
shot menu.png
dump menu-window.txt
quit'
  '$RUNNER' --data '$DATA' --play 10 1 --script - <<<'wait 8
shot play.png
dump play-window.txt
quit' &
  runner=\$!
  window=\$(timeout 15 xdotool search --sync --onlyvisible --name '^Sudoku\$' | head -n 1)
  sleep 1
  xdotool mousemove --window \$window 39 174 click 1
  sleep 0.5
  xdotool key 4
  wait \$runner" 2>window-err.txt || fail "window runs: $(cat window-err.txt)"
grep -q MainMenu menu-window.txt || fail "the window did not reach the main menu"
grep -q SudokuGame play-window.txt || fail "the window did not open the stage"
grep -q "$ENTERED" play-window.txt || fail "the click and the key did not enter the digit in the window"
for shot in menu.png play.png; do
  [[ $(head -c 4 "$shot" | tail -c 3) == PNG ]] || fail "no picture $shot"
done
if [[ -n ${KEEP_SHOTS:-} ]]; then cp menu.png play.png "$KEEP_SHOTS"/; fi
echo "check-install: window: main menu and stage 1 drawn from $PREFIX"
echo "check-install: passed"
