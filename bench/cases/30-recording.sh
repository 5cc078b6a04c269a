# The bench designs recorded into simfile.sim (bench_record).
echo "## Recording into simfile.sim (bench_record)"
echo
have "$bench/bench_record" || return 0
echo "360-byte NC command records; one run each."
echo
echo "| device | lines | records | wall s | peak RSS MiB | records/s |"
echo "|---|---|---|---|---|---|"
for d in 0 1; do
  for n in "${sizes[@]}"; do
    if measure "$bench/bench_record" "${devices[$d]}" "$scratch/design-$n.tsd" "$scratch/rec"; then
      awk -v dev="${devices[$d]}" -v n="$n" -v w="$wall" -v r="$rss" '{
        printf "| %s | %d | %d | %.3f | %.1f | %.0f |\n", dev, n, $4, w, r / 1024, $4 / w }' "$scratch/last.txt"
    else
      echo "| ${devices[$d]} | $n | failed | | | |"
    fi
    rm -rf "$scratch/rec"
  done
done
