# The job options' path work (bench_job_options): peak memory per case,
# Clipper against Boost.Geometry, and Google Benchmark of the sort and the
# tool paths. Minutes long: the full run only.
echo "## Job options (bench_job_options)"
echo
have "$bench/bench_job_options" || return 0
if [ "$quick" = 1 ]; then
  echo "(the full run only)"
  return 0
fi
echo '```'
"$bench/bench_job_options" --benchmark_min_time="$min_time" --benchmark_color=false 2>&1 ||
  echo "(bench_job_options failed)"
echo '```'
