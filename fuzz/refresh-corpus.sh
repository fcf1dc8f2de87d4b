#!/usr/bin/env bash
# Refreshes a fuzzer's committed corpus, tests/data/fuzz/FUZZER: a longer campaign from where
# the corpus stands, then libFuzzer's merge, which keeps the fewest inputs that reach every
# edge the corpus, the campaign and the seeds reached (edges only, not hit counts: a corpus
# of a few hundred inputs at most, which the bounded run in ./test reads in seconds). Run
# from anywhere in the checkout once build-fuzz/ is built (./test builds it):
#   fuzz/refresh-corpus.sh FUZZER [MINUTES] [SEED_DIR...]      MINUTES defaults to 15;
#                                                             0 merges only
# A crash ends the campaign; its input stays in build-fuzz/fuzz/FUZZER-run/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
minutes=${2:-15}
shift $(($# < 2 ? $# : 2))
bin=build-fuzz/fuzz/$name
corpus=tests/data/fuzz/$name
crashes=build-fuzz/fuzz/$name-run/crashes
[[ -x $bin ]] || { echo "refresh-corpus: no $bin; build build-fuzz first (./test)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/found" "$work/merged" "$corpus" "$crashes"
flags=(-rss_limit_mb=2048 -timeout=25)
[[ -f fuzz/$name.dict ]] && flags+=(-dict="fuzz/$name.dict")
[[ -f fuzz/$name.flags ]] && flags+=($(grep '^-' "fuzz/$name.flags"))
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

if ((minutes > 0)); then
  nice -n 19 "$bin" "${flags[@]}" -max_total_time=$((minutes * 60)) -artifact_prefix="$crashes/" \
    "$work/found" "$corpus" "$@"
fi
nice -n 19 "$bin" "${flags[@]}" -use_counters=0 -merge=1 "$work/merged" "$corpus" "$work/found" "$@"

rm -rf "$corpus"
mkdir -p "$corpus"
cp "$work/merged"/* "$corpus"/
echo "$corpus: $(ls "$corpus" | wc -l) inputs, $(du -sh "$corpus" | cut -f1)"
