#!/usr/bin/env bash
# Both ad networks raise inside every call: the bot still plays a whole level, with the revive
# offer, the completion panel and the interstitial between levels all asking the networks, and the
# log tells of each failure instead of the game stopping. Two runs with one seed tell it alike.
source "$(dirname "$0")/support/lib.sh"

printf 'primaryNetwork.raises = yes\nsecondaryNetwork.raises = yes\n' >"$WORK/ads.cfg"
export TAMBLOR_ADS_CONFIG="$WORK/ads.cfg"

play() {  # play NAME: the bot's summary of two levels
  local d
  d=$(fresh_dir)
  returning "$d"
  "$TAMBLOR" --headless --autoplay --levels 2 --seed 6 --data-dir "$d" --dump "$WORK/$1.json" \
    --log "$WORK/$1.log" 2>"$WORK/$1.err" || fail "$1: status $?: $(cat "$WORK/$1.err")"
}

summary=$(play first)
echo "$summary"
[ "$(grep -c '^level [12] completed ' <<<"$summary")" -eq 2 ] || fail "two levels were not completed: '$summary'"
for call in InitializeAds RequestBanner RequestInterstitial RequestRewardBasedVideo InitializeSecondaryAds \
  LoadSecondaryRewardedAd ShowPrimaryInterstitial; do
  grep -q "^Exception in AdsManager\.$call: ad network failed inside " "$WORK/first.log" ||
    fail "no logged failure of $call"
done
expect_eq "no ad on screen" "$(dumped "$WORK/first.json" 'obj("AdsCanvas/FullScreenAd")["active"]')" False
expect_eq "no video offered" "$(dumped "$WORK/first.json" 'obj("Canvas/levelCompletePanel/doubleReward")["active"]')" False

again=$(play again)
expect_eq "same seed, same game" "$again" "$summary"
cmp -s "$WORK/first.log" "$WORK/again.log" || fail "the two logs differ"

finish
