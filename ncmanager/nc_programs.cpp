#include "tesout/nc.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "base/copy_text.h"
#include "tesout/job.h"
#include "frontend/driver_state.h"
#include "tesout/job_record.h"
#include "generic/plot_resolution.h"
#include "generic/transform.h"
#include "generic/translation_batch.h"
#include "ncmanager/command_editing.h"
#include "ncmanager/device_lines.h"
#include "ncmanager/draw_command.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/nc_manager.h"
#include "ncmanager/nc_output.h"
#include "ncmanager/store_operations.h"
#include "setup/cut_data.h"
#include "host/host.h"
#include "tesout/win_types.h"
#include "transport/recording_file.h"

namespace {


// The output transform and the generic settings of the device, as a job
// sets them, so that the records translate as they were sent.
void PrepareTranslation() {
  JobRecord job{};
  DEV_LoadPenData(&job.pen);
  CutData cut = DefaultCutData();
  LoadCutData(&cut);
  SetPlotResol(job.pen.resolution, cut.pounce, cut.dash, cut.blank);
  SetWorldtoPlotterTrans(0, 0);
  SetPlotterOrigin(0, 0);
  ReadJobSetup(job, cut.tool);
}

}  // namespace

namespace {

// The host's device is the one the recording was made for (or the
// recording does not say); else why not.
bool SameDeviceAsRecorded(std::string* reason) {
  char base[TES_MAX_PATH], ini[TES_MAX_PATH] = "";
  host::LoadBaseDir(base, sizeof base);
  transport::RecordingDevice recorded;
  if (!transport::ReadRecordingDevice(base, &recorded)) return true;
  int device = host::GetIntHarlund("plottersetup", "DeviceUsed", 0);
  host::GGetPathDeviceInI(ini, sizeof ini, device);
  std::string name = transport::RecordedIniName(ini);
  if (device == recorded.device && recorded.ini == name) return true;
  if (device != recorded.device) {
    *reason = "the recording was made for device " + std::to_string(recorded.device) + " (" + recorded.ini +
              "), not for device " + std::to_string(device) + ": use device " + std::to_string(recorded.device) +
              ", or record the job for device " + std::to_string(device);
  } else {
    *reason = "device " + std::to_string(device) + " is now " + name + ", not the device the recording was made for (" +
              recorded.ini + "): record the job again";
  }
  return false;
}

}  // namespace

extern "C" int64_t TES_API TesNcRecordedDevice(const char* base_dir, char* ini, int size) {
  transport::RecordingDevice recorded;
  if (base_dir == nullptr || !transport::ReadRecordingDevice(base_dir, &recorded)) return -1;
  CopyTextOut(recorded.ini, ini, size);
  return recorded.device;
}

namespace {

// TesNcOpenRecording, each record the store keeps handed to each_kept in
// the open's read.
int64_t OpenRecording(char* error, int size, const RecordVisit& each_kept) {
  std::string reason;
  if (!SameDeviceAsRecorded(&reason)) {
    CopyTextOut(reason, error, size);
    return -1;
  }
  if (DEV_Load() == 0) {
    CopyTextOut("the driver of the device could not be loaded", error, size);
    return -1;
  }
  PrepareTranslation();
  errno = 0;
  if (!OpenManagerOnRecording(&reason, each_kept)) {
    // Only a missing store is helped by recording a job.
    bool missing = errno == ENOENT;
    if (reason.empty()) reason = transport::RecordingFilePath() + ": no recording";
    if (missing) reason += " (record a job first: tesout nc record DESIGN)";
    CopyTextOut(reason, error, size);
    return -1;
  }
  return static_cast<int64_t>(OpenManager()->store.Count());
}

// The list lines of records from .. from + count - 1 (count < 0: to the
// end) for records visited in order from record 0, numbered as the list
// window numbers them.
class ListLines {
 public:
  ListLines(int64_t from, int64_t count, int (*line)(int64_t, const char*, void*), void* context)
      : from_(from < 0 ? 0 : static_cast<std::size_t>(from)), count_(count), line_(line), context_(context) {}

  void Visit(std::size_t i, const NcCommandRecord& r) {
    if (i < from_) {
      if (r.Label[0] != '\0') ++labelled_;
      return;
    }
    if (stopped_ || (count_ >= 0 && i - from_ >= static_cast<std::size_t>(count_))) return;
    if (i == from_) number_ = labelled_ + 1;
    bool numbered = false;
    std::string text = ListLineText(r, number_, &numbered);
    if (numbered) ++number_;
    stopped_ = line_(static_cast<int64_t>(i), text.c_str(), context_) == 0;
  }

 private:
  std::size_t from_;
  int64_t count_;
  int (*line_)(int64_t, const char*, void*);
  void* context_;
  int labelled_ = 0;  // labelled records before from_
  int number_ = 1;
  bool stopped_ = false;
  TranslationBatch batch_;
};

}  // namespace

extern "C" int64_t TES_API TesNcOpenRecording(char* error, int size) { return OpenRecording(error, size, {}); }

extern "C" int64_t TES_API TesNcOpenRecordingListing(int64_t from, int64_t count,
                                                     int (*line)(int64_t index, const char* text, void* context),
                                                     void* context, char* error, int size) {
  if (line == nullptr) {
    CopyTextOut("no line callback", error, size);
    return -1;
  }
  std::optional<ListLines> list;
  return OpenRecording(error, size, [&](std::size_t i, const NcCommandRecord& r) {
    // Made at the first record: the translation is prepared by then.
    if (!list) list.emplace(from, count, line, context);
    list->Visit(i, r);
  });
}

