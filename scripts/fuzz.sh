#!/bin/sh
# Builds the fuzz targets (preset fuzz: clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each over its seed corpus for a number of executions.
#
#   sh scripts/fuzz.sh [RUNS [WORKERS]]
#
# RUNS executions per target (default 1000000), shared among WORKERS processes (default 1) that
# share one working corpus, kept under build/fuzz/fuzz/corpus-live/ from run to run (FUZZ_FRESH=1: a fresh
# one, dropped afterwards, as CI runs it). Set TARGETS to run only some ("fuzz_bmp fuzz_ico").
# Each target first runs the reproducers under fuzz/regressions/<target>/. A crash, a sanitizer
# report, a leak, an escaping exception or an input that runs over 10 s fails the script; the input
# that did it is saved under build/fuzz/fuzz/artifacts/<target>/. Prints the executions and
# executions per second of each target.
set -e
cd "$(dirname "$0")/.."
runs=${1:-1000000}
workers=${2:-1}
root=$(pwd)
out=$root/build/fuzz/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
[ -n "$TARGETS" ] || TARGETS=$(cat "$out/targets.txt")

per_worker=$(( (runs + workers - 1) / workers ))
summary=""
status=0
for target in $TARGETS; do
  if [ "$FUZZ_FRESH" = 1 ]; then
    work=$(mktemp -d)
  else
    work=$out/corpus-live/$target
  fi
  artifacts=$out/artifacts/$target
  mkdir -p "$work" "$artifacts"
  rm -f "$out/$target".*.log
  regressions=$root/fuzz/regressions/$target
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    "$out/$target" "$regressions"/* >"$out/$target.regressions.log" 2>&1 || {
      echo "$target: a reproducer under fuzz/regressions/$target fails; see $out/$target.regressions.log" >&2
      status=1
      continue
    }
  fi
  start=$(date +%s.%N)
  pids=""
  w=1
  while [ "$w" -le "$workers" ]; do
    "$out/$target" -runs="$per_worker" -seed="$w" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" "$out/corpus/$target" >"$out/$target.$w.log" 2>&1 &
    pids="$pids $!"
    w=$((w + 1))
  done
  failed=0
  w=1
  for pid in $pids; do
    wait "$pid" || { failed=1; echo "$target: worker $w failed; see $out/$target.$w.log" >&2; }
    w=$((w + 1))
  done
  end=$(date +%s.%N)
  [ "$FUZZ_FRESH" != 1 ] || rm -rf "$work"
  total=$(cat "$out/$target".*.log | awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')
  line=$(awk -v t="$target" -v n="$total" -v s="$start" -v e="$end" -v w="$workers" \
    'BEGIN { d = e - s; printf "%-16s %10d executions  %6.1f s  %8.0f exec/s  (%d workers)", t, n, d, (d > 0 ? n / d : 0), w }')
  if [ "$failed" -ne 0 ]; then
    status=1
    line="$line  FAILED"
  fi
  summary="$summary$line
"
done
printf '%s' "$summary"
exit "$status"
