#!/usr/bin/env bash
# Start-up of zorbel beside a minimal Qt main window: each is started several times under an
# Xvfb of this script's own, timed from launch to its mapped window, and its resident memory
# read then and once it has settled; the medians are printed side by side.
# Goals, against the minimal window showing text: zorbel's window maps in at most 1.10 times
# its time when it starts with state files, at most 1.05 times from an empty folder; and
# zorbel keeps at most 35 MB resident once settled.
#
# From the top of the checkout:
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-bench --target zorbel minimal_window mapwait
#   bench/startup.sh build-bench 15
#
# Arguments: the build folder (default: build/ beside this folder) and the number of runs
# (default 15). zorbel runs as a copy in a temporary folder, where its state files land.
# It is measured twice over: starting with state files that hold the line "Zorbel" (seeded
# by one run that types it and ends the program with SIGTERM, which saves both files), so
# that start-up reads both files and fits once; and starting in an empty folder, as the
# very first run does. Beside the bare minimal window stands the same window showing one
# line of text, which shows what the font system's first use costs any program: the
# yardstick of the goals, since zorbel shows text too. The same window built as zorbel's
# first frame from an empty folder (--designed: the menu titles, the status line and the
# empty text box in zorbel's faces and sizes) shows what those faces cost any program; it is
# printed for comparison, with no goal.
# Runs alternate, so a change in the machine's load falls on all of them alike; the CPU
# column is the program's own CPU time up to the mapped window, which other load on the
# machine hardly changes.
#
#   bench/startup.sh --instructions build-bench
#
# instead starts each once under callgrind and counts the instructions it executes up to
# its window's show: a figure that load on the machine does not move at all, for comparing
# two builds on a busy machine.
# With STARTUP_CALLGRIND_DIR set, each profile is kept there (minimal.callgrind,
# zorbel-seeded.callgrind, ...) for callgrind_annotate to say where the instructions go.
set -euo pipefail

instructions=false
if [[ ${1:-} == --instructions ]]; then
  instructions=true
  shift
fi

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-15}
zorbel="$build/app/zorbel"
minimal="$build/bench/minimal_window"
mapwait="$build/bench/mapwait"
for program in "$zorbel" "$minimal" "$mapwait"; do
  [[ -x "$program" ]] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done
if $instructions; then
  valgrind=$(command -v valgrind) || { echo "startup.sh: valgrind is not installed" >&2; exit 1; }
