#!/usr/bin/env bash
# The default data folder follows XDG_DATA_HOME. In a build without a window, a run without
# --headless says so in one line, goes on headless and, with no stop condition, ends by itself.
set -euo pipefail
TAMBLOR=${1:?usage: $0 path/to/tamblor}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

status=0
XDG_DATA_HOME="$WORK/xdg" HOME="$WORK/home" "$TAMBLOR" --headless --frames 1 >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "XDG_DATA_HOME set: status $status ($(cat "$WORK/err"))"
[[ -f $WORK/xdg/tamblor/settings.db ]] || fail "XDG_DATA_HOME set: no store in \$XDG_DATA_HOME/tamblor"

status=0
XDG_DATA_HOME= HOME="$WORK/home" "$TAMBLOR" --headless --frames 1 >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 0 ]] || fail "XDG_DATA_HOME empty: status $status ($(cat "$WORK/err"))"
[[ -f $WORK/home/.local/share/tamblor/settings.db ]] || fail "XDG_DATA_HOME empty: no store in ~/.local/share/tamblor"

# Without --headless: a window where the build has one (the dummy video driver stands in for a
# display), else the one-line note and a headless run. Either way a stop condition ends it.
status=0
XDG_DATA_HOME="$WORK/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 "$TAMBLOR" \
  --seconds 1 --dump "$WORK/bare.json" >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
[[ $status -eq 0 ]] || fail "run without --headless: status $status ($(cat "$WORK/err"))"
if grep -q 'no window support' "$WORK/err"; then
  [[ $(wc -l <"$WORK/err") -eq 1 ]] || fail "fallback: more than the one note on stderr: $(cat "$WORK/err")"
fi
frame=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frame"])' "$WORK/bare.json")
[[ $frame -ge 1 ]] || fail "run without --headless: dump of frame $frame"

# Without --headless and without any display, a build with a window refuses in one line that
# names --headless, before the run leaves a trace; SDL is not left to fall back to drawing
# offscreen, where the game would play unseen.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$WORK/nodisplay" SDL_AUDIODRIVER=dummy \
  timeout 120 "$TAMBLOR" --seconds 1 >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
if grep -q 'no window support' "$WORK/err"; then
  [[ $status -eq 0 ]] || fail "no display, no window support: status $status ($(cat "$WORK/err"))"
else
  [[ $status -eq 1 ]] || fail "no display: status $status, wanted 1 ($(cat "$WORK/err"))"
  [[ $(wc -l <"$WORK/err") -eq 1 ]] || fail "no display: wanted one line on stderr: $(cat "$WORK/err")"
  grep -q -- 'no display.*--headless' "$WORK/err" || fail "no display: stderr does not say what is missing: $(cat "$WORK/err")"
  [[ ! -e $WORK/nodisplay/tamblor/settings.db ]] || fail "no display: the refused run made a store"
fi

if [[ $failures -ne 0 ]]; then echo "$failures check(s) failed"; exit 1; fi
echo "no window: all checks passed"
