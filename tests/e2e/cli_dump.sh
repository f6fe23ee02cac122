#!/usr/bin/env bash
# --dump writes the state at exit as JSON with every documented key; the stop conditions end the
# run on the frame they name; the same seed and script give the same dump.
set -euo pipefail
TAMBLOR=${1:?usage: $0 path/to/tamblor}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DATA="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run_ok() {
  local status=0
  "$TAMBLOR" --headless --data-dir "$DATA" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
  if [[ $status -ne 0 ]]; then fail "tamblor $*: status $status ($(cat "$WORK/err"))"; return 1; fi
}

# check_dump FILE FRAME: the shape of the dump, and the frame it was taken at.
check_dump() {
  python3 - "$1" "$2" <<'PY'
import json, math, sys
path, frame = sys.argv[1], int(sys.argv[2])
problems = []
try:
    d = json.load(open(path))
except Exception as e:
    print(f"{path}: not JSON: {e}"); sys.exit(1)
keys = ["frame", "time", "unscaledTime", "timeScale", "volume", "scene", "prefs", "objects"]
if list(d.keys()) != keys:
    problems.append(f"top-level keys {list(d.keys())}, wanted {keys}")
if d.get("frame") != frame:
    problems.append(f"frame {d.get('frame')}, wanted {frame}")
if not math.isclose(d.get("unscaledTime", -1), frame / 60, abs_tol=1e-9):
    problems.append(f"unscaledTime {d.get('unscaledTime')}, wanted {frame}/60")
for k in ("time", "timeScale", "volume"):
    if not isinstance(d.get(k), (int, float)) or isinstance(d.get(k), bool):
        problems.append(f"{k} is not a number: {d.get(k)!r}")
if not isinstance(d.get("scene"), int) or isinstance(d.get("scene"), bool):
    problems.append(f"scene is not a whole number: {d.get('scene')!r}")
if not isinstance(d.get("prefs"), dict):
    problems.append("prefs is not an object")
objects = d.get("objects")
if not isinstance(objects, list):
    problems.append("objects is not a list")
    objects = []
for o in objects:
    for k, kind in (("path", str), ("name", str), ("tag", str), ("active", bool), ("activeSelf", bool),
                    ("position", list), ("components", list)):
        if not isinstance(o.get(k), kind):
            problems.append(f"object {o.get('path')!r}: {k} is {o.get(k)!r}")
    if isinstance(o.get("path"), str) and isinstance(o.get("name"), str) and not o["path"].endswith(o["name"]):
        problems.append(f"object path {o['path']!r} does not end with its name {o['name']!r}")
    if len(o.get("position") or []) != 3:
        problems.append(f"object {o.get('path')!r}: position is not [x, y, z]")
    if o.get("active") and not o.get("activeSelf"):
        problems.append(f"object {o.get('path')!r}: active in the hierarchy but not active itself")
    if "text" in o and not isinstance(o["text"], str):
        problems.append(f"object {o.get('path')!r}: text is {o['text']!r}")
    if "interactable" in o and not isinstance(o["interactable"], bool):
        problems.append(f"object {o.get('path')!r}: interactable is {o['interactable']!r}")
for p in problems:
    print(f"{path}: {p}")
sys.exit(1 if problems else 0)
PY
}

if run_ok --frames 30 --seed 7 --dump "$WORK/frames.json"; then
  check_dump "$WORK/frames.json" 30 || fail "--frames 30 dump"
fi
if run_ok --seconds 1.5 --seed 7 --dump "$WORK/seconds.json"; then
  check_dump "$WORK/seconds.json" 90 || fail "--seconds 1.5 dump"
fi
if run_ok --frames 0 --dump "$WORK/none.json"; then
  check_dump "$WORK/none.json" 0 || fail "--frames 0 dump"
fi
# Whichever limit comes first ends the run.
if run_ok --frames 500 --seconds 0.25 --dump "$WORK/both.json"; then
  check_dump "$WORK/both.json" 15 || fail "--frames 500 --seconds 0.25 dump"
fi
# A quit step at 0.5 s ends the run after the frame that reaches it.
printf '0.5 quit\n9 quit\n' >"$WORK/quit.script"
if run_ok --script "$WORK/quit.script" --dump "$WORK/quit.json"; then
  check_dump "$WORK/quit.json" 30 || fail "script quit dump"
fi

# The same seed, clock, store and input replay the same run.
printf '0.1 tap 0.5 0.5\n0.3 down 0.2 0.3\n0.4 move 0.8 0.3\n0.6 up\n' >"$WORK/play.script"
for run in a b; do
  rm -rf "$DATA"
  run_ok --frames 120 --seed 42 --wall-clock 2024-05-01T10:00:00 --script "$WORK/play.script" --dump "$WORK/$run.json" || true
done
cmp -s "$WORK/a.json" "$WORK/b.json" || fail "two runs with seed 42 and one script differ: $(diff "$WORK/a.json" "$WORK/b.json" | head -5)"

# --log copies the log, which names the seed so a run can be replayed.
if run_ok --frames 2 --seed 99 --log "$WORK/run.log"; then
  grep -q "seed 99" "$WORK/run.log" || fail "--log: no 'seed 99' line in $(cat "$WORK/run.log")"
fi
[[ ! -e $WORK/none.json.tmp ]] || fail "a temporary dump file was left behind"

# Over anything but a plain file the dump is written through and the target stays what it was: a
# link to /dev/null stays a link and /dev/null a device; a pipe's reader gets the whole dump.
T="$WORK/targets"
mkdir "$T"
ln -s /dev/null "$T/null"
if run_ok --frames 3 --dump "$T/null"; then
  [[ -L $T/null && $(readlink "$T/null") == /dev/null ]] || fail "--dump replaced a link to /dev/null"
fi
[[ -c /dev/null ]] || fail "/dev/null is no longer a character device"
echo old >"$T/kept.json"
ln -s kept.json "$T/link"
if run_ok --frames 3 --dump "$T/link"; then
  [[ -L $T/link ]] || fail "--dump replaced a link instead of writing through it"
  check_dump "$T/kept.json" 3 || fail "--dump through a link"
fi
mkfifo "$T/pipe"
# The reader holds the pipe by a second name, so it can be let go should the dump go elsewhere.
ln "$T/pipe" "$WORK/same-pipe"
timeout 60 cat "$WORK/same-pipe" >"$WORK/piped.json" &
reader=$!
if run_ok --frames 3 --dump "$T/pipe"; then
  [[ -p $T/pipe ]] || fail "--dump replaced a pipe with a file"
fi
{ exec 3<>"$WORK/same-pipe"; exec 3>&-; } 2>/dev/null || true
wait "$reader" || true
check_dump "$WORK/piped.json" 3 || fail "--dump into a pipe"
[[ -z $(find "$T" -name '*.tmp') ]] || fail "a temporary dump file was left beside a target that is not a plain file"

if [[ $failures -ne 0 ]]; then echo "$failures check(s) failed"; exit 1; fi
echo "dump: all checks passed"
