# The host's view, headless and on Qt's offscreen platform
# (bench_view_paint), on the example base; the desktop window's canvas has
# its own case (85-desktop.sh).
echo "## View (bench_view_paint)"
echo
have "$bench/bench_view_paint" || return 0
export QT_QPA_PLATFORM=offscreen
gui=1
[ -e "$build/libtesout_ui_qt.so" ] || gui=0
paint_rounds=$([ "$quick" = 1 ] && echo 1 || echo 5)
echo "The view: full-height and short lines drawn through the substitute host's drawing services and"
echo "painted in one pump round, median of $paint_rounds paints.$([ "$gui" = 0 ] && echo " (No GUI module built.)")"
echo
echo '```'
"$bench/bench_view_paint" "$root/examples/base" "$paint_rounds" 2>&1 || echo "(bench_view_paint failed)"
echo '```'
