#!/usr/bin/env bash
# Builds every fuzz target with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on all code) into build-fuzz/ and fuzzes each one
# for SECONDS, the targets spread over JOBS cores (default: all). Each target
# starts from its seed corpus in the tree and grows a working corpus in
# build-fuzz/fuzz/<target>/corpus; inputs that crash, leak, hang or run out of
# memory land in build-fuzz/fuzz/<target>/findings/. Prints executions per
# second and findings per target; the exit status is 1 when anything was found.
#
#   bash scripts/fuzz.sh 300            # five minutes per target
#   JOBS=8 bash scripts/fuzz.sh 60
#   TARGETS="record_format utf8" bash scripts/fuzz.sh 30
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_PER_TARGET=${1:-60}
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build-fuzz}

bash scripts/install-deps.sh
# clang and its libFuzzer runtime are needed here only.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev >/dev/null
fi

LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSUDOKU_FUZZ=ON -DSUDOKU_BUILD_BENCHMARKS=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_targets

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

WORK=$BUILD_DIR/fuzz
names=()
for file in "$WORK"/*.target; do
  name=$(basename "$file" .target)
  if [[ -n ${TARGETS:-} && " $TARGETS " != *" $name "* ]]; then continue; fi
  names+=("$name")
done
((${#names[@]})) || { echo "no fuzz targets"; exit 1; }

# One libFuzzer process per target, at most JOBS at a time.
run_target() {
  local name=$1 binary corpus
  { read -r binary; read -r corpus; } <"$WORK/$name.target"
  mkdir -p "$WORK/$name/corpus" "$WORK/$name/findings"
  cp -n "$corpus"/* "$WORK/$name/corpus/" 2>/dev/null || true
  "$binary" "$WORK/$name/corpus" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=1536 \
    -print_final_stats=1 -artifact_prefix="$WORK/$name/findings/" >"$WORK/$name/log.txt" 2>&1 || true
}
echo "fuzzing ${#names[@]} targets for ${SECONDS_PER_TARGET}s each on $JOBS cores"
running=0
for name in "${names[@]}"; do
  run_target "$name" &
  running=$((running + 1))
  if ((running >= JOBS)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

found=0
printf '%-20s %12s %10s %8s %s\n' target executions exec/s corpus findings
for name in "${names[@]}"; do
  log=$WORK/$name/log.txt
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  size=$(find "$WORK/$name/corpus" -type f | wc -l)
  findings=$(find "$WORK/$name/findings" -type f | wc -l)
  printf '%-20s %12s %10s %8s %s\n' "$name" "${runs:-?}" "${rate:-?}" "$size" "$findings"
  if ((findings > 0)) || [[ -z $runs ]]; then
    found=1
    echo "  see $log"
    find "$WORK/$name/findings" -type f -exec echo "  {}" \;
  fi
done
exit $found
