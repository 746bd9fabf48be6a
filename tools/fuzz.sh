#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_<name>.cpp) with clang, the
# sanitizers and coverage in a folder of their own (build-fuzz), then runs each
# for FUZZ_SECONDS (60) on a copy of its seeds (tests/fuzz/corpus/<name>/).
# Any finding (crash, sanitizer report, failed check, hang, runaway memory)
# fails the script and leaves the input in build-fuzz/findings/; turn it into
# a test case. Names given as arguments run those targets only:
#   tools/fuzz.sh reporttemplate money
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
# Another build may be running on the same machine: take its lock when there is one.
LOCK="${FUZZ_LOCK:-/tmp/stationer-build.lock}"

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for f in tests/fuzz/fuzz_*.cpp; do
    n="${f##*/fuzz_}"
    names+=("${n%.cpp}")
  done
fi
targets=("${names[@]/#/fuzz_}")

SETUP_FUZZ=1 SETUP_PACKAGES_ONLY=1 tools/setup.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
configure=(cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
  -DSTATIONER_FUZZ=ON -DSTATIONER_BUILD_TESTS=OFF -DSTATIONER_BUILD_BENCH=OFF)
build=(cmake --build "$BUILD_DIR" -j "${FUZZ_JOBS:-2}" --target "${targets[@]}")
if command -v flock >/dev/null && touch "$LOCK" 2>/dev/null; then
  [ -f "$BUILD_DIR/build.ninja" ] || flock "$LOCK" "${configure[@]}"
  flock "$LOCK" "${build[@]}"
else
  [ -f "$BUILD_DIR/build.ninja" ] || "${configure[@]}"
  "${build[@]}"
fi

export QT_QPA_PLATFORM=offscreen
# As the sanitizer suite: fontconfig's caches, still held at exit, would read as leaks.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for n in "${names[@]}"; do
  seeds="tests/fuzz/corpus/$n"
  work="$BUILD_DIR/corpus/$n"
  findings="$BUILD_DIR/findings"
  mkdir -p "$work" "$findings"
  echo "fuzz: $n for ${SECONDS_EACH}s"
  # New inputs go to the work folder; the committed seeds stay as they are.
  if ! "$BUILD_DIR/fuzz_$n" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$findings/$n-" "$work" "$seeds" >"$BUILD_DIR/fuzz_$n.log" 2>&1; then
    tail -n 60 "$BUILD_DIR/fuzz_$n.log" >&2
    failed+=("$n")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$BUILD_DIR/fuzz_$n.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in $BUILD_DIR/findings/)" >&2
  exit 1
fi
