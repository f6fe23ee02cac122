#!/usr/bin/env bash
# The first play of a fresh install, played through by a script as a player would: accept the
# privacy panel, tap to play, drag the knife into the prepared fruit, out of the log's way and
# onto the bee's flight. The same play is stopped at each tip's moment to see the tips come in
# order, then played to the end: normal play takes over with spawning, and the next start of the
# game has no tutorial.
source "$(dirname "$0")/support/lib.sh"

cat >"$WORK/play.script" <<'S'
# The loading overlay is gone by 2 s; the privacy panel takes a moment to close.
2.0 click acceptPolicy
3.0 click btnTapToStart
# The tutorial begins 2.5 s after the tap and the row stops just above the knife 3.5 s later:
# drag up into the middle fruit, slide right into the next one, then down and out to the right
# edge, clear of every lane.
9.50 down 0.5 0.275
9.55 move 0.5 0.30
9.60 move 0.5 0.33
9.65 move 0.5 0.36
9.70 move 0.5 0.39
9.75 move 0.5 0.4125
9.90 move 0.55 0.4125
10.0 move 0.5778 0.4125
10.1 move 0.6156 0.4125
10.3 move 0.6156 0.35
10.4 move 0.6156 0.275
10.5 move 0.75 0.275
10.6 move 0.9267 0.275
10.7 up
# The log rolls past the parked knife. Then the knife waits where the bee's flight crosses the
# middle of the field.
21.0 down 0.9267 0.275
21.2 move 0.8 0.35
21.4 move 0.65 0.45
21.6 move 0.5 0.5165
21.7 up
S

d=$(fresh_dir)
# play_until SECONDS: the same play from the same fresh install, stopped at that moment.
play_until() {
  rm -rf "$d"
  mkdir -p "$d"
  "$TAMBLOR" --headless --seconds "$1" --seed 7 --data-dir "$d" --script "$WORK/play.script" --dump "$WORK/at$1.json"
}
# The tutorial's panels and notices that are on screen, in a fixed order.
panels_shown() {
  dumped "$1" '" ".join(n for n in ["tt1", "tt2", "tt3", "tt4", "tt5", "tt6", "Levelprogression", "comingBoss", "readyToGO"] if obj("Canvas/tutorialsUI/" + n)["active"]) or "-"'
}
# named DUMP NAME FIELD: a field of the one object of that name.
named() {
  dumped "$1" "[o['$3'] for o in d['objects'] if o['name'] == '$2'][0]"
}

# Each moment, the tip the player should be reading then, and nothing else of the tutorial's.
# The times follow the play above: the row is cut by 11 s, the log passes at about 21 s and the
# bee dies at about 26.7 s; the tips after it come 2, 5 and 8 s later, the ready notice 11 s.
while read -r at want; do
  play_until "$at"
  expect_eq "panels at $at s" "$(panels_shown "$WORK/at$at.json")" "$want"
  expect_eq "no spawning at $at s" "$(dumped "$WORK/at$at.json" 'obj("spawnManager")["active"]')" False
done <<'T'
7 tt1
12 -
16 tt2
24 tt3
29.5 tt4 Levelprogression
32.5 tt5
36 tt6 comingBoss
38.5 comingBoss readyToGO
T

# The drags did what the tips asked: two fruit cut (five left) and the knife parked at the edge,
# as far as its whole spinning blade stays on screen.
expect_eq "fruit left in the row" \
  "$(dumped "$WORK/at12.json" 'sum(o["path"].rsplit("/", 1)[0].endswith("/fruitParent") for o in d["objects"])')" 5
expect_eq "knife parked" "$(dumped "$WORK/at12.json" '[round(v, 2) for v in obj("player")["position"][:2]]')" "[3.83, -4.5]"
expect_eq "log put out" "$(named "$WORK/at16.json" TutorialHurdle active)" True
expect_eq "bee out" "$(dumped "$WORK/at24.json" 'obj("BeeHurdle")["active"]')" True
expect_eq "bee gone with its tip" "$(dumped "$WORK/at29.5.json" 'obj("BeeHurdle")["active"]')" False

# To the end: normal play has taken over, with spawning, and the record says the tutorial is done.
play_until 47
end="$WORK/at47.json"
expect_eq "spawning on" "$(dumped "$end" 'obj("spawnManager")["active"]')" True
expect_eq "tutorial hidden" "$(named "$end" tutorials active)" False
expect_eq "tutorial tips hidden" "$(dumped "$end" 'obj("Canvas/tutorialsUI")["active"]')" False
expect_eq "a fruit spawned" "$(dumped "$end" 'any(o["tag"] == "Fruit" and o["active"] for o in d["objects"])')" True
expect_eq "tutMode stored" "$(pref "$d" tutMode)" 0

# The next start of the game, on the same record: a tap goes straight to play with spawning.
cat >"$WORK/again.script" <<'S'
2.0 click btnTapToStart
S
"$TAMBLOR" --headless --seconds 5.0 --seed 7 --data-dir "$d" --script "$WORK/again.script" --dump "$WORK/again.json"
expect_eq "second start spawns" "$(dumped "$WORK/again.json" 'obj("spawnManager")["active"]')" True
expect_eq "second start has no tutorial" "$(named "$WORK/again.json" tutorials active)" False
expect_eq "second start shows no tip" "$(panels_shown "$WORK/again.json")" "-"

finish
