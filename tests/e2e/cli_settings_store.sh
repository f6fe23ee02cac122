#!/usr/bin/env bash
# The settings store lives at DATA_DIR/settings.db; a garbage file there is moved aside with one
# log line and the run goes on with a fresh store.
set -euo pipefail
TAMBLOR=${1:?usage: $0 path/to/tamblor}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A fresh data folder gets a store of the documented shape.
DATA="$WORK/fresh"
status=0
"$TAMBLOR" --headless --frames 10 --data-dir "$DATA" >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "fresh folder: status $status ($(cat "$WORK/err"))"
if [[ -f $DATA/settings.db ]]; then
  [[ $(sqlite3 "$DATA/settings.db" 'PRAGMA integrity_check') == ok ]] || fail "fresh store fails its integrity check"
  sqlite3 "$DATA/settings.db" 'SELECT key, kind, value FROM prefs' >/dev/null || fail "fresh store has no prefs table"
  [[ $(sqlite3 "$DATA/settings.db" 'PRAGMA journal_mode') == wal ]] || fail "fresh store is not in WAL mode"
else
  fail "no settings.db in $DATA"
fi

# Garbage where the store should be.
DATA="$WORK/garbage"
mkdir -p "$DATA"
head -c 4096 /dev/urandom >"$DATA/settings.db"
status=0
"$TAMBLOR" --headless --frames 10 --data-dir "$DATA" --log "$WORK/garbage.log" --dump "$WORK/garbage.json" \
  >"$WORK/out" 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "garbage store: status $status ($(cat "$WORK/err"))"
aside=$(find "$DATA" -maxdepth 1 -name 'settings.db.corrupt-*' ! -name '*-wal' ! -name '*-shm' | wc -l)
[[ $aside -eq 1 ]] || fail "garbage store: $aside files moved aside, wanted 1: $(ls "$DATA")"
lines=$(grep -c '^settings: ' "$WORK/garbage.log" || true)
[[ $lines -eq 1 ]] || fail "garbage store: $lines log lines about the settings, wanted 1: $(cat "$WORK/garbage.log")"
grep -q 'corrupt-' "$WORK/garbage.log" || fail "garbage store: the log line does not say where the file went"
[[ $(sqlite3 "$DATA/settings.db" 'PRAGMA integrity_check' 2>&1) == ok ]] || fail "the fresh store beside the garbage is not sound"
python3 -c 'import json,sys; assert isinstance(json.load(open(sys.argv[1]))["prefs"], dict)' "$WORK/garbage.json" ||
  fail "garbage store: no prefs in the dump"

# Values written from outside are what the dump reads, each of its own kind.
DATA="$WORK/seeded"
"$TAMBLOR" --headless --frames 1 --data-dir "$DATA" >/dev/null 2>&1 || fail "seeded: first run failed"
sqlite3 "$DATA/settings.db" "INSERT OR REPLACE INTO prefs VALUES ('e2eCount', 'int', 7), ('e2eRatio', 'float', 0.25), ('e2eName', 'text', 'Ada')"
status=0
"$TAMBLOR" --headless --frames 1 --data-dir "$DATA" --dump "$WORK/seeded.json" >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "seeded: status $status ($(cat "$WORK/err"))"
python3 - "$WORK/seeded.json" <<'PY' || fail "seeded: prefs in the dump"
import json, sys
prefs = json.load(open(sys.argv[1]))["prefs"]
want = {"e2eCount": 7, "e2eRatio": 0.25, "e2eName": "Ada"}
for k, v in want.items():
    if prefs.get(k) != v or type(prefs.get(k)) is not type(v):
        print(f"prefs[{k!r}] is {prefs.get(k)!r}, wanted {v!r}"); sys.exit(1)
PY

if [[ $failures -ne 0 ]]; then echo "$failures check(s) failed"; exit 1; fi
echo "settings store: all checks passed"
