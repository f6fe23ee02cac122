#!/usr/bin/env bash
# A script that cannot be read as one, or a step that cannot be done, ends with status 3 and one
# line on standard error naming the file and the line.
set -euo pipefail
TAMBLOR=${1:?usage: $0 path/to/tamblor}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DATA="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_script_error NAME SCRIPT_TEXT EXPECTED_STDERR_PREFIX
expect_script_error() {
  local name=$1 text=$2 prefix=$3
  local script="$WORK/$name.script"
  printf '%s' "$text" >"$script"
  local status=0
  "$TAMBLOR" --headless --frames 120 --data-dir "$DATA" --script "$script" >"$WORK/out" 2>"$WORK/err" || status=$?
  local lines
  lines=$(wc -l <"$WORK/err")
  if [[ $status -ne 3 ]]; then fail "$name: status $status, wanted 3 (stderr: $(cat "$WORK/err"))"; return; fi
  if [[ $lines -ne 1 ]]; then fail "$name: $lines lines on stderr, wanted 1:"; cat "$WORK/err"; return; fi
  local want="script $script:$prefix"
  if [[ $(head -c ${#want} "$WORK/err") != "$want" ]]; then fail "$name: stderr is '$(cat "$WORK/err")', wanted it to start '$want'"; fi
}

expect_script_error unknown-command $'# open the menu\n\n0.5 tap 0.5 0.5\n1.0 jump\n2 quit\n' "4: unknown command 'jump'"
expect_script_error bad-time $'later quit\n' "1: 'later' is not a time"
expect_script_error off-screen $'0 tap 0.5 0.5\n0.1 tap 1.5 0.5\n' "2: tap: X 1.5 is outside 0..1"
expect_script_error unknown-key $'0 key enter\n' "1: key: unknown key 'enter'"
expect_script_error click-nothing $'0.2 tap 0.5 0.5\n0.5 click NoSuchWidgetAnywhere\n' "2: cannot click NoSuchWidgetAnywhere: not found"

# A NUL byte in a line is shown, escaped, instead of cutting the message short there.
printf '0 tap 0.5\0 0.5\n' >"$WORK/nul.script"
status=0
"$TAMBLOR" --headless --frames 120 --data-dir "$DATA" --script "$WORK/nul.script" >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 3 ]] || fail "NUL in a line: status $status, wanted 3"
[[ $(wc -l <"$WORK/err") -eq 1 ]] || fail "NUL in a line: wanted one line on stderr: $(cat -v "$WORK/err")"
grep -qF "tap: X '0.5\x00' is not a number" "$WORK/err" || fail "NUL in a line: stderr is '$(cat -v "$WORK/err")'"

# A step that fails mid-run still leaves the dump of the state it met.
printf '0.5 click NoSuchWidgetAnywhere\n' >"$WORK/late.script"
status=0
"$TAMBLOR" --headless --frames 120 --data-dir "$DATA" --script "$WORK/late.script" --dump "$WORK/late.json" \
  >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 3 ]] || fail "failed click: status $status, wanted 3"
if [[ -f $WORK/late.json ]]; then
  frame=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frame"])' "$WORK/late.json")
  [[ $frame -eq 29 ]] || fail "failed click at 0.5 s: the dump is of frame $frame, wanted 29 (the frame before the step)"
else
  fail "failed click: no dump written"
fi

# A good script runs to its quit.
printf '# fine\n0 tap 0.5 0.5\n0.25 key escape\n0.5 quit\n' >"$WORK/good.script"
status=0
"$TAMBLOR" --headless --data-dir "$DATA" --script "$WORK/good.script" >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "good script: status $status ($(cat "$WORK/err"))"

# A headless run whose script never quits, with nothing else to stop it, would never end.
printf '0 tap 0.5 0.5\n' >"$WORK/endless.script"
status=0
timeout 60 "$TAMBLOR" --headless --data-dir "$DATA" --script "$WORK/endless.script" >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 2 ]] || fail "endless script: status $status, wanted 2"
[[ $(wc -l <"$WORK/err") -eq 1 ]] || fail "endless script: wanted one line on stderr: $(cat "$WORK/err")"

if [[ $failures -ne 0 ]]; then echo "$failures check(s) failed"; exit 1; fi
echo "script errors: all checks passed"
