# The desktop window (tesout gui): its canvas's paints of the bench
# designs (bench_desktop, headless and on Qt's offscreen platform) and how
# long the window's events wait while it cuts one (bench_desktop_latency).
echo "## Desktop window: canvas paints (bench_desktop)"
echo
have "$bench/bench_desktop" "$bench/bench_desktop_latency" || return 0
paint_rounds=$([ "$quick" = 1 ] && echo 3 || echo 9)
joined=$(IFS=,; echo "${sizes[*]}")
echo "Zigzag designs of n line segments on the generated HPGL device's page, the canvas 900 x 560 pixels; ms,"
echo "median of $paint_rounds rounds. The same view: a repaint with nothing changed (the window keeps what it"
echo "shows); the redraws after the preview was made again, at the fit and at ten times the fit."
echo "Goal: the redraws ≤ 50 ms at 10^6 segments."
echo
echo "| backend | segments | open to first paint | repaint, same view | redraw at fit | redraw at 10× |"
echo "|---|---|---|---|---|---|"
"$bench/bench_desktop" "$scratch/base" --sizes "$joined" --rounds "$paint_rounds" || echo "| headless | (failed) | | | | |"
"$bench/bench_desktop" "$scratch/base" --gui --sizes "$joined" --rounds "$paint_rounds" ||
  echo "| gui | (not measured: no Qt backend) | | | | |"
echo
echo "## Desktop window: events while it cuts (bench_desktop_latency)"
echo
echo "Cut pressed in the window (headless) on the largest design to the HPGL device's file port; a timer of"
echo "the window system every 5 ms stands for the user's events. Wait: from a tick's due moment to its"
echo "handling, ms, over the ticks due during the cut. Goal: the longest ≤ 50 ms."
echo
echo "| segments | cut s | ticks | 99th percentile wait | longest wait |"
echo "|---|---|---|---|---|"
n=${sizes[${#sizes[@]}-1]}
row=$("$bench/bench_desktop_latency" "$scratch/base" "$scratch/design-$n.tsd" 2>"$scratch/latency.err") ||
  row="| (failed: $(tail -1 "$scratch/latency.err")) | | | |"
echo "| $n $row"
