#!/usr/bin/env bash
# Benchmarks of the output path, printed as a table of figures:
#   - the hot path (line primitives through the generic driver into a file)
#     against the snprintf baseline and the hand-written floor, per device;
#   - whole jobs of `tesout plot` on generated designs of 10^5 and 10^6 line
#     segments: wall time, peak resident memory, output bytes per second;
#   - the same designs recorded into simfile.sim: records per second;
#   - the NC output manager on that recording: tesout nc list, opening the
#     store, building its list lines and removing a middle record;
#   - spooling: a job written to a spool file and sent by tesout-spooler to a
#     FIFO, each against the same lines written straight to a file;
#   - start-up: tesout plot of a tiny design against a program that does
#     nothing, exec'd in turns.
# Never fails by time; exits non-zero only when something could not run.
#
# usage: bench/run.sh [--build-dir DIR] [--no-build] [--min-time SECONDS] [--rounds N]
set -euo pipefail
export LC_ALL=C

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
do_build=1
min_time=0.3
repetitions=5
rounds=30
job_runs=5    # runs of each whole job
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$2"; shift 2 ;;
    --no-build) do_build=0; shift ;;
    --min-time) min_time="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    *) echo "usage: bench/run.sh [--build-dir DIR] [--no-build] [--min-time SECONDS] [--rounds N]" >&2; exit 2 ;;
  esac
done

if [ "$do_build" = 1 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DTES_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" --target bench_output_path bench_design bench_serial bench_port bench_startup \
    bench_minimal_program
  cmake --build "$build" -j "$(nproc)" --target tesout_cli bench_record bench_nc_store || true
  cmake --build "$build" -j "$(nproc)" --target bench_spool tesout_spooler || true
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tesout-bench-run-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

echo "== hot path (Google Benchmark: $repetitions interleaved runs of at least ${min_time}s each; the table shows the median)"
"$build/bench/bench_output_path" --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_color=false --paired_rounds="$rounds" | tee "$scratch/hot.txt"

# Wall time (s), CPU time (user + system, s) and peak resident memory (KiB)
# of a command; its output is kept in $scratch/last.txt.
measure() {
  local start end
  start=$(date +%s%N)
  if ! /usr/bin/time -v -o "$scratch/time.txt" "$@" >"$scratch/last.txt" 2>&1; then
    sed 's/^/    /' "$scratch/last.txt" >&2
    return 1
  fi
  end=$(date +%s%N)
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  rss=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$scratch/time.txt")
  cpu=$(awk -F: '/User time|System time/ { gsub(/ /, "", $2); t += $2 } END { printf "%.3f", t }' "$scratch/time.txt")
}

# The median of the numbers on stdin.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$build/bench/bench_design" base "$scratch/base"
sizes=(100000 1000000)
for n in "${sizes[@]}"; do "$build/bench/bench_design" design "$n" "$scratch/design-$n.tsd"; done
devices=(hpgl gcode)   # device numbers 0 and 1 of the generated base

whole="$scratch/whole.txt"
: >"$whole"
tesout="$build/apps/tesout/tesout"
if [ -x "$tesout" ]; then
  echo
  echo "== whole job: tesout plot"
  # Each job runs job_runs times; the table shows the median CPU time (the
  # process's user and system time) and the median wall time. The library's
  # own time per primitive is the hot path's "send callback" figure of this
  # run: the path tesout takes.
  for d in 0 1; do
    hot_ns=$(awk -F'|' -v dev="${devices[$d]}" '$2 ~ " " dev " " && $3 ~ "library, send callback" { gsub(/ /, "", $4); print $4; exit }' "$scratch/hot.txt")
    for n in "${sizes[@]}"; do
      out="$scratch/out-${devices[$d]}-$n"
      : >"$scratch/cpus.txt"
      : >"$scratch/walls.txt"
      ok=1
      for r in $(seq "$job_runs"); do
        if measure "$tesout" plot --base "$scratch/base" --device "$d" --output "$out" "$scratch/design-$n.tsd"; then
          echo "$cpu" >>"$scratch/cpus.txt"
          echo "$wall" >>"$scratch/walls.txt"
        else
          ok=0
          break
        fi
      done
      if [ "$ok" = 1 ]; then
        bytes=$(stat -c %s "$out")
        cpu=$(median <"$scratch/cpus.txt")
        wall=$(median <"$scratch/walls.txt")
        # A design of n lines has a move before every ten: 1.1 n primitives.
        awk -v dev="${devices[$d]}" -v n="$n" -v w="$wall" -v c="$cpu" -v r="$rss" -v b="$bytes" -v h="$hot_ns" 'BEGIN {
          ns = c * 1e9 / (1.1 * n)
          ratio = h > 0 ? sprintf("%.2f", ns / h) : "-"
          printf "| %s | %d | %.3f | %.3f | %.1f | %d | %.1f | %.0f | %.0f | %s | %s |\n", dev, n, w, c, r / 1024, b, b / c / 1e6,
            1.1 * n / c, ns, h, ratio }' |
          tee -a "$whole"
      else
        echo "| ${devices[$d]} | $n | failed | | | | | | | | |" | tee -a "$whole"
      fi
      rm -f "$out"
    done
  done
