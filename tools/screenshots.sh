#!/usr/bin/env bash
# Takes a screenshot of every screen of the game at a given window size, under a virtual X
# server (Xvfb), into a folder:
#
#   tools/screenshots.sh [--size WxH[,WxH...]] [--dpi N] [--out DIR] [--bin HOLLOWHOUSE]
#                        [--list] [SET...] [-- GAME OPTIONS...]
#
#   --size    window sizes, comma-separated (default 1280x720); a portrait size such as
#             1080x2400 shows the letterboxed frame
#   --dpi     the screen density the layout is told (default: the game's own default)
#   --out     where the pictures go (default build/screenshots); each is SET-SCREEN-WxH.png
#   --list    print the sets and their screens, take nothing
#   SET       which sets to take (default: all)
#   after --   options passed to the game as they are (--safe-inset 80,0,0,0, --text-scale 1.5)
#
# A set is a function `set_NAME` that writes an automation script to standard output; each
# `shot NAME` line in it becomes `screenshot DIR/SET-NAME-WxH.png`. Every set starts the game
# afresh on its own data directory (so a first launch: the consent notice comes first). To add
# a set, write its function and add its name to SETS.
#
# The README's pictures come from here, e.g.:
#   tools/screenshots.sh --size 2400x1080 --dpi 400 --out docs/screenshots menus
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bin=$here/build/app/hollowhouse
out=$here/build/screenshots
sizes=1280x720
dpi=
list=0
sets=()
extra=()

# One house set a level file: content/data/levels/level01.txt is house1, and so on.
HOUSES=$(find "$here/content/data/levels" -maxdepth 1 -name 'level[0-9][0-9].txt' 2> /dev/null |
         sed 's|.*/level0*\([0-9][0-9]*\)\.txt$|\1|' | sort -n | tr '\n' ' ')
HOUSE_SETS=()
for n in $HOUSES; do HOUSE_SETS+=("house$n"); done
SETS=(menus gameplay rate "${HOUSE_SETS[@]}"
      ghost lighting1 lighting2 lighting3 lighting4 lighting5 lighting6 lighting7 lighting8
      lighting9 lighting10)

# --- the sets ------------------------------------------------------------------------------
# Helpers the sets share (they write script lines).
boot() {
  # No full-screen ads in the way (the banner stays: its strip is part of the layout).
  for n in admob qubix facebook adcolony; do
    echo "ads $n interstitial empty"
    echo "ads $n rewarded empty"
  done
  echo "frames 30"
  echo "shot consent"
  echo "dialog Ok"
  echo "until scene == 1 within 10"
  echo "until exists Loading-Screen == false within 3.6"
  # A first launch on a screen asks for the brightness; the default is kept.
  echo "until active CalibrationPanel == true within 2"
  echo "click BrightnessCalibration/DoneBtn"
  echo "frames 10"
}
# Into the first house, past its opening cut-scene and objective.
into_house() {
  echo 'click "Main Menu/PlayBtn"'
  echo 'until popups contains "Game Objective" within 16'
  echo "wait 0.5"
}

# The menus: main menu (with its poster ad), the poster closed, level selection, shop,
# characters, a popup, settings, the exit question.
set_menus() {
  boot
  echo "shot main-poster"
  echo "click PosterAdDialoug/CrossButton"
  echo "frames 2"
  echo "shot main"
  echo 'click "Main Menu/LevelSelectionBtn"'
  echo "frames 3"
  echo "shot levels"
  echo 'click "Level Selection/BackBtn"'
  echo 'click "Main Menu/ShopBtn"'
  echo "frames 3"
  echo "shot shop"
  echo "click Shop/BackBtn"
  echo 'click "Main Menu/CharacterSelectionBtn"'
  echo "frames 3"
  echo "shot characters"
  echo "click RightBtn"
  echo "frames 2"
  echo 'click "Character Selection/UnlockCharacterBtn"'
  echo "wait 0.5"
  echo "shot popup"
  echo 'click "Dialoug Popup/OkBtn"'
  echo "wait 0.5"
  echo 'click "Character Selection/BackBtn"'
  echo 'click "Main Menu/SettingsBtn"'
  echo "frames 3"
  echo "shot settings"
  for page in Game Display Keyboard Controller; do
    echo "click ${page}Tab"
    echo "frames 2"
    echo "shot settings-$(echo "$page" | tr 'A-Z' 'a-z')"
  done
  echo "click DisplayTab"
  echo "click CalibrateBtn"
  echo "frames 2"
  echo "shot calibration"
  echo "click BrightnessCalibration/DoneBtn"
  echo "frames 2"
  echo "click Settings/BackBtn"
  echo "key Escape"
  echo "frames 3"
  echo "shot exit-question"
}

