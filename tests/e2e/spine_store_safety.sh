#!/usr/bin/env bash
# A killed game never leaves a half-written save: every kill lands between whole frames.
source "$(dirname "$0")/support/lib.sh"

record="versionControl privacyPolicy coins knifeUnlock0 diamonds sound music initialSound tutMode WordNo Level"
for delay in 0.05 0.15 0.3 0.6; do
  d=$(fresh_dir)
  "$TAMBLOR" --headless --frames 100000000 --data-dir "$d" >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -f "$d/settings.db" ] || continue  # killed before the store existed: nothing to check
  expect_eq "integrity after kill at ${delay}s" "$(sqlite3 "$d/settings.db" 'PRAGMA integrity_check;')" ok
  # The first frame's writes are one transaction: all of the record or none of it.
  present=0
  for k in $record; do [ -n "$(pref "$d" "$k")" ] && present=$((present + 1)); done
  if [ "$present" -ne 0 ] && [ "$present" -ne 11 ]; then fail "kill at ${delay}s left $present of 11 record keys"; fi
  # And the next start reads it and goes on.
  "$TAMBLOR" --headless --frames 10 --data-dir "$d" >/dev/null
  expect_eq "coins after restart (kill at ${delay}s)" "$(pref "$d" coins)" 100
done

finish