else
  echo "tesout is not built ($tesout): whole-job figures skipped" | tee -a "$whole"
fi

record="$scratch/record.txt"
: >"$record"
if [ -x "$build/bench/bench_record" ]; then
  echo
  echo "== recording into simfile.sim"
  for d in 0 1; do
    for n in "${sizes[@]}"; do
      if measure "$build/bench/bench_record" "${devices[$d]}" "$scratch/design-$n.tsd" "$scratch/rec"; then
        awk -v dev="${devices[$d]}" -v n="$n" -v w="$wall" -v r="$rss" '{
          printf "| %s | %d | %d | %.3f | %.1f | %.0f |\n", dev, n, $4, w, r / 1024, $4 / w }' "$scratch/last.txt" |
          tee -a "$record"
      else
        echo "| ${devices[$d]} | $n | failed | | | |" | tee -a "$record"
      fi
      rm -rf "$scratch/rec"
    done
  done
else
  echo "bench_record is not built: recording figures skipped" | tee -a "$record"
fi

nc="$scratch/nc.txt"
: >"$nc"
if [ -x "$build/bench/bench_nc_store" ] && [ -x "$build/bench/bench_record" ] && [ -x "$tesout" ]; then
  echo
  echo "== NC output manager: a recording of the 10^6-line design (gcode)"
  # tesout nc record (the job recorded, the manager opened on it, its
  # windows headless) against dd writing the same bytes to a new file and
  # flushing them; tesout nc list against cat reading the store.
  mkdir -p "$scratch/ncm"
  cp "$scratch/base/"*.ini "$scratch/ncm/"
  if measure "$tesout" nc record --base "$scratch/ncm" --device 1 "$scratch/design-1000000.tsd"; then
    records=$(head -1 "$scratch/last.txt")
    record_wall=$wall
    record_rss=$rss
    measure dd if="$scratch/ncm/simfile.sim" of="$scratch/dd.sim" bs=1M conv=fsync status=none
    rm -f "$scratch/dd.sim"
    awk -v n="$records" -v w="$record_wall" -v r="$record_rss" -v d="$wall" 'BEGIN {
      printf "| tesout nc record | %d records | %.3f s | %.0f records/s | %.1f MiB | dd of the bytes %.3f s | ÷ dd %.1f |\n",
        n, w, n / w, r / 1024, d, w / d }' | tee -a "$nc"
  fi
  if measure "$tesout" nc list --base "$scratch/ncm"; then
    lines=$(wc -l <"$scratch/last.txt")
    list_wall=$wall
    list_rss=$rss
    measure sh -c 'cat "$1" >/dev/null' sh "$scratch/ncm/simfile.sim"
    awk -v n="$lines" -v w="$list_wall" -v r="$list_rss" -v c="$wall" 'BEGIN {
      printf "| tesout nc list | %d lines | %.3f s | %.1f MiB | cat of the store %.3f s | ÷ cat %.1f |\n", n, w, r / 1024, c, w / c }' |
      tee -a "$nc"
  fi
  # Open (every record checked), every list line built, a middle record
  # removed and one inserted.
  if measure "$build/bench/bench_nc_store" "$scratch/ncm"; then
    awk -v r="$rss" '{ printf "| store of %d records | open %s s | list lines %s s | remove middle %s s | insert middle %s s | peak %.1f MiB |\n",
      $2, $4, $6, $10, $20, r / 1024 }' "$scratch/last.txt" | tee -a "$nc"
  fi
  rm -rf "$scratch/ncm"
else
  echo "bench_nc_store, bench_record or tesout is not built: NC manager figures skipped" | tee -a "$nc"
fi

spool="$scratch/spool.txt"
: >"$spool"
if [ -x "$build/bench/bench_spool" ] && [ -x "$build/apps/tesout/tesout-spooler" ]; then
  echo
  echo "== spooling: 10^6 lines through a spool file and tesout-spooler to a FIFO"
  "$build/bench/bench_spool" "$build/apps/tesout/tesout-spooler" "$scratch/spooling" 1000000 9 | tee "$spool" ||
    echo "spool benchmark failed" | tee -a "$spool"
