// Bench of the generic driver's configuration and command tests: a
// temporary base directory with one device ini (served by the generic
// driver), the substitute host installed on it, the driver loaded, and the
// output channel's send callback capturing every byte sent.
#pragma once

#include <string>

#include "tesout/job_record.h"
#include "support/test_base.h"

class ConfigBench {
 public:
  // `deviceIni` is the whole device ini; "[Setup]" with plottername and
  // Generic=1 is put in front of it.
  explicit ConfigBench(const std::string& deviceIni);
  ~ConfigBench();
  ConfigBench(const ConfigBench&) = delete;
  ConfigBench& operator=(const ConfigBench&) = delete;

  // Replaces the device ini (same rule as the constructor) without reloading.
  void Rewrite(const std::string& deviceIni);
  // DEV_Load again; its result.
  int Reload();
  // Everything sent since the last Take.
  std::string Take();
  const std::string& dir() const { return base_.dir(); }

 private:
  TestBase base_;
  std::string sent_;
};

// A job record whose tool column t holds `rows` (row r at rows[r]).
JobRecord JobWithColumn(int t, std::initializer_list<std::pair<int, int>> rows = {});