extern "C" int TES_API TesNcShowWindows(HWND view) {
  return ShowManagerWindows(view, nullptr, nullptr, nullptr) ? 1 : 0;
}

extern "C" void TES_API TesNcClose(void) { CloseManager(); }

extern "C" int64_t TES_API TesNcCount(void) {
  NcManager* m = OpenManager();
  return m == nullptr ? 0 : static_cast<int64_t>(m->store.Count());
}

extern "C" int TES_API TesNcListLines(int64_t from, int64_t count,
                                      int (*line)(int64_t index, const char* text, void* context), void* context) {
  NcManager* m = OpenManager();
  if (m == nullptr || line == nullptr) return 0;
  std::size_t start = from < 0 ? 0 : static_cast<std::size_t>(from);
  std::size_t n = count < 0 ? m->store.Count() : static_cast<std::size_t>(count);
  int number = CountNumbered(start) + 1;
  TranslationBatch batch;
  return m->store.ForEach(start, n,
                          [&](std::size_t i, const NcCommandRecord& r) {
                            bool numbered = false;
                            std::string text = ListLineText(r, number, &numbered);
                            if (numbered) ++number;
                            return line(static_cast<int64_t>(i), text.c_str(), context) != 0;
                          })
             ? 1
             : 0;
}

extern "C" int TES_API TesNcRemove(int64_t index) {
  // A negative index is refused before the cast, which would turn it into a huge unsigned one.
  if (OpenManager() == nullptr || index < 0) return 0;
  return RemoveCommand(static_cast<std::size_t>(index)) ? 1 : 0;
}

namespace {

int OutcomeResult(EditOutcome outcome) {
  if (outcome == EditOutcome::kChanged) return 1;
  return outcome == EditOutcome::kFailed ? -1 : 0;
}

}  // namespace

extern "C" int TES_API TesNcInsert(int64_t index) {
  NcManager* m = OpenManager();
  // An index equal to the count is valid here and appends the command after the last one.
  if (m == nullptr || index < 0 || static_cast<std::size_t>(index) > m->store.Count()) return 0;
  return OutcomeResult(InsertCommand(static_cast<std::size_t>(index)));
}

extern "C" int64_t TES_API TesNcLineStart(int64_t index) {
  NcManager* m = OpenManager();
  if (m == nullptr || index < 0 || static_cast<std::size_t>(index) >= m->store.Count()) return index;
  return static_cast<int64_t>(DeviceLineStart(static_cast<std::size_t>(index)));
}

extern "C" int TES_API TesNcEdit(int64_t index) {
  NcCommandRecord r{};
  // The read doubles as the upper range check, since an index without a record fails here. It also
  // supplies the kind that the next line tests.
  if (OpenManager() == nullptr || index < 0 || !ReadCommand(static_cast<std::size_t>(index), &r)) return 0;
  if (r.Kind != kNcLine && r.Kind != kNcLine3d && !(r.Kind >= kNcArcCCW && r.Kind <= kNcRelArc)) return -2;
  return OutcomeResult(EditCommand(static_cast<std::size_t>(index)));
}

extern "C" int TES_API TesNcSave(const char* path, int64_t from, char* error, int size) {
  std::string reason;
  if (path == nullptr || OpenManager() == nullptr) return 0;
  if (WriteCommandsFile(path, static_cast<long>(from), &reason)) return 1;
  CopyTextOut(reason, error, size);
  return 0;
}

extern "C" int TES_API TesNcSend(int64_t from, void (*opened)(void* context), void* context) {
  // The lambda wraps the C callback and its context, so a null callback is tested at the time of
  // the call.
  return SendCommandsToMachine(static_cast<long>(from), [&] {
    if (opened != nullptr) opened(context);
  });
}

extern "C" int TES_API TesNcCheckResume(int64_t from, char* error, int size) {
  std::string reason;
  if (OpenManager() == nullptr) return 0;
  if (CheckResume(static_cast<long>(from), &reason)) return 1;
  CopyTextOut(reason, error, size);
  return 0;
}

// Draws in store order and counts only commands that before let through. With last = 3 and enough
// records, commands 0, 1 and 2 are drawn; the one at last itself is not.
extern "C" int64_t TES_API TesNcDraw(int64_t last, int64_t highlight, int (*before)(int64_t index, void* context),
                                     void* context) {
  NcManager* m = OpenManager();
  if (m == nullptr) return 0;
  std::size_t count = m->store.Count();
  std::size_t n = last < 0 || static_cast<std::size_t>(last) >= count ? count : static_cast<std::size_t>(last);
  int64_t drawn = 0;
  m->store.ForEach(0, n, [&](std::size_t i, const NcCommandRecord& r) {
    if (before != nullptr && before(static_cast<int64_t>(i), context) == 0) return false;
    NcCommandRecord copy = r;
    // The highlight travels through the shared state rather than as an argument, so it is set
    // afresh for each command.
    NcState().editing = highlight >= 0 && i == static_cast<std::size_t>(highlight);
    DrawCommand(&copy);
    ++drawn;
    return true;
  });
  // Without this reset, a highlighted last command would leave the flag set for later drawing.
  NcState().editing = false;
  return drawn;
}

extern "C" int TES_API TesNcRecordingPath(char* buffer, int size) {
  return CopyTextOut(transport::RecordingFilePath(), buffer, size);
}
