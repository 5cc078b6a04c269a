// What an aborted job leaves the machine with, on every example device:
// the job is aborted after each byte of one of its cutting lines (the abort
// point of the job, not a timing guess), and the stream the device got is
// read back by its reader. It must hold whole commands only, the line the
// abort came in must be complete, and the tool must end up lifted (the
// router's spindle stopped and its program ended).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "pipeline/plot_job.h"
#include "support/e2e_process.h"
#include "support/engraver_reader.h"
#include "support/machine_check.h"
#include "support/rs274_canon.h"

namespace {

// A square cut 1 mm deep and a line: cutting lines in the middle of the job.
const char kDesign[] =
    "units mm\n"
    "depth 1\n"
    "move 0 0\n"
    "line 30 0\n"
    "line 30 20\n"
    "line 0 20\n"
    "line 0 0\n"
    "move 5 5\n"
    "line 25 15\n";

enum class Reader { kHpgl, kGcode, kEngraver };

struct DeviceCase {
  const char* name;
  int device;
  Reader reader;
  const char* cut;  // how a cutting line starts (after a line number)
};
const DeviceCase kDevices[] = {
    {"vinyl cutter", 0, Reader::kHpgl, "PD"},
    {"router", 1, Reader::kGcode, "G1 X"},
    {"engraver", 2, Reader::kEngraver, "L "},
    {"pen plotter", 3, Reader::kHpgl, "PA"},
};

// Plots the design on the device into a FIFO read by a thread (an aborted
// job's output to a file is removed); abort_at: the job's abort point.
std::string PlotThroughFifo(const TempDir& dir, int device, long long abort_at, int* status, std::string* error) {
  const std::string fifo = dir / "device";
  ::unlink(fifo.c_str());
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    if (fd >= 0) ::close(fd);
  });
  PlotOptions o;
  o.base_dir = ExampleBase();
  o.device = device;
  o.design = dir / "square.tsd";
  o.output = fifo;
  o.abort_at_byte = abort_at;
  error->clear();
  *status = RunPlot(o, error);
  reader.join();
  return got;
}

// The offset and length (with its line end) of the first cutting line in
// the second half of the stream.
bool CuttingLine(const std::string& full, const char* cut, std::size_t* at, std::size_t* length) {
  for (std::size_t start = full.rfind('\n', full.size() / 2) + 1; start < full.size();) {
    std::size_t end = full.find('\n', start);
    if (end == std::string::npos) return false;
    std::string line = full.substr(start, end - start);
    line = std::regex_replace(line, std::regex("^N[0-9]+ "), "");
    if (line.rfind(cut, 0) == 0) {
      *at = start;
      *length = end + 1 - start;
      return true;
    }
    start = end + 1;
  }
  return false;
}

// HPGL as the example devices send it: whole commands, each ended by ";"
// on lines of their own. Returns what is wrong, "" when the stream is
// right and its pen is up at the end.
std::string CheckHpgl(const std::string& bytes) {
  static const std::regex command(R"((IN|PA|PR|PU|PD|PG|SP\d+|FS\d+|P[UDA]-?\d+,-?\d+);)");
  bool pen_down = false;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = bytes.substr(start, end - start);
    std::string rest = line;
    for (std::smatch m; !rest.empty() && std::regex_search(rest, m, command) && m.position(0) == 0;
         rest = m.suffix().str()) {
      if (m[1].str().rfind("PD", 0) == 0) pen_down = true;
      if (m[1].str().rfind("PU", 0) == 0) pen_down = false;
    }
    if (!rest.empty()) return "not a whole command: \"" + line + "\"";
  }
  if (start != bytes.size()) return "the last line is not ended: \"" + bytes.substr(start) + "\"";
  return pen_down ? "the pen is down at the end" : "";
}

// The router: rs274 reads the program without a complaint, the bit is out
// of the material when the spindle stops and when the program ends.
std::string CheckGcode(const std::string& rs274, const std::string& bytes, const TempDir& dir) {
  WriteWholeFile(dir / "aborted.nc", bytes);
  Rs274Run run = RunRs274(rs274, dir / "aborted.nc", dir.path());
  if (!run.errors.empty()) return "rs274: " + run.errors.front();
  bool stopped = false, ended = false;
  for (const MachineMove& m : run.moves) {
    if (m.kind == MachineMove::kSpindleOff) stopped = m.to.z > 0;
    if (m.kind == MachineMove::kEnd) ended = m.to.z > 0;
  }
  if (!stopped) return "the spindle is not stopped above the material";
  if (!ended) return "the program does not end above the material";
  return "";
}

std::string CheckEngraver(const std::string& bytes) {
  std::vector<MachineMove> moves;
  std::string error;
  if (!ReadEngraverCommands(bytes, &moves, &error)) return error;
  if (moves.empty() || !(moves.back().to.z > 0)) return "the cutter is not lifted at the end";
  return "";
}

TEST(AbortedJob, EveryExampleDeviceEndsOnWholeCommandsWithItsToolLifted) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "square.tsd", kDesign));
  const std::string rs274 = Rs274Path();
  for (const DeviceCase& d : kDevices) {
    SCOPED_TRACE(d.name);
    int status = 0;
    std::string error;
    const std::string full = PlotThroughFifo(dir, d.device, -1, &status, &error);
    ASSERT_EQ(status, 0) << error;
    std::size_t at = 0, length = 0;
    ASSERT_TRUE(CuttingLine(full, d.cut, &at, &length)) << full;
    for (std::size_t k = 0; k < length; ++k) {
      SCOPED_TRACE("abort after byte " + std::to_string(k) + " of \"" + full.substr(at, length - 1) + "\"");
      std::string got = PlotThroughFifo(dir, d.device, static_cast<long long>(at + k + 1), &status, &error);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(error, "the job was aborted");
      // Everything up to the interrupted line's end is what the job sends.
      ASSERT_GE(got.size(), at + length);
      EXPECT_EQ(got.compare(0, at + length, full, 0, at + length), 0) << got;
      std::string fault;
      if (d.reader == Reader::kHpgl) fault = CheckHpgl(got);
      if (d.reader == Reader::kEngraver) fault = CheckEngraver(got);
      if (d.reader == Reader::kGcode) {
        if (rs274.empty()) GTEST_SKIP() << "rs274 is not installed (scripts/deps.sh)";
        fault = CheckGcode(rs274, got, dir);
      }
      EXPECT_EQ(fault, "") << got.substr(at);
    }
  }
}

}  // namespace
