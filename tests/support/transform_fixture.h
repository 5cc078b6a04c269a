// Test benches of the transform, primitive, translation and tiling tests.
//
// DeviceBase: a temporary base directory with an application ini and one
// device ini ("@BASE@" in it stands for the directory), installed as the
// substitute host.
// RecorderJob: the same with the recording driver library as the device's
// driver, loaded and with a job open, so every move that reaches the driver
// can be read back in order.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tesout/job.h"
#include "tesout/job_record.h"
#include "tesout/tes_api.h"
#include "support/test_base.h"
#include "support/drivers/recorded_call.h"

// Job lifecycle exports of the front end.
TES_EXPORT int TES_API DEV_Initial(JobRecord record);
TES_EXPORT int TES_API DEV_EndJob(int32_t status);

namespace transform_test {

// The shared test base; the host is installed by Open, so that files can be
// added first.
class DeviceBase : public TestBase {
 public:
  explicit DeviceBase(const std::string& deviceIni) : TestBase(deviceIni) {}
  void Open() { OpenHost(); }
};

// Device ini of a recorder device: the given [Setup] lines, which win over
// the defaults after them (pen-up buffering off, page resolution 1000), and
// further sections.
inline std::string RecorderIni(const std::string& setupLines, bool dbl, const std::string& sections) {
  return "[Setup]\n" + setupLines + "\nplottername=Recorder\ndriver=trrec\nSendDouble=" +
         std::string(dbl ? "1" : "0") + "\nBufferPenUps=0\npage=24000,12000,1000\n" + sections;
}

class RecorderJob {
 public:
  RecorderJob(const std::string& setupLines, bool dbl = false, const std::string& sections = "")
      : base_(RecorderIni(setupLines, dbl, sections)) {
    std::filesystem::copy_file(TRANSFORM_RECORDER_PATH, base_.dir() + "/trrec.so");
    base_.Open();
    loaded_ = DEV_Load();
    if (loaded_ <= 32) throw std::runtime_error("the recording driver did not load");
    library_ = dlopen((base_.dir() + "/trrec.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library_) throw std::runtime_error("the recording driver is not loaded");
    count_ = reinterpret_cast<RecorderCountFn>(dlsym(library_, "RecorderCount"));
    calls_ = reinterpret_cast<RecorderCallsFn>(dlsym(library_, "RecorderCalls"));
    clear_ = reinterpret_cast<RecorderClearFn>(dlsym(library_, "RecorderClear"));
    setTileSizeResult_ = reinterpret_cast<RecorderSetTileSizeResultFn>(dlsym(library_, "RecorderSetTileSizeResult"));
    JobRecord job{};
    DEV_Initial(job);
    clear_();
  }
  ~RecorderJob() {
    DEV_EndJob(0);
    DEV_Unload();
    if (library_) dlclose(library_);
  }
  // The calls recorded since the last Take, which are forgotten.
  std::vector<RecordedCall> Take() {
    std::vector<RecordedCall> out(calls_(), calls_() + count_());
    clear_();
    return out;
  }
  void SetTileSizeResult(int result) { setTileSizeResult_(result); }
  const std::string& dir() const { return base_.dir(); }

 private:
  DeviceBase base_;
  int32_t loaded_ = 0;
  void* library_ = nullptr;
  RecorderCountFn count_ = nullptr;
  RecorderCallsFn calls_ = nullptr;
  RecorderClearFn clear_ = nullptr;
  RecorderSetTileSizeResultFn setTileSizeResult_ = nullptr;
};

// Only the 2-D moves of a recording, as (dx, dy, z, pen).
struct Move {
  double dx, dy, z, pen;
  bool operator==(const Move& o) const = default;
};

inline std::vector<Move> MovesOf(const std::vector<RecordedCall>& calls) {
  std::vector<Move> out;
  for (const RecordedCall& c : calls) {
    if (c.slot == RecordedSlot::MovePlotterlong || c.slot == RecordedSlot::MovePlotterDbl) {
      out.push_back({c.v[0], c.v[1], c.v[2], c.v[3]});
    }
  }
  return out;
}

inline std::ostream& operator<<(std::ostream& os, const Move& m) {
  return os << "(" << m.dx << ", " << m.dy << ", " << m.z << ", " << m.pen << ")";
}

}  // namespace transform_test