else
  echo "bench_spool or tesout-spooler is not built: spooling figures skipped" | tee -a "$spool"
fi

startup="$scratch/startup.txt"
: >"$startup"
if [ -x "$build/bench/bench_startup" ] && [ -x "$tesout" ]; then
  echo
  echo "== start-up: tesout plot of a tiny design against a program that does nothing"
  "$build/bench/bench_startup" "$tesout" "$build/bench/bench_minimal_program" "$scratch/base" "$scratch/startup" 100 |
    tee "$startup" || echo "start-up benchmark failed" | tee -a "$startup"
else
  echo "bench_startup or tesout is not built: start-up figures skipped" | tee -a "$startup"
fi

serial="$scratch/serial.txt"
: >"$serial"
if [ -x "$build/bench/bench_serial" ]; then
  echo
  echo "== serial send loop: a job to COM1 on a line that runs by the clock"
  # BAUD BYTES [TXThreshold TXLumps]: about three seconds of line time each.
  for run in "115200 32768" "1000000 262144" "1000000 262144 1000 1" "1000000 262144 4096 4096"; do
    # shellcheck disable=SC2086
    "$build/bench/bench_serial" "$scratch/serial" $run | tee -a "$serial" || echo "| $run | failed |" | tee -a "$serial"
  done
else
  echo "bench_serial is not built: serial figures skipped" | tee -a "$serial"
fi

ports="$scratch/ports.txt"
: >"$ports"
if [ -x "$build/bench/bench_port" ]; then
  echo
  echo "== real ports: COM1 on a pseudo-terminal read at 115,200 baud, LPT1 on a FIFO and a file"
  # About six seconds of line time for each of the two serial senders, without
  # flow control and with XON/XOFF (the example cutter's).
  for flow in "" "100 1 x"; do
    # shellcheck disable=SC2086
    "$build/bench/bench_port" serial "$scratch/ports-serial" 115200 65536 $flow | tee -a "$ports" ||
      echo "serial port benchmark failed" | tee -a "$ports"
  done
  "$build/bench/bench_port" parallel "$scratch/ports-parallel" 4000000 | tee -a "$ports" ||
    echo "parallel port benchmark failed" | tee -a "$ports"
else
  echo "bench_port is not built: port figures skipped" | tee -a "$ports"
fi

echo
echo "== figures"
echo
echo "Hot path, Google Benchmark (median of the runs):"
echo
awk '/^\|/ { print; next } /^Ratios from/ { print ""; print; print "" }' "$scratch/hot.txt"
echo
echo "(targets: library ÷ snprintf ≤ 2.0, library ÷ floor ≤ 3.0, no allocation per primitive)"
echo
echo "Whole job, tesout plot --output (primitives = lines + a move before every ten):"
echo
echo "Median of $job_runs runs each; CPU s is the process's user and system time, and"
echo "per primitive it is set against the hot path's send-callback time of this run."
echo
echo "| device | lines | wall s | CPU s | peak RSS MiB | output bytes | MB/s (CPU) | primitives/s (CPU) | job ns/primitive | hot path ns | ÷ hot path (≤ 1.5) |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
grep '^|' "$whole" || cat "$whole"
echo
echo "Recording into simfile.sim (360-byte records):"
echo
echo "| device | lines | records | wall s | peak RSS MiB | records/s |"
echo "|---|---|---|---|---|---|"
grep '^|' "$record" || cat "$record"
echo
echo "NC output manager on a recording of 10^6 lines:"
echo
grep '^|' "$nc" || cat "$nc"
echo
echo "Spooling, 10^6 lines of 14-15 bytes (sendstr each), median of the rounds:"
echo
grep '^|' "$spool" || cat "$spool"
echo
echo "Start-up, median of 100 runs each in turns (the ratio is the median of the runs' ratios):"
echo
grep '^|' "$startup" || cat "$startup"
echo
echo "Serial send loop (TXThreshold 100 and TXLumps 1 are the defaults; CPU is the"
echo "sending thread's; idle is line time lost while the job still had bytes to send):"
echo
echo "| baud | TXThreshold | TXLumps | bytes | line s | wall s | CPU s | CPU ÷ wall (< 5 %) | idle s | idle looks | status reads | writes |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
grep '^|' "$serial" || cat "$serial"
echo
echo "Real ports, shipped settings (TXThreshold 100, TXLumps 1): CPU is the sending"
echo "process's, against a floor that writes the same bytes one byte per write; the"
echo "parallel port against the file port in the same run:"
echo
grep -E '^\||^CPU per MB' "$ports" || cat "$ports"
