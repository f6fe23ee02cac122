#!/usr/bin/env bash
# Values in the store that no play could have written are brought into range as the game reads
# them, with one log line each; every value the game itself writes stays as it is. The range of
# each key is in game/core/StoredRanges.h.
source "$(dirname "$0")/support/lib.sh"

# key stored becomes (a row whose value stays has no log line)
rows="
Level 2147483647 1000000
Level -5 1
Level 0 0
Level 1000000 1000000
coins -99 0
coins 2147483647 2147483647
diamonds -1 0
totalJugs -7 0
WordNo 48 0
WordNo -1 0
WordNo 47 47
selectedKnife 60 0
selectedKnife 59 59
currentKnife -1 0
knifeUnlock7 5 0
knifeUnlock59 1 1
knifeUnlock99 5 5
turn 9 1
turn -2 0
privacyPolicy 7 1
initialSound -1 1
WheelStart 3 1
StoreVisit 2 0
Rated 9 0
onceSpinned -4 0
sound 5 1
music -1 1
music 0 0
"

# A returning player's store, as a first run seeds it.
players_store() {
  "$TAMBLOR" --headless --frames 2 --data-dir "$1" >/dev/null 2>&1
}

# The rows go into as few stores as their keys allow: one store holds one value per key.
batch=0
declare -A used
declare -A batch_of
i=0
while read -r key stored want; do
  [ -n "$key" ] || continue
  b=0
  while [ -n "${used[$b.$key]:-}" ]; do b=$((b + 1)); done
  used[$b.$key]=1
  batch_of[$i]="$b $key $stored $want"
  [ "$b" -gt "$batch" ] && batch=$b
  i=$((i + 1))
done <<<"$rows"

for b in $(seq 0 "$batch"); do
  d="$WORK/batch$b"
  players_store "$d"
  expected_lines=0
  for n in "${!batch_of[@]}"; do
    read -r rb key stored want <<<"${batch_of[$n]}"
    [ "$rb" = "$b" ] || continue
    seed "$d" "$key" int "$stored"
    [ "$stored" != "$want" ] && expected_lines=$((expected_lines + 1))
  done
  status=0
  "$TAMBLOR" --headless --frames 5 --data-dir "$d" --log "$WORK/batch$b.log" --dump "$WORK/batch$b.json" \
    >/dev/null 2>"$WORK/batch$b.err" || status=$?
  expect_eq "batch $b: exit status" "$status" 0
  for n in "${!batch_of[@]}"; do
    read -r rb key stored want <<<"${batch_of[$n]}"
    [ "$rb" = "$b" ] || continue
    expect_eq "\"$key\" stored $stored: in the store" "$(pref "$d" "$key")" "$want"
    expect_eq "\"$key\" stored $stored: in the dump" "$(dumped "$WORK/batch$b.json" "d['prefs']['$key']")" "$want"
    lines=$(grep -c "^record: stored \"$key\" $stored is outside" "$WORK/batch$b.log" || true)
    expect_eq "\"$key\" stored $stored: log lines" "$lines" "$([ "$stored" = "$want" ] && echo 0 || echo 1)"
  done
  expect_eq "batch $b: log lines about stored values" "$(grep -c '^record: ' "$WORK/batch$b.log" || true)" "$expected_lines"
done

# A "privacyPolicy" of 7 reads as shown: the panel does not come back.
expect_eq "privacy panel after a privacyPolicy of 7" \
  "$(dumped "$WORK/batch0.json" 'obj("Canvas/privacyPolicy")["active"]')" False

# A negative level used to pay a negative reward: now the level is 1 and pays.
d=$(fresh_dir)
players_store "$d"
seed "$d" Level int -3
seed "$d" coins int 283
"$TAMBLOR" --headless --autoplay --levels 1 --seed 1 --data-dir "$d" >"$WORK/negative.out" 2>&1 || fail "negative level: the run failed: $(cat "$WORK/negative.out")"
coins=$(sed -n 's/^level 1 completed coins \([0-9]*\).*/\1/p' "$WORK/negative.out")
[ -n "$coins" ] || fail "negative level: no completed level 1: $(cat "$WORK/negative.out")"
[ -n "$coins" ] && [ "$coins" -ge 383 ] || fail "negative level: coins went from 283 to $coins"
expect_eq "negative level: the next level" "$(pref "$d" Level)" 2

finish
