# Reading SVG and DXF designs against the text format (bench_formats).
echo "## Design formats (bench_formats)"
echo
have "$bench/bench_formats" || return 0
format_sizes=$(IFS=,; echo "${sizes[*]}")
format_rounds=$([ "$quick" = 1 ] && echo 2 || echo 5)
echo "The same geometry read in full through each format's reader (the check's pass), $format_rounds"
echo "paired rounds in CPU time; peak memory from a fresh process reading once. Goal: ÷ text ≤ 3."
echo
"$bench/bench_formats" --rounds "$format_rounds" --sizes "$format_sizes" "$scratch/formats" | grep '^|' || echo "(failed)"
rm -rf "$scratch/formats"
