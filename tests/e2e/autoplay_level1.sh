#!/usr/bin/env bash
# The bot plays a fresh install's first level through the front door: the privacy panel, the
# tutorial, the level itself and its completion panel. What it prints, what the store keeps and
# what the panel shows must tell the same story, and the same seed must tell it the same way twice.
source "$(dirname "$0")/support/lib.sh"

play() {  # play DATA_DIR DUMP: the bot's summary
  "$TAMBLOR" --headless --autoplay --levels 1 --seed 1 --data-dir "$1" --dump "$2"
}

d=$(fresh_dir)
summary=$(play "$d" "$WORK/first.json")
echo "$summary"
case "$summary" in
  "level 1 completed coins "*" jugs "*" seconds "*) ;;
  *" unfinished after "*) fail "level 1 did not complete; the game is missing a piece: ${summary#*seconds: }" ;;
  *) fail "level 1: expected one 'level 1 completed ...' line, got '$summary'" ;;
esac

if [ "$failures" -eq 0 ]; then
  read -r _ _ _ _ coins _ jugs _ _ <<<"$summary"
  expect_eq "the line's coins are the store's" "$coins" "$(pref "$d" coins)"
  expect_eq "the line's jugs are the store's" "$jugs" "$(pref "$d" totalJugs)"
  expect_eq "next level" "$(pref "$d" Level)" 2
  # The tutorial rides down with the level, wherever the scene has put it.
  expect_eq "tutorial done" "$(dumped "$WORK/first.json" '[o["active"] for o in d["objects"] if o["name"] == "tutorials"]')" "[False]"
  expect_eq "privacy accepted" "$(dumped "$WORK/first.json" 'obj("Canvas/privacyPolicy")["active"]')" False
  [ "$jugs" -ge 1 ] || fail "completed with $jugs jugs served"

  # The panel shows the level's earnings: 100 coins for level 1, 20 a jug, the words and digits,
  # and 10 for reaching the jug goal, which is shown but not paid. Everything else was paid.
  earned=$(dumped "$WORK/first.json" 'obj("Canvas/levelCompletePanel/scoreText1")["text"]')
  expect_eq "coins rose by the payout and the earnings" "$((coins - 100))" "$((earned - 10))"
  [ "$earned" -ge $((100 + 20 * jugs + 10)) ] || fail "earnings $earned are less than the payout and the jugs"

  again=$(play "$(fresh_dir)" "$WORK/again.json")
  expect_eq "same seed, same game" "$again" "$summary"
fi

finish
