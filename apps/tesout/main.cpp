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
#include "apps/tesout/dialogs_command.h"
#include "apps/tesout/message_text.h"
#include "apps/tesout/plot_job.h"
#include "platform/ui/backend_choice.h"

namespace {

const char kUsage[] =
    "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] DESIGN\n"
    "       tesout devices [--base DIR]\n"
    "       tesout check-device [--base DIR] [--device N]\n"
    "       tesout dialogs --png DIR [--base DIR]\n"
    "plot takes --ui headless|gui: no windows, or real ones on the display (see plot --help).\n";

const char kDialogsUsage[] =
    "usage: tesout dialogs --png DIR [--base DIR]\n"
    "Writes a picture of every dialog of the library, filled with example contents, to\n"
    "DIR/<template>.png, drawn by the GUI on Qt's offscreen platform (no display needed).\n"
    "  --png DIR      the folder for the pictures (made when missing)\n"
    "  --base DIR     the base directory whose translations the dialogs show\n";

const char kPlotUsage[] =
    "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] DESIGN\n"
    "Plots DESIGN on a device of the base directory.\n"
    "  --base DIR     the base directory (default: ~/.config/tesout, else the example base)\n"
    "  --device N     the device to use (default: the one in use)\n"
    "  --output PATH  write the commands to PATH (- for standard output) instead of the device's port\n"
    "  --force        plot even when the device's command templates have faults\n"
    "  --ui MODE      headless (no windows: boxes answered by TESOUT_ANSWERS) or gui (real\n"
    "                 windows; needs a display); default: TESOUT_UI, else gui when there is a display\n";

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
  std::string ui_mode;
  std::string png_dir;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--help" || a == "-h") &&
        (command == "plot" || command == "devices" || command == "check-device" || command == "dialogs")) {
      std::fputs(command == "plot"      ? kPlotUsage
                 : command == "devices" ? kDevicesUsage
                 : command == "dialogs" ? kDialogsUsage
                                        : kCheckDeviceUsage,
                 stdout);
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
    } else if (a == "--ui") {
      const char* v = value("--ui");
      if (v == nullptr || (std::strcmp(v, "headless") != 0 && std::strcmp(v, "gui") != 0)) {
        return Usage("--ui needs headless or gui");
      }
      ui_mode = v;
    } else if (a == "--png" && command == "dialogs") {
      const char* v = value("--png");
      if (v == nullptr || *v == '\0') return Usage("--png needs a folder");
      png_dir = v;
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
  if (command == "dialogs") {
    if (png_dir.empty()) return Usage("dialogs needs --png DIR");
    if (!options.design.empty()) return Usage("dialogs takes no design");
    int status = RenderDialogPictures(options.base_dir, png_dir, &error);
    if (status != 0) Say(error);
    return FinishStandardOutput(status);
  }
  if (command != "plot") return Usage(("unknown command " + command).c_str());
  if (options.design.empty()) return Usage("plot needs a design");
  if (!ui::ChooseBackend(ui_mode, &error)) {
    Say(error);
    return 2;
  }
  options.progress = isatty(STDERR_FILENO) != 0;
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
