#!/usr/bin/env bash
# The fortune wheel from the main menu: a fresh player spins the free turn and finds the prize in
# the store; back a minute short of a day later there is only the countdown, a minute past the
# day a free turn. The wall clock and the seed are fixed, and the zone is five hours west of UTC,
# so the saved date is written with a negative offset.
source "$(dirname "$0")/support/lib.sh"
export TZ=EST5

DATA=$(fresh_dir)
run() {  # run NAME WALL_CLOCK SCRIPT_LINES...
  local name=$1 clock=$2
  shift 2
  printf '%s\n' "$@" >"$WORK/$name.txt"
  local status=0
  "$TAMBLOR" --headless --seed 4 --wall-clock "$clock" --data-dir "$DATA" --script "$WORK/$name.txt" \
    --dump "$WORK/$name.json" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$WORK/$name.err")"
}
# at DUMP PATH FIELD: a field of an object of the wheel panel.
at() { dumped "$1" "obj('Canvas/wheel/Content/$2').get('$3')"; }
pref_of() { dumped "$1" "d['prefs'].get('$2')"; }

# --- a fresh player spins ---
run spin 2024-03-01T09:30:00 \
  "2.0 click acceptPolicy" \
  "3.0 click WheelOpen" \
  "4.0 click TurnButton" \
  "# four seconds of spin, then the prize shows for two" \
  "8.6 quit"
expect_eq "prize panel shown" "$(at "$WORK/spin.json" winObj active)" True
prize=$(at "$WORK/spin.json" winObj/winText text)
turns_after_spin=$(pref_of "$WORK/spin.json" turn)
python3 - "$WORK/spin.json" "$prize" <<'PY' || fail "the prize is not what the store holds"
import json, sys
prefs = json.load(open(sys.argv[1]))["prefs"]
prize = sys.argv[2]
# A fresh store: 100 coins, 5 gems, knife 0; the free turn was spent.
want = {
    "CONGRATULATIONS! You  got 250 coins!": {"coins": 350},
    "CONGRATULATIONS! You  got 100 coins!": {"coins": 200},
    "CONGRATULATIONS! You  got 500 coins!": {"coins": 600},
    "CONGRATULATIONS! You  got 3 diamonds!": {"diamonds": 8},
    "CONGRATULATIONS! You  got another turn!": {"turn": 1},
    "CONGRATULATIONS! You  unlocked a knife!": {"knifeUnlock32": 1, "selectedKnife": 32},
}
if prize not in want:
    sys.exit(f"unknown prize text {prize!r}")
expected = {"coins": 100, "diamonds": 5, "turn": 0, "WheelStart": 1, "onceSpinned": 1}
expected.update(want[prize])
for key, value in expected.items():
    if prefs.get(key) != value:
        sys.exit(f"after {prize!r}: prefs[{key!r}] is {prefs.get(key)!r}, want {value!r}")
PY
# The store on disk holds the award too, not only the running game.
expect_eq "coins on disk" "$(pref "$DATA" coins)" "$(pref_of "$WORK/spin.json" coins)"

# The saved date: the local flag over UTC ticks, read back with the zone's offset to the moment of
# the press, four seconds into the run.
python3 - "$(pref "$DATA" lastSavedDate1)" <<'PY' || fail "lastSavedDate1 is not the moment of the spin"
import sys
from datetime import datetime, timedelta
v = int(sys.argv[1])
bits = v & (2**64 - 1)
if not bits >> 63:
    sys.exit(f"{v}: the local flag (bit 63) is not set")
utc = datetime(1, 1, 1) + timedelta(microseconds=(bits & (2**62 - 1)) // 10)
local = utc - timedelta(hours=5)
if not datetime(2024, 3, 1, 9, 30, 4) <= local < datetime(2024, 3, 1, 9, 30, 5):
    sys.exit(f"{v} reads as {local}, want 2024-03-01 09:30:04")
PY

# --- a minute short of a day later: the countdown, and no free turn ---
run early 2024-03-02T09:29:00 \
  "3.0 click WheelOpen" \
  "5.0 quit"
expect_eq "turns a minute short of the day" "$(pref_of "$WORK/early.json" turn)" "$turns_after_spin"
expect_eq "spin button usable" "$(at "$WORK/early.json" TurnButton interactable)" \
  "$([ "$turns_after_spin" -ge 1 ] && echo True || echo False)"
expect_eq "prize panel shown again" "$(at "$WORK/early.json" winObj active)" False
# 09:29:05 is 23:59:01 after 09:30:04: 00:00:59 to go.
countdown=$(at "$WORK/early.json" runningTime text)
[[ $countdown == 00:00:5[89] ]] || fail "countdown a minute short of the day: '$countdown', want 00:00:59"

# --- a minute past the day: the free turn ---
run late 2024-03-02T09:31:00 \
  "3.0 click WheelOpen" \
  "5.0 quit"
expect_eq "turns a minute past the day" "$(pref_of "$WORK/late.json" turn)" 1
expect_eq "spin button usable past the day" "$(at "$WORK/late.json" TurnButton interactable)" True
expect_eq "spin prompt past the day" "$(at "$WORK/late.json" spinNow active)" True
countdown=$(at "$WORK/late.json" runningTime text)
[[ $countdown == -00:01:0 ]] || fail "countdown past the day: '$countdown', want -00:01:0"

finish
