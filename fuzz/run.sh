#!/usr/bin/env bash
# run.sh FUZZER SEED_CORPUS WORK_DIR SECONDS [libFuzzer options...]
# Fuzzes from the seed corpus for SECONDS; what it learns goes to WORK_DIR/corpus, a crash to
# WORK_DIR/crash-*. Fails, naming the input to keep, when the fuzzer finds anything.
set -euo pipefail
fuzzer=${1:?usage: run.sh FUZZER SEED_CORPUS WORK_DIR SECONDS}
seeds=${2:?}
work=${3:?}
seconds=${4:?}
shift 4
mkdir -p "$work/corpus"
log="$work/fuzz.log"
status=0
# Leaks are looked for once at the end of each input's run, as the sanitizer build does; the
# limits keep a slow input (the scene fuzzer's thousands of frames) from passing for a hang.
"$fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds" >"$log" 2>&1 || status=$?
runs=$(grep -Eo '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n 1 || true)
# -fork=N prints no final stats: its last status line counts the inputs.
[ -n "$runs" ] || runs=$(grep -Eo '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log" >&2
  echo "$(basename "$fuzzer"): FOUND a fault after $runs inputs (status $status); the input is in $work/" >&2
  ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null >&2 || true
  exit 1
fi
echo "$(basename "$fuzzer"): ${runs:-?} inputs in ${seconds}s, no finding"
