#!/usr/bin/env bash
# The whole project with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/: the core,
# the services, the interface, the programs and every test (not the benchmarks). The first report stops
# the test that made it, and that test fails.
#   scripts/sanitize.sh build [NINJA ARGUMENTS]   configures (once) and builds incrementally
#   scripts/sanitize.sh test [CTEST ARGUMENTS]     runs the tests of that build
#   scripts/sanitize.sh                            both
# The tree is optimised lightly (-O1) with line tables only: it builds in about half the time of a
# full -O2 -g build and its reports still name file and line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-asan"
sanitizers="-fsanitize=address,undefined"

mode="${1:-all}"
[ $# -gt 0 ] && shift
case "$mode" in
  build | test | all) ;;
  *)
    echo "usage: scripts/sanitize.sh [build [NINJA ARGUMENTS] | test [CTEST ARGUMENTS]]" >&2
    exit 2
    ;;
esac

# Also in force while the build lists the tests of each executable. Qt's gesture recogniser keeps
# objects to the end of the process on purpose; that one leak is suppressed by name.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

if [ "$mode" != test ]; then
  "$root/scripts/deps.sh"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBODRO_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer -fno-sanitize-recover=all" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers"
  fi
  cmake --build "$dir" "$@"
  [ "$mode" = build ] && exit 0
  set -- -j "$(nproc)"
fi
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure "$@"
