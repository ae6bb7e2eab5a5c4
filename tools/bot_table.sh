#!/usr/bin/env bash
# Lets the autoplay bot play every house over several seeds and prints, per house, how often it
# won, how often the ghost girl caught it (struck it at least once), her mean closest approach,
# the mean game time and what the bot was most often making for when she first struck, so
# difficulty can be tuned: each seed is a player of other habits (nerve, pauses), and the
# caught share should rise from house 1 to house 10 while every house stays winnable. Runs play
# side by side, one per processor.
#   tools/bot_table.sh [SEEDS (40)] [HOLLOWHOUSE] [HOUSES...]
# A share over 40 seeds is good to about 8 points either way.
set -u
seeds=${1:-40}
bin=${2:-$(dirname "$0")/../build/app/hollowhouse}
shift 2 2>/dev/null || shift $#
houses=${*:-1 2 3 4 5 6 7 8 9 10}
[ -x "$bin" ] || { echo "bot_table: no game at $bin (build it first)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

play() {  # house seed: one summary line, or "none" when the run wrote none
  local data
  data=$(mktemp -d)
  "$bin" --headless --autoplay-habits --level $(($1 - 1)) --seed "$2" --data-dir "$data" \
    --events "$data/events.jsonl" >/dev/null 2>&1
  grep -m1 '"ev":"autoplay"' "$data/events.jsonl" || echo none
  rm -rf "$data"
}
export -f play
export bin

for house in $houses; do
  for seed in $(seq 1 "$seeds"); do echo "$house $seed"; done
done | xargs -P "$(nproc)" -n 2 bash -c 'play "$0" "$1" > "'"$out"'/$0.$1"'

printf '%-6s %6s %7s %8s %9s %10s  %s\n' house won caught "caught%" closest "mean time" \
  "struck going for"
for house in $houses; do
  cat "$out/$house".* | awk -v house="$house" -v n="$seeds" '
    function field(name,   m) {
      if (match($0, "\"" name "\":[^,}]*")) return substr($0, RSTART + length(name) + 3, RLENGTH - length(name) - 3)
      return ""
    }
    /"result":"won"/ { won++ }
    /"ev":"autoplay"/ {
      if (field("hits") + 0 > 0) caught++
      c = field("closest"); if (c != "null" && c != "") { closest += c; nc++ }
      time += field("time")
      g = field("struckGoing"); gsub(/"/, "", g); if (g != "null" && g != "") going[g]++
    }
    END {
      top = ""; for (g in going) if (top == "" || going[g] > going[top]) top = g
      printf "%-6s %6s %7d %7d%% %8.1fm %9.1fs  %s\n", house, (won + 0) "/" n, caught,
             100 * caught / n, nc ? closest / nc : 0, time / n, top == "" ? "-" : top " (" going[top] ")"
    }'
done
