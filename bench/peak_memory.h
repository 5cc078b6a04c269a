// Peak memory of one benchmark case, measured in a child process of its
// own so that no case inherits another's high-water mark: getrusage's
// maxrss once the case's input is built (the baseline) and at its end.
#pragma once

#include <functional>

struct PeakMemory {
  bool ok = false;
  long input_kib = 0;  // with the input built
  long peak_kib = 0;   // the highest while the case ran
};

// Runs `work` in a child process; work builds its input, calls mark(), and
// runs the case.
PeakMemory MeasurePeak(const std::function<void(const std::function<void()>& mark)>& work);
