#!/usr/bin/env bash
# Builds the Debian packages of a build directory with CPack, the game's for the build's target
# architecture and the architecture-independent data's, and checks what they hold, as a Debian
# packager would: the control fields and dependencies, the exact file lists, stripped programs that
# hold no path of the source or build tree, the icons' sizes, the desktop entry, the AppStream
# description, the changelogs, the copyright files and the man pages; lintian must report no error
# and no warning on either.
#
#   check_deb.sh CPACK BUILD_DIR SOURCE_DIR VERSION APP_ID ARCH WORK_DIR [EMULATOR...]
#
# ARCH is the Debian architecture the build makes programs for; EMULATOR runs them when they are
# not the machine's own (qemu for a cross build).
# Exit 0 when the packages are right, 1 when not, 77 (skipped) when a packaging tool is missing.
set -u
cpack=$1 build=$2 source=$3 version=$4 app_id=$5 arch=$6 work=$7
shift 7
run=("$@")

for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog dpkg-architecture readelf strings desktop-file-validate \
            appstreamcli groff lintian; do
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
deb=$work/bodropolis_${version}_${arch}.deb
data_deb=$work/bodropolis-data_${version}_all.deb
for f in "$deb" "$data_deb"; do
  if [ ! -f "$f" ]; then
    ls "$work"
    echo "FAILED: no $(basename "$f")"
    exit 1
  fi
done

# --- control fields
field() { dpkg-deb -f "$1" "$2"; }
for pair in "$deb bodropolis $arch" "$data_deb bodropolis-data all"; do
  read -r f package architecture <<<"$pair"
  [ "$(field "$f" Package)" = "$package" ] || fail "Package is '$(field "$f" Package)', not $package"
  [ "$(field "$f" Version)" = "$version" ] || fail "$package: Version is '$(field "$f" Version)', not $version"
  [ "$(field "$f" Architecture)" = "$architecture" ] ||
    fail "$package: Architecture is '$(field "$f" Architecture)', not $architecture"
  [ "$(field "$f" Section)" = games ] || fail "$package: Section is '$(field "$f" Section)'"
  [ -n "$(field "$f" Maintainer)" ] || fail "$package: no Maintainer"
  [ -n "$(field "$f" Description)" ] || fail "$package: no Description"
done
depends=$(field "$deb" Depends)
# The data of the same version, the fonts and the Wayland platform by name; the libraries as the
# shared-library scan found them for the target.
for dep in "bodropolis-data (= $version)" fonts-noto-color-emoji fonts-dejavu-core qt6-wayland \
           'libqt6core6 (>=' 'libqt6widgets6 (>=' 'libqt6multimedia6 (>=' 'libc6 (>='; do
  case ", $depends," in *", $dep"*) ;; *) fail "Depends lacks $dep: $depends" ;; esac
done
# The two full-width signs are built into the game: no 90 MB of CJK fonts.
case "$depends" in *fonts-noto-cjk*) fail "Depends still names fonts-noto-cjk: $depends" ;; esac
[ -z "$(field "$data_deb" Depends)" ] || fail "bodropolis-data depends on '$(field "$data_deb" Depends)'"

# --- the files, exactly: a newly installed file is added here, so nothing slips into a package unseen
triplet=$(dpkg-architecture -a "$arch" -q DEB_HOST_MULTIARCH 2>/dev/null)
expected_game="usr/games/bodropolis
usr/games/bodropolis-sim
usr/lib/$triplet/bodropolis/bodropolis-audio.so
usr/share/applications/bodropolis.desktop
usr/share/doc/bodropolis/changelog.gz
usr/share/doc/bodropolis/copyright
usr/share/man/man6/bodropolis-sim.6.gz
usr/share/man/man6/bodropolis.6.gz
usr/share/metainfo/$app_id.metainfo.xml"
expected_data="usr/share/bodropolis/assets/city_map.levels
usr/share/bodropolis/assets/city_map.png
usr/share/doc/bodropolis-data/changelog.gz
usr/share/doc/bodropolis-data/copyright
usr/share/icons/hicolor/128x128/apps/bodropolis.png
usr/share/icons/hicolor/256x256/apps/bodropolis.png
usr/share/icons/hicolor/48x48/apps/bodropolis.png
usr/share/icons/hicolor/64x64/apps/bodropolis.png"
for pair in "$deb expected_game" "$data_deb expected_data"; do
  read -r f list <<<"$pair"
  expected=$(printf '%s\n' "${!list}" | LC_ALL=C sort)
  actual=$(dpkg-deb --fsys-tarfile "$f" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$actual" != "$expected" ]; then
    fail "the files of $(basename "$f") differ from the expected list:"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/    /'
  fi
done

# Both unpacked into one tree, as installed together.
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$data_deb" "$root"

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
if ! XDG_DATA_HOME=$scratch "${run[@]}" "$root/usr/games/bodropolis-sim" points >"$work/points.json" 2>"$work/sim.err" ||
   ! grep -q '"id": "p99"' "$work/points.json"; then
  fail "the packaged simulator did not list the points: $(head -c 300 "$work/sim.err")"
fi
# One version number: both programs report the package's.
for program in bodropolis bodropolis-sim; do
  reported=$(env -u DISPLAY -u WAYLAND_DISPLAY "${run[@]}" "$root/usr/games/$program" --version 2>&1)
  [ "$reported" = "$program $version" ] || fail "$program --version says '$reported', not '$program $version'"
done
# The game loads its audio module by a path relative to itself: it must lead to the packaged file.
# It is looked for inside the lines of strings, where a byte before it may read as a character.
module=$(strings -a -e l "$root/usr/games/bodropolis" | grep -m 1 -oE '\.\./.*bodropolis-audio\.so$')
if [ -z "$module" ] || [ ! -f "$root/usr/games/$module" ]; then
  fail "the game's audio module path '${module:-none}' does not lead to a packaged file from usr/games"
fi
# The map's picture is loaded when the map is first shown; the game must find the packaged copy.
XDG_DATA_HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen \
  timeout 120 "${run[@]}" "$root/usr/games/bodropolis" --first-screen=city_map --quit-after-first-frame \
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
for package in bodropolis bodropolis-data; do
  doc=$root/usr/share/doc/$package
  changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l- -S Version)
  [ "$changelog_version" = "$version" ] ||
    fail "$package: the changelog's latest version is $changelog_version, not $version"
  grep -q '^License: Expat' "$doc/copyright" || fail "$package: the copyright file names no licence"
  grep -q '^License: OFL-1.1' "$doc/copyright" || fail "$package: the copyright file lacks the signs' font licence"
done
for page in bodropolis bodropolis-sim; do
  gz=$root/usr/share/man/man6/$page.6.gz
  zcat "$gz" | grep -q "^\.TH $(tr a-z A-Z <<<"$page") 6 .*$version" || fail "man page $page: no section 6 header for $version"
  warnings=$(zcat "$gz" | groff -k -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# --- lintian: its whole report (information and pedantic tags too); no error and no warning
echo "--- lintian"
report=$(lintian --info --pedantic --tag-display-limit 0 "$deb" "$data_deb" 2>&1 |
  grep -v 'running with root privileges')
echo "${report:-lintian: no tags}"
if grep -qE '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $(basename "$deb") and $(basename "$data_deb")"
  exit 1
fi
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; $(basename "$data_deb"): $(stat -c %s "$data_deb") bytes; all checks passed"