fi

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
# Ends what is still running: the launcher takes its program with it, then the X server.
cleanup() {
  local pid
  for pid in "$app_pid" "$xvfb_pid"; do
    if [[ -n "$pid" ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "startup.sh: $*" >&2; exit 1; }

start_xvfb() {
  # -noreset: a program connecting while the server resets after its last client would fail.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.05
  done
  [[ -s "$work/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Types the line into a running copy and ends it with SIGTERM, which saves both files.
seed_state() {
  local folder=$1 window=""
  "$folder/zorbel" 2>>"$work/stderr" &
  app_pid=$!
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Zorbel$' 2>/dev/null | head -n1 || true)
    [[ -n "$window" ]] && break
    sleep 0.05
  done
  [[ -n "$window" ]] || fail "zorbel showed no window while seeding its state"
  xdotool windowfocus --sync "$window"
  xdotool type --delay 20 "Zorbel"
  sleep 0.2
  kill -TERM "$app_pid"
  wait "$app_pid" || fail "zorbel did not end cleanly on SIGTERM while seeding its state"
  app_pid=""
  grep -qaP 'Zorbel|Z\x00o\x00r\x00b\x00e\x00l' "$folder/zorbel.dfo" 2>/dev/null \
    || fail "the seeded text state file does not hold the line"
}

# One measured start: appends "ms cpu-ms rss-at-map settled-rss settled-hwm" to a file, or
# with --instructions the instructions up to the window's show.
measure() {
  local out=$1 title=$2
  shift 2
  if $instructions; then
    count_instructions "$out" "$title" "$@"
    return
  fi
  "$mapwait" "$title" "$@" >>"$out" 2>>"$work/stderr" &
  app_pid=$!
  wait "$app_pid" || fail "$1: $(tail -n3 "$work/stderr")"
  app_pid=""
}

# zorbel shows its window in showInitialState, the minimal window in its one QWidget::show.
count_instructions() {
  local out=$1 title=$2 shown='QWidget::show()'
  shift 2
  [[ $title == Zorbel ]] && shown='Tfrm_Main::showInitialState()'
  rm -f "$work"/callgrind.*
  "$mapwait" "$title" "$valgrind" -q --tool=callgrind --dump-after="$shown" \
    --callgrind-out-file="$work/callgrind.%p" "$@" >/dev/null 2>>"$work/stderr" &
  app_pid=$!
  wait "$app_pid" || fail "$1: $(tail -n3 "$work/stderr")"
  app_pid=""
  # The first dump holds everything up to the show; a later file holds the rest of the run.
  # A child the program forks (Qt's D-Bus autolaunch does) leaves a first dump too: the
  # program's own has the lowest process id.
  local first
  first=$(cd "$work" && ls callgrind.*.1 | sort -t. -k2,2n | head -n1)
  awk '/^totals:/ { print $2 }' "$work/$first" >>"$out"
  if [[ -n ${STARTUP_CALLGRIND_DIR:-} ]]; then
    mkdir -p "$STARTUP_CALLGRIND_DIR"
    cp "$work/$first" "$STARTUP_CALLGRIND_DIR/$(basename "$out").callgrind"
  fi
}

# The median of one column of a results file.
median() {
  cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

row() {
  local label=$1 file=$2
  printf '%-26s %9.1f %9.1f %9.1f %9.1f %9.1f\n' "$label" "$(median "$file" 1)" "$(median "$file" 2)" \
    "$(median "$file" 3 | awk '{ print $1 / 1024 }')" "$(median "$file" 4 | awk '{ print $1 / 1024 }')" \
    "$(median "$file" 5 | awk '{ print $1 / 1024 }')"
}

# The goals for one zorbel row against the window with text, and its times beside the bare
# window.
verdict() {
  local label=$1 file=$2 goal=$3
  awk -v z="$(median "$file" 1)" -v zc="$(median "$file" 2)" -v rss="$(median "$file" 4)" \
      -v m="$(median "$work/minimal" 1)" -v mc="$(median "$work/minimal" 2)" \
      -v t="$(median "$work/minimal-text" 1)" -v tc="$(median "$work/minimal-text" 2)" \
      -v d="$(median "$work/minimal-designed" 1)" -v dc="$(median "$work/minimal-designed" 2)" \
      -v goal="$goal" -v label="$label" '
    BEGIN {
      printf "%s: %.2f times the window with text'"'"'s time (goal <= %.2f: %s; CPU %.2f times);", \
        label, z / t, goal, z / t <= goal ? "met" : "MISSED", zc / tc
      printf " %.2f times the bare window (CPU %.2f times);", z / m, zc / mc
      printf " %.2f times the designed window (CPU %.2f times);", z / d, zc / dc
      printf " %.1f MB resident settled (goal <= 35: %s)\n", rss / 1024, rss <= 35 * 1024 ? "met" : "MISSED"
    }'
}

start_xvfb
mkdir -p "$work/seeded" "$work/empty" "$work/minimal-dir"
cp "$zorbel" "$work/seeded/zorbel"
cp "$zorbel" "$work/empty/zorbel"
cp "$minimal" "$work/minimal-dir/minimal_window"
seed_state "$work/seeded"
bare=("$work/minimal-dir/minimal_window")
text=("$work/minimal-dir/minimal_window" --text)
designed=("$work/minimal-dir/minimal_window" --designed)

# One start of each first, unmeasured, so that all of them find their files in the cache;
# instruction counts need neither that nor a second run.
if $instructions; then
  runs=1
else
  : >"$work/warm"
  measure "$work/warm" Minimal "${bare[@]}"
  measure "$work/warm" Minimal "${text[@]}"
  measure "$work/warm" Minimal "${designed[@]}"
  measure "$work/warm" Zorbel "$work/seeded/zorbel"
  measure "$work/warm" Zorbel "$work/empty/zorbel"
fi

: >"$work/minimal"; : >"$work/minimal-text"; : >"$work/minimal-designed"
: >"$work/zorbel-seeded"; : >"$work/zorbel-empty"
for _ in $(seq "$runs"); do
  measure "$work/minimal" Minimal "${bare[@]}"
  measure "$work/minimal-text" Minimal "${text[@]}"
  measure "$work/minimal-designed" Minimal "${designed[@]}"
  measure "$work/zorbel-seeded" Zorbel "$work/seeded/zorbel"
  rm -f "$work/empty/zorbel.ini" "$work/empty/zorbel.dfo"
  measure "$work/zorbel-empty" Zorbel "$work/empty/zorbel"
done

if $instructions; then
  echo "instructions up to the window's show, in millions (callgrind)"
  # label:file:goal, the goal against the window with text (none for the yardsticks).
  for row in "minimal window:minimal:" "minimal window, text:minimal-text:" \
      "minimal window, designed:minimal-designed:" \
      "zorbel, state files:zorbel-seeded:1.10" "zorbel, empty folder:zorbel-empty:1.05"; do
    IFS=: read -r label file goal <<<"$row"
    awk -v label="$label" -v t="$(cat "$work/minimal-text")" -v d="$(cat "$work/minimal-designed")" \
        -v goal="$goal" '{
      printf "%-26s %9.2f   %.2f times the window with text", label, $1 / 1e6, $1 / t
      if (goal != "") printf " (goal <= %.2f: %s); %.2f times the designed window", goal,
                             $1 / t <= goal ? "met" : "MISSED", $1 / d
      printf "\n" }' "$work/$file"
  done
  exit 0
fi

echo "medians of $runs starts each; times in ms, memory in MiB"
printf '%-26s %9s %9s %9s %9s %9s\n' "" "to map" "CPU" "RSS map" "RSS" "peak RSS"
row "minimal window" "$work/minimal"
row "minimal window, text" "$work/minimal-text"
row "minimal window, designed" "$work/minimal-designed"
row "zorbel, state files" "$work/zorbel-seeded"
row "zorbel, empty folder" "$work/zorbel-empty"
verdict "zorbel, state files" "$work/zorbel-seeded" 1.10
verdict "zorbel, empty folder" "$work/zorbel-empty" 1.05