# A level: the objective popup, the HUD, pause, and the two result screens.
set_gameplay() {
  boot
  echo "click PosterAdDialoug/CrossButton"
  into_house
  echo "shot objective"
  echo 'click "Dialoug Popup/OkBtn"'
  echo "wait 0.5"
  echo "shot hud"
  echo "click GameplayCanvas/PauseBtn"
  echo "wait 0.5"
  echo "shot pause"
  echo "click PauseMenu/ResumeBtn"
  echo "wait 0.5"
  echo "player goto GameComplete"
  echo "until state == LevelComplete within 1"
  echo "wait 3"
  echo "shot complete"
}

# The rate prompt, as a second launch shows it (half a minute after the start).
set_rate() {
  boot
  echo "restart"
  echo "until exists RateBoxUI02 == true within 31"
  echo "frames 10"
  echo "shot panel"
  echo "click Star4"
  echo "frames 2"
  echo "shot four-stars"
}

# A house (one a level file): its opening cut-scene at 2, 5 and 9 s after play is pressed, the first
# view of play after it, and the ghost girl 3 m ahead in the flashlight's beam. The README's
# house contact sheet is made from these (tools/shots/contact_sheet).
house() {
  boot
  echo "click PosterAdDialoug/CrossButton"
  echo "prefs set UnlockedLevel int 10"
  echo 'click "Main Menu/LevelSelectionBtn"'
  echo "frames 3"
  echo "click Levels$(($1 - 1))"
  echo "wait 2"
  echo "shot opening-2s"
  echo "wait 3"
  echo "shot opening-5s"
  echo "wait 4"
  echo "shot opening-9s"
  echo 'until popups contains "Game Objective" within 8'
  echo "wait 0.3"
  echo 'click "Dialoug Popup/OkBtn"'
  echo "wait 0.5"
  echo "shot first-view"
  echo "key F"
  echo "ghost show 3"
  echo "frames 10"
  echo "shot ghost"
}
for n in $HOUSES; do eval "set_house$n() { house $n; }"; done

# The ghost girl 3 m in front of the player in every house, in the dark and then in the
# flashlight's beam, one launch for all ten; in the first house also close (2 m, her lunge) and
# further off (6 m, running). Each house is won on the spot to go on to the next.
set_ghost() {
  boot
  echo "click PosterAdDialoug/CrossButton"
  into_house
  for house in 1 2 3 4 5 6 7 8 9 10; do
    echo 'click "Dialoug Popup/OkBtn"'
    echo "wait 0.5"
    echo "ghost show 3"
    echo "frames 3"
    echo "shot house$house-dark"
    echo "key F"
    echo "frames 3"
    echo "shot house$house-lit"
    if [ $house = 1 ]; then
      echo "ghost show 2 attack"
      echo "wait 0.4"
      echo "shot close-attack"
      echo "ghost show 6 run"
      echo "wait 0.2"
      echo "shot far-run"
    fi
    echo "key F"
    echo "ghost hide"
    [ $house = 10 ] && break
    echo "player goto GameComplete"
    echo "until state == LevelComplete within 1"
    echo "wait 1"
    echo "click LevelCompleteMenu/NextBtn"
    echo 'until popups contains "Game Objective" within 30'
    echo "wait 0.5"
  done
}

