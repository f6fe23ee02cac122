#!/usr/bin/env bash
# Past the first level: a fresh install's bot plays six levels, the boss fights of levels 2, 4 and
# 6 among them, and every one completes; the same seed plays them the same way. A returning player
# whose save stands on a boss level plays on from there.
source "$(dirname "$0")/support/lib.sh"

play() {  # play DATA_DIR LEVELS DUMP: the bot's summary lines
  "$TAMBLOR" --headless --autoplay --levels "$2" --seed 1 --data-dir "$1" --dump "$3"
}

first=$(fresh_dir)
second=$(fresh_dir)
play "$first" 6 "$WORK/six.json" >"$WORK/six.txt" &
one=$!
play "$second" 6 "$WORK/again.json" >"$WORK/again.txt" &
two=$!
wait $one || fail "the first six-level run exited with $?"
wait $two || fail "the second six-level run exited with $?"
cat "$WORK/six.txt"

for level in 1 2 3 4 5 6; do
  grep -q "^level $level completed coins [0-9]* jugs [0-9]* seconds " "$WORK/six.txt" ||
    fail "level $level did not complete: $(grep "^level $level " "$WORK/six.txt" || echo 'no line')"
done
expect_eq "lines" "$(wc -l <"$WORK/six.txt")" 6
expect_eq "same seed, same six levels" "$(cat "$WORK/again.txt")" "$(cat "$WORK/six.txt")"
expect_eq "next level" "$(pref "$first" Level)" 7
expect_eq "the first boss was met" "$(pref "$first" firstBoss)" 1
last=$(tail -n 1 "$WORK/six.txt")
read -r _ _ _ _ coins _ jugs _ _ <<<"$last"
expect_eq "the last line's coins are the store's" "$coins" "$(pref "$first" coins)"
expect_eq "the last line's jugs are the store's" "$jugs" "$(pref "$first" totalJugs)"

# A returning player on level 4: the bot starts from the menu and fights that level's boss.
back=$(fresh_dir)
for key in privacyPolicy:1 tutMode:0 Level:4 firstBoss:1 coins:500; do seed "$back" "${key%%:*}" int "${key#*:}"; done
seed "$back" versionControl float 1.2
summary=$(play "$back" 1 "$WORK/four.json")
echo "$summary"
case "$summary" in
  "level 4 completed coins "*) ;;
  *) fail "a save on level 4 did not play on through its boss: '$summary'" ;;
esac
expect_eq "the level's boss was the one that fought" \
  "$(dumped "$WORK/four.json" '[o["name"] for o in d["objects"] if o["tag"] == "BossParent" and o["active"]]')" "['Boss1']"

finish
