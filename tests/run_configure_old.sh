#!/usr/bin/env bash
# An older system stops at configure time with a message naming what is too old, instead of
# failing half-way through the build: here FFmpeg 4.4's libavformat stands in front of the
# real one.
#   run_configure_old.sh CMAKE SOURCE_DIR
set -u
cmake=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pc"
cat > "$work/pc/libavformat.pc" << 'PC'
Name: libavformat
Description: FFmpeg container format library (an old one)
Version: 58.76.100
Libs: -lavformat
Cflags:
PC
PKG_CONFIG_PATH="$work/pc${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}" \
  "$cmake" -S "$src" -B "$work/build" -DHH_BUILD_TESTS=OFF -DHH_BUILD_BENCH=OFF \
  > "$work/out" 2>&1
rc=$?
if [ "$rc" -eq 0 ]; then
  echo "run_configure_old: configure accepted libavformat 58.76.100" >&2
  exit 1
fi
if ! grep -q "libavformat" "$work/out" || ! grep -q "59.27.100" "$work/out"; then
  echo "run_configure_old: the message does not name libavformat and the version needed:" >&2
  cat "$work/out" >&2
  exit 1
fi
exit 0
