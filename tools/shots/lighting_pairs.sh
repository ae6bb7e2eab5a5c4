#!/usr/bin/env bash
# The README's light pairs: for each house, the view from its spawn onto the nearest furniture
# with the flashlight on, at Very Low (left) beside Ultra (right), one picture per house
# (docs/screenshots/lighting-houseN.png, 960 px wide; squeezed with pngquant when it is there,
# scripts/install-deps.sh installs it).
#
#   tools/shots/lighting_pairs.sh [--shots DIR] [--out DIR] [HOUSE...]
#
#   --shots  where tools/screenshots.sh's lightingN pictures are (default: take them now, all
#            the houses' sets at once, into a temporary folder)
#   --out    where the pairs go (default docs/screenshots)
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
sheet=$here/build/tools/shots/hh_contact_sheet
shots=
out=$here/docs/screenshots
houses=()
while [ $# -gt 0 ]; do
  case $1 in
    --shots) shots=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "lighting_pairs.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
    *) houses+=("$1"); shift ;;
  esac
done
[ ${#houses[@]} -gt 0 ] || houses=(1 2 3 4 5 6 7 8 9 10)
[ -x "$sheet" ] || { echo "lighting_pairs.sh: no $sheet (build the tree first)" >&2; exit 2; }

if [ -z "$shots" ]; then
  shots=$(mktemp -d)
  trap 'rm -rf "$shots"' EXIT
  pids=()
  for n in "${houses[@]}"; do
    "$here/tools/screenshots.sh" --size 1280x720 --out "$shots" "lighting$n" > "$shots/log$n" 2>&1 &
    pids+=($!)
  done
  rc=0
  for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
  [ $rc = 0 ] || { cat "$shots"/log*; exit 1; }
fi

mkdir -p "$out"
for n in "${houses[@]}"; do
  pair=$out/lighting-house$n.png
  "$sheet" "$pair" 2 480 "$shots/lighting$n-very-low-1280x720.png" "$shots/lighting$n-ultra-1280x720.png"
  if command -v pngquant > /dev/null; then
    pngquant --quality 60-85 --speed 3 --force --output "$pair" "$pair"
  fi
  echo "lighting_pairs: $pair"
done
