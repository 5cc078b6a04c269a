# Start-up: tesout plot of a tiny design against a program that does
# nothing (bench_startup, bench_minimal_program).
echo "## Start-up (bench_startup)"
echo
have "$tesout" "$bench/bench_startup" "$bench/bench_minimal_program" || return 0
startup_runs=$([ "$quick" = 1 ] && echo 20 || echo 100)
echo "Median of $startup_runs runs each in turns (the ratio is the median of the runs' ratios)."
echo
"$bench/bench_startup" "$tesout" "$bench/bench_minimal_program" "$scratch/base" "$scratch/startup" "$startup_runs" ||
  echo "(failed)"
