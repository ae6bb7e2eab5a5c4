#!/usr/bin/env bash
# Runs one scenario script headless on a fresh data directory and checks its exit code.
#   run_scenario.sh HOLLOWHOUSE SCRIPT
# The script may carry "# args: OPTIONS" (extra options, e.g. --app-id com.brisko.x) and
# "# exit: N" (the exit code it is meant to end with; 0 when absent).
set -u
bin=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

extra=$(sed -n 's/^# args: //p' "$script" | head -n 1)
want=$(sed -n 's/^# exit: //p' "$script" | head -n 1)
want=${want:-0}

# shellcheck disable=SC2086
"$bin" --headless --seed 1 --data-dir "$data" $extra --script "$script" --events "$data/events.jsonl"
rc=$?
if [ "$rc" -ne "$want" ]; then
  echo "scenario $(basename "$script"): exit code $rc, expected $want" >&2
  echo "--- last events ---" >&2
  tail -n 40 "$data/events.jsonl" >&2 2>/dev/null
  exit 1
fi
exit 0
