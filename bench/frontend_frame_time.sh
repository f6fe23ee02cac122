#!/usr/bin/env bash
# Windowed frame time of the desktop front end under Xvfb: the play scene of a returning player
# (tap at 2 s), at 540 x 960 and 1080 x 1920, with the renderer the game picks (SDL's software
# renderer on a machine without direct rendering, such as this one under Xvfb) and with SDL's
# software renderer named outright. Each run writes --frame-times: per frame the engine's tick,
# the drawing, the present, the work of the frame (all of them and the rest of the loop) and the
# interval since the frame before; its header gives start-up to the first frame on screen.
#
#   bench/frontend_frame_time.sh [FRAMES_MEASURED]     (default 600, after the tap)
#   CORES=2,3 bench/frontend_frame_time.sh             (pins each run to these cores)
#
# Run on the release preset; build it first (cmake --build --preset release --target tamblor).
set -euo pipefail
cd "$(dirname "$0")/.."
MEASURED=${1:-600}
TAMBLOR=${TAMBLOR:-$PWD/build/release/tamblor}
[[ -x $TAMBLOR ]] || { echo "frontend_frame_time: build the release preset first ($TAMBLOR missing)" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/xdg"
echo "2.0 click btnTapToStart" >"$WORK/tap.script"
# The menu runs about 120 frames before the tap, and the countdown after it is play too.
SKIP=130
FRAMES=$((SKIP + MEASURED))

returning() {
  local d
  d=$(mktemp -d "$WORK/data.XXXX")
  sqlite3 "$d/settings.db" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
      kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), value NOT NULL);
    INSERT INTO prefs VALUES ('versionControl', 'float', 1.2), ('privacyPolicy', 'int', 1), ('tutMode', 'int', 0);"
  echo "$d"
}

printf "%-10s %-9s %10s %10s %10s %10s %12s\n" size renderer "work p50" "work p99" "frame p50" "frame p99" "start-up"
for size in 540x960 1080x1920; do
  for driver in default software; do
    log="$WORK/$size-$driver.txt"
    renderEnv=()
    [[ $driver == software ]] && renderEnv=(SDL_RENDER_DRIVER=software)
    pin=()
    [[ -n ${CORES:-} ]] && pin=(taskset -c "$CORES")
    env -u SDL_VIDEODRIVER "${renderEnv[@]}" TAMBLOR_WINDOW_SIZE="$size" \
      "${pin[@]}" xvfb-run -a -s "-screen 0 1200x2000x24" "$TAMBLOR" --seed 1 --frames "$FRAMES" \
      --data-dir "$(returning)" --script "$WORK/tap.script" --frame-times "$log" >/dev/null
    python3 - "$log" "$size" "$driver" "$SKIP" <<'PY'
import sys
path, size, driver, skip = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
startup, renderer, rows = None, "?", []
columns = []
for line in open(path):
    if line.startswith("# first_frame_ms"):
        startup = float(line.split()[2])
    elif line.startswith("# window"):
        renderer = line.rsplit("renderer", 1)[1].strip()
    elif line.startswith("# frame "):
        columns = line.split()[2:]
    elif not line.startswith("#"):
        rows.append(dict(zip(columns, (float(x) for x in line.split()[1:]))))
rows = rows[skip:]
def pct(values, p):
    # nearest rank, as bench/frame_times.sh takes it
    v = sorted(values)
    return v[max(0, min(len(v) - 1, -(-len(v) * p // 100) - 1))]
work = [r["work_ms"] for r in rows]
interval = [r["interval_ms"] for r in rows]
print(f"{size:<10} {renderer:<9} {pct(work, 50):8.2f}ms {pct(work, 99):8.2f}ms {pct(interval, 50):8.2f}ms "
      f"{pct(interval, 99):8.2f}ms {startup:10.1f}ms   ({len(rows)} frames)")
PY
  done
done
