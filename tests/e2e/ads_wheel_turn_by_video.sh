#!/usr/bin/env bash
# A wheel turn by video: with the free turn spent, the wheel offers a video; watched to the end and
# closed, it gives a turn (stored), and the spin button is usable again. Closed early, it gives none.
source "$(dirname "$0")/support/lib.sh"

printf 'primaryNetwork.videoSeconds = 3\nsecondaryNetwork.videoSeconds = 3\n' >"$WORK/ads.cfg"
export TAMBLOR_ADS_CONFIG="$WORK/ads.cfg"

run() {  # run NAME SCRIPT_LINES...
  local name=$1
  shift
  local d
  d=$(fresh_dir)
  returning "$d"
  printf '%s\n' "$@" >"$WORK/$name.txt"
  local status=0
  "$TAMBLOR" --headless --seed 4 --wall-clock 2024-03-01T09:30:00 --data-dir "$d" --script "$WORK/$name.txt" \
    --dump "$WORK/$name.json" --log "$WORK/$name.log" >/dev/null 2>"$WORK/$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$WORK/$name.err")"
  echo "$d"
}
at() { dumped "$WORK/$1.json" "obj('Canvas/wheel/Content/$2').get('$3')"; }
turns() { dumped "$WORK/$1.json" "d['prefs'].get('turn')"; }

# The free turn first; this seed's prize is not another turn, so the wheel then offers the video.
run spun "2.0 click WheelOpen" "3.0 click TurnButton" "12.0 quit" >/dev/null
expect_eq "no turn left after the free one" "$(turns spun)" 0
expect_eq "the video is offered" "$(at spun adToSpin active)" True

data=$(run watched "2.0 click WheelOpen" "3.0 click TurnButton" "12.0 click adToSpin" \
  "16.0 click AdsCanvas/FullScreenAd/CloseAd" "18.0 quit")
expect_eq "a watched video: a turn" "$(turns watched)" 1
expect_eq "a watched video: the turn on disk" "$(pref "$data" turn)" 1
expect_eq "a watched video: the spin button usable" "$(at watched TurnButton interactable)" True
expect_eq "a watched video: the spin prompt" "$(at watched spinNow active)" True
expect_eq "a watched video: no second offer" "$(at watched adToSpin active)" False

run skipped "2.0 click WheelOpen" "3.0 click TurnButton" "12.0 click adToSpin" \
  "13.5 click AdsCanvas/FullScreenAd/CloseAd" "18.0 quit" >/dev/null
expect_eq "a skipped video: no turn" "$(turns skipped)" 0
expect_eq "a skipped video: the spin button idle" "$(at skipped TurnButton interactable)" False

finish
