#!/usr/bin/env bash
# --frame-times FILE: one line a frame in both modes, with the columns its header names, frames
# numbered from 1 and as many as were played; a path that cannot be written is refused before the
# run, as --log and --dump are; bench/frame_times.sh reads what the game writes.
source "$(dirname "$0")/support/lib.sh"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

# check_file NAME FILE FRAMES COLUMNS...: the header and one well-formed line per frame.
check_file() {
  local name=$1 file=$2 frames=$3
  shift 3
  local want="# frame $*"
  [[ -s $file ]] || { fail "$name: no file written"; return; }
  grep -qx -- "$want" "$file" || fail "$name: no '$want' line in: $(head -n 5 "$file")"
  grep -Eq '^# first_frame_ms [0-9]+(\.[0-9]+)?$' "$file" || fail "$name: no start-up line"
  local problems
  problems=$(awk -v cols=$(($# + 1)) -v frames="$frames" '
    /^#/ { next }
    { ++n
      if (NF != cols) { print "line " n " has " NF " fields, wanted " cols; exit }
      if ($1 != n) { print "line " n " is numbered " $1; exit }
      for (i = 2; i <= NF; ++i) if ($i !~ /^[0-9]+(\.[0-9]+)?$/ || $i + 0 < 0) { print "line " n ": bad time " $i; exit }
      if (cols == 6 && $2 + $3 + $4 > $5 + 0.01) { print "line " n ": tick + draw + present over the work"; exit }
    }
    END { if (n != frames) print n " frames, wanted " frames }' "$file")
  [[ -z $problems ]] || fail "$name: $problems"
}

d=$(fresh_dir)
if "$TAMBLOR" --headless --frames 30 --seed 1 --data-dir "$d" --frame-times "$WORK/headless.txt" >/dev/null 2>"$WORK/err"; then
  check_file headless "$WORK/headless.txt" 30 tick_ms
else
  fail "headless run failed: $(cat "$WORK/err")"
fi

# A script that quits early: the file has the frames played, not the frames asked for.
echo "0.25 quit" >"$WORK/quit.script"
d=$(fresh_dir)
if "$TAMBLOR" --headless --frames 600 --seed 1 --data-dir "$d" --script "$WORK/quit.script" \
  --frame-times "$WORK/quit.txt" --dump "$WORK/quit.json" >/dev/null 2>"$WORK/err"; then
  check_file "script quit" "$WORK/quit.txt" "$(dumped "$WORK/quit.json" 'd["frame"]')" tick_ms
else
  fail "scripted run failed: $(cat "$WORK/err")"
fi

# Windowed (the dummy video driver stands in for a display): the drawing and present columns too.
d=$(fresh_dir)
if timeout 120 "$TAMBLOR" --frames 20 --seed 1 --data-dir "$d" --frame-times "$WORK/window.txt" \
  >/dev/null 2>"$WORK/err" </dev/null; then
  if grep -q 'no window support' "$WORK/err"; then
    check_file "windowless build" "$WORK/window.txt" 20 tick_ms
  else
    check_file windowed "$WORK/window.txt" 20 tick_ms draw_ms present_ms work_ms interval_ms
  fi
else
  fail "windowed run failed: $(cat "$WORK/err")"
fi

# The reader: its max of a column is the largest value in the file.
if summary=$(bash "$ROOT/bench/frame_times.sh" "$WORK/headless.txt" 2>&1); then
  want=$(awk '!/^#/ && $2 > m { m = $2 } END { printf "%.3f", m }' "$WORK/headless.txt")
  got=$(awk '$1 == "tick_ms" { print $4 }' <<<"$summary")
  expect_eq "frame_times.sh max tick" "$got" "$want"
  grep -q '^30 frames$' <<<"$summary" || fail "frame_times.sh: no '30 frames' in: $summary"
else
  fail "frame_times.sh failed: $summary"
fi

# Refused before the run: status 2, one line naming the option, and no trace in the data folder.
for target in "$WORK/no/such/dir/times.txt" "$WORK"; do
  d=$(fresh_dir)
  status=0
  "$TAMBLOR" --headless --frames 1 --data-dir "$d" --frame-times "$target" >/dev/null 2>"$WORK/err" || status=$?
  expect_eq "unwritable $target: status" "$status" 2
  expect_eq "unwritable $target: lines on stderr" "$(wc -l <"$WORK/err")" 1
  grep -q -- '--frame-times' "$WORK/err" || fail "unwritable $target: stderr does not name --frame-times: $(cat "$WORK/err")"
  [[ ! -e $d/settings.db ]] || fail "unwritable $target: the run started (settings.db exists)"
done

finish
