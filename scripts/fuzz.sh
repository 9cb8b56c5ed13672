#!/usr/bin/env bash
# The libFuzzer targets for the save and the settings file, built with clang in build-fuzz/.
#   scripts/fuzz.sh replay       builds, replays the seed corpus, then fuzzes each target briefly
#   scripts/fuzz.sh run SECONDS  builds, then fuzzes each target for SECONDS
# New inputs go to build-fuzz/corpus/<target>/, never into the committed seeds; crashes are
# written to build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seeds="$root/tests/fuzz/corpus"
brief_seconds=20

usage() {
  echo "usage: scripts/fuzz.sh replay | run SECONDS" >&2
  exit 2
}

mode="${1:-}"
case "$mode" in
  replay) seconds="$brief_seconds" ;;
  run)
    seconds="${2:-}"
    [[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || usage
    ;;
  *) usage ;;
esac

cxx="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ is not installed" >&2
  exit 1
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j 2

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/artifacts"

for target in save meta; do
  exe="$build/fuzz_$target"
  work="$build/corpus/$target"
  mkdir -p "$work"
  if [ "$mode" = replay ]; then
    echo "== fuzz_$target: replaying the seed corpus"
    files=("$seeds/$target"/*)
    "$exe" -runs=0 -detect_leaks=1 -timeout=5 "${files[@]}"
  fi
  echo "== fuzz_$target: fuzzing for ${seconds}s"
  # The first corpus directory receives the new inputs; the seeds are only read.
  "$exe" -max_total_time="$seconds" -dict="$root/tests/fuzz/$target.dict" -timeout=5 -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/fuzz_$target-" "$work" "$seeds/$target"
done
