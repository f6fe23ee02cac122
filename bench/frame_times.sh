#!/usr/bin/env bash
# p50 / p99 / max of each column of a --frame-times file, frames after the first SKIP only.
#
#   bench/frame_times.sh FILE [SKIP]
#
# Percentiles are nearest-rank over the frames kept. Columns are found by the names in the file's
# "# frame ..." line, so headless and windowed files read alike.
set -euo pipefail
FILE=${1:?usage: bench/frame_times.sh FILE [SKIP]}
SKIP=${2:-0}
[[ -r $FILE ]] || { echo "frame_times: cannot read $FILE" >&2; exit 2; }
grep -m1 '^# first_frame_ms' "$FILE" | awk '{ printf "first frame %s ms after start\n", $3 }' || true
read -r -a names < <(grep -m1 '^# frame ' "$FILE" | cut -d' ' -f3-)
[[ ${#names[@]} -gt 0 ]] || { echo "frame_times: $FILE has no '# frame' line" >&2; exit 2; }
frames=$(awk -v skip="$SKIP" '!/^#/ && $1 > skip' "$FILE" | wc -l)
[[ $frames -gt 0 ]] || { echo "frame_times: no frames after the first $SKIP" >&2; exit 1; }
printf "%d frames\n%-12s %9s %9s %9s\n" "$frames" column p50 p99 max
for i in "${!names[@]}"; do
  awk -v skip="$SKIP" -v c=$((i + 2)) '!/^#/ && $1 > skip { print $c }' "$FILE" | sort -g |
    awk -v name="${names[$i]}" '{ v[++n] = $1 }
      function at(p) { r = int(p / 100 * n + 0.999999); return v[r < 1 ? 1 : r] }
      END { printf "%-12s %9.3f %9.3f %9.3f\n", name, at(50), at(99), v[n] }'
done
