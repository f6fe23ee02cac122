#!/usr/bin/env bash
# The run's daily gifts: the first claim pays day 1's jug, a second claim that day pays nothing,
# and the next day pays day 2's two jugs, logged as the unit and then the amount.
source "$(dirname "$0")/support/lib.sh"

DATA=$(fresh_dir)
seed "$DATA" PolicyAccepted int 1
seed "$DATA" jugFilled int 2

run() {  # run NAME WALL_CLOCK SCRIPT_LINES...
  local name=$1 clock=$2
  shift 2
  printf '%s\n' "$@" >"$WORK/$name.txt"
  local status=0
  "$TAMBLOR" --headless --scene 1 --seed 5 --data-dir "$DATA" --wall-clock "$clock" --script "$WORK/$name.txt" \
    --dump "$WORK/$name.json" --log "$WORK/$name.log" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$WORK/$name.err")"
}
GIFTS=RunCanvas/panel_dailyBomes/Content

run first 2026-12-25T09:00:00 "7.5 click dailyBtn_click" "8.0 click ClaimToday" "8.5 click ClaimToday" "9.0 quit"
expect_eq "day 1 paid once" "$(pref "$DATA" jugFilled)" 3
expect_eq "day 1 ticked" "$(dumped "$WORK/first.json" "obj('$GIFTS/Day1/Claimed').get('active')")" True
expect_eq "the claim rests" "$(dumped "$WORK/first.json" "obj('$GIFTS/ClaimToday').get('interactable')")" False
expect_eq "the wait is shown" \
  "$(dumped "$WORK/first.json" "obj('$GIFTS/Status').get('text').startswith('Next reward in ')")" True

run next 2026-12-26T09:00:00 "7.5 click dailyBtn_click" "8.0 click ClaimToday" "9.0 quit"
expect_eq "day 2 paid" "$(pref "$DATA" jugFilled)" 5
expect_eq "logged unit, then amount" "$(grep -x -A1 jugs "$WORK/next.log" | tr '\n' ' ')" "jugs 2 "

finish
