// The serial send loop's cost: a job sent through the output channel to
// COM1, which is a line that empties its output queue at the line's own
// rate by the clock (ten bits a byte) into a bounded system buffer, as a
// UART driver does. Measures the sending thread's CPU time (getrusage)
// per second of line time, and how long the line stood idle while the job
// still had bytes to send. Not a test: it fails only when something could
// not run or the bytes on the line differ from the job.
//
// usage: bench_serial SCRATCH_DIR BAUD BYTES [TXTHRESHOLD TXLUMPS]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/job_text.h"
#include "host/substitute/substitute_host.h"
#include "platform/comm/comm_device.h"
#include "transport/output_channel.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the line did, kept by the bench.
struct LineRecord {
  double bytes_per_second = 11520;
  std::size_t buffer = 4096;   // the system's output buffer
  std::string on_line;         // what left the line
  std::size_t queued = 0;      // written, not yet on the line
  double credit = 0;           // bytes the line could have sent and has not
  Clock::time_point last;
  bool running = false;        // the job has bytes that are not on the line yet
  double idle_seconds = 0;     // the line empty while the job had bytes to send
  long idle_looks = 0;         // status reads that found the line starved
  long status_reads = 0;
  long writes = 0;
};

class ClockedLine final : public comm::Device {
 public:
  explicit ClockedLine(LineRecord* r) : r_(r) { r_->last = Clock::now(); }

  comm::IoResult Read(void*, std::size_t) override { return {0, false}; }
  comm::IoResult Write(const void* data, std::size_t count) override { return Take(data, count); }
  comm::IoResult WriteAvailable(const void* data, std::size_t count) override { return Take(data, count); }
  bool PurgeReceive() override { return true; }
  bool DrainTransmit() override {
    Advance();
    r_->running = false;
    r_->on_line.append(pending_.data(), pending_.size());
    pending_.clear();
    r_->queued = 0;
    return true;
  }
  bool PurgeTransmit() override {
    pending_.clear();
    r_->queued = 0;
    return true;
  }
  bool ReadStatus(uint32_t* errors, comm::LineStatus* status) override {
    ++r_->status_reads;
    Advance();
    *errors = 0;
    *status = comm::LineStatus{};
    status->out_queue = static_cast<uint32_t>(r_->queued);
    return true;
  }
  bool SetLineState(const comm::LineState& state) override {
    state_ = state;
    return true;
  }
  bool GetLineState(comm::LineState* state) override {
    *state = state_;
    return true;
  }
  bool Escape(comm::LineFunction) override { return true; }
  bool TransmitImmediate(uint8_t byte) override {
    r_->on_line.push_back(static_cast<char>(byte));
    return true;
  }

 private:
  // The bytes the line sent since the last look leave the queue; the time
  // it had nothing to send while the job was running counts as idle.
  void Advance() {
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - r_->last).count();
    r_->last = now;
    double can = r_->credit + seconds * r_->bytes_per_second;
    std::size_t sent = std::min(r_->queued, static_cast<std::size_t>(can));
    r_->on_line.append(pending_.data(), sent);
    pending_.erase(0, sent);
    r_->queued -= sent;
    r_->credit = can - static_cast<double>(sent);
    if (r_->queued == 0) {
      if (r_->running && r_->credit >= 1) {
        r_->idle_seconds += r_->credit / r_->bytes_per_second;
        ++r_->idle_looks;
      }
      r_->credit = std::min(r_->credit, 1.0);  // an empty line saves no time for later
    }
  }
  comm::IoResult Take(const void* data, std::size_t count) {
    Advance();
    ++r_->writes;
    std::size_t n = std::min(count, r_->buffer - r_->queued);
    pending_.append(static_cast<const char*>(data), n);
    r_->queued += n;
    return {n, false};
  }

  LineRecord* r_;
  std::string pending_;
  comm::LineState state_;
};

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fputs("usage: bench_serial SCRATCH_DIR BAUD BYTES [TXTHRESHOLD TXLUMPS]\n", stderr);
    return 2;
  }
  std::string dir = argv[1];
  long baud = std::atol(argv[2]);
  std::size_t bytes = static_cast<std::size_t>(std::atol(argv[3]));
  std::string port_setup = argc == 6 ? std::string("TXThreshold=") + argv[4] + "\nTXLumps=" + argv[5] + "\n" : "";
  std::filesystem::create_directories(dir);
  WriteFile(dir + "/tesmira5.ini",
            "[plottersetup]\nNumberDevices=1\nDeviceUsed=0\nDevice0=serial.ini\n[Ports]\nCOM1=" + dir + "/line\n");
  WriteFile(dir + "/serial.ini", "[Setup]\nplottername=Bench Serial\n[Port Setup]\nPort=0\ncommset=" +
                                     std::to_string(baud) + ",n,8,1\n" + port_setup);
  if (TesHostOpen(dir.c_str()) != 1) return 1;
  substitute::SelectDevice(0);

  LineRecord line;
  line.bytes_per_second = static_cast<double>(baud) / 10.0;
  comm::SetDeviceOpener([&line](const std::string&, comm::PortKind, comm::OpenFailure* failure) {
    *failure = comm::OpenFailure::kNone;
    return std::make_unique<ClockedLine>(&line);
  });
  std::string job = JobText(bytes);
  OutputJobRecord record{};
  std::strncpy(record.document_path, "bench", sizeof record.document_path - 1);
  record.copies = 1;
  if (StartPrinter(nullptr, 0, &record) != 1) return 1;
  double cpu_start = ThreadCpuSeconds();
  auto start = Clock::now();
  line.running = true;
  for (std::size_t at = 0; at < job.size();) {
    std::size_t end = job.find('\n', at) + 1;
    sendstr(job.substr(at, end - at).c_str());
    at = end;
  }
  double cpu = ThreadCpuSeconds() - cpu_start;
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (EndPrinter(nullptr) != 0) return 1;
  comm::SetDeviceOpener({});
  TesHostClose();
  if (line.on_line != job) {
    std::fprintf(stderr, "bench_serial: the line got %zu bytes, not the job's %zu\n", line.on_line.size(), job.size());
    return 1;
  }
  double line_seconds = static_cast<double>(job.size()) / line.bytes_per_second;
  std::printf("| %ld | %s | %s | %zu | %.2f | %.2f | %.3f | %.2f %% | %.4f | %ld | %ld | %ld |\n", baud,
              argc == 6 ? argv[4] : "100", argc == 6 ? argv[5] : "1", job.size(), line_seconds,
              wall, cpu, 100.0 * cpu / wall, line.idle_seconds, line.idle_looks, line.status_reads, line.writes);
  return 0;
}
