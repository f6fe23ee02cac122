#!/usr/bin/env bash
# The free-knife run from a fresh install: the bot plays three levels, each through its boss, and
# the same seed plays them the same way, line for line and in the saved progress. The run's levels
# are the main game's: after three completions the stored level has climbed by three.
source "$(dirname "$0")/support/lib.sh"

play() {  # play DATA_DIR DUMP: the bot's summary lines
  "$TAMBLOR" --headless --scene 1 --autoplay --levels 3 --seed 1 --data-dir "$1" --dump "$2"
}

first=$(fresh_dir)
second=$(fresh_dir)
play "$first" "$WORK/one.json" >"$WORK/one.txt" &
a=$!
play "$second" "$WORK/two.json" >"$WORK/two.txt" &
b=$!
wait $a || fail "the first run exited with $?"
wait $b || fail "the second run exited with $?"
cat "$WORK/one.txt"

expect_eq "lines" "$(wc -l <"$WORK/one.txt")" 3
expect_eq "every level completed" "$(grep -c '^level [0-9]* completed jugs [0-9]* seconds ' "$WORK/one.txt")" 3
expect_eq "same seed, same levels" "$(cat "$WORK/two.txt")" "$(cat "$WORK/one.txt")"
first_level=$(head -n 1 "$WORK/one.txt" | cut -d' ' -f2)
expect_eq "the stored level climbed by three" "$(pref "$first" Level)" "$((first_level + 3))"
expect_eq "same saved progress" "$(pref "$second" jugFilled)" "$(pref "$first" jugFilled)"
last_jugs=$(tail -n 1 "$WORK/one.txt" | cut -d' ' -f5)
expect_eq "the last line's jugs are the store's" "$last_jugs" "$(pref "$first" jugFilled)"
[ "$last_jugs" -gt 0 ] || fail "three levels of cutting filled no jug"
grep -q '"scene": 1' "$WORK/one.json" || fail "the run left its scene"

# The level is one key for both games: a main-game save at level 4 starts the run at level 4, and
# the run's completion is what the main game reads next.
back=$(fresh_dir)
seed "$back" Level int 4
seed "$back" PolicyAccepted int 1
summary=$("$TAMBLOR" --headless --scene 1 --autoplay --levels 1 --seed 2 --data-dir "$back")
echo "$summary"
case "$summary" in
  "level 4 completed jugs "*) ;;
  *) fail "a save at main-game level 4 should play run level 4, got: $summary" ;;
esac
expect_eq "the main game's next level" "$(pref "$back" Level)" 5
finish
