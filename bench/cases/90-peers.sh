# Peers: other programs from Debian's archive that turn a drawing into
# plotter or router commands, on the same design (bench_design formats), in
# the same run, each output checked with an independent reader: hp2xx for
# HPGL (it must draw one segment a line of the design), LinuxCNC's rs274
# for G-code (no error, one cutting move in X/Y a line). A peer that is not
# installed gets a row that says so; each run is cut off after peer_limit s.
# Inkscape's export takes minutes at 10^5 lines: the peers get a smaller design.
n=$([ "$quick" = 1 ] && echo 5000 || echo 20000)
peer_limit=$([ "$quick" = 1 ] && echo 60 || echo 120)
echo "## Peers on the same design ($n lines)"
echo
have "$tesout" "$bench/bench_design" || return 0
"$bench/bench_design" design "$n" "$scratch/peer.tsd"
"$bench/bench_design" formats "$n" "$scratch/peer"
# The example base's router: feeds, plunges and line numbers, as a machine gets them.
cp -r "$root/examples/base" "$scratch/example-base"
mkdir -p "$scratch/peer-home"
echo "One run each; CPU is the process's user and system time with its children's (Inkscape runs its"
echo "export in a Python process it does not wait for: compare its wall time). tesout's G-code"
echo "comes from the example base's router (feeds, plunges, line numbers); its HPGL from the bench"
echo "cutter. Peers run with their defaults."
echo
echo "| program | conversion | version | wall s | CPU s | lines/s (CPU) | output bytes | output right? |"
echo "|---|---|---|---|---|---|---|---|"

# hp2xx's verdict on an HPGL file: the segments it draws against the design's lines.
check_hpgl() {
  local norm="$scratch/peer-norm.hpgl" log
  log=$(hp2xx -m hpgl -f "$norm" "$1" </dev/null 2>&1) || { echo "no: hp2xx refused it"; return; }
  local segments unexpected
  segments=$(grep -o 'PD' "$norm" | wc -l)
  unexpected=$(echo "$log" | awk -F: '/Unexpected event/ { s += $2 } END { print s + 0 }')
  if [ "$segments" = "$n" ] && [ "$unexpected" = 0 ]; then
    echo "yes (hp2xx: $segments segments)"
  else
    echo "no (hp2xx: $segments segments for $n lines, $unexpected unexpected events)"
  fi
}

# rs274's verdict on a G-code file: no error, one feed in X or Y a line.
check_gcode() {
  local work="$scratch/rs274"
  mkdir -p "$work"
  printf 'T1 P1 D0.2362 Z0 ;end mill\n' >"$work/tool.tbl"
  printf '[EMCIO]\nTOOL_TABLE = %s\n' "$work/tool.tbl" >"$work/rs274.ini"
  local errors
  errors=$(HOME="$work" rs274 -t "$work/tool.tbl" -i "$work/rs274.ini" -g "$1" "$work/canon.txt" 2>&1 </dev/null |
    grep -v '^executing$' | head -1)
  local cuts
  cuts=$(awk -F'[(,)]' '/STRAIGHT_TRAVERSE|STRAIGHT_FEED/ {
      x = $2 + 0; y = $3 + 0
      if ($0 ~ /STRAIGHT_FEED/ && (x != px || y != py)) ++cuts
      px = x; py = y }
    END { print cuts + 0 }' "$work/canon.txt" 2>/dev/null)
  if [ -z "$errors" ] && [ "$cuts" = "$n" ]; then
    echo "yes (rs274: $cuts cuts)"
  else
    echo "no (rs274: ${errors:-no error}; $cuts cuts for $n lines)"
  fi
}

# One row: program, conversion, version, output file, checker, command...
row() {
  local program="$1" conversion="$2" version="$3" output="$4" checker="$5"
  shift 5
  rm -f "$output"
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "| $program | $conversion | not installed | | | | | |"
    return
  fi
  if ! measure timeout "$peer_limit" "$@"; then
    local status
    status=$(tail -1 "$scratch/last.txt" | cut -c1-80 | tr '|' '/')
    echo "| $program | $conversion | $version | failed | | | | no output: $status |"
    return
  fi
  if [ ! -s "$output" ]; then
    echo "| $program | $conversion | $version | $wall | $cpu | | 0 | no output |"
    return
  fi
  local verdict
  verdict=$("$checker" "$output")
  awk -v p="$program" -v c="$conversion" -v v="$version" -v w="$wall" -v t="$cpu" -v n="$n" \
    -v b="$(stat -c %s "$output")" -v r="$verdict" 'BEGIN {
    printf "| %s | %s | %s | %.3f | %.3f | %.0f | %d | %s |\n", p, c, v, w, t, (t > 0 ? n / t : 0), b, r }'
}

# The installed Debian version of a package, "" when it is not installed.
deb_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }

own=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "this tree")
row "tesout plot" "text → HPGL" "$own" "$scratch/peer-1.hpgl" check_hpgl \
  "$tesout" plot --base "$scratch/base" --device 0 --output "$scratch/peer-1.hpgl" "$scratch/peer.tsd"
row "tesout plot" "SVG → HPGL" "$own" "$scratch/peer-2.hpgl" check_hpgl \
  "$tesout" plot --base "$scratch/base" --device 0 --output "$scratch/peer-2.hpgl" "$scratch/peer/design.svg"
row "pstoedit -f hpgl" "PostScript → HPGL" "$(deb_version pstoedit)" "$scratch/peer-3.hpgl" check_hpgl \
  pstoedit -q -f hpgl "$scratch/peer/design.ps" "$scratch/peer-3.hpgl"
row "inkscape --export-filename=.hpgl" "SVG → HPGL" "$(deb_version inkscape)" "$scratch/peer-4.hpgl" check_hpgl \
  env HOME="$scratch/peer-home" inkscape "$scratch/peer/design.svg" --export-filename="$scratch/peer-4.hpgl"
row "tesout plot" "text → G-code" "$own" "$scratch/peer-5.ngc" check_gcode \
  "$tesout" plot --base "$scratch/example-base" --device 1 --output "$scratch/peer-5.ngc" "$scratch/peer.tsd"
row "tesout plot" "DXF → G-code" "$own" "$scratch/peer-6.ngc" check_gcode \
  "$tesout" plot --base "$scratch/example-base" --device 1 --output "$scratch/peer-6.ngc" "$scratch/peer/design.dxf"
row "dxf2gcode -q -e" "DXF → G-code" "$(deb_version dxf2gcode)" "$scratch/peer-7.ngc" check_gcode \
  env HOME="$scratch/peer-home" QT_QPA_PLATFORM=offscreen dxf2gcode -q -e "$scratch/peer-7.ngc" "$scratch/peer/design.dxf"
echo
echo "Inkscape's HPGL export offsets the path for a drag knife by default, so it draws more segments"
echo "than the design has lines. Debian 12's dxf2gcode loads the DXF but fails in its export (its"
echo "canvas passes floats where PyQt5 takes integers). Install the peers with"
echo "\`bash scripts/deps.sh --bench-peers\` (the tests do not need them)."
