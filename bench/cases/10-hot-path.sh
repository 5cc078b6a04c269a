# The hot path: line primitives through the generic driver into the
# device's output file, a send callback or a recording, against the
# snprintf baseline and the hand-written floor (bench_output_path).
echo "## Hot path (bench_output_path)"
echo
have "$bench/bench_output_path" || return 0
"$bench/bench_output_path" --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_color=false --paired_rounds="$rounds" \
  >"$scratch/hot.txt" 2>&1 || { sed 's/^/    /' "$scratch/hot.txt" >&2; echo "(failed)"; return 0; }
echo "Google Benchmark, median of $repetitions interleaved runs of at least ${min_time} s; then paired"
echo "rounds ($rounds), per primitive. Targets: library ÷ snprintf ≤ 2.0, no allocation per primitive."
echo
awk '/^\|/ { print; next } /^Ratios from/ { print ""; print; print "" }' "$scratch/hot.txt"
