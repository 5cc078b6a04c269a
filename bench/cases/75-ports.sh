# Real ports (bench_port): COM1 on a pseudo-terminal read at 115,200 baud,
# without flow control and with XON/XOFF (the example cutter's), and LPT1 on
# a FIFO and a file beside the file port.
echo "## Real ports (bench_port)"
echo
have "$bench/bench_port" || return 0
echo "Shipped settings (TXThreshold 100, TXLumps 1): CPU is the sending process's, against a floor"
echo "that writes the same bytes one byte per write; the parallel port against the file port in the"
echo "same run."
echo
serial_bytes=$([ "$quick" = 1 ] && echo 11000 || echo 65536)   # about one or six seconds of line time
parallel_bytes=$([ "$quick" = 1 ] && echo 400000 || echo 4000000)
# Tables and the lines between them, each apart.
blocks() { awk '{ t = /^\|/; if (NR > 1 && t != last) print ""; print; last = t }'; }
for flow in "" "100 1 x"; do
  # shellcheck disable=SC2086
  "$bench/bench_port" serial "$scratch/ports-serial" 115200 "$serial_bytes" $flow | grep -E '^\||^CPU per MB' | blocks ||
    echo "(serial port benchmark failed)"
  echo
done
"$bench/bench_port" parallel "$scratch/ports-parallel" "$parallel_bytes" | grep -E '^\||^CPU per MB' | blocks ||
  echo "(parallel port benchmark failed)"
