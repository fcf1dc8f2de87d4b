#!/usr/bin/env bash
# The first fit of a fresh process against the plain loop in a fresh process: bench_fit is
# started alternately with --first-fit-only and --first-plain-only, so that a change in the
# machine's load falls on both alike, and the medians and their ratio are printed, for each
# of: a Latin line, a line with an emoji (drawn from the colour emoji face), and a Latin line
# under full hinting (a fontconfig file of the tests that asks for it at every size).
# Goals: the first fit of "Zorbel" within 2 ms and at least 40 times faster than the plain
# loop; of the emoji line within 5 ms (a quarter of a frame); under full hinting within 2 ms;
# the sizes identical. The times are a quiet machine's: on a loaded one, read the ratios.
#
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORBEL_TESTS=OFF
#   cmake --build build-bench --target bench_fit
#   bench/fit_first.sh build-bench 15
#
# Arguments: the build folder (default: build/ beside this folder) and the number of runs
# of each (default 15).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-15}
bench="$build/bench/bench_fit"
[[ -x "$bench" ]] || { echo "fit_first.sh: $bench is missing; build the target bench_fit" >&2; exit 1; }
full_hinting="$here/../tests/data/fontconfig/full-hinting.conf"

# The milliseconds in a line such as "first fit in a fresh process: 1.29 ms, ...", and the size
# in "... Size:200)" or "... size 200)".
ms() { sed -n 's/^[^:]*: \([0-9.]*\) ms.*/\1/p'; }
size() { sed -n 's/.*[Ss]ize[: ]\([0-9]*\))$/\1/p'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare NAME GOAL_MS GOAL_RATIO LINE [FONTCONFIG_FILE]; a ratio of 0 sets no goal for it.
compare() {
  local name=$1 goal_ms=$2 goal_ratio=$3 line=$4 config=${5:-}
  local fits=() plains=() fit_out plain_out
  for ((i = 0; i < runs; i++)); do
    fit_out=$(env ${config:+FONTCONFIG_FILE="$config"} "$bench" --first-fit-only --line "$line")
    plain_out=$(env ${config:+FONTCONFIG_FILE="$config"} "$bench" --first-plain-only --line "$line")
    fits+=("$(ms <<<"$fit_out")")
    plains+=("$(ms <<<"$plain_out")")
  done
  local fit plain
  fit=$(printf '%s\n' "${fits[@]}" | median)
  plain=$(printf '%s\n' "${plains[@]}" | median)
  local same="sizes identical ($(size <<<"$fit_out"))"
  [[ $(size <<<"$fit_out") == $(size <<<"$plain_out") ]] ||
    same="SIZES DIFFER: fit $(size <<<"$fit_out"), plain loop $(size <<<"$plain_out")"
  awk -v n="$name" -v f="$fit" -v p="$plain" -v s="$same" -v r="$runs" -v gm="$goal_ms" -v gr="$goal_ratio" 'BEGIN {
    printf "%s: first fit %s ms (goal <= %s: %s), plain loop %s ms: %.1f times faster", n, f, gm,
           (f <= gm ? "met" : "MISSED"), p, p / f
    if (gr > 0) printf " (goal >= %s: %s)", gr, (p / f >= gr ? "met" : "MISSED")
    printf "; %s (medians of %d fresh processes each)\n", s, r }'
}

compare "Zorbel" 2 40 "Zorbel"
compare "emoji line A🦊B" 5 0 "A🦊B"
compare "Zorbel under full hinting" 2 0 "Zorbel" "$full_hinting"
