#!/usr/bin/env bash
# Bad command lines end with status 2 and exactly one line on standard error; --help and
# --version answer on standard output with status 0.
set -euo pipefail
TAMBLOR=${1:?usage: $0 path/to/tamblor}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/xdg"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_usage_error NAME WORDS_IN_STDERR -- ARGS...
expect_usage_error() {
  local name=$1 says=$2
  shift 3
  local status=0
  "$TAMBLOR" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
  local lines
  lines=$(wc -l <"$WORK/err")
  if [[ $status -ne 2 ]]; then fail "$name: status $status, wanted 2 (stderr: $(cat "$WORK/err"))"; return; fi
  if [[ $lines -ne 1 ]]; then fail "$name: $lines lines on stderr, wanted 1:"; cat "$WORK/err"; return; fi
  if ! grep -qF -- "$says" "$WORK/err"; then fail "$name: stderr does not say '$says': $(cat "$WORK/err")"; fi
  if [[ -s $WORK/out ]]; then fail "$name: printed on stdout: $(cat "$WORK/out")"; fi
}

echo "5 quit" >"$WORK/ok.script"
expect_usage_error "unknown option" "unknown option --turbo" -- --headless --frames 5 --turbo
expect_usage_error "stray argument" "unexpected argument" -- --headless --frames 5 level2
expect_usage_error "missing value" "--frames needs a value" -- --headless --frames
expect_usage_error "value not a number" "--frames" -- --headless --frames lots
expect_usage_error "negative frames" "--frames must not be negative" -- --headless --frames -3
expect_usage_error "negative seconds" "--seconds must not be negative" -- --headless --seconds -0.5
expect_usage_error "seed not a number" "--seed" -- --headless --frames 1 --seed abc
expect_usage_error "levels without autoplay" "--levels" -- --headless --frames 1 --levels 3
expect_usage_error "headless without an end" "--headless needs" -- --headless
expect_usage_error "headless with only a seed" "--headless needs" -- --headless --seed 3
expect_usage_error "unparsable wall clock" "--wall-clock" -- --headless --frames 1 --wall-clock yesterday
expect_usage_error "unreadable script" "--script" -- --headless --script "$WORK/no-such.script"
expect_usage_error "script is a folder" "--script" -- --headless --script "$WORK"
expect_usage_error "no such scene" "no scene 41" -- --headless --frames 1 --scene 41
expect_usage_error "log cannot be written" "--log" -- --headless --frames 1 --log "$WORK/no/such/dir/run.log"
# Output files are checked before the run, as the log is: a bad path costs no whole run.
expect_usage_error "dump cannot be written" "--dump: cannot write" -- --headless --frames 1 --dump "$WORK/no/such/dir/d.json"
expect_usage_error "dump onto a folder" "is a folder" -- --headless --frames 1 --dump "$WORK"
expect_usage_error "screenshot cannot be written" "--screenshot: cannot write" -- --headless --frames 1 \
  --screenshot "$WORK/no/such/dir/s.png"
# What was typed is echoed escaped, so a newline in it cannot make a second line.
expect_usage_error "a newline in what was typed" 'unknown option --fly\nhigh' -- --headless --frames 5 $'--fly\nhigh'
expect_usage_error "an escape sequence in what was typed" "'\\x1b[2J' is not" -- --headless --frames $'\e[2J'

status=0
"$TAMBLOR" --help >"$WORK/out" 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "--help: status $status"
grep -q -- "--headless" "$WORK/out" || fail "--help does not list --headless"
grep -q -- "--dump" "$WORK/out" || fail "--help does not list --dump"
[[ ! -s $WORK/err ]] || fail "--help wrote to stderr: $(cat "$WORK/err")"

status=0
"$TAMBLOR" --version >"$WORK/out" 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "--version: status $status"
grep -qE '^tamblor [0-9]+\.[0-9]+' "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"

# None of the refused runs may have made a store.
[[ ! -e $XDG_DATA_HOME/tamblor/settings.db ]] || fail "a refused command line created the settings store"

if [[ $failures -ne 0 ]]; then echo "$failures check(s) failed"; exit 1; fi
echo "bad command lines: all checks passed"
