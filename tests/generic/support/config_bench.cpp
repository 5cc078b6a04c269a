#include "config_bench.h"

#include "tesout/job.h"
#include "frontend/driver_state.h"
#include "transport/output_channel.h"

namespace {

extern "C" void Capture(const void* block, intptr_t value) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  // The block begins with its data length, low byte first: 5 and 1 mean 5 + 256 = 261 bytes.
  std::size_t n = static_cast<std::size_t>(b[0] | (b[1] << 8));
  reinterpret_cast<std::string*>(value)->append(reinterpret_cast<const char*>(b + 2), n);
}

std::string WithSetup(const std::string& ini) { return "[Setup]\nplottername=Bench\nGeneric=1\n" + ini; }

}  // namespace

ConfigBench::ConfigBench(const std::string& deviceIni) : base_(WithSetup(deviceIni)) {
  base_.OpenHost();
  State() = DriverState{};
  Reload();
  TsSetPort(Capture, reinterpret_cast<intptr_t>(&sent_));
}

ConfigBench::~ConfigBench() {
  TsSetPort(nullptr, 0);
  SetRecordingMode(false);
  DEV_Unload();
}

void ConfigBench::Rewrite(const std::string& deviceIni) { base_.WriteDeviceIni(WithSetup(deviceIni)); }

int ConfigBench::Reload() { return DEV_Load(); }

std::string ConfigBench::Take() {
  std::string s;
  s.swap(sent_);
  return s;
}

JobRecord JobWithColumn(int t, std::initializer_list<std::pair<int, int>> rows) {
  JobRecord job{};
  job.tool_column_selector = t;
  for (const auto& [row, value] : rows) job.pen.rows[row][t] = value;
  return job;
}
