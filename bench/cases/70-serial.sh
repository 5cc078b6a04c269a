# The serial send loop on a line that runs by the clock (bench_serial):
# CPU per second of line time.
echo "## Serial send loop (bench_serial)"
echo
have "$bench/bench_serial" || return 0
echo "TXThreshold 100 and TXLumps 1 are the defaults; CPU is the sending thread's; idle is line time"
echo "lost while the job still had bytes to send. Target: CPU ÷ wall < 5 %."
echo
echo "| baud | TXThreshold | TXLumps | bytes | line s | wall s | CPU s | CPU ÷ wall | idle s | idle looks | status reads | writes |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
# BAUD BYTES [TXThreshold TXLumps]: about three seconds of line time each
# (one second in the quick mode).
if [ "$quick" = 1 ]; then
  serial_runs=("115200 11000" "1000000 87000 4096 4096")
else
  serial_runs=("115200 32768" "1000000 262144" "1000000 262144 1000 1" "1000000 262144 4096 4096")
fi
for run in "${serial_runs[@]}"; do
  # shellcheck disable=SC2086
  "$bench/bench_serial" "$scratch/serial" $run | grep '^|' || echo "| $run | failed |"
done
