#!/usr/bin/env bash
# Runs the game in a window under a virtual X server with a screenshot script, then checks
# the refusals around it:
#   run_windowed.sh HOLLOWHOUSE [WITH_DISPLAY]   (tests/with_display.sh, or xvfb-run)
# - windowed: the script's screenshot is a PNG file;
# - headless: `screenshot` refuses with exit code 2;
# - no display at all: a clear message that suggests --headless, exit code 2, whether the x11
#   driver is forced or SDL falls back to one that shows nothing (offscreen, dummy);
# - no sound device (ALSA with no card): one warning line, none of ALSA's or OpenAL's own.
set -u
bin=$1
xvfb=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "run_windowed: $*" >&2; exit 1; }

printf 'frames 10\nscreenshot %s/shot.png\n' "$work" > "$work/shot.script"
if [ -n "$xvfb" ]; then
  "$xvfb" -a -s "-screen 0 1920x1200x24 -noreset" "$bin" --seed 1 --data-dir "$work/data" \
    --script "$work/shot.script" --events "$work/events.jsonl" || fail "windowed run failed"
else
  SDL_VIDEODRIVER=offscreen "$bin" --seed 1 --data-dir "$work/data" \
    --script "$work/shot.script" --events "$work/events.jsonl" || fail "windowed run failed"
fi
head -c 8 "$work/shot.png" | od -An -c | grep -q 'P   N   G' || fail "no PNG written"

"$bin" --headless --data-dir "$work/data" --script "$work/shot.script" --events "$work/h.jsonl" 2> "$work/err"
rc=$?
[ "$rc" -eq 2 ] || fail "headless screenshot exit code $rc, expected 2"
grep -q "headless" "$work/err" || fail "headless screenshot did not say why"

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$bin" --data-dir "$work/data" \
  --script "$work/shot.script" > /dev/null 2> "$work/err2"
rc=$?
[ "$rc" -eq 2 ] || fail "no-display exit code $rc, expected 2"
grep -q -- "--headless" "$work/err2" || fail "no-display message does not suggest --headless: $(cat "$work/err2")"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=alsa "$bin" --data-dir "$work/data" \
  --script "$work/shot.script" > /dev/null 2> "$work/err3"
rc=$?
[ "$rc" -eq 2 ] || fail "no display, SDL left to choose: exit code $rc, expected 2"
grep -q "no display" "$work/err3" || fail "no display, SDL left to choose: not said: $(cat "$work/err3")"
grep -q -- "--headless" "$work/err3" || fail "no display, SDL left to choose: no --headless hint"
if grep -q "ALSA lib\|AL lib" "$work/err3"; then fail "the sound libraries' own lines show: $(cat "$work/err3")"; fi
n=$(grep -c "no sound device" "$work/err3")
[ "$n" -le 1 ] || fail "no sound device said $n times"
exit 0
