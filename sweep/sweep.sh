#!/usr/bin/env bash
# The sweep over rendering settings: sweep_fit once per setting and face, each setting given
# through a generated fonts.conf (the system's, then one <match target="font"> rule) and
# QT_FONT_DPI / QT_SCALE_FACTOR. Each difference is appended as it is found to the findings
# file, under a header for its setting, as a command that reproduces it. A setting and face
# done is remembered in the state folder, so a run that is stopped goes on where it stopped
# when started again (remove the state folder to start afresh).
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORBEL_TESTS=OFF
#   cmake --build build-rel --target sweep_fit
#   sweep/sweep.sh -b build-rel -j 2 --settings 'default|band' --faces 'IPA|DejaVu' --lines 'marks'
#
# Options: -b build folder (default build-rel beside this folder), -j parallel runs (1),
# --faces, --settings, --lines: regular expressions that choose faces, settings and lines
# (default all), --out findings file (default STATE/findings.txt), --state folder
# (default BUILD/sweep), --list: the settings, and nothing run, --summary: what the runs so far
# covered, setting by setting, and nothing run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build-rel jobs=1 faces=. chosen=. lines=. out= state= list= summary=
while (($#)); do
  case $1 in
    -b) build=$2; shift ;;
    -j) jobs=$2; shift ;;
    --faces) faces=$2; shift ;;
    --settings) chosen=$2; shift ;;
    --lines) lines=$2; shift ;;
    --out) out=$2; shift ;;
    --state) state=$2; shift ;;
    --list) list=1 ;;
    --summary) summary=1 ;;
    *) echo "sweep.sh: unknown option $1 (see the comment at the top)" >&2; exit 2 ;;
  esac
  shift
done
build=$(cd "$build" && pwd)
program=$build/sweep/sweep_fit
state=${state:-$build/sweep}
out=${out:-$state/findings.txt}
[[ -x $program ]] || { echo "sweep.sh: $program is missing; build the target sweep_fit" >&2; exit 1; }

# name | environment | the rule's tests and edits (none: the system's settings as they are)
settings() {
  cat <<'EOF'
default||
band-hintfull||<test name="pixelsize" compare="more_eq"><double>10</double></test><test name="pixelsize" compare="less_eq"><double>20</double></test><edit name="hinting" mode="assign"><bool>true</bool></edit><edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
embolden-slant||<edit name="embolden" mode="assign"><bool>true</bool></edit><edit name="matrix" mode="assign"><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></edit>
hintfull||<edit name="hinting" mode="assign"><bool>true</bool></edit><edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
hintmedium||<edit name="hinting" mode="assign"><bool>true</bool></edit><edit name="hintstyle" mode="assign"><const>hintmedium</const></edit>
hintslight||<edit name="hinting" mode="assign"><bool>true</bool></edit><edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
hintnone||<edit name="hinting" mode="assign"><bool>true</bool></edit><edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
autohint||<edit name="hinting" mode="assign"><bool>true</bool></edit><edit name="autohint" mode="assign"><bool>true</bool></edit>
antialias-off||<edit name="antialias" mode="assign"><bool>false</bool></edit>
rgb||<edit name="rgba" mode="assign"><const>rgb</const></edit>
dpi120|QT_FONT_DPI=120|
dpi144|QT_FONT_DPI=144|
scale1.5|QT_SCALE_FACTOR=1.5|
scale2|QT_SCALE_FACTOR=2|
EOF
}

if [[ $list ]]; then settings | cut -d'|' -f1,2; exit 0; fi

# Sums the counts in each run's last line (see the end of sweep_fit.cpp), setting by setting.
if [[ $summary ]]; then
  awk -F'\t' '{
      s = $1; runs[s]++; faces[s, $2] = 1; l = NF > 3 ? $3 : "?"
      lines[s] = lines[s] (index(lines[s], "[" l "]") ? "" : "[" l "]")
      n = split($NF, w, /[ (),]+/)
      for (i = 2; i <= n; i++) if (w[i] ~ /^[0-9]+$/) total[s, w[i + 1]] += w[i]
    } END {
      for (s in runs) {
        f = 0; for (k in faces) { split(k, p, SUBSEP); if (p[1] == s) f++ }
        printf "%s: %d faces; lines %s; %d cases, %d fits, %d forecasts, %d drawings (%d too large), %d differences\n",
               s, f, lines[s], total[s, "cases"], total[s, "fits"], total[s, "forecasts"], total[s, "drawings"],
               total[s, "too"], total[s, "differences"]
      }
    }' "$state/covered.txt" | sort
  exit 0
fi
mkdir -p "$state/conf" "$state/done" "$state/log"
touch "$out"

# The system's configuration, then the setting's rule.
write_conf() {
  cat >"$2" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <match target="font">$1</match>
</fontconfig>
EOF
}

# A face and the lines chosen, as a file name: a part of the lines done is not all of them.
key_of() { printf '%s\t%s' "$1" "$lines" | md5sum | cut -c1-16; }

# One face under one setting; the findings go straight to the file, a line at a time.
run_face() {
  local face=$1 key
  key=$(key_of "$face")
  [[ -e $state/done/$name/$key ]] && return 0
  if env "${environment[@]}" nice -n 10 "$program" --face "$face" --lines "$lines" \
      >>"$out" 2>"$state/log/$name/$key.log"; then
    printf '%s\t%s\t%s\t%s\n' "$name" "$face" "$lines" "$(tail -n 1 "$state/log/$name/$key.log")" >>"$state/covered.txt"
    touch "$state/done/$name/$key"
  else
    echo "sweep.sh: $name, $face failed; see $state/log/$name/$key.log" >&2
  fi
}
export -f run_face key_of
export program state out lines

while IFS='|' read -r name vars rule; do
  [[ $name =~ $chosen ]] || continue
  environment=()
  [[ $vars ]] && environment+=("$vars")
  if [[ $rule ]]; then
    write_conf "$rule" "$state/conf/$name.conf"
    environment+=("FONTCONFIG_FILE=$state/conf/$name.conf")
  fi
  mkdir -p "$state/done/$name" "$state/log/$name"
  mapfile -t all < <(env "${environment[@]}" "$program" --list-faces --faces "$faces")
  pending=()
  for face in "${all[@]}"; do
    [[ -e $state/done/$name/$(key_of "$face") ]] || pending+=("$face")
  done
  ((${#pending[@]})) || continue
  echo "## setting $name: ${environment[*]:-no change} (${#pending[@]} faces, started $(date -u +%H:%M))" >>"$out"
  export name
  export environment_list="${environment[*]}"
  printf '%s\0' "${pending[@]}" \
    | xargs -0 -P "$jobs" -I{} bash -c 'environment=($environment_list); run_face "$1"' _ {}
done < <(settings)
echo "sweep.sh: done; findings in $out, what each run covered in $state/covered.txt"
