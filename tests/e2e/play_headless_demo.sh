#!/usr/bin/env bash
# The README's first step on a machine without a display: scripts/play lets the bot play a level
# headless on a save of its own, says so, and leaves the player's real save exactly as it was, so
# their first real start still meets the privacy panel and the tutorial.
source "$(dirname "$0")/support/lib.sh"
PLAY="$(cd "$(dirname "$0")/../.." && pwd)/scripts/play"

home="$WORK/home"
mkdir -p "$home" "$WORK/tmp"
# demo [XDG_DATA_HOME]: scripts/play as a player without a display runs it.
demo() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="${1:-}" TMPDIR="$WORK/tmp" TAMBLOR="$TAMBLOR" \
    "$PLAY" --seed 1 >"$WORK/out" 2>"$WORK/err"
}

# A player who has not played yet has no save afterwards either.
status=0
demo || status=$?
expect_eq "status" "$status" 0
grep -q "^play: no display found; .* demo save in $WORK/tmp/tamblor-demo\.[^ ]*, deleted afterwards; your own save is not touched$" \
  "$WORK/out" || fail "scripts/play did not say where the demo plays: $(head -n 1 "$WORK/out")"
grep -q "^level 1 completed coins " "$WORK/out" || fail "the bot's level line is missing: $(cat "$WORK/out" "$WORK/err")"
[ ! -e "$home/.local/share/tamblor" ] || fail "the demo made a save in the default place: $(ls -R "$home/.local/share/tamblor")"
[ -z "$(ls -A "$WORK/tmp")" ] || fail "the demo save was left behind: $(ls -A "$WORK/tmp")"

# A player with a save (policy not accepted yet, tutorial ahead) finds it byte for byte as it was.
real="$WORK/xdg/tamblor"
mkdir -p "$real"
seed "$real" Level int 1
seed "$real" privacyPolicy int 0
cp "$real/settings.db" "$WORK/before.db"
status=0
demo "$WORK/xdg" || status=$?
expect_eq "status with a save" "$status" 0
cmp -s "$real/settings.db" "$WORK/before.db" || fail "the demo changed the player's save"
[ "$(ls -A "$real")" = settings.db ] || fail "the demo left files beside the player's save: $(ls -A "$real")"
expect_eq "privacy still to accept" "$(pref "$real" privacyPolicy)" 0

finish
