#!/usr/bin/env bash
# Takes the standard screenshots of the desktop front end into a folder (default
# build/screenshots): the main menu with the privacy panel, the main menu once it is accepted, and
# play just after the tap, each at 540 x 960 and 1080 x 1920, drawn headless off screen and in a
# real window under Xvfb. One more is the whole X screen taken by X itself while the window runs,
# to hold the program's own read-back against.
#
#   scripts/screenshots.sh [OUT_DIR]
#
# Names: SCENE_WxH_MODE.png with MODE headless or window; menu_privacy_540x960_xroot.png is X's.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=${1:-build/screenshots}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

cmake --preset release >/dev/null
cmake --build --preset release --target tamblor
TAMBLOR=$PWD/build/release/tamblor

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/xdg"
XVFB=(xvfb-run -a -s "-screen 0 1200x2000x24")

echo "2.0 click acceptPolicy" >"$WORK/accept.script"
echo "2.0 click btnTapToStart" >"$WORK/tap.script"

fresh() { mktemp -d "$WORK/data.XXXX"; }
# A player who has been here before: policy accepted, tutorial done, this version seen.
returning() {
  local d
  d=$(fresh)
  sqlite3 "$d/settings.db" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
      kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), value NOT NULL);
    INSERT INTO prefs VALUES ('versionControl', 'float', 1.2), ('privacyPolicy', 'int', 1), ('tutMode', 'int', 0);"
  echo "$d"
}

# shot SCENE SIZE MODE DATA_DIR SECONDS [SCRIPT]
shot() {
  local scene=$1 size=$2 mode=$3 data=$4 seconds=$5 script=${6:-}
  local file="$OUT/${scene}_${size}_${mode}.png"
  local args=(--seed 1 --seconds "$seconds" --data-dir "$data" --screenshot "$file" --log "$WORK/last.log")
  [[ -n $script ]] && args+=(--script "$script")
  local status=0
  if [[ $mode == headless ]]; then
    TAMBLOR_WINDOW_SIZE=$size SDL_VIDEODRIVER=dummy "$TAMBLOR" --headless "${args[@]}" || status=$?
  else
    # The window goes through X: whatever video driver the caller's shell chose stays out of it.
    TAMBLOR_WINDOW_SIZE=$size env -u SDL_VIDEODRIVER "${XVFB[@]}" "$TAMBLOR" "${args[@]}" || status=$?
  fi
  if [[ $status -ne 0 ]]; then
    echo "screenshots: $scene $size $mode failed with status $status; its log:" >&2
    cat "$WORK/last.log" >&2
    exit 1
  fi
  echo "$file"
}

for size in 540x960 1080x1920; do
  for mode in headless window; do
    shot menu_privacy "$size" "$mode" "$(fresh)" 2
    shot menu "$size" "$mode" "$(fresh)" 3.5 "$WORK/accept.script"
    shot play "$size" "$mode" "$(returning)" 6 "$WORK/tap.script"
  done
done

# X's own picture of the screen, taken a second before the run ends.
# Play as it goes on: the bot steering onto fruit (halves flying, the jug filling), a level's end,
# and a knife that sat still at level 9 until the hurdles broke it (the revive offer).
at_level() {
  local d
  d=$(returning)
  sqlite3 "$d/settings.db" "INSERT OR REPLACE INTO prefs VALUES ('Level', 'int', $1);"
  echo "$d"
}
autoshot() {
  local name=$1 data=$2
  shift 2
  local file="$OUT/${name}_1080x1920_headless.png"
  SDL_VIDEODRIVER=dummy "$TAMBLOR" --headless --seed 3 --data-dir "$data" --screenshot "$file" "$@" >/dev/null
  echo "$file"
}
autoshot play_cutting "$(returning)" --autoplay --levels 1 --seconds 40
autoshot jug_filling "$(returning)" --autoplay --levels 1 --seconds 150
autoshot customer_served "$(returning)" --autoplay --levels 1 --seconds 230
autoshot level_complete "$(returning)" --autoplay --levels 1
autoshot revive_offer "$(at_level 9)" --seconds 96.5 --script "$WORK/tap.script" --seed 2
# In a window, in real time: the bot steers the knife onto the fruit coming down.
field="$OUT/play_field_540x960_window.png"
TAMBLOR_WINDOW_SIZE=540x960 env -u SDL_VIDEODRIVER "${XVFB[@]}" "$TAMBLOR" --autoplay --seconds 30 --seed 3 \
  --data-dir "$(returning)" --screenshot "$field" >/dev/null
echo "$field"

