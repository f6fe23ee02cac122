#!/usr/bin/env bash
# Start-up from the outside: seeding the record, repairing old data, and starting play.
source "$(dirname "$0")/support/lib.sh"

# A fresh install: the record is seeded and the menu waits with the privacy panel over it.
d=$(fresh_dir)
"$TAMBLOR" --headless --seconds 2 --seed 1 --data-dir "$d" --dump "$WORK/fresh.json"
for kv in versionControl=1.2 privacyPolicy=1 coins=100 knifeUnlock0=1 diamonds=5 sound=1 music=1 \
          initialSound=1 tutMode=0 WordNo=0 Level=1; do
  expect_eq "fresh ${kv%%=*}" "$(pref "$d" "${kv%%=*}")" "${kv#*=}"
done
expect_eq "privacy panel" "$(dumped "$WORK/fresh.json" 'obj("Canvas/privacyPolicy")["active"]')" True
expect_eq "main menu" "$(dumped "$WORK/fresh.json" 'obj("Canvas/mM")["active"]')" True

# Data of an older layout is erased: 900 coins become a fresh 100 and 5 gems.
d=$(fresh_dir)
seed "$d" coins int 900
"$TAMBLOR" --headless --frames 5 --data-dir "$d"
expect_eq "old layout coins" "$(pref "$d" coins)" 100
expect_eq "old layout gems" "$(pref "$d" diamonds)" 5

# A word index past the list restarts it; coins without gems seed only the gems.
d=$(fresh_dir)
seed "$d" versionControl float 1.2
seed "$d" WordNo int 48
seed "$d" coins int 250
"$TAMBLOR" --headless --frames 5 --data-dir "$d"
expect_eq "word index" "$(pref "$d" WordNo)" 0
expect_eq "coins kept" "$(pref "$d" coins)" 250
expect_eq "gems seeded" "$(pref "$d" diamonds)" 5
expect_eq "knife 0 not rewritten" "$(pref "$d" knifeUnlock0)" ""

# A returning player taps start: countdown, then the knife 2.5 s after the tap, and spawning.
d=$(fresh_dir)
returning "$d"
cat >"$WORK/tap.script" <<'S'
# wait for the loading overlay, then start
2.0 click btnTapToStart
S
"$TAMBLOR" --headless --seconds 3.0 --data-dir "$d" --script "$WORK/tap.script" --dump "$WORK/countdown.json"
expect_eq "countdown shown" "$(dumped "$WORK/countdown.json" 'obj("Canvas/threeTwoOne")["active"]')" True
expect_eq "knife not yet" "$(dumped "$WORK/countdown.json" 'obj("player")["active"]')" False
"$TAMBLOR" --headless --seconds 4.6 --data-dir "$d" --script "$WORK/tap.script" --dump "$WORK/play.json"
expect_eq "knife shown" "$(dumped "$WORK/play.json" 'obj("player")["active"]')" True
expect_eq "spawning on" "$(dumped "$WORK/play.json" 'obj("spawnManager")["active"]')" True

# A click on a control that is covered (the privacy panel of a fresh install) is a script fault.
d=$(fresh_dir)
set +e
err=$("$TAMBLOR" --headless --seconds 3 --data-dir "$d" --script "$WORK/tap.script" 2>&1 >/dev/null)
status=$?
set -e
expect_eq "covered click status" "$status" 3
case "$err" in *":2:"*) ;; *) fail "covered click message names no line: $err" ;; esac

finish
