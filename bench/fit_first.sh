#!/usr/bin/env bash
# The first fit of a fresh process against the plain loop in a fresh process: bench_fit is
# started alternately with --first-fit-only and --first-plain-only, so that a change in the
# machine's load falls on both alike, and the medians and their ratio are printed.
# Goal: the first fit at least 15 times faster than the plain loop.
# A line with emoji is not held to it: its emoji come from the colour emoji face, scaled
# bitmaps for which the forecast has no bound (see drawsFromOutlines in
# measure/extentforecast.cpp), so its first fit measures as the plain loop does.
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

# The milliseconds in a line such as "first fit in a fresh process: 1.29 ms, ...".
ms() { sed -n 's/^[^:]*: \([0-9.]*\) ms.*/\1/p'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

fits=() plains=()
for ((i = 0; i < runs; i++)); do
  fits+=("$("$bench" --first-fit-only | ms)")
  plains+=("$("$bench" --first-plain-only | ms)")
done
fit=$(printf '%s\n' "${fits[@]}" | median)
plain=$(printf '%s\n' "${plains[@]}" | median)
echo "first fit: $fit ms, plain loop: $plain ms (medians of $runs fresh processes each)"
awk -v f="$fit" -v p="$plain" 'BEGIN { printf "the first fit is %.1f times faster\n", p / f }'
