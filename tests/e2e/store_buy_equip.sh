#!/usr/bin/env bash
# The knife store from the main menu: a returning player with 600 coins opens it, picks a locked
# knife of the first group, buys it for 500, closes the store and plays with it; the next start
# of the program, on the same save, still plays with it.
source "$(dirname "$0")/support/lib.sh"

DATA=$(fresh_dir)
seed "$DATA" versionControl float 1.2
seed "$DATA" privacyPolicy int 1
seed "$DATA" tutMode int 0
seed "$DATA" coins int 600
seed "$DATA" diamonds int 5
seed "$DATA" knifeUnlock0 int 1

run() { scripted "$1" --seed 3 -- "${@:2}"; }  # run NAME SCRIPT_LINES...
pref_of() { dumped "$1" "d['prefs'].get('$2')"; }
blade() { dumped "$1" "obj('player/playerBase/knifeImage').get('sprite')"; }

# --- buy, equip, play ---
run buy \
  "2.0 click KnifeStoreOpen" \
  "3.0 click knifeObj9" \
  "3.5 click button1" \
  "4.0 click Canvas/knifeStorePanel/Content/ClosePanel" \
  "# the menu comes back once the store has shrunk away" \
  "5.5 click btnTapToStart" \
  "9.0 quit"
expect_eq "coins after the purchase" "$(pref_of "$WORK/buy.json" coins)" 100
expect_eq "knife 9 owned" "$(pref_of "$WORK/buy.json" knifeUnlock9)" 1
expect_eq "knife 9 equipped" "$(pref_of "$WORK/buy.json" selectedKnife)" 9
expect_eq "store closed" "$(dumped "$WORK/buy.json" "obj('Canvas/knifeStorePanel').get('active')")" False
expect_eq "playing" "$(dumped "$WORK/buy.json" "obj('player').get('active')")" True
expect_eq "the blade in play" "$(blade "$WORK/buy.json")" knife_9
# What reached the disk, not only the running game.
expect_eq "knife 9 owned on disk" "$(pref "$DATA" knifeUnlock9)" 1
expect_eq "coins on disk" "$(pref "$DATA" coins)" 100

# --- the next start: the store shows the knife as owned, and play has it ---
run again \
  "2.0 click KnifeStoreOpen" \
  "3.0 click Canvas/knifeStorePanel/Content/ClosePanel" \
  "4.5 click btnTapToStart" \
  "8.0 quit"
expect_eq "still equipped after a restart" "$(pref_of "$WORK/again.json" selectedKnife)" 9
expect_eq "the blade in play after a restart" "$(blade "$WORK/again.json")" knife_9
expect_eq "its lock stays off" \
  "$(dumped "$WORK/again.json" "obj('Canvas/knifeStorePanel/Content/knifePages/Content/Page1/knifeObj9/knifeLock9').get('activeSelf')")" \
  False

finish
