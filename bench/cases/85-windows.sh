# The host's view and the desktop window's canvas, headless and on Qt's
# offscreen platform (bench_view_paint, bench_desktop), on the example base.
echo "## View and desktop canvas (bench_view_paint, bench_desktop)"
echo
have "$bench/bench_view_paint" "$bench/bench_desktop" || return 0
export QT_QPA_PLATFORM=offscreen
gui=1
[ -e "$build/libtesout_ui_qt.so" ] || gui=0
paint_rounds=$([ "$quick" = 1 ] && echo 1 || echo 5)
echo "The view: full-height and short lines drawn through the substitute host's drawing services and"
echo "painted in one pump round, median of $paint_rounds paints. The canvas: open to first paint and"
echo "repaints of designs of 10^5 and 10^6 segments.$([ "$gui" = 0 ] && echo " (No GUI module built: headless only.)")"
echo
echo '```'
"$bench/bench_view_paint" "$root/examples/base" "$paint_rounds" 2>&1 || echo "(bench_view_paint failed)"
"$bench/bench_desktop" "$root/examples/base" 2>&1 || echo "(bench_desktop failed)"
if [ "$gui" = 1 ]; then "$bench/bench_desktop" "$root/examples/base" --gui 2>&1 || echo "(bench_desktop --gui failed)"; fi
echo '```'
