# Whole jobs: tesout plot --output of the bench designs against the floor,
# a hand-written program writing the same bytes (bench_plot_floor), once
# reading the text design twice as the job does and once regenerating its
# points. Runs in turns; the ratio is the median of the rounds' ratios.
echo "## Whole job: tesout plot --output"
echo
have "$tesout" "$bench/bench_plot_floor" "$bench/bench_design" || return 0
echo "Designs of n line segments with a move before every ten (1.1 n primitives). Median of $runs"
echo "rounds, each running tesout and both floors in turn; CPU is the process's user and system time."
echo "Goal: tesout ≤ 2 × the floor that reads the design; memory flat; the same bytes as the floor."
echo
echo "| device | lines | wall s | CPU s | peak RSS MiB | primitives/s (CPU) | floor, reads design s | floor, points s | ÷ floor (≤ 2) | ÷ floor, points | same bytes |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for d in 0 1; do
  key=${devices[$d]}
  for n in "${sizes[@]}"; do
    design="$scratch/design-$n.tsd"
    : >"$scratch/job.txt"
    ok=1
    for r in $(seq "$runs"); do
      measure "$tesout" plot --base "$scratch/base" --device "$d" --output "$scratch/job.out" "$design" || { ok=0; break; }
      job_wall=$wall job_cpu=$cpu job_rss=$rss
      measure "$bench/bench_plot_floor" "$key" design "$design" "$scratch/floor.out" || { ok=0; break; }
      floor_cpu=$cpu
      measure "$bench/bench_plot_floor" "$key" points "$n" "$scratch/points.out" || { ok=0; break; }
      echo "$job_wall $job_cpu $job_rss $floor_cpu $cpu" >>"$scratch/job.txt"
    done
    if [ "$ok" = 0 ]; then
      echo "| $key | $n | failed | | | | | | | | |"
      continue
    fi
    same=yes
    cmp -s "$scratch/job.out" "$scratch/floor.out" && cmp -s "$scratch/job.out" "$scratch/points.out" || same=NO
    col() { awk -v c="$1" '{ print $c }' "$scratch/job.txt" | median; }
    ratio() { awk -v c="$1" '{ print $2 / $c }' "$scratch/job.txt" | median; }
    awk -v dev="$key" -v n="$n" -v w="$(col 1)" -v c="$(col 2)" -v r="$(col 3)" -v f="$(col 4)" -v p="$(col 5)" \
      -v rf="$(ratio 4)" -v rp="$(ratio 5)" -v same="$same" 'BEGIN {
      printf "| %s | %d | %.3f | %.3f | %.1f | %.0f | %.3f | %.3f | %.2f | %.2f | %s |\n", dev, n, w, c, r / 1024,
        1.1 * n / c, f, p, rf, rp, same }'
    rm -f "$scratch/job.out" "$scratch/floor.out" "$scratch/points.out"
  done
done