# A house's light (1 to 10) at the highest and the lowest quality: from the spawn, facing the
# nearest piece of furniture, the flashlight on it (lightingN-ultra, lightingN-very-low). The
# README's pairs are made from these (tools/shots/lighting_pairs.sh). The menus and the opening
# cut-scene run at the lowest level (a software GPU draws Ultra at a few frames a second); the
# view, once reached, is drawn at Ultra and then at Very Low without the player moving.
nearest_furniture() {
  # The furniture cell nearest the spawn in a level file's plan: "Furniture_<col>_<row>".
  awk '/^plan:/ { plan = 1; row = 0; next }
       plan { for (c = 1; c <= length($0); ++c) {
                ch = substr($0, c, 1)
                if (ch == "S") { sc = c - 1; sr = row }
                if (index("Th=HO~+", ch)) { n++; fc[n] = c - 1; fr[n] = row } }
              ++row }
       END { best = -1
             for (i = 1; i <= n; ++i) { d = (fc[i] - sc) ^ 2 + (fr[i] - sr) ^ 2
                                        if (best < 0 || d < best) { best = d; k = i } }
             printf "Furniture_%d_%d\n", fc[k], fr[k] }' "$1"
}
lighting() {
  local file
  file=$(printf '%s/content/data/levels/level%02d.txt' "$here" "$1")
  boot
  echo "click PosterAdDialoug/CrossButton"
  echo "prefs set UnlockedLevel int 10"
  echo "quality 0"
  echo 'click "Main Menu/LevelSelectionBtn"'
  echo "frames 3"
  echo "click Levels$(($1 - 1))"
  echo 'until popups contains "Game Objective" within 16'
  echo "wait 0.3"
  echo 'click "Dialoug Popup/OkBtn"'
  echo "wait 0.5"
  echo "player look $(nearest_furniture "$file")"
  echo "key F"
  echo "wait 0.3"
  # A few frames at each level: its targets made, the nearest bulbs' cube maps drawn.
  echo "quality 5"
  echo "frames 4"
  echo "shot ultra"
  echo "quality 0"
  echo "frames 4"
  echo "shot very-low"
}
for n in 1 2 3 4 5 6 7 8 9 10; do eval "set_lighting$n() { lighting $n; }"; done

# --- the driver ----------------------------------------------------------------------------
while [ $# -gt 0 ]; do
  case $1 in
    --size) sizes=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --list) list=1; shift ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "screenshots.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
    *) sets+=("$1"); shift ;;
  esac
done
[ ${#sets[@]} -gt 0 ] || sets=("${SETS[@]}")
for s in "${sets[@]}"; do
  declare -F "set_$s" > /dev/null || { echo "screenshots.sh: no set '$s' (sets: ${SETS[*]})" >&2; exit 2; }
done
if [ "$list" = 1 ]; then
  for s in "${sets[@]}"; do echo "$s: $("set_$s" | sed -n 's/^shot //p' | tr '\n' ' ')"; done
  exit 0
fi
[ -x "$bin" ] || { echo "screenshots.sh: no game at $bin (build it first, or --bin)" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "screenshots.sh: needs xvfb-run (scripts/install-deps.sh)" >&2; exit 2; }

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
IFS=, read -r -a sizeList <<< "$sizes"
for size in "${sizeList[@]}"; do
  [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "screenshots.sh: size '$size' is not WxH" >&2; exit 2; }
  w=${BASH_REMATCH[1]}; h=${BASH_REMATCH[2]}
  # The virtual screen holds the whole window.
  screen="-screen 0 $((w + 64))x$((h + 64))x24"
  for s in "${sets[@]}"; do
    script=$work/$s-$size.script
    "set_$s" | sed "s|^shot \\(.*\\)$|screenshot $out/$s-\\1-$size.png|" > "$script"
    total=$(grep -c '^screenshot ' "$script" || true)
    echo "screenshots: $s at $size ($total pictures)"
    opts=(--seed 1 --data-dir "$work/data-$s-$size" --window "$size" --script "$script"
          --events "$work/$s-$size.events")
    [ -n "$dpi" ] && opts+=(--dpi "$dpi")
    if ! ALSOFT_DRIVERS=null xvfb-run -a -s "$screen" "$bin" "${opts[@]}" "${extra[@]}" \
        2> "$work/$s-$size.err"; then
      echo "screenshots: set $s at $size stopped early:" >&2
      tail -n 5 "$work/$s-$size.err" >&2
      failed=1
    fi
  done
done
echo "screenshots: in $out"
exit $failed
