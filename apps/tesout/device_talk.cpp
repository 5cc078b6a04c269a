#include "apps/tesout/device_talk.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pipeline/abort_signals.h"
#include "platform/files/file_io.h"
#include "platform/ui/terminal_text.h"
#include "tesout/job.h"
#include "tesout/programs.h"
#include "tesout/device_in_use.h"
#include "tesout/host_services.h"
#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"
#include "tesout/output.h"

namespace {

// The host services as the substitute host installed them.
TesHostServices Host() { return substitute::InstalledTable(); }

// Opens the base directory, selects the device and loads its driver.
bool OpenDevice(const TalkOptions& options, std::string* error) {
  *error = substitute::OpenBaseDirectory(options.base_dir.c_str());
  if (!error->empty()) return false;
  const int device = ChosenDevice(options.device, Host());
  if (!substitute::UseDeviceForCommand(device)) {
    *error = "device " + std::to_string(device) + " is not installed";
    TesHostClose();
    return false;
  }
  if (DEV_Load() == 0) {
    *error = "the driver of device " + std::to_string(device) + " cannot be loaded";
    TesHostClose();
    return false;
  }
  return true;
}

void CloseDevice() {
  // The driver goes first, while the host is still open. Notices are taken after that, so any
  // raised by the unloading are printed too.
  DEV_Unload();
  for (const std::string& notice : substitute::TakeNotices()) std::fprintf(stderr, "tesout: %s\n", notice.c_str());
  TesHostClose();
}

int ConfiguredPort() {
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  return head.port;
}

// A device that is talked to must be on a port: one whose output goes to a
// file or a printer queue has nobody to answer.
bool OnAPort(const std::string& command, std::string* error) {
  const int port = ConfiguredPort();
  if (port < 6) return true;
  *error = "the selected device sends its output to " + std::string(port == 6 ? "a file" : "a printer queue") +
           " ([Port Setup] \"Port\"=" + std::to_string(port) + "): " + command +
           " needs a device on a serial port (Port 0-3)";
  return false;
}

// The name is both the word the user gives and the label printed; kind selects the question sent
// and the layout of the answer; key looks up the answer's type and names the question in the
// error.
struct Question {
  const char* name;
  int kind;
  const char* key;
};
constexpr Question kQuestions[] = {
    {"page", kInterrogateHardClip, "HardClip"}, {"id", kInterrogateId, "PlotterId"},
    {"model", kInterrogateModel, "Model"},      {"error", kInterrogateError, "Error"},
    {"factors", kInterrogateFactors, "Factors"}, {"position", kInterrogatePosition, "CurrentPos"},
};

// The answer type says how to read the same raw bytes: 0 as an integer, 1 as a float, 2 as a
// double, anything else as text. Text is cut at kInterrogateTextBytes in case it has no
// terminator, and escaped because it comes from the device and goes to a terminal.
std::string OneValue(const char* key, const char* buffer) {
  int32_t i = 0;
  float f = 0;
  double d = 0;
  switch (TesInterrogationAnswerType(key)) {
    case 0:
      std::memcpy(&i, buffer, sizeof i);
      return std::to_string(i);
    case 1:
      std::memcpy(&f, buffer, sizeof f);
      return std::to_string(f);
    case 2:
      std::memcpy(&d, buffer, sizeof d);
      return std::to_string(d);
    default:
      break;
  }
  return ui::EscapeForTerminal(std::string(buffer, strnlen(buffer, kInterrogateTextBytes)));
}

// At 1016 units per inch, 2540 units print as "2.500 in", or as "63.5 mm" when the host's unit is
// 301. A resolution of zero or less gives "?" instead of a division by it.
std::string InUserUnits(int64_t plotter_units, int resolution) {
  if (resolution <= 0) return "?";
  const bool millimetres = Host().GetUnits() == 301;
  double inches = static_cast<double>(plotter_units) / resolution;
  char text[64];
  std::snprintf(text, sizeof text, millimetres ? "%.1f mm" : "%.3f in", millimetres ? inches * 25.4 : inches);
  return text;
}

// A page answer is two values (the size) or four (the corners of the usable
// page): sizes above zero, corners in order, and no value the scanner held
// at the limits of a 32-bit number (a value that did not fit).
bool UsablePage(const char* buffer, int count) {
  int32_t v[kInterrogateIntegers];
  std::memcpy(v, buffer, sizeof v);
  if (count != 2 && count < 4) return false;
  for (int i = 0; i < std::min(count, static_cast<int>(kInterrogateIntegers)); ++i) {
    if (v[i] == INT32_MAX || v[i] == INT32_MIN) return false;
  }
  return count == 2 ? v[0] > 0 && v[1] > 0 : v[2] > v[0] && v[3] > v[1];
}

void PrintAnswer(const Question& q, const char* buffer, int count) {
  // Copies the full array whatever count says, so the buffer must hold kInterrogateIntegers
  // integers. RunQuery zeroes it beforehand, so values the device did not send read as 0.
  int32_t v[kInterrogateIntegers];
  std::memcpy(v, buffer, sizeof v);
  const int resolution = TesDeviceResolution();
  if (q.kind == kInterrogateHardClip) {
    // Two values are the size; four are the corners of the usable page.
    int64_t w = count >= 4 ? int64_t{v[2]} - v[0] : v[0];
    // Widened before subtracting, since the difference of two 32-bit corners may not fit in 32
    // bits. Corners 100, 200 and 1100, 2200 give 1000 x 2000.
    int64_t h = count >= 4 ? int64_t{v[3]} - v[1] : v[1];
    std::printf("page: %lld x %lld plotter units (%s x %s)\n", static_cast<long long>(w), static_cast<long long>(h),
                InUserUnits(w, resolution).c_str(), InUserUnits(h, resolution).c_str());
  } else if (q.kind == kInterrogatePosition) {
    std::printf("position: %d, %d plotter units (%s, %s)", v[0], v[1], InUserUnits(v[0], resolution).c_str(),
                InUserUnits(v[1], resolution).c_str());
    for (int i = 2; i < count && i < 4; ++i) std::printf(", %d", v[i]);
    std::printf("\n");
  } else if (q.kind == kInterrogateFactors) {
    std::printf("factors:");
    for (int i = 0; i < count && i < 4; ++i) std::printf(" %d", v[i]);
    std::printf("\n");
  } else {
    std::printf("%s: %s\n", q.name, OneValue(q.key, buffer).c_str());
  }
}

// Runs as a signal handler, so it does no more than raise the abort flag.
void StopAtAlarm(int) { SetAbort(1); }

}  // namespace

