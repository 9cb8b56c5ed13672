#!/usr/bin/env bash
# The libFuzzer targets for the save and the settings file, built with clang in build-fuzz/.
#   scripts/fuzz.sh build [NINJA ARGUMENTS]   configures (once) and builds the targets
#   scripts/fuzz.sh replay                    builds, then runs every seed input once
#   scripts/fuzz.sh run SECONDS               builds, then fuzzes each target for SECONDS
# Each target ends with "== fuzz_X: N passed" (inputs replayed, or 1 for a fuzzing run without a
# finding) or "== fuzz_X: FAILED ...". New inputs go to build-fuzz/corpus/<target>/, never into the
# committed seeds; crashes are written to build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seeds="$root/tests/fuzz/corpus"
targets=(save meta)

usage() {
  echo "usage: scripts/fuzz.sh build [NINJA ARGUMENTS] | replay | run SECONDS" >&2
  exit 2
}

mode="${1:-}"
[ $# -gt 0 ] && shift
case "$mode" in
  build | replay) ;;
  run)
    seconds="${1:-}"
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
if [ "$mode" = build ]; then
  cmake --build "$build" "$@"
  exit 0
fi
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/artifacts"

status=0
for target in "${targets[@]}"; do
  exe="$build/fuzz_$target"
  if [ "$mode" = replay ]; then
    files=("$seeds/$target"/*)
    echo "== fuzz_$target: replaying ${#files[@]} seed inputs"
    if "$exe" -runs=0 -detect_leaks=1 -timeout=5 "${files[@]}"; then
      echo "== fuzz_$target: ${#files[@]} passed"
    else
      echo "== fuzz_$target: FAILED replaying the seeds (exit $?)"
      status=1
    fi
    continue
  fi
  work="$build/corpus/$target"
  mkdir -p "$work"
  echo "== fuzz_$target: fuzzing for ${seconds}s"
  # The first corpus directory receives the new inputs; the seeds are only read.
  if "$exe" -max_total_time="$seconds" -dict="$root/tests/fuzz/$target.dict" -timeout=5 -rss_limit_mb=2048 \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$build/artifacts/fuzz_$target-" "$work" "$seeds/$target"; then
    echo "== fuzz_$target: 1 passed"
  else
    echo "== fuzz_$target: FAILED, the finding is in build-fuzz/artifacts/ (exit $?)"
    status=1
  fi
done
exit $status
