#!/usr/bin/env bash
# Builds with AddressSanitizer + UndefinedBehaviorSanitizer into build-asan/ and
# runs the whole suite there. Leaks inside third-party libraries (the JVM,
# X11/GL, fontconfig) are suppressed; ours are not.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/install-deps.sh
BUILD_DIR=build-asan BUILD_TYPE=Debug bash scripts/build.sh -DSUDOKU_SANITIZE=ON
# The JVM uses SIGSEGV for its own purposes; the sanitizer must let it.
export ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=1
# The suppressions are read by every sanitized process, also the tests' runs as
# an unprivileged user, who may not reach a checkout in a private folder: they
# are read from a copy in /tmp.
SUPPRESSIONS=$(mktemp /tmp/sudoku-lsan.XXXXXX)
trap 'rm -f "$SUPPRESSIONS"' EXIT
cp tests/sanitizer/lsan.supp "$SUPPRESSIONS"
chmod 644 "$SUPPRESSIONS"
export LSAN_OPTIONS=suppressions=$SUPPRESSIONS:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
# The window tests load GL drivers that SDL unloads again before the leak
# report, so their leaks cannot be told apart from ours: those tests run with
# the address and undefined-behaviour checks only (parameterised ones are
# named "Instances/Test.case").
WINDOW_TESTS='^([A-Za-z]+/)?(WindowLoopTest|WindowRunnerTest|WholeTextTest|MoreWindowRun|VersusWindowTest)\.'
ctest --output-on-failure -j "${JOBS:-$(nproc)}" -E "$WINDOW_TESTS"
ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ctest --output-on-failure -j "${JOBS:-$(nproc)}" -R "$WINDOW_TESTS"
