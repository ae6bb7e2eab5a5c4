#!/usr/bin/env bash
# Looks at the ten houses side by side on one virtual X server (or, without one, on the
# offscreen video driver): one process per house, all at once; fails when any house fails.
#   run_house_look.sh HOUSE_WINDOW_TESTS [WITH_DISPLAY]   (tests/with_display.sh, or xvfb-run)
set -u
bin=$1
xvfb=${2:-}
run_all='
  pids=()
  for house in 1 2 3 4 5 6 7 8 9 10; do
    "$0" --gtest_filter="*/house$house" --gtest_brief=1 > "$LOOK_OUT/house$house.log" 2>&1 &
    pids+=($!)
  done
  rc=0
  for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
  exit $rc'
export LOOK_OUT=$(mktemp -d)
trap 'rm -rf "$LOOK_OUT"' EXIT
if [ -n "$xvfb" ]; then
  "$xvfb" -a -s "-screen 0 1920x1200x24 -noreset" bash -c "$run_all" "$bin"
else
  SDL_VIDEODRIVER=offscreen bash -c "$run_all" "$bin"
fi
rc=$?
cat "$LOOK_OUT"/house*.log
exit $rc
