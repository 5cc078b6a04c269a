# The NC output manager on a recording of the largest design (gcode):
# tesout nc list, and the store's own operations (bench_nc_store).
n=${sizes[-1]}
echo "## NC output manager: a recording of the $n-line design (gcode)"
echo
have "$tesout" "$bench/bench_record" "$bench/bench_nc_store" || return 0
"$bench/bench_record" gcode "$scratch/design-$n.tsd" "$scratch/ncm" >/dev/null
if measure "$tesout" nc list --base "$scratch/ncm" --device 0; then
  lines=$(wc -l <"$scratch/last.txt")
  awk -v n="$lines" -v w="$wall" -v r="$rss" 'BEGIN { printf "| tesout nc list | %d lines | %.3f s | %.1f MiB |\n", n, w, r / 1024 }'
  echo
fi
# Open (every record checked), every list line built, a middle record
# removed and one inserted.
if measure "$bench/bench_nc_store" "$scratch/ncm"; then
  awk -v r="$rss" '{ printf "| store of %d records | open %s s | list lines %s s | remove middle %s s | insert middle %s s | peak %.1f MiB |\n",
    $2, $4, $6, $10, $20, r / 1024 }' "$scratch/last.txt"
fi
rm -rf "$scratch/ncm"
