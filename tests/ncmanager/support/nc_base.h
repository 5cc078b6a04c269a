// A temporary base directory (the shared test base) with one G-code device,
// the substitute host installed on it, the driver loaded, and a recording file written from
// records the test gives; the window system, scripted user and manager
// state fresh for each test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/test_base.h"
#include "tesout/nc_record.h"

class NcBase : public TestBase {
 public:
  // setup_extra: lines added to the device's [Setup].
  explicit NcBase(const std::string& setup_extra = "");
  ~NcBase();
  NcBase(const NcBase&) = delete;
  NcBase& operator=(const NcBase&) = delete;

  std::string SimFile() const { return Path("simfile.sim"); }
  // Writes the recording file: the records, then `tail` raw bytes.
  void WriteRecords(const std::vector<NcCommandRecord>& records, const std::string& tail = "") const;
  std::vector<NcCommandRecord> ReadRecords() const;
  // The transform and generic settings a job of the device starts with
  // (done once when the base opens).
  void PrepareJobSettings() const;
};

// Records of the shapes the tests use (plotter units).
NcCommandRecord PlainRecord(const char* text, const char* label = "");
NcCommandRecord LineRecord(double x0, double y0, double x1, double y1, int pen, const char* label = "N10 ");
NcCommandRecord ArcRecordFrom(double x0, double y0, double x1, double y1, double sweep, const char* label = "N10 ");

// Runs change() in a child process that opened the manager on the recording
// at sim_file, kills it with SIGKILL delay_us after it began, and returns
// the store as the kill left it; nothing when the child could not be run.
std::optional<std::string> StoreAfterKill(const std::string& sim_file, const std::function<void()>& change,
                                          unsigned delay_us);
