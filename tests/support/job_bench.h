// Bench of the job tests: a temporary base directory with one device (its
// [Setup], [Generic] and further sections given by the test), the substitute
// host installed on it, the driver loaded, a fresh driver state, output
// channel, window system and scripted user, and every byte the job sends
// captured through the output channel's send callback.
//
// Everything the job does that a user or a machine would notice goes into
// one ordered event log: "sent: <bytes>" for each send (line breaks written
// as "\n"), the scripted user's "box: ..." lines, and the recording driver's
// "slot: ..." lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tesout/job_record.h"
#include "support/test_base.h"

enum class Variant { kLong, kDouble };

struct BenchDevice {
  std::string setup = {};     // lines of [Setup] besides plottername (and Generic or driver)
  std::string generic = {};   // lines of [Generic]; Term=\n unless a Term is given
  std::string sections = {};  // further sections, whole
  std::string application = {};  // further sections of the application ini, whole
  Variant variant = Variant::kLong;  // kDouble adds SendDouble=1
};

// The primitives of one coordinate variant, so that one job can run through
// both: the long variant truncates the values to 32-bit integers.
struct Moves {
  Variant variant;
  int Move(double dx, double dy, int pen) const;
  int Up(double dx, double dy) const { return Move(dx, dy, 0); }
  int Down(double dx, double dy) const { return Move(dx, dy, 1); }
  // An arc by end and centre offsets and sweep (radians).
  int Arc(double ex, double ey, double cx, double cy, double sweep) const;
  int Move3d(double dx, double dy, double dz, double w = 0) const;
  int ChangeDepth(double depth) const;
  int Home(double x, double y, double z) const;
};

class JobBench {
 public:
  // Served by the generic driver.
  explicit JobBench(const BenchDevice& device);
  // Served by the recording driver library (job_recorder) with the generic
  // defaults in the slots it lacks.
  static JobBench WithRecorder(const BenchDevice& device);
  ~JobBench();
  JobBench(JobBench&& other) noexcept;
  JobBench(const JobBench&) = delete;
  JobBench& operator=(const JobBench&) = delete;

  // Bytes sent since the last Take.
  std::string Take();
  // The event log since the last call ("sent: ", "box: ", "slot: " lines).
  std::vector<std::string> Events();
  const std::string& dir() const { return base_->dir(); }
  // Replaces the device ini (read again by the next DEV_Initial; templates of
  // [Generic] by the next DEV_Load).
  void Rewrite(const BenchDevice& device) const;
  // Value of device ini [setup] `key` ("" when missing).
  std::string SetupValue(const char* key) const;

 private:
  JobBench(const BenchDevice& device, bool recorder);
  std::unique_ptr<TestBase> base_;  // null once moved from
  bool recorder_ = false;
};

// A job record for tool column t (word 112 = selector), tool kind `kind`,
// pause flags `pauses` (row 17) and further rows of that column.
JobRecord BenchJob(int selector, int kind = 0, int pauses = 0,
                   std::initializer_list<std::pair<int, int>> rows = {});

// Lines "key=value" of base with those of extra: a key of extra replaces
// the same key of base (compared without regard to case), others are added.
std::string MergeIniLines(const std::string& base, const std::string& extra);

// The events of kind `prefix` ("sent: ", "box: ", "slot: ") of a log.
std::vector<std::string> EventsOf(const std::vector<std::string>& events, const std::string& prefix);
