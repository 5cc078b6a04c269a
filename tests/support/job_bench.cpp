#include "support/job_bench.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "tesout/job.h"
#include "frontend/depth_change.h"
#include "frontend/driver_state.h"
#include "frontend/job_started.h"
#include "frontend/movement.h"
#include "tesout/arc_record.h"
#include "host/host.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

// Spells a newline as backslash and n, so that a block stays on one log line.
std::string Visible(const char* bytes, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] == '\n') {
      out += "\\n";
    } else {
      out += bytes[i];
    }
  }
  return out;
}

std::string g_sent;

extern "C" void CaptureSend(const void* block, intptr_t) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  // The block starts with its byte count, low byte first: 5 then 1 means 5 + 256 = 261 bytes of
  // data after the two count bytes.
  std::size_t n = static_cast<std::size_t>(b[0] | (b[1] << 8));
  const char* bytes = reinterpret_cast<const char*>(b + 2);
  g_sent.append(bytes, n);
  ui::script::AddLogLine("sent: " + Visible(bytes, n));
}

std::string DeviceIni(const BenchDevice& d, bool recorder) {
  std::string ini = "[Setup]\nplottername=Bench\n";
  ini += recorder ? "driver=recorder\n" : "Generic=1\n";
  if (d.variant == Variant::kDouble) ini += "SendDouble=1\n";
  ini += d.setup + "\n[Generic]\n";
  // The terminator is added only if the caller's text has no "Term=" in exactly this spelling. The
  // ini receives a backslash and the letter n, not a line break.
  if (d.generic.find("Term=") == std::string::npos) ini += "Term=\\n\n";
  // The extra sections go last because a header in them would end [Generic] for the lines that
  // follow.
  ini += d.generic + "\n" + d.sections + "\n";
  return ini;
}

// Puts the global state back to its defaults. It runs before a driver is loaded and again after
// unloading, so that nothing carries over from one bench to the next.
void ResetLibrary() {
  Channel() = OutputChannel{};
  SetRecordingMode(false);
  SetAbort(0);
  transport::SetNoDialogFlag(false);
  ui::ResetForTesting();
  ui::script::Reset();
  SetJobStarted(false);
  State() = DriverState{};
}

// The recorder sends its slot calls into the event log.
void ConnectRecorder(const std::string& path) {
  // RTLD_NOLOAD yields a handle only for a library already in the process, so DEV_Load must have
  // run first.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) throw std::runtime_error("recorder not loaded");
  using Sink = void (*)(const char*);
  auto set_sink = reinterpret_cast<void (*)(Sink)>(dlsym(handle, "RecorderSetSink"));
  if (set_sink) set_sink([](const char* line) { ui::script::AddLogLine(std::string("slot: ") + line); });
  // Gives back only the reference taken by dlopen above; the loaded driver keeps its own.
  dlclose(handle);
}

}  // namespace

JobBench::JobBench(const BenchDevice& device) : JobBench(device, false) {}

JobBench JobBench::WithRecorder(const BenchDevice& device) { return JobBench(device, true); }

JobBench::JobBench(const BenchDevice& device, bool recorder)
    : base_(std::make_unique<TestBase>(DeviceIni(device, recorder), device.application + "\n")), recorder_(recorder) {
  // The ini names this driver, so the file has to be in place before DEV_Load.
  if (recorder) std::filesystem::copy_file(JOB_RECORDER_PATH, base_->Path("recorder.so"));
  ResetLibrary();
  base_->OpenHost();
  if (DEV_Load() == 0) throw std::runtime_error("DEV_Load");
  if (recorder) ConnectRecorder(base_->Path("recorder.so"));
  // Capture starts and the log is cleared only after loading, so the first Take and Events show
  // nothing from the setup.
  g_sent.clear();
  TsSetPort(CaptureSend, 0);
  ui::script::ClearLog();
}

JobBench::JobBench(JobBench&& other) noexcept = default;

JobBench::~JobBench() {
  // A moved-from bench has a null base_. Without this return it would unload the driver that its
  // new owner is still using.
  if (base_ == nullptr) return;
  TsSetPort(nullptr, 0);
  DEV_Unload();
  ResetLibrary();
}

// Replaces the ini file only, with no reload here; recorder_ keeps the driver line as it was at
// construction.
void JobBench::Rewrite(const BenchDevice& device) const { base_->WriteDeviceIni(DeviceIni(device, recorder_)); }

std::string JobBench::Take() {
  std::string s;
  s.swap(g_sent);
  return s;
}

