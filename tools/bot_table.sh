#!/usr/bin/env bash
# Lets the autoplay bot play every house over several seeds and prints, per house, how often it
# won and how often the ghost girl caught it (came within striking distance), so difficulty can
# be tuned: the caught share should rise from house 1 to house 10 while every house stays winnable.
#   tools/bot_table.sh [SEEDS] [HOLLOWHOUSE]
set -u
seeds=${1:-10}
bin=${2:-$(dirname "$0")/../build/app/hollowhouse}
printf '%-6s %6s %6s %8s %10s\n' house won caught "caught%" "mean time"
for level in 0 1 2 3 4 5 6 7 8 9; do
  won=0 caught=0 total=0
  for seed in $(seq 1 "$seeds"); do
    data=$(mktemp -d)
    "$bin" --headless --autoplay --level "$level" --seed "$seed" --data-dir "$data" \
      --events "$data/events.jsonl" >/dev/null 2>&1
    line=$(grep '"ev":"autoplay"' "$data/events.jsonl")
    rm -rf "$data"
    [ -z "$line" ] && continue
    case "$line" in *'"result":"won"'*) won=$((won + 1)) ;; esac
    closest=$(sed -n 's/.*"closest":\([0-9.]*\).*/\1/p' <<<"$line")
    if [ -n "$closest" ] && awk -v c="$closest" 'BEGIN { exit !(c < 1.8) }'; then caught=$((caught + 1)); fi
    time=$(sed -n 's/.*"time":\([0-9.]*\).*/\1/p' <<<"$line")
    total=$(awk -v a="$total" -v b="${time:-0}" 'BEGIN { print a + b }')
  done
  printf '%-6s %6s %6s %7s%% %9.1fs\n' $((level + 1)) "$won/$seeds" "$caught" \
    "$(awk -v c="$caught" -v n="$seeds" 'BEGIN { printf "%d", 100 * c / n }')" \
    "$(awk -v t="$total" -v n="$seeds" 'BEGIN { print t / n }')"
done
