#!/usr/bin/env bash
# A game played in a real window replays headless exactly. The bot plays in an X window while
# real X input arrives through the window system (keys, and a resize that changes the game
# area's size mid-game); --record writes it down. Played twice headless from that recording, the
# game leaves byte-identical dumps and stores, and the same as the window left.
set -euo pipefail
TAMBLOR=${1:?usage: $0 path/to/tamblor}
TAMBLOR=$(realpath "$TAMBLOR")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/support/lib.sh" "$TAMBLOR"

# A real window is what this is about: a machine without the X server gets it, never a skip.
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  "$HERE/../../scripts/bootstrap"
fi

seed=20240301
window_data=$(fresh_dir)
# The X server's libraries leave allocations that LeakSanitizer would count against the game.
cat >"$WORK/in_window.sh" <<EOF
set -u
SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 "$TAMBLOR" --seed $seed --data-dir "$window_data" --autoplay \\
  --levels 1 --seconds 12 --record "$WORK/game.rec" --dump "$WORK/window.json" >"$WORK/window.out" 2>"$WORK/window.err" &
game=\$!
wid=\$(timeout 60 xdotool search --sync --name '^Tamblor\$' | head -n 1)
sleep 2
xdotool key --window "\$wid" space
sleep 1
xdotool key --window "\$wid" r
xdotool windowsize "\$wid" 600 900
sleep 1
xdotool keydown --window "\$wid" space
sleep 0.5
xdotool keyup --window "\$wid" space
wait \$game
EOF
status=0
# xvfb-run -a takes the first free display from its start number on, and two servers started at
# once can both take it: starting from a number of our own keeps clear of other X servers' starts.
SDL_AUDIODRIVER=dummy xvfb-run -a -n $((200 + $$ % 500)) -s "-screen 0 800x1000x24" bash "$WORK/in_window.sh" || status=$?
expect_eq "windowed run status ($(head -c 300 "$WORK/window.err" 2>/dev/null))" "$status" 0
[ -s "$WORK/game.rec" ] || { fail "no recording written"; finish; }

rec="$WORK/game.rec"
grep -q "^f0 seed $seed\$" "$rec" || fail "the recording does not carry the seed"
grep -q "^f0 clock " "$rec" || fail "the recording does not carry the wall clock's start"
grep -Eq "^f[0-9]+ dt " "$rec" || fail "no measured frame lengths recorded"
# 600 x 900 letterboxes the 9:16 game area to 506 x 900.
grep -Eq "^f[1-9][0-9]* screen 506 900\$" "$rec" || fail "the window's resize was not recorded"
grep -Eq "^f[0-9]+ hold space\$" "$rec" || fail "the X key press was not recorded"
grep -Eq "^f[0-9]+ release r\$" "$rec" || fail "the X key release was not recorded"
grep -Eq "^f[0-9]+ (down|move) " "$rec" || fail "the bot's finger was not recorded"
[ "$(grep -c ' quit$' "$rec")" = 1 ] && tail -n 1 "$rec" | grep -Eq '^f[0-9]+ quit$' ||
  fail "the recording does not end with one quit at the last frame"

replay() {  # replay NAME: headless, from an empty data folder as the window started from
  local data status=0
  data=$(fresh_dir)
  "$TAMBLOR" --headless --data-dir "$data" --script "$rec" --dump "$WORK/$1.json" --record "$WORK/$1.rec" \
    >"$WORK/$1.out" 2>"$WORK/$1.err" || status=$?
  expect_eq "replay $1 status ($(head -c 300 "$WORK/$1.err"))" "$status" 0
  cp "$data/settings.db" "$WORK/$1.db"
  ls "$data" >"$WORK/$1.files"
}
replay first
replay second

cmp -s "$WORK/first.json" "$WORK/second.json" || fail "the two replays' dumps differ"
cmp -s "$WORK/first.db" "$WORK/second.db" || fail "the two replays' stores differ"
cmp -s "$WORK/first.files" "$WORK/second.files" || fail "the two replays left different files"
cmp -s "$WORK/window.json" "$WORK/first.json" || fail "the replay's dump differs from the window's"
# Recorded again, the replay is the same game, frame for frame: the same recording.
cmp -s "$rec" "$WORK/first.rec" || fail "the replay, recorded, differs from the window's recording"
rows() { sqlite3 "$1" "SELECT key, kind, quote(value) FROM prefs ORDER BY key"; }
[ "$(rows "$window_data/settings.db")" = "$(rows "$WORK/first.db")" ] || fail "the replay's store differs from the window's"
# It was a game and not an idle menu: the bot started play and the frames count up to the end.
expect_eq "frames played" "$(dumped "$WORK/first.json" 'd["frame"] > 300')" True
expect_eq "the last frame is the recording's" "$(dumped "$WORK/first.json" 'd["frame"]')" \
  "$(tail -n 1 "$rec" | sed -E 's/^f([0-9]+) quit$/\1/')"

finish