std::vector<std::string> JobBench::Events() {
  std::vector<std::string> events;
  for (const std::string& line : ui::script::Log()) {
    // rfind with position 0 tests for a prefix. Lines of other kinds are dropped for good, since
    // the whole log is cleared below.
    if (line.rfind("sent: ", 0) == 0 || line.rfind("box: ", 0) == 0 || line.rfind("slot: ", 0) == 0) {
      events.push_back(line);
    }
  }
  ui::script::ClearLog();
  return events;
}

std::string JobBench::SetupValue(const char* key) const {
  char text[200] = "";
  host::GetStringDevice("setup", key, text, sizeof text);
  return text;
}

JobRecord BenchJob(int selector, int kind, int pauses, std::initializer_list<std::pair<int, int>> rows) {
  JobRecord job{};
  job.tool_column_selector = selector;
  // The column is the selector's magnitude: -3 fills column 3, while the job itself keeps -3.
  int t = selector < 0 ? -selector : selector;
  job.pen.tool_kind = kind;
  job.pen.rows[kRowPauseFlags][t] = pauses;
  // Applied last, so a pair naming kRowPauseFlags overrides pauses.
  for (const auto& [row, value] : rows) job.pen.rows[row][t] = value;
  return job;
}

// Keeps the matching lines in order and strips the prefix: "sent: AB" with prefix "sent: " becomes
// "AB".
std::vector<std::string> EventsOf(const std::vector<std::string>& events, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
  }
  return out;
}

int Moves::Move(double dx, double dy, int pen) const {
  // The long variant cuts fractions toward zero, 2.9 to 2 and -2.9 to -2, so tests should choose
  // values with that in mind.
  if (variant == Variant::kLong) return DEV_MovePlotterlong(static_cast<int32_t>(dx), static_cast<int32_t>(dy), 0, pen);
  return DEV_MovePlotterDbl(dx, dy, 0, pen);
}

int Moves::Arc(double ex, double ey, double cx, double cy, double sweep) const {
  if (variant == Variant::kLong) {
    ArcRecord arc{};
    arc.EndX = static_cast<int32_t>(ex);
    arc.EndY = static_cast<int32_t>(ey);
    arc.CenterX = static_cast<int32_t>(cx);
    arc.CenterY = static_cast<int32_t>(cy);
    // Sweep stays a double even in the long record; only the coordinates are cut.
    arc.Sweep = sweep;
    return DEV_SendArc(&arc, 0);
  }
  ArcRecordDbl arc{};
  arc.EndX = ex;
  arc.EndY = ey;
  arc.CenterX = cx;
  arc.CenterY = cy;
  arc.Sweep = sweep;
  return DEV_SendArcDbl(&arc, 0);
}

int Moves::Move3d(double dx, double dy, double dz, double w) const {
  if (variant == Variant::kLong) {
    return DEV_Move3d(static_cast<int32_t>(dx), static_cast<int32_t>(dy), static_cast<int32_t>(dz),
                      static_cast<int32_t>(w));
  }
  return DEV_Move3dDbl(dx, dy, dz, w);
}

int Moves::ChangeDepth(double depth) const {
  if (variant == Variant::kLong) return DEV_ChangeDepth(0, 0, static_cast<int32_t>(depth));
  return DEV_ChangeDepthDbl(0, 0, depth);
}

int Moves::Home(double x, double y, double z) const {
  if (variant == Variant::kLong) {
    return DEV_Home(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
  }
  return DEV_HomeDbl(x, y, z);
}

namespace {

std::string KeyOf(const std::string& line) {
  // Without an equals sign find returns npos and the whole line becomes the key, as for a section
  // header. Spaces are kept, so "A =1" and "A=1" have different keys.
  std::string key = line.substr(0, line.find('='));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Overrides base lines by key, ignoring case, and appends keys not found. Base "A=1", "B=2" with
// extra "b=3", "C=4" gives "A=1", "b=3", "C=4". Sections are not tracked, so equal keys in
// different sections would all be replaced.
std::string MergeIniLines(const std::string& base, const std::string& extra) {
  std::vector<std::string> lines = LinesOf(base);
  for (const std::string& e : LinesOf(extra)) {
    bool replaced = false;
    for (std::string& b : lines) {
      if (KeyOf(b) == KeyOf(e)) {
        b = e;
        replaced = true;
      }
    }
    // An appended line joins the list being searched, so a later extra line with the same key
    // replaces it.
    if (!replaced) lines.push_back(e);
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}
