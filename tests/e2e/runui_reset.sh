#!/usr/bin/env bash
# Resetting from the run's settings asks first; "keep" changes nothing, "erase" wipes the
# progress of both games and goes to the main game, which starts afresh.
source "$(dirname "$0")/support/lib.sh"

DATA=$(fresh_dir)
seed "$DATA" PolicyAccepted int 1
seed "$DATA" jugFilled int 30
seed "$DATA" Unlockedlevelis2 int 1
seed "$DATA" coins int 900

run() { scripted "$1" --scene 1 --seed 5 -- "${@:2}"; }  # run NAME SCRIPT_LINES...
SETTINGS=RunCanvas/panel_setting/Content

run kept "7.5 click RunCanvas/panel_home/Content/settingBtn_click" "8.0 click resetProgress" \
  "8.5 click RunCanvas/panel_reset/Content/Hide" "9.0 quit"
expect_eq "jugs kept" "$(pref "$DATA" jugFilled)" 30
expect_eq "coins kept" "$(pref "$DATA" coins)" 900

run erased "7.5 click RunCanvas/panel_home/Content/settingBtn_click" "8.0 click resetProgress" \
  "8.5 click ResetPlayerPrafabs" "10.0 quit"
expect_eq "on the main game" "$(dumped "$WORK/erased.json" "d['scene']")" 0
expect_eq "jugs gone" "$(pref "$DATA" jugFilled)" ""
expect_eq "the knife gone" "$(pref "$DATA" Unlockedlevelis2)" ""
expect_eq "the main game starts afresh" "$(pref "$DATA" coins)" 100

finish
