#!/usr/bin/env bash
# Revive by video after a failure: a player with no gems lets the knife sit still at level 9 until
# the hurdles break it, takes the video on the revive offer, sits it out and closes it. The knife
# is back in play, no gem was spent, and the reward came from the network's completed video.
source "$(dirname "$0")/support/lib.sh"

# Short videos, so the run stays short; everything else as shipped.
printf 'primaryNetwork.videoSeconds = 3\nsecondaryNetwork.videoSeconds = 3\n' >"$WORK/ads.cfg"
export TAMBLOR_ADS_CONFIG="$WORK/ads.cfg"

player() {
  local d
  d=$(fresh_dir)
  returning "$d"
  seed "$d" Level int 9
  seed "$d" diamonds int 0
  echo "$d"
}
run() {  # run NAME SECONDS SCRIPT_LINES...: one headless run from a fresh copy of the player
  local name=$1 seconds=$2
  shift 2
  printf '%s\n' "$@" >"$WORK/$name.txt"
  local status=0
  "$TAMBLOR" --headless --seed 2 --data-dir "$(player)" --script "$WORK/$name.txt" --seconds "$seconds" \
    --dump "$WORK/$name.json" --log "$WORK/$name.log" >/dev/null 2>"$WORK/$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$WORK/$name.err")"
}
offer_or_failure_by() {  # true once the level's end has shown: the revive offer or the failed panel
  run "probe$1" "$1" "2.0 click btnTapToStart"
  [ "$(dumped "$WORK/probe$1.json" \
    'obj("Canvas/revivePanel")["active"] or obj("Canvas/levelFailedPanel")["active"]')" = True ]
}

# The run is the same every time for this seed, so the moment the offer comes up can be found by
# halving: it stays up 4.5 s, so a bracket of 4 s is enough to land a tap on it.
lo=20 hi=180
offer_or_failure_by $hi || { fail "the knife did not break within $hi seconds"; finish; }
while [ $((hi - lo)) -gt 4 ]; do
  mid=$(((lo + hi) / 2))
  if offer_or_failure_by $mid; then hi=$mid; else lo=$mid; fi
done
tap_at="$hi.3"
expect_eq "the offer is up at $tap_at" "$(run check "$tap_at" "2.0 click btnTapToStart" &&
  dumped "$WORK/check.json" 'obj("Canvas/revivePanel")["active"]')" True

run revive $((hi + 8)) \
  "2.0 click btnTapToStart" \
  "$tap_at click watchVideoForRevive" \
  "$((hi + 5)).0 click AdsCanvas/FullScreenAd/CloseAd"
at() { dumped "$WORK/revive.json" "$1"; }
expect_eq "the knife is back" "$(at 'obj("player")["active"]')" True
expect_eq "no revive offer" "$(at 'obj("Canvas/revivePanel")["active"]')" False
expect_eq "no failed panel" "$(at 'obj("Canvas/levelFailedPanel")["active"]')" False
expect_eq "the ad has gone" "$(at 'obj("AdsCanvas/FullScreenAd")["active"]')" False
expect_eq "no gem spent" "$(at 'd["prefs"].get("diamonds")')" 0
expect_eq "the time runs again" "$(at 'd["timeScale"]')" 1.0
grep -q "^Secondary rewarded ad completed$\|^HandleRewardedAdRewarded event received for " "$WORK/revive.log" ||
  fail "no completed video in the log"

# A video closed early pays nothing: the level stays lost.
run skipped $((hi + 8)) \
  "2.0 click btnTapToStart" \
  "$tap_at click watchVideoForRevive" \
  "$((hi + 1)).0 click AdsCanvas/FullScreenAd/CloseAd"
expect_eq "a skipped video: the failed panel" "$(dumped "$WORK/skipped.json" 'obj("Canvas/levelFailedPanel")["active"]')" True
expect_eq "a skipped video: no knife" "$(dumped "$WORK/skipped.json" 'obj("player")["active"]')" False

finish
