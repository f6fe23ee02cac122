#!/usr/bin/env bash
# The doubled reward after a completion: the bot plays level 1 twice from the same save and seed.
# The second time, the moment the completion panel is up, the player's finger takes the offer to
# double the reward by a video; the bot sits the video out and closes it. The store then holds the
# first run's coins plus the level's earnings once more, and the panel shows the doubled amount.
source "$(dirname "$0")/support/lib.sh"

printf 'primaryNetwork.videoSeconds = 3\nsecondaryNetwork.videoSeconds = 3\n' >"$WORK/ads.cfg"
export TAMBLOR_ADS_CONFIG="$WORK/ads.cfg"

player() {
  local d
  d=$(fresh_dir)
  returning "$d"
  seed "$d" Rated int 1
  seed "$d" StoreVisit int 1
  echo "$d"
}
play() {  # play NAME [SCRIPT_LINE]: the bot's summary line; the save is $WORK/NAME.data
  local name=$1
  cp -r "$SAVE" "$WORK/$name.data"
  local args=(--headless --autoplay --levels 1 --seed 1 --data-dir "$WORK/$name.data" --dump "$WORK/$name.json"
              --log "$WORK/$name.log")
  if [ $# -gt 1 ]; then
    printf '%s\n' "$2" >"$WORK/$name.txt"
    args+=(--script "$WORK/$name.txt")
  fi
  "$TAMBLOR" "${args[@]}" 2>"$WORK/$name.err" || fail "$name: status $?: $(cat "$WORK/$name.err")"
}
SAVE=$(player)
coins_of() { dumped "$WORK/$1.json" 'd["prefs"]["coins"]'; }

summary=$(play plain)
case "$summary" in
  "level 1 completed "*) ;;
  *) fail "level 1 did not complete: '$summary'"; finish ;;
esac
plain_coins=$(coins_of plain)
earned=$(dumped "$WORK/plain.json" 'obj("Canvas/levelCompletePanel/scoreText1")["text"]')
expect_eq "the offer was there" "$(dumped "$WORK/plain.json" 'obj("Canvas/levelCompletePanel/doubleReward")["active"]')" True
# The bot tells its line half a second after the panel came up: the finger goes down just after it.
reported=$(dumped "$WORK/plain.json" 'd["unscaledTime"]')
tap_at=$(python3 -c "print(f'{$reported - 0.45:.3f}')")

summary=$(play doubled "$tap_at click watchVideoToClaimDoubleReward")
case "$summary" in
  "level 1 completed "*) ;;
  *) fail "the doubled run did not complete: '$summary'" ;;
esac
expect_eq "coins in the store: the earnings once more" "$(coins_of doubled)" "$((plain_coins + earned))"
expect_eq "coins on disk are the store's" "$(pref "$WORK/doubled.data" coins)" "$(coins_of doubled)"
expect_eq "the doubled amount shows" "$(dumped "$WORK/doubled.json" 'obj("Canvas/levelCompletePanel/doubled/doubledText")["text"]')" "$((2 * earned))"
expect_eq "the offer has gone" "$(dumped "$WORK/doubled.json" 'obj("Canvas/levelCompletePanel/doubleReward")["active"]')" False
grep -q "^Secondary rewarded ad completed$\|^HandleRewardedAdRewarded event received for " "$WORK/doubled.log" ||
  fail "no completed video in the log"

finish
