#!/usr/bin/env bash
# The bot plays a house twice on fresh data directories; both event streams must be the same,
# and their SHA-256 the one pinned in the table.
#   run_determinism.sh HOLLOWHOUSE TABLE HOUSE
# TABLE lines: HOUSE SEED PLAYER HASH (PLAYER: steady or habits), # for comments.
set -u
bin=$1
table=$2
house=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row=$(grep -E "^${house} " "$table" | head -n 1)
[ -n "$row" ] || { echo "run_determinism: house $house has no line in $table" >&2; exit 1; }
read -r _ seed player pinned <<< "$row"
case "$player" in
  steady) bot=--autoplay ;;
  habits) bot=--autoplay-habits ;;
  *) echo "run_determinism: player '$player' is neither steady nor habits" >&2; exit 1 ;;
esac

for run in 1 2; do
  "$bin" --headless "$bot" --level "$((house - 1))" --seed "$seed" --data-dir "$work/data$run" \
    --events "$work/events$run.jsonl"
  rc=$?
  [ "$rc" -eq 0 ] || { echo "run_determinism: house $house: the bot did not win (exit $rc)" >&2; exit 1; }
done
if ! cmp -s "$work/events1.jsonl" "$work/events2.jsonl"; then
  echo "run_determinism: house $house seed $seed: two runs of the same seed differ; first difference:" >&2
  diff "$work/events1.jsonl" "$work/events2.jsonl" | head -n 6 >&2
  exit 1
fi
hash=$(sha256sum < "$work/events1.jsonl" | cut -d' ' -f1)
if [ "$hash" != "$pinned" ]; then
  cat >&2 << MSG
run_determinism: house $house seed $seed ($player): the event stream's hash changed.
  pinned:  $pinned
  now:     $hash
The same run gives the same stream twice over, so something the playthrough depends on changed
(the house, the ghost, the bot, a sound's name, an event). If that change is intended, put the
new hash on the line of house $house in $table:
  $house $seed $player $hash
Its last events:
MSG
  tail -n 5 "$work/events1.jsonl" >&2
  exit 1
fi
exit 0
