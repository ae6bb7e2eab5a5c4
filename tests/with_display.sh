#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, as "xvfb-run" does, taking the same
# options (-a, -s "SERVER ARGS"). The server picks a free display number itself (-displayfd),
# so runs side by side never race for one, as "xvfb-run -a" can: two of them on the same
# number leave one test drawing on the other's server until that one exits.
#   with_display.sh [-a] [-s "SERVER ARGS"] COMMAND [ARG ...]
set -u
server_args="-screen 0 1280x1024x24"
while [ $# -gt 0 ]; do
  case $1 in
    -a) shift ;;
    -s) server_args=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with_display.sh: no command" >&2; exit 2; }
command -v Xvfb > /dev/null || { echo "with_display.sh: needs Xvfb (scripts/install-deps.sh)" >&2; exit 2; }

work=$(mktemp -d)
fifo=$work/display
mkfifo "$fifo"
exec 4<> "$fifo"
# shellcheck disable=SC2086  # the server's arguments are words, as xvfb-run takes them
Xvfb -displayfd 3 -nolisten tcp $server_args 3> "$fifo" 2> "$work/server.log" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -rf "$work"' EXIT
if ! read -r -t 30 number <&4; then
  echo "with_display.sh: the virtual X server did not start:" >&2
  cat "$work/server.log" >&2
  exit 2
fi
exec 4<&-
DISPLAY=:$number "$@"
