# The send loop on real ports (bench_port): COM1 on a pseudo-terminal read at
# 115,200 baud, without flow control and with XON/XOFF (the example
# cutter's), against a floor that writes the same bytes one byte per write;
# LPT1 on a FIFO against the file port, with the shipped settings.
echo "## Real ports (bench_port)"
echo
have "$bench/bench_port" || return 0
echo "Shipped settings (TXThreshold 100, TXLumps 1). CPU is the sending process's. Targets: serial < 3 % CPU"
echo "with the line kept full, parallel ≥ 50 MB/s."
echo
if [ "$quick" = 1 ]; then serial_bytes=16384; parallel_bytes=1000000; else serial_bytes=65536; parallel_bytes=4000000; fi
for flow in "" "100 1 x"; do
  # shellcheck disable=SC2086
  "$bench/bench_port" serial "$scratch/ports-serial" 115200 "$serial_bytes" $flow | grep -E '^\||^CPU per MB' ||
    echo "serial port benchmark failed"
done
"$bench/bench_port" parallel "$scratch/ports-parallel" "$parallel_bytes" | grep -E '^\||^CPU per MB' ||
  echo "parallel port benchmark failed"