int RunQuery(const TalkOptions& options, std::string* error) {
  const Question* question = nullptr;
  for (const Question& q : kQuestions) {
    if (options.what == q.name) question = &q;
  }
  if (question == nullptr) {
    *error = "query needs one of page, id, model, error, factors, position";
    return 2;
  }
  if (!OpenDevice(options, error)) return 1;
  char entry[8] = "";
  Host().GetStringDevice("Interrogation", question->key, entry, sizeof entry);
  if (entry[0] == '\0') {
    *error = substitute::SelectedDeviceIniPath() + ": the device's settings have no [Interrogation] \"" +
             question->key + "\" entry: this device cannot be asked for its " + question->name;
    CloseDevice();
    return 1;
  }
  if (!OnAPort("query", error)) {
    CloseDevice();
    return 1;
  }
  alignas(8) char buffer[kInterrogateResultBytes] = {};
  int count = GetPlotterData(ConfiguredPort(), question->kind, buffer);
  if (count > 0 && question->kind == kInterrogateHardClip && !UsablePage(buffer, count)) {
    *error = "the device gave no usable answer";
    count = -1;
  } else if (count > 0) {
    PrintAnswer(*question, buffer, count);
  } else {
    *error = std::string("the device gave no answer to ") + question->key;
  }
  CloseDevice();
  return count > 0 ? 0 : 1;
}

