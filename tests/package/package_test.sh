#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR
# Makes the Debian package of the build tree, checks it with lintian, unpacks
# it into a scratch root with dpkg -x and runs the program from there; the
# menu entry, the metainfo and the manual pages are checked as installed.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "== $*"; }

step "cpack"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one .deb, got: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
echo "$(basename "$deb")"
[ "$(basename "$deb")" = "kyte-practice_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"
grep -q "^project(KytePractice VERSION ${version//./\\.} " "$source/CMakeLists.txt" ||
  fail "package version $version is not the project's"

step "control"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# libqt6core6 and libflite1 come from the computed dependencies, the rest are named.
for p in libqt6core6 libflite1 libqt6sql6-sqlite open-jtalk open-jtalk-mecab-naist-jdic hts-voice-nitech-jp-atr503-m001 \
  fonts-ipafont-gothic gstreamer1.0-plugins-base gstreamer1.0-plugins-good; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
mkdir "$scratch/control"
dpkg-deb -e "$deb" "$scratch/control"
# No maintainer scripts: installing and removing never touch users' data.
extra=$(ls "$scratch/control" | grep -vxE 'control|md5sums' || true)
[ -z "$extra" ] || fail "control area holds $extra"

step "lintian"
# No tag is suppressed: an error or a warning fails the test. What is left are
# notes (I:) on the build tree's flags: it is not built with Debian's hardening
# flags, which scripts/package.sh uses for the package it makes.
if ! lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>"$scratch/lintian.err"; then
  fail "lintian"
fi
cat "$scratch/lintian.log"
cat "$scratch/lintian.err" >&2

step "dpkg -x"
root=$scratch/root
dpkg -x "$deb" "$root"
(cd "$root" && find . -mindepth 1 ! -type d | sort)
[ "$(cd "$root" && ls -A)" = usr ] || fail "files outside /usr: $(cd "$root" && ls -A)"
for f in usr/bin/kyte-practice usr/bin/kyte-decoder-sim usr/share/applications/kyte-practice.desktop \
  usr/share/metainfo/org.kytepractice.KytePractice.metainfo.xml usr/share/icons/hicolor/scalable/apps/kyte-practice.svg \
  usr/share/man/man1/kyte-practice.1.gz usr/share/man/man1/kyte-decoder-sim.1.gz \
  usr/lib/systemd/user/kyte-practice.service usr/share/doc/kyte-practice/copyright; do
  [ -f "$root/$f" ] || fail "missing /$f"
done

step "run from the scratch root"
# Nothing from the build or the test's environment: no display, no library
# path, a home of its own.
home=$scratch/home
mkdir "$home"
run() { env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$@"; }
got=$(run "$root/usr/bin/kyte-practice" --version) || fail "--version exited with $?"
echo "$got"
[ "$got" = "kyte-practice $version" ] || fail "--version printed '$got', not 'kyte-practice $version'"
run "$root/usr/bin/kyte-practice" --help >"$scratch/help.txt" || fail "--help exited with $?"
cat "$scratch/help.txt"
for o in --data-dir --port --simulate --headless --replay --report --web --version; do
  grep -q -- "$o" "$scratch/help.txt" || fail "--help does not list $o"
done
run "$root/usr/bin/kyte-decoder-sim" --help >"$scratch/sim-help.txt" || fail "kyte-decoder-sim --help exited with $?"
[ -z "$(ls -A "$home")" ] || fail "--version and --help wrote into the home folder: $(cd "$home" && find .)"

step "manual pages"
# The page is rendered as man shows it; each option of --help and its text
# must be there (white space aside, since man fills the lines anew).
squeeze() { tr -d ' \n\t<>' | sed 's/‐/-/g; s/−/-/g'; }
for prog in kyte-practice kyte-decoder-sim; do
  page=$root/usr/share/man/man1/$prog.1.gz
  help=$scratch/help.txt
  [ "$prog" = kyte-practice ] || help=$scratch/sim-help.txt
  MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" >"$scratch/$prog.man" 2>"$scratch/$prog.man.err" ||
    fail "man $prog exited with $?"
  [ ! -s "$scratch/$prog.man.err" ] || fail "man $prog warns: $(cat "$scratch/$prog.man.err")"
  rendered=$(squeeze <"$scratch/$prog.man")
  # Qt lays the options out as "  NAMES   TEXT" with the text wrapped below.
  sed -n '/^  -/,$p' "$help" | sed -E 's/^  (-[^ ,]+(, -[^ ,]+)*( <[^>]*>)?) +/\1\n/' >"$scratch/$prog.entries"
  while IFS= read -r line; do
    piece=$(squeeze <<<"$line")
    [ -z "$piece" ] || grep -qF -- "$piece" <<<"$rendered" || fail "man $prog lacks: $line"
  done <"$scratch/$prog.entries"
done

step "menu entry and metainfo"
desktop-file-validate "$root/usr/share/applications/kyte-practice.desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Utility;' "$root/usr/share/applications/kyte-practice.desktop" || fail "Categories"
grep -q '^Name\[ja\]=' "$root/usr/share/applications/kyte-practice.desktop" || fail "no Japanese name"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kytepractice.KytePractice.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.kytepractice.KytePractice.metainfo.xml" ||
  fail "metainfo does not name release $version"

step "user unit"
unit=$root/usr/lib/systemd/user/kyte-practice.service
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
echo "ExecStart=$exec_start"
[ "${exec_start%% *}" = /usr/bin/kyte-practice ] || fail "ExecStart does not start /usr/bin/kyte-practice"
grep -q -- ' --headless' <<<"$exec_start" || fail "ExecStart is not --headless"

step "licence"
# The copyright file points to Debian's copy of the GPL, which must be the
# text of LICENSE.
grep -q '^License: GPL-3+$' "$root/usr/share/doc/kyte-practice/copyright" || fail "copyright is not GPL-3+"
cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not /usr/share/common-licenses/GPL-3"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package: all checks passed"