root="$OUT/menu_privacy_540x960_xroot.png"
TAMBLOR_WINDOW_SIZE=540x960 env -u SDL_VIDEODRIVER "${XVFB[@]}" bash -c \
  '"$1" --seed 1 --seconds 3 --data-dir "$2" & sleep 2; import -window root "$3"; wait' \
  _ "$TAMBLOR" "$(fresh)" "$root"
echo "$root"

# The first boss, as a returning player meets it on level 2: the intro as the curtain parts, the
# rage with bullets in flight, and the shatter. A headless run is exact, so its moments are found
# in dumps taken along the run; a window runs in real time (about nine minutes to the boss), so
# there X takes the picture when the game's log says the moment has come.
boss_dir() { at_level 2; }
probe() {  # probe SECONDS: one dump of the bot's level-2 run at that moment
  local d
  d=$(boss_dir)
  SDL_VIDEODRIVER=dummy "$TAMBLOR" --headless --autoplay --levels 1 --seed 3 --data-dir "$d" --seconds "$1" \
    --dump "$WORK/probe_$1.json" >/dev/null
}
export -f probe boss_dir at_level returning fresh
export TAMBLOR WORK
moment() {  # moment KIND: the first probed second at which the dump shows it
  python3 - "$WORK" "$1" <<'PY'
import glob, json, os, sys
work, kind = sys.argv[1:]
def shows(d):
    live = [o for o in d["objects"] if o["active"]]
    names = {o["name"] for o in live}
    if kind == "boss":
        return any(o["tag"] == "BossParent" for o in live)
    if kind == "curtain":
        return "bossCurtain" in names
    if kind == "rage":
        return "bossBG2" in names and any("Projectile" in o["components"] for o in live)
    if kind == "shatter":
        return any("ShatterFragment" in o["components"] for o in live)
found = []
for f in glob.glob(os.path.join(work, "probe_*.json")):
    t = float(os.path.basename(f)[6:-5])
    if shows(json.load(open(f))):
        found.append(t)
print(min(found) if found else "")
PY
}
plus() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }
seq 300 4 700 | xargs -P "$(nproc)" -I{} bash -c 'probe {}'
arrival=$(moment boss)
[[ -n $arrival ]] || { echo "screenshots: the bot met no boss on level 2 by 700 s" >&2; exit 1; }
rm -f "$WORK"/probe_*.json
seq "$(plus "$arrival" -4)" 0.25 "$(plus "$arrival" 60)" | xargs -P "$(nproc)" -I{} bash -c 'probe {}'
# The curtain a moment before it is gone, the rage as the latest bullet leaps, the pieces in flight.
declare -A after=([curtain]=3.9 [rage]=0.6 [shatter]=0.4)
for kind in curtain rage shatter; do
  at=$(moment "$kind")
  [[ -n $at ]] || { echo "screenshots: no $kind seen in the level-2 boss fight" >&2; exit 1; }
  at=$(plus "$at" "${after[$kind]}")
  for size in 540x960 1080x1920; do
    file="$OUT/boss_${kind}_${size}_headless.png"
    TAMBLOR_WINDOW_SIZE=$size SDL_VIDEODRIVER=dummy "$TAMBLOR" --headless --autoplay --levels 1 --seed 3 \
      --data-dir "$(boss_dir)" --seconds "$at" --screenshot "$file" >/dev/null
    echo "$file"
  done
done

# In a window: X's picture of the window at each moment the log names.
TAMBLOR_WINDOW_SIZE=540x960 env -u SDL_VIDEODRIVER "${XVFB[@]}" bash -c '
  log=$1/boss.log out=$2
  : >"$log"
  "$3" --autoplay --levels 1 --seed 3 --data-dir "$4" --log "$log" >/dev/null &
  game=$!
  grab() {
    sleep "$2"
    import -window "$(xdotool search --name Tamblor | head -n 1)" "$out/boss_$1_540x960_window.png"
    echo "$out/boss_$1_540x960_window.png"
  }
  # Bullets live five seconds and come every few, so some are in flight as the rage begins.
  step=curtain
  while kill -0 $game 2>/dev/null && [[ $step != done ]]; do
    case $step in
      curtain) grep -q " comes in behind the curtain$" "$log" && { grab curtain 3.9; step=rage; } ;;
      rage) grep -q " rages$" "$log" && { grab rage 0.5; step=shatter; } ;;
      shatter) grep -q " shatters$" "$log" && { grab shatter 0.4; step=done; } ;;
    esac
    sleep 0.05
  done
  kill $game 2>/dev/null || true
  wait || true
  [[ $step == done ]] || { echo "screenshots: the windowed boss fight stopped before its shatter ($step)" >&2; exit 1; }
' _ "$WORK" "$OUT" "$TAMBLOR" "$(boss_dir)"
