#!/usr/bin/env bash
# Installs the game as a user or a packager would and plays it from there:
#   run_installed.sh install CMAKE BUILD_DIR   cmake --install into a prefix, which is then
#                                              moved elsewhere before the game runs
#   run_installed.sh deb CPACK BUILD_DIR       cpack -G DEB, unpacked as dpkg would
# Either way the game runs from another working directory, finds its data next to itself (not
# in the source or build tree), and starts a level without one missing file.
set -u
mode=$1
tool=$2
build=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "run_installed ($mode): $*" >&2; exit 1; }

case "$mode" in
  install)
    "$tool" --install "$build" --prefix "$work/first" > "$work/install.log" 2>&1 ||
      fail "cmake --install failed: $(tail -5 "$work/install.log")"
    # Nothing may remember where it was installed.
    mv "$work/first" "$work/game"
    prefix="$work/game"
    ;;
  deb)
    (cd "$work" && "$tool" -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake") \
      > "$work/cpack.log" 2>&1 || fail "cpack failed: $(tail -5 "$work/cpack.log")"
    deb=$(ls "$work"/pkg/hollowhouse_*.deb 2> /dev/null | head -n 1)
    [ -n "$deb" ] || fail "no hollowhouse_*.deb made"
    dpkg-deb -f "$deb" Package | grep -qx hollowhouse || fail "package is not named hollowhouse"
    dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
    dpkg-deb -f "$deb" Depends | grep -q libavcodec ||
        fail "the package does not depend on the video libraries, which it loads at run time"
    dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
    prefix="$work/root/usr"
    ;;
  *) fail "unknown mode" ;;
esac

bin="$prefix/bin/hollowhouse"
[ -x "$bin" ] || fail "no bin/hollowhouse"
desktop="$prefix/share/applications/hollowhouse.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=hollowhouse' "$desktop" || fail "the desktop entry does not start hollowhouse"
grep -qx 'Icon=hollowhouse' "$desktop" || fail "the desktop entry names no icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/hollowhouse.svg" ] || fail "no icon"
links=$(find "$prefix" -type l)
[ -z "$links" ] || fail "links in the installed game: $links"

cd /
"$bin" --help > "$work/help.txt" || fail "--help failed"
grep -qF "game data: $prefix/share/hollowhouse" "$work/help.txt" ||
  fail "the game looks for its data elsewhere: $(grep 'game data' "$work/help.txt")"

cat > "$work/play.script" << 'SCRIPT'
dialog Ok
until scene == 1 within 5
until exists Loading-Screen == false within 3.6
click "Main Menu/PlayBtn"
until exists Level01 == true within 10
wait 1
SCRIPT
play=("$bin" --headless --seed 1 --data-dir "$work/data" --script "$work/play.script"
  --events "$work/events.jsonl")
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
if unshare -m true 2> /dev/null; then
  # The build and source trees hidden under empty folders (the build first: it may lie in
  # the sources), as if they were gone.
  unshare -m sh -c 'mount -t tmpfs none "$2" && mount -t tmpfs none "$1" && shift 2 && exec "$@"' \
    sh "$src" "$build" "${play[@]}" || fail "the installed game's run without the sources failed"
else
  echo "run_installed: cannot hide the source tree here (no unshare); playing beside it"
  "${play[@]}" || fail "the installed game's run failed (exit $?)"
fi
grep -q '"ev":"video","file":"vantoro.mp4"' "$work/events.jsonl" || fail "no splash video"
grep -q '"ev":"sound"' "$work/events.jsonl" || fail "no sound played"
if grep -E '"level":"(warning|error)"' "$work/events.jsonl" > "$work/problems"; then
  fail "the installed game misses something: $(head -3 "$work/problems")"
fi
exit 0