// The number is handed to getlistendata as it is; 0 is free to mean an unknown name. Names must
// match exactly, in lower case.
int CaptureTypeOf(const std::string& name) {
  if (name == "raw") return 3;
  if (name == "a") return 1;
  if (name == "b") return 2;
  if (name == "b32") return 5;
  return 0;
}

bool WritePointsAsDesign(const std::string& records_path, const std::string& design_path, int resolution,
                         std::string* error) {
  std::ifstream in(records_path, std::ios::binary);
  if (!in || resolution <= 0) {
    *error = records_path + ": the captured points cannot be read";
    return false;
  }
  std::ostringstream design;
  design << "# points captured by tesout capture, " << resolution << " plotter units per inch\nunits in\n";
  unsigned char r[12];
  while (in.read(reinterpret_cast<char*>(r), sizeof r)) {
    int32_t v[3];
    for (int i = 0; i < 3; ++i) {
      uint32_t u = uint32_t{r[i * 4]} | uint32_t{r[i * 4 + 1]} << 8 | uint32_t{r[i * 4 + 2]} << 16 |
                   uint32_t{r[i * 4 + 3]} << 24;
      v[i] = static_cast<int32_t>(u);
    }
    char line[96];
    std::snprintf(line, sizeof line, "%s %.6f %.6f\n", v[2] != 0 ? "line" : "move",
                  static_cast<double>(v[0]) / resolution, static_cast<double>(v[1]) / resolution);
    design << line;
  }
  // Written beside it and renamed over it: a link planted at the name is
  // refused, never written through.
  files::Replacement out;
  if (!out.Create(design_path, "tesout-", files::LinkRule::kRefuse, error)) return false;
  const std::string text = design.str();
  if (!files::WriteAll(out.fd(), text.data(), text.size())) {
    *error = design_path + ": the design cannot be written: " + std::strerror(errno);
    return false;
  }
  return out.Commit(error);
}

int RunCapture(const TalkOptions& options, std::string* error) {
  const int type = CaptureTypeOf(options.type);
  if (type == 0) {
    *error = "--type needs raw, a, b or b32";
    return 2;
  }
  if (options.to_design && type == 3) {
    *error = "--to-design needs the points of --type a, b or b32";
    return 2;
  }
  if (!OpenDevice(options, error)) return 1;
  if (!OnAPort("capture", error)) {
    CloseDevice();
    return 1;
  }
  const std::string records = options.to_design ? options.out_file + ".points" : options.out_file;
  InstallAbortSignals();
  int status = 1;
  if (ListenPort(Host().GetWindowHandle(1), ConfiguredPort(), 1) == 1) {
    if (options.seconds > 0) {
      struct sigaction action {};
      action.sa_handler = StopAtAlarm;
      sigaction(SIGALRM, &action, nullptr);
      alarm(static_cast<unsigned>(options.seconds));
    }
    ReassertAbortSignal();
    const int result = getlistendata(records.c_str(), type);
    alarm(0);
    EndListen(Host().GetWindowHandle(1));
    struct stat st {};
    const bool line_gone = result == kCaptureLineGone;
    if ((result == 0 || line_gone) && ::stat(records.c_str(), &st) == 0) {
      const long long size = static_cast<long long>(st.st_size);
      if (type == 3) std::printf("%lld bytes captured\n", size);
      else std::printf("%lld points captured\n", size / 12);
      status = 0;
      if (options.to_design) {
        if (!WritePointsAsDesign(records, options.out_file, TesDeviceResolution(), error)) status = 1;
        ::unlink(records.c_str());
      }
      // The whole records stay; the capture did not end as the user asked.
      if (line_gone) {
        *error = "the device hung up: the capture ended early (" + options.out_file + " holds what came before)";
        status = 1;
      }
    } else {
      *error = options.out_file + ": nothing was captured";
    }
  } else {
    *error = "the device's port cannot be opened for capture";
  }
  CloseDevice();
  return status;
}
