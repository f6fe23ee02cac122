#!/usr/bin/env bash
# The back key through the run: during play it pauses (silent, stopped); resume counts 3-2-1 back
# into play; on the home menu it asks before quitting, and "no" goes back to the menu.
source "$(dirname "$0")/support/lib.sh"

DATA=$(fresh_dir)
seed "$DATA" PolicyAccepted int 1

run() { scripted "$1" --scene 1 --seed 5 -- "${@:2}"; }  # run NAME SCRIPT_LINES...
active() { dumped "$1" "obj('RunCanvas/$2').get('active')"; }

run paused "7.5 click play_btn" "9.0 key escape" "10.0 quit"
expect_eq "pause panel" "$(active "$WORK/paused.json" panel_GamePause)" True
expect_eq "stopped" "$(dumped "$WORK/paused.json" "d['timeScale']")" 0.0
expect_eq "silent" "$(dumped "$WORK/paused.json" "d['volume']")" 0.0

run counting "7.5 click play_btn" "9.0 key escape" "10.0 click click_resume" "10.8 quit"
expect_eq "the count shows" "$(active "$WORK/counting.json" panel_count)" True
expect_eq "its digit" "$(dumped "$WORK/counting.json" "obj('RunCanvas/panel_count/coutText').get('text')")" 2
expect_eq "time runs during the count" "$(dumped "$WORK/counting.json" "d['timeScale']")" 1.0

run resumed "7.5 click play_btn" "9.0 key escape" "10.0 click click_resume" "12.0 quit"
expect_eq "the count is over" "$(active "$WORK/resumed.json" panel_count)" False
expect_eq "the pause panel is gone" "$(active "$WORK/resumed.json" panel_GamePause)" False
expect_eq "sound is back" "$(dumped "$WORK/resumed.json" "d['volume']")" 1.0

run asked "7.5 key escape" "8.0 quit"
expect_eq "the quit question" "$(active "$WORK/asked.json" Quit_panel)" True
run kept "7.5 key escape" "8.0 click btn_no" "8.5 quit"
expect_eq "no quit question" "$(active "$WORK/kept.json" Quit_panel)" False
expect_eq "the menu" "$(active "$WORK/kept.json" panel_home)" True

finish
