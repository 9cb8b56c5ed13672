#!/usr/bin/env bash
# Builds the game for a phone's architecture on this amd64 Debian, runs its tests under qemu and
# makes its Debian packages.
#   scripts/cross.sh arm64 [--core] [build [CMAKE --build ARGUMENTS] | test [CTEST ARGUMENTS]]
# The whole game goes to build-arm64/, and after its tests the release packages to
# build-arm64/packages/; with --core only the core, the services, the simulator and their unit
# tests, to build-arm64-core/ (a stage of ./test). Without build or test it does both.
# It installs what is missing first (Debian's :arm64 development packages, the cross compiler,
# qemu). The tests run under qemu as they would on the phone, except those that start a child
# program: Debian 12's qemu refuses the clone() that Qt uses to start a process, so those are left
# to the native run, and the script names them; so are, with --core, the two soaks, which take
# minutes under qemu. The simulator must give the same output as the native build's for the same
# seeds and days.
# BODRO_JOBS sets the parallel jobs (default: the processors this run may use).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${BODRO_JOBS:-$(nproc)}"

usage() {
  echo "usage: scripts/cross.sh arm64 [--core] [build [CMAKE --build ARGUMENTS] | test [CTEST ARGUMENTS]]" >&2
  exit 2
}
arch="${1:-}"
[ "$arch" = arm64 ] || usage
shift
core=0
if [ "${1:-}" = --core ]; then
  core=1
  shift
fi
mode="${1:-all}"
[ $# -gt 0 ] && shift
case "$mode" in build | test | all) ;; *) usage ;; esac
triplet=aarch64-linux-gnu
toolchain="$root/cmake/toolchains/$triplet.cmake"
if [ "$core" -eq 1 ]; then
  dir="$root/build-$arch-core"
  options=(-DBODRO_CORE_ONLY=ON)
else
  dir="$root/build-$arch"
  options=()
fi

# --- the tests under qemu, but those that start a child program (the killed save writer, the
# write-fault helper, the quit driver, the sound server, and the lock test's second game, which
# must find the first one running: under qemu the first takes too long to start) and, in ./test's
# stage, the long soaks (five minutes under qemu)
child_process_tests='^(SaveKill|WriteFaults|QuitSave|Ways/QuitSaveDeparture)\.|^sound\.|^cli\.data_directory_lock$'
soak_tests='^Soak\.'
run_tests() {
  cd "$dir"
  local left_out=$child_process_tests why="they start a child program, which qemu-user cannot"
  if [ "$core" -eq 1 ]; then
    left_out="$left_out|$soak_tests"
    why="$why; the soaks take minutes under qemu and run in scripts/cross.sh arm64"
  fi
  local names
  names=$(ctest -N -R "$left_out" | sed -n 's/^ *Test *#[0-9]*: //p')
  if [ -n "$names" ]; then
    echo "Left to the native run ($why):"
    sed 's/^/  /' <<<"$names"
  fi
  QT_QPA_PLATFORM=offscreen ctest -E "$left_out" --output-on-failure "$@"
}
if [ "$mode" = test ]; then
  run_tests "$@"
  exit
fi

# --- what is missing: the native tools, then the target's
"$root/scripts/deps.sh"
target_packages=(qt6-base-dev libgtest-dev libgmock-dev)
[ "$core" -eq 0 ] && target_packages+=(qt6-multimedia-dev qt6-wayland libgl-dev libbenchmark-dev)
host_packages=(crossbuild-essential-arm64 qemu-user-static binfmt-support)
missing=()
for p in "${host_packages[@]}" "${target_packages[@]/%/:$arch}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo dpkg --add-architecture $arch && sudo apt-get update &&" \
      "sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  # Installing a :arm64 library upgrades the amd64 one of the same name to the same version.
  dpkg --print-foreign-architectures | grep -qx "$arch" || "${as_root[@]}" dpkg --add-architecture "$arch"
  echo "Updating package lists..."
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get update -q
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Where the machine allows it, the kernel runs arm64 programs through qemu by itself; the build and
# the tests name qemu explicitly, so they do not depend on it.
if [ "$(id -u)" -eq 0 ] && [ -d /proc/sys/fs/binfmt_misc ] && [ ! -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]; then
  { [ -e /proc/sys/fs/binfmt_misc/register ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc; } 2>/dev/null &&
    update-binfmts --enable qemu-aarch64 2>/dev/null || true
fi

# --- configure once, build incrementally; the native simulator is what the target's must match
"$root/scripts/build.sh" -j "$jobs" --target bodropolis-sim
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DBODRO_HOST_SIM="$root/build/bodropolis-sim" "${options[@]}"
fi
if [ "$mode" = build ]; then
  cmake --build "$dir" "$@"
  exit
fi
cmake --build "$dir" -j "$jobs"
run_tests -j "$jobs"

# --- the release packages (the package test made and checked them with faster packing)
if [ "$core" -eq 0 ]; then
  cd "$dir"
  cpack -G DEB -B "$dir/packages" >"$dir/packages.log" 2>&1 || { cat "$dir/packages.log"; exit 1; }
  for deb in "$dir"/packages/*.deb; do
    echo "$deb"
    dpkg-deb -I "$deb" | grep -E '^ (Package|Architecture|Depends|Installed-Size):'
  done
fi
