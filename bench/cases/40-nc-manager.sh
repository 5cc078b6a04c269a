# The NC output manager on a recording of the largest design (gcode):
# tesout nc record (the job recorded, the manager opened on it, its windows
# headless) against dd writing the same bytes to a new file and flushing
# them; tesout nc list against cat reading the store; and the store's own
# operations (bench_nc_store).
n=${sizes[-1]}
echo "## NC output manager: a recording of the $n-line design (gcode)"
echo
have "$tesout" "$bench/bench_nc_store" || return 0
echo "Targets: nc record ≥ 2,000,000 records/s; nc list ≤ 4 × cat."
echo
mkdir -p "$scratch/ncm"
cp "$scratch/base/"*.ini "$scratch/ncm/"
if measure "$tesout" nc record --base "$scratch/ncm" --device 1 "$scratch/design-$n.tsd"; then
  records=$(head -1 "$scratch/last.txt")
  record_wall=$wall
  record_rss=$rss
  measure dd if="$scratch/ncm/simfile.sim" of="$scratch/dd.sim" bs=1M conv=fsync status=none
  rm -f "$scratch/dd.sim"
  awk -v n="$records" -v w="$record_wall" -v r="$record_rss" -v d="$wall" 'BEGIN {
    printf "| tesout nc record | %d records | %.3f s | %.0f records/s | %.1f MiB | dd of the bytes %.3f s | ÷ dd %.1f |\n",
      n, w, n / w, r / 1024, d, w / d }'
fi
if measure "$tesout" nc list --base "$scratch/ncm"; then
  lines=$(wc -l <"$scratch/last.txt")
  list_wall=$wall
  list_rss=$rss
  measure sh -c 'cat "$1" >/dev/null' sh "$scratch/ncm/simfile.sim"
  awk -v n="$lines" -v w="$list_wall" -v r="$list_rss" -v c="$wall" 'BEGIN {
    printf "| tesout nc list | %d lines | %.3f s | %.1f MiB | cat of the store %.3f s | ÷ cat %.1f |\n", n, w, r / 1024, c, w / c }'
fi
echo
# Open (every record checked), every list line built, a middle record
# removed and one inserted.
if measure "$bench/bench_nc_store" "$scratch/ncm"; then
  awk -v r="$rss" '{ printf "| store of %d records | open %s s | list lines %s s | remove middle %s s | insert middle %s s | peak %.1f MiB |\n",
    $2, $4, $6, $10, $20, r / 1024 }' "$scratch/last.txt"
fi
rm -rf "$scratch/ncm"
