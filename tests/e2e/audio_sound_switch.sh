#!/usr/bin/env bash
# What a player hears, recorded by the disk audio driver: the tap's click with sound on, nothing
# with sound and music off, and only the music (which ignores the sound switch) with sound off.
source "$(dirname "$0")/support/lib.sh"
export SDL_AUDIODRIVER=disk

# peak RAW FROM TO: the loudest sample between FROM and TO seconds of a 44.1 kHz stereo S16 file.
peak() {
  python3 - "$1" "$2" "$3" <<'PY'
import array, sys
data = array.array("h", open(sys.argv[1], "rb").read())
lo, hi = (int(float(t) * 44100) * 2 for t in sys.argv[2:4])
window = data[lo:hi]
print(max((abs(v) for v in window), default=0))
PY
}

run() {  # run SOUND MUSIC -> records into $WORK/audio-SOUND-MUSIC.raw
  local d
  d=$(fresh_dir)
  returning "$d"
  seed "$d" initialSound int 1
  seed "$d" sound int "$1"
  seed "$d" music int "$2"
  printf '2.0 click btnTapToStart\n' >"$WORK/tap.script"
  SDL_DISKAUDIOFILE="$WORK/audio-$1-$2.raw" "$TAMBLOR" --seconds 3.8 --data-dir "$d" --script "$WORK/tap.script" \
    >/dev/null 2>"$WORK/err-$1-$2" || fail "run sound=$1 music=$2: $(tail -1 "$WORK/err-$1-$2")"
}

run 1 0
run 0 0
run 0 1
quiet=60
expect_lt() { [ "$2" -lt "$3" ] || fail "$1: peak $2, wanted below $3"; }
expect_gt() { [ "$2" -gt "$3" ] || fail "$1: peak $2, wanted above $3"; }
expect_lt "sound on, music off, before the tap" "$(peak "$WORK/audio-1-0.raw" 0.3 1.8)" $quiet
expect_gt "sound on, music off, the tap's click" "$(peak "$WORK/audio-1-0.raw" 1.9 3.4)" 1000
expect_lt "sound and music off" "$(peak "$WORK/audio-0-0.raw" 0.3 3.4)" $quiet
expect_gt "sound off, music on" "$(peak "$WORK/audio-0-1.raw" 0.3 3.4)" 1000

finish
