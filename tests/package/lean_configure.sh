#!/usr/bin/env bash
# A package build configures with BUILD_TESTING=OFF: it must succeed with GoogleTest and Google
# Benchmark out of reach, and its build system must hold the game and the simulator but no test
# or benchmark. Checked from CMake's file API (the code model), whatever the generator.
#
#   lean_configure.sh CMAKE SOURCE_DIR WORK_DIR GENERATOR
set -u
cmake=$1 source=$2 work=$3 generator=$4

rm -rf "$work"
mkdir -p "$work/.cmake/api/v1/query"
touch "$work/.cmake/api/v1/query/codemodel-v2"
if ! "$cmake" -S "$source" -B "$work" -G "$generator" -DBUILD_TESTING=OFF \
     -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAILED: the configuration with BUILD_TESTING=OFF and no GoogleTest failed"
  exit 1
fi

targets=$(ls "$work/.cmake/api/v1/reply" | sed -n 's/^target-\(.*\)-[A-Za-z]*-[0-9a-f]*\.json$/\1/p' | sort)
failures=0
for wanted in bodropolis bodropolis-sim; do
  grep -qx "$wanted" <<<"$targets" || { echo "FAILED: no target $wanted"; failures=1; }
done
unwanted=$(grep -E '_tests$|_bench$|^minimal_qt$|gtest|gmock|^menu_shot_check$|save_writer' <<<"$targets")
if [ -n "$unwanted" ]; then
  echo "FAILED: test or benchmark targets in a BUILD_TESTING=OFF build: $(tr '\n' ' ' <<<"$unwanted")"
  failures=1
fi
if [ -f "$work/CTestTestfile.cmake" ]; then
  echo "FAILED: tests registered in a BUILD_TESTING=OFF build"
  failures=1
fi
[ "$failures" -eq 0 ] || exit 1
echo "BUILD_TESTING=OFF configures without GoogleTest; programs: $(grep -E '^bodropolis' <<<"$targets" | grep -v _autogen | tr '\n' ' ')"
