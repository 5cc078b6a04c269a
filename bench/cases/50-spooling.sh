# A job through a spool file and tesout-spooler to a FIFO, each stage
# against the same lines written straight to a file (bench_spool).
echo "## Spooling (bench_spool)"
echo
have "$bench/bench_spool" "$build/apps/tesout/tesout-spooler" || return 0
spool_rounds=$([ "$quick" = 1 ] && echo 3 || echo 9)
echo "10^6 lines of 14-15 bytes (sendstr each), median of $spool_rounds rounds."
echo
"$bench/bench_spool" "$build/apps/tesout/tesout-spooler" "$scratch/spooling" 1000000 "$spool_rounds" | grep '^|' ||
  echo "(failed)"
