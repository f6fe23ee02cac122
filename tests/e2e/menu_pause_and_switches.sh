#!/usr/bin/env bash
# The menu layer as a player meets it: play pauses from the HUD and with the back key, stands still
# while paused and goes on after resume; sound and music switched off in the settings stay off
# when the game is started again on the same save.
source "$(dirname "$0")/support/lib.sh"

returning() {  # returning DATA_DIR: a player past the privacy notice and the tutorial
  seed "$1" versionControl float 1.2
  seed "$1" privacyPolicy int 1
  seed "$1" tutMode int 0
  seed "$1" initialSound int 1
  seed "$1" sound int 1
  seed "$1" music int 1
}
run() {  # run NAME DATA_DIR SECONDS SCRIPT-LINES: a headless run whose dump is $WORK/NAME.json
  printf '%b' "$4" >"$WORK/$1.script"
  "$TAMBLOR" --headless --seconds "$3" --data-dir "$2" --script "$WORK/$1.script" --dump "$WORK/$1.json" \
    >/dev/null 2>"$WORK/$1.err" || fail "$1: exit $?: $(tail -1 "$WORK/$1.err")"
}
is() { dumped "$WORK/$1.json" "$2"; }

# Paused from the HUD four seconds into play, and pressed back twice more: still paused, the game's
# clock stopped where the pause began and the sound muted.
d=$(fresh_dir)
returning "$d"
run paused "$d" 9 '2 click btnTapToStart\n6 click PauseGame\n7 key escape\n8 key escape\n'
expect_eq "paused: the panel" "$(is paused 'obj("Canvas/pausePanel")["active"]')" True
expect_eq "paused: time scale" "$(is paused 'd["timeScale"]')" 0.0
expect_eq "paused: volume" "$(is paused 'd["volume"]')" 0.0
expect_eq "paused: the game's clock stopped at the pause" "$(is paused 'abs(d["time"] - 6.0) < 0.05')" True

# The back key pauses, resume goes on: three seconds of pause are missing from the game's clock.
d=$(fresh_dir)
returning "$d"
run resumed "$d" 10 '2 click btnTapToStart\n5 key escape\n8 click ResumeGame\n'
expect_eq "resumed: the panel" "$(is resumed 'obj("Canvas/pausePanel")["active"]')" False
expect_eq "resumed: time scale" "$(is resumed 'd["timeScale"]')" 1.0
expect_eq "resumed: volume" "$(is resumed 'd["volume"]')" 1.0
expect_eq "resumed: the game's clock" "$(is resumed 'abs(d["unscaledTime"] - d["time"] - 3.0) < 0.05')" True
expect_eq "resumed: play goes on" "$(is resumed 'obj("player")["active"]')" True

# Sound and music off in the settings panel, then the game is started again on the same save.
d=$(fresh_dir)
returning "$d"
run switched "$d" 5 '2 click SettingsOpen\n3 click soundOn\n3.5 click musicOn\n4 click Canvas/settingsPanel/Card/ClosePanel\n'
expect_eq "switched: sound stored" "$(pref "$d" sound)" 0
expect_eq "switched: music stored" "$(pref "$d" music)" 0
expect_eq "switched: volume" "$(is switched 'd["volume"]')" 0.0
expect_eq "switched: music stopped" "$(is switched 'obj("bgMusic")["active"]')" False
expect_eq "switched: the panel closed" "$(is switched 'obj("Canvas/settingsPanel")["active"]')" False

run restarted "$d" 4 '2 click SettingsOpen\n'
panel=Canvas/settingsPanel/Card
expect_eq "restarted: prefs" "$(is restarted '(d["prefs"]["sound"], d["prefs"]["music"])')" "(0, 0)"
expect_eq "restarted: volume" "$(is restarted 'd["volume"]')" 0.0
expect_eq "restarted: music stays off" "$(is restarted 'obj("bgMusic")["active"]')" False
expect_eq "restarted: sound shows off" \
  "$(is restarted "(obj('$panel/soundOn')['active'], obj('$panel/soundOff')['active'])")" "(False, True)"
expect_eq "restarted: music shows off" \
  "$(is restarted "(obj('$panel/musicOn')['active'], obj('$panel/musicOff')['active'])")" "(False, True)"

# And back on, which the next start keeps too.
run back "$d" 5 '2 click SettingsOpen\n3 click soundOff\n3.5 click musicOff\n'
run again "$d" 2 ''
expect_eq "back on: prefs" "$(is again '(d["prefs"]["sound"], d["prefs"]["music"])')" "(1, 1)"
expect_eq "back on: volume" "$(is again 'd["volume"]')" 1.0
expect_eq "back on: music plays" "$(is again 'obj("bgMusic")["active"]')" True

# The 50 000-coin gift is a test widget: absent from a player's game, there for a developer who
# asked for the test widgets through the store.
expect_eq "no test widgets for a player" "$(is again 'any(o["name"] == "giveCash" for o in d["objects"])')" False
d=$(fresh_dir)
returning "$d"
seed "$d" testWidgets int 1
run gift "$d" 3 '2 click giveCash\n'
expect_eq "the gift" "$(pref "$d" coins)" 50100

finish
