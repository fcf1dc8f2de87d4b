#!/usr/bin/env bash
# Runs one fuzzer for a bounded time as a CTest test. New inputs go to WORK/corpus, which
# persists between runs; the committed corpora after it are read only. libFuzzer's whole
# log stays in WORK/log.txt; what is printed is the coverage at the start (after reading the
# corpora) and at the end, and on a failure the end of the log and the crashing input.
#   runfuzzer.sh FUZZER SECONDS WORK [CORPUS_OR_SEED_DIR...] [-- EXTRA_FLAGS...]
set -uo pipefail
fuzzer=$1 seconds=$2 work=$3
shift 3
dirs=()
while (($#)) && [[ $1 != -- ]]; do dirs+=("$1"); shift; done
(($#)) && shift
mkdir -p "$work/corpus" "$work/crashes"
log=$work/log.txt

"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 -timeout=25 \
  -artifact_prefix="$work/crashes/" "$@" "$work/corpus" "${dirs[@]}" >"$log" 2>&1
status=$?

grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^Done|^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$log"
if ((status != 0)); then
  echo "== $(basename "$fuzzer") failed with status $status; the end of $log:"
  tail -n 60 "$log"
  ls -l "$work/crashes"
fi
exit "$status"
