#!/usr/bin/env bash
# Builds the Debian package of a build directory with CPack and checks what it holds, as a Debian
# packager would: the control fields and dependencies, the exact file list, stripped programs that
# hold no path of the source or build tree, the icons' sizes, the desktop entry, the AppStream
# description, the changelog, the copyright file and the man pages. Lintian's report is printed
# when lintian is installed, and fails nothing.
#
#   check_deb.sh CPACK BUILD_DIR SOURCE_DIR VERSION APP_ID WORK_DIR
#
# Exit 0 when the package is right, 1 when not, 77 (skipped) when a packaging tool is missing.
set -u
cpack=$1 build=$2 source=$3 version=$4 app_id=$5 work=$6

for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf strings desktop-file-validate appstreamcli groff; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/deps.sh installs the packaging tools)"
    exit 77
  fi
done

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
# gzip instead of the release's xz: the same files and fields, packed in a quarter of the time.
if ! (cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
        >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "FAILED: cpack could not build the package"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/bodropolis_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  ls "$work"
  echo "FAILED: no $(basename "$deb")"
  exit 1
fi

# --- control fields
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = bodropolis ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# The fonts and the Wayland platform by name; the libraries as the shared-library scan found them.
for dep in fonts-noto-color-emoji fonts-noto-cjk fonts-dejavu-core qt6-wayland \
           'libqt6core6 (>=' 'libqt6widgets6 (>=' 'libqt6multimedia6 (>=' 'libc6 (>='; do
  case ", $depends," in *", $dep"*) ;; *) fail "Depends lacks $dep: $depends" ;; esac
done

# --- the files, exactly: a newly installed file is added here, so nothing slips into the package unseen
expected="usr/games/bodropolis
usr/games/bodropolis-sim
usr/lib/bodropolis/bodropolis-audio.so
usr/share/applications/bodropolis.desktop
usr/share/bodropolis/assets/city_map.levels
usr/share/bodropolis/assets/city_map.png
usr/share/doc/bodropolis/changelog.gz
usr/share/doc/bodropolis/copyright
usr/share/icons/hicolor/128x128/apps/bodropolis.png
usr/share/icons/hicolor/256x256/apps/bodropolis.png
usr/share/icons/hicolor/48x48/apps/bodropolis.png
usr/share/icons/hicolor/64x64/apps/bodropolis.png
usr/share/man/man6/bodropolis-sim.6.gz
usr/share/man/man6/bodropolis.6.gz
usr/share/metainfo/$app_id.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ]; then
  fail "the package's files differ from the expected list:"
  diff <(printf '%s\n' "$expected" | LC_ALL=C sort) <(printf '%s\n' "$actual") | sed 's/^/    /'
fi

root=$work/root
dpkg-deb -x "$deb" "$root"

# --- every ELF file (programs, modules): stripped, no path of the trees it was built in
for program in bodropolis bodropolis-sim; do
  [ -x "$root/usr/games/$program" ] || fail "$program is missing or not executable"
done
elves=0
while IFS= read -r -d '' bin; do
  [ "$(head -c 4 "$bin" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  elves=$((elves + 1))
  name=${bin#"$root"/}
  sections=$(readelf -S -W "$bin")
  if grep -qE '\.symtab|\.debug_' <<<"$sections"; then fail "$name is not stripped"; fi
  # QStringLiteral keeps its text in UTF-16: look at 8-bit and 16-bit strings both.
  texts=$(strings -a "$bin"; strings -a -e l "$bin")
  for tree in "$source" "$build"; do
    if grep -qF "$tree" <<<"$texts"; then
      fail "$name holds the path $tree: $(grep -F "$tree" <<<"$texts" | head -n 3 | tr '\n' ' ')"
    fi
  done
done < <(find "$root" -type f -print0)
[ "$elves" -ge 2 ] || fail "only $elves ELF files in the package"

# --- the unpacked programs run from the package's own tree
scratch=$work/scratch
mkdir -p "$scratch" && chmod 700 "$scratch"
if ! XDG_DATA_HOME=$scratch "$root/usr/games/bodropolis-sim" points >"$work/points.json" 2>"$work/sim.err" ||
   ! grep -q '"id": "p99"' "$work/points.json"; then
  fail "the packaged simulator did not list the points: $(head -c 300 "$work/sim.err")"
fi
# One version number: both programs report the package's.
for program in bodropolis bodropolis-sim; do
  reported=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/games/$program" --version 2>&1)
  [ "$reported" = "$program $version" ] || fail "$program --version says '$reported', not '$program $version'"
done
# The game loads its audio module by a path relative to itself: it must lead to the packaged file.
module=$(strings -a -e l "$root/usr/games/bodropolis" | grep -m 1 -E '^\.\./.*bodropolis-audio\.so$')
if [ -z "$module" ] || [ ! -f "$root/usr/games/$module" ]; then
  fail "the game's audio module path '${module:-none}' does not lead to a packaged file from usr/games"
fi
# The map's picture is loaded when the map is first shown; the game must find the packaged copy.
XDG_DATA_HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen \
  timeout 60 "$root/usr/games/bodropolis" --first-screen=city_map --quit-after-first-frame \
  >"$work/game.out" 2>"$work/game.err"
rc=$?
[ "$rc" -eq 0 ] || fail "the packaged game exited with $rc: $(tail -n 5 "$work/game.err")"
if grep -q "not found" "$work/game.err"; then fail "the packaged game missed a file: $(cat "$work/game.err")"; fi

# --- icons: PNGs of their nominal size
for size in 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/bodropolis.png
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$(head -c 4 "$icon" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "${size} px icon is not a PNG"
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size} px icon is ${w}x${h}"
done

# --- desktop entry, AppStream description
desktop-file-validate "$root/usr/share/applications/bodropolis.desktop" || fail "desktop-file-validate"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "the metainfo has no OARS rating"
grep -q '<screenshot' "$metainfo" || fail "the metainfo has no screenshots"
grep -q '<launchable type="desktop-id">bodropolis.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch bodropolis.desktop"

# --- documents and man pages
changelog_version=$(zcat "$root/usr/share/doc/bodropolis/changelog.gz" | dpkg-parsechangelog -l- -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's latest version is $changelog_version, not $version"
grep -q '^License: Expat' "$root/usr/share/doc/bodropolis/copyright" || fail "the copyright file names no licence"
for page in bodropolis bodropolis-sim; do
  gz=$root/usr/share/man/man6/$page.6.gz
  zcat "$gz" | grep -q "^\.TH $(tr a-z A-Z <<<"$page") 6 .*$version" || fail "man page $page: no section 6 header for $version"
  warnings=$(zcat "$gz" | groff -k -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

if command -v lintian >/dev/null 2>&1; then
  echo "--- lintian (reported, not judged)"
  lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || echo "lintian: no tags"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $(basename "$deb")"
  exit 1
fi
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, all checks passed"
