// tesout: plots designs through the output-driver library on the substitute
// host. Exit status 0 on success, 1 when the job failed or was aborted, 2 for
// usage errors.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/tesout/abort_signals.h"
#include "apps/tesout/check_device.h"
#include "apps/tesout/formats/design_format.h"
#include "apps/tesout/message_text.h"
#include "apps/tesout/plot_job.h"

namespace {

const char kUsage[] =
    "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] [--format F] DESIGN\n"
    "       tesout devices [--base DIR]\n"
    "       tesout check-device [--base DIR] [--device N]\n";

const char kPlotUsage[] =
    "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] [--format F] DESIGN\n"
    "Plots DESIGN (a text design, SVG, DXF or HPGL file) on a device of the base directory.\n"
    "  --base DIR     the base directory (default: ~/.config/tesout, else the example base)\n"
    "  --device N     the device to use (default: the one in use)\n"
    "  --output PATH  write the commands to PATH (- for standard output) instead of the device's port\n"
    "  --force        plot even when the device's command templates have faults\n"
    "  --format F     read DESIGN as svg, dxf, hpgl or tsd (default: by its extension, else its content)\n"
    "  --units U      a DXF design's unit: mm, cm, m, in or ft (default: the file's, else mm)\n"
    "  --hpgl-units N an HPGL design's plotter units per inch (default 1016)\n";

const char kDevicesUsage[] =
    "usage: tesout devices [--base DIR]\n"
    "Lists the installed devices with their port and driver; * marks the one in use.\n"
    "  --base DIR     the base directory (default: ~/.config/tesout, else the example base)\n";

const char kCheckDeviceUsage[] =
    "usage: tesout check-device [--base DIR] [--device N]\n"
    "Checks a device's settings file: every key read, unknown keys, values out of range and\n"
    "command templates with faults, as file:line messages; exit status 1 when any is an error.\n"
    "  --base DIR     the base directory (default: ~/.config/tesout, else the example base)\n"
    "  --device N     the device to check (default: the one in use)\n";

// One message line on stderr; what it quotes from outside is escaped.
void Say(const std::string& text) { std::fprintf(stderr, "tesout: %s\n", EscapeForTerminal(text).c_str()); }

// The user's base directory, else the example base shipped with the program.
std::string DefaultBase() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string user = config != nullptr && *config ? std::string(config) + "/tesout"
                                                  : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config/tesout";
  if (access((user + "/tesmira5.ini").c_str(), R_OK) == 0) return user;
#ifdef TES_EXAMPLE_BASE
  return TES_EXAMPLE_BASE;
#else
  return user;
#endif
}

int Usage(const char* problem) {
  if (problem != nullptr) Say(problem);
  std::fputs(kUsage, stderr);
  return 2;
}

bool ParseDevice(const char* text, int* device) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 0 || n > 9999) return false;
  *device = static_cast<int>(n);
  return true;
}

bool ParseUnitsPerInch(const char* text, double* units) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(v >= 1 && v <= 100000)) return false;
  *units = v;
  return true;
}

// Standard output must have taken everything (a full disk, a closed pipe):
// else the command fails.
int FinishStandardOutput(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Say(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(nullptr);
  std::string command = argv[1];
  if (command == "-h" || command == "--help") {
    std::fputs(kUsage, stdout);
    return FinishStandardOutput(0);
  }
  PlotOptions options;
  options.base_dir = DefaultBase();
  DesignReadOptions read_options;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--help" || a == "-h") && (command == "plot" || command == "devices" || command == "check-device")) {
      std::fputs(command == "plot" ? kPlotUsage : command == "devices" ? kDevicesUsage : kCheckDeviceUsage, stdout);
      return FinishStandardOutput(0);
    }
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    if (a == "--base") {
      const char* v = value("--base");
      if (v == nullptr) return Usage("--base needs a directory");
      options.base_dir = v;
    } else if (a == "--device") {
      const char* v = value("--device");
      if (v == nullptr || !ParseDevice(v, &options.device)) return Usage("--device needs a device number");
    } else if (a == "--output") {
      const char* v = value("--output");
      if (v == nullptr || *v == '\0') return Usage("--output needs a file path");
      options.output = v;
    } else if (a == "--force") {
      options.force = true;
    } else if (a == "--format") {
      const char* v = value("--format");
      if (v == nullptr || !ParseDesignFormat(v, &read_options.format)) return Usage("--format needs svg, dxf, hpgl or tsd");
    } else if (a == "--units") {
      const char* v = value("--units");
      if (v == nullptr || !ParseLengthUnit(v, &read_options.dxf_unit_cm)) return Usage("--units needs mm, cm, m, in or ft");
    } else if (a == "--hpgl-units") {
      const char* v = value("--hpgl-units");
      if (v == nullptr || !ParseUnitsPerInch(v, &read_options.hpgl_units_per_inch)) {
        return Usage("--hpgl-units needs plotter units per inch (1 to 100000)");
      }
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else if (options.design.empty()) {
      options.design = a;
    } else {
      return Usage("only one design can be plotted at a time");
    }
  }
  std::string error;
  if (command == "devices") {
    if (!options.design.empty()) return Usage("devices takes no design");
    int status = ListDevices(options.base_dir, stdout, &error);
    if (status != 0) Say(error);
    return FinishStandardOutput(status);
  }
  if (command == "check-device") {
    if (!options.design.empty()) return Usage("check-device takes no design");
    int status = CheckDevice(options.base_dir, options.device, stdout, &error);
    if (status != 0 && !error.empty()) Say(error);
    return FinishStandardOutput(status);
  }
  if (command != "plot") return Usage(("unknown command " + command).c_str());
  if (options.design.empty()) return Usage("plot needs a design");
  options.progress = isatty(STDERR_FILENO) != 0;
  SetDesignReadOptions(read_options);
  InstallAbortSignals();
  int status = RunPlot(options, &error);
  if (status != 0 && AbortSignal() != 0) {
    Say(std::string("the job was aborted by ") + AbortSignalName(AbortSignal()));
  } else if (status != 0) {
    Say(error);
  } else if (!LastJobDestination().empty()) {
    Say((options.output.empty() ? "output sent to " : "output written to ") + LastJobDestination());
  }
  return status;
}
