#include "support/nc_base.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "tesout/job.h"
#include "frontend/driver_state.h"
#include "tesout/job_record.h"
#include "generic/plot_resolution.h"
#include "generic/read_generic_setup.h"
#include "generic/transform.h"
#include "host/substitute/substitute_host.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/nc_manager.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

// The @...@ markers are filled in by the constructor. The move formats match the texts that
// LineRecord and ArcRecordFrom put into their records.
const char kDevice[] =
    "[Setup]\nplottername=Test router\n@GENERIC@page=48000,96000,1000\n@XYABS@@SETUP@\n"
    "move1=60,20,2500,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0\n"
    "move2=60,20,2500,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0\n"
    "move3=60,20,2500,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0\n"
    "move4=60,20,2500,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0\n"
    "[Port Setup]\nPort=6\n"
    "[Generic]\nPreLine=\"N%d \"\nPrelineStart=10\nPrelineIncrement=10\nStartJob=G90\n"
    "MoveUp=G0 X%.0lf Y%.0lf\nMoveDn=G1 X%.0lf Y%.0lf\nArcCW=G2 X%.0lf Y%.0lf I%.0lf J%.0lf\n"
    "ArcCCW=G3 X%.0lf Y%.0lf I%.0lf J%.0lf\nMove3d=G1 X%.0lf Y%.0lf Z%.0lf\nEndJob=M30\nTerm=\\n\n";

void ResetLibrary() {
  // The manager is closed before the state objects are replaced by fresh ones.
  CloseManager(false);
  NcState() = NcLibraryState{};
  Channel() = OutputChannel{};
  SetRecordingMode(false);
  SetAbort(0);
  ui::ResetForTesting();
  ui::script::Reset();
  State() = DriverState{};
}

// The device ini with the test's [Setup] lines.
std::string DeviceIni(const std::string& setup_extra) {
  std::string device = kDevice;
  device.replace(device.find("@SETUP@"), 7, setup_extra);
  // A test that says whether the device is generic says it alone.
  device.replace(device.find("@GENERIC@"), 9, setup_extra.find("Generic=") == std::string::npos ? "Generic=1\n" : "");
  device.replace(device.find("@XYABS@"), 7, setup_extra.find("XYMoveAbs=") == std::string::npos ? "XYMoveAbs=1\n" : "");
  return device;
}

}  // namespace

NcBase::NcBase(const std::string& setup_extra) : TestBase(DeviceIni(setup_extra)) {
  ResetLibrary();
  OpenHost();
  if (DEV_Load() == 0) throw std::runtime_error("DEV_Load");
  PrepareJobSettings();
}

void NcBase::PrepareJobSettings() const {
  JobRecord job{};
  DEV_LoadPenData(&job.pen);
  SetPlotResol(job.pen.resolution, 0, 0, 0);
  SetWorldtoPlotterTrans(0, 0);
  SetPlotterOrigin(0, 0);
  ReadJobSetup(job, 0);
}

NcBase::~NcBase() {
  ResetLibrary();
  DEV_Unload();
  CloseHost();
}

void NcBase::WriteRecords(const std::vector<NcCommandRecord>& records, const std::string& tail) const {
  std::string bytes(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(NcCommandRecord));
  if (!WriteWholeFile(SimFile(), bytes + tail)) throw std::runtime_error("cannot write " + SimFile());
}

std::vector<NcCommandRecord> NcBase::ReadRecords() const {
  std::string bytes = ReadWholeFile(SimFile());
  // The division drops an incomplete record at the end of the file.
  std::vector<NcCommandRecord> records(bytes.size() / sizeof(NcCommandRecord));
  if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(NcCommandRecord));
  return records;
}

NcCommandRecord PlainRecord(const char* text, const char* label) {
  // Zeroing the record and copying at most size - 1 characters keeps both strings terminated,
  // however long the input.
  NcCommandRecord r{};
  r.Kind = kNcPlain;
  std::strncpy(r.Text, text, sizeof r.Text - 1);
  std::strncpy(r.Label, label, sizeof r.Label - 1);
  return r;
}

NcCommandRecord LineRecord(double x0, double y0, double x1, double y1, int pen, const char* label) {
  // The text keeps its % formats unfilled; the coordinates live in the fields alone. Pen 0 gives a
  // G0 move, another pen state G1.
  NcCommandRecord r = PlainRecord(pen == 0 ? "G0 X%.0lf Y%.0lf\n" : "G1 X%.0lf Y%.0lf\n", label);
  r.Kind = kNcLine;
  r.StartX = x0;
  r.StartY = y0;
  r.EndX = x1;
  r.EndY = y1;
  r.PenState = pen;
  return r;
}

NcCommandRecord ArcRecordFrom(double x0, double y0, double x1, double y1, double sweep, const char* label) {
  // A sweep of 1.0 gives G3 and the counterclockwise kind, -1.0 gives G2 and the clockwise one.
  // Centre, midpoint and radius stay zero.
  NcCommandRecord r = PlainRecord(sweep >= 0 ? "G3 X%.0lf Y%.0lf I%.0lf J%.0lf\n" : "G2 X%.0lf Y%.0lf I%.0lf J%.0lf\n", label);
  r.Kind = sweep >= 0 ? kNcArcCCW : kNcArcCW;
  r.StartX = x0;
  r.StartY = y0;
  r.EndX = x1;
  r.EndY = y1;
  r.Sweep = sweep;
  r.PenState = 1;
  return r;
}

std::optional<std::string> StoreAfterKill(const std::string& sim_file, const std::function<void()>& change,
                                          unsigned delay_us) {
  int ready[2];
  if (pipe(ready) != 0) return std::nullopt;
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(ready[0]);
    if (!OpenManagerOnRecording(nullptr)) _exit(3);
    char c = 'r';
    if (write(ready[1], &c, 1) != 1) _exit(4);
    change();
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  bool began = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  if (began) usleep(delay_us);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!began) return std::nullopt;
  return ReadWholeFile(sim_file);
}
