# Shared helpers of the end-to-end runs: a fresh data dir per case, and readers for the dump and
# the store that a player's machine would have.
set -euo pipefail
TAMBLOR=${1:?usage: $0 path/to/tamblor}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
fresh_dir() {
  local d
  d=$(mktemp -d "$WORK/data.XXXX")
  echo "$d"
}
# pref DATA_DIR KEY: the stored value, or nothing when absent.
pref() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2';"; }
# seed DATA_DIR KEY KIND VALUE: writes a row as an earlier run would have left it.
seed() {
  sqlite3 "$1/settings.db" "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), value NOT NULL); INSERT OR REPLACE INTO prefs VALUES ('$2', '$3', $4);"
}
# returning DATA_DIR: the save of a player who has been here before: this version seen, the
# privacy panel accepted and the tutorial behind them.
returning() {
  seed "$1" versionControl float 1.2
  seed "$1" privacyPolicy int 1
  seed "$1" tutMode int 0
}
# scripted NAME OPTIONS... -- SCRIPT_LINES...: plays the game headless on $DATA with a script of
# those lines and OPTIONS, leaving $WORK/NAME.txt, .json (the dump), .out and .err; a run that
# does not end well is a failure.
scripted() {
  local name=$1
  shift
  local options=()
  while [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  shift
  printf '%s\n' "$@" >"$WORK/$name.txt"
  local status=0
  "$TAMBLOR" --headless "${options[@]}" --data-dir "$DATA" --script "$WORK/$name.txt" --dump "$WORK/$name.json" \
    >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$WORK/$name.err")"
}
# dumped DUMP PYTHON-EXPRESSION: evaluates an expression over the dump `d`, with obj(path) at hand.
dumped() {
  python3 - "$1" "$2" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
objs = {o["path"]: o for o in d["objects"]}
def obj(path):
    if path not in objs:
        raise SystemExit("no object " + path)
    return objs[path]
print(eval(sys.argv[2]))
PY
}
expect_eq() {  # expect_eq WHAT GOT WANT
  if [ "$2" != "$3" ]; then fail "$1: got '$2', want '$3'"; fi
}
