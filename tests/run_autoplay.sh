#!/usr/bin/env bash
# Lets the bot play one level headless on a fresh data directory; its exit code is the verdict.
#   run_autoplay.sh HOLLOWHOUSE LEVEL
set -u
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$1" --headless --autoplay --level "$2" --seed 1 --data-dir "$data" --events "$data/events.jsonl"
rc=$?
grep '"autoplay"' "$data/events.jsonl"
exit $rc
