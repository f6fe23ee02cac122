#!/usr/bin/env bash
# The run's knife shop: a player with exactly 20 jugs buys a knife and is left with none; the
# knife stays theirs and chosen on the next start; with 19 jugs the next knife is not sold.
source "$(dirname "$0")/support/lib.sh"

DATA=$(fresh_dir)
seed "$DATA" PolicyAccepted int 1
seed "$DATA" jugFilled int 20

run() { scripted "$1" --scene 1 --seed 5 --log "$WORK/$1.log" -- "${@:2}"; }  # run NAME SCRIPT_LINES...
SHOP=RunCanvas/panel_store/Content

# The loading overlay covers the first seven seconds of the first scene of a program run.
run buy \
  "7.5 click RunCanvas/panel_home/Content/storeBtn_click" \
  "8.0 click $SHOP/knife3" \
  "8.5 click $SHOP/buyButton" \
  "9.0 quit"
expect_eq "jugs after the purchase" "$(pref "$DATA" jugFilled)" 0
expect_eq "knife 3 owned" "$(pref "$DATA" Unlockedlevelis3)" 1
expect_eq "knife 3 chosen" "$(pref "$DATA" currentKnife)" 3
expect_eq "its lock is off" "$(dumped "$WORK/buy.json" "obj('$SHOP/knife3/LockedKnife3').get('activeSelf')")" False
expect_eq "the buy control rests" "$(dumped "$WORK/buy.json" "obj('$SHOP/buyButton').get('interactable')")" False
expect_eq "the jug count shows it" \
  "$(dumped "$WORK/buy.json" "obj('RunCanvas/panel_scoreBoad/jugFilled').get('text')")" 0

seed "$DATA" jugFilled int 19
run short \
  "7.5 click RunCanvas/panel_home/Content/storeBtn_click" \
  "8.0 click $SHOP/knife4" \
  "8.5 click $SHOP/buyButton" \
  "9.0 quit"
expect_eq "jugs kept" "$(pref "$DATA" jugFilled)" 19
expect_eq "knife 4 not sold" "$(pref "$DATA" Unlockedlevelis4)" ""
expect_eq "knife 3 still chosen" "$(pref "$DATA" currentKnife)" 3
expect_eq "knife 3 still unlocked" "$(dumped "$WORK/short.json" "obj('$SHOP/knife3/LockedKnife3').get('activeSelf')")" False
grep -qx "Not Enough Cash" "$WORK/short.log" || fail "no \"Not Enough Cash\" in the log"

finish
