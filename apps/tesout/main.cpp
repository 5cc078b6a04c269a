// tesout: plots designs through the output-driver library on the substitute
// host. Exit status 0 on success, 1 when the job failed or was aborted, 2 for
// usage errors.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pipeline/abort_signals.h"
#include "apps/tesout/check_device.h"
#include "apps/tesout/dialog_script.h"
#include "apps/tesout/device_talk.h"
#include "apps/tesout/dialogs_command.h"
#include "pipeline/formats/design_format.h"
#include "platform/ui/terminal_text.h"
#include "apps/tesout/nc_command.h"
#include "pipeline/plot_job.h"
#include "apps/tesout/setup_command.h"
#include "apps/tesout/tools_command.h"
#include "platform/ui/backend_choice.h"

namespace {

const char kUsage[] =
    "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] [--dialog] [--format F] DESIGN\n"
    "                   (and the job options before DESIGN: tesout plot --help)\n"
    "       tesout setup [--base DIR] [--device N]\n"
    "       tesout devices [--base DIR]\n"
    "       tesout check-device [--base DIR] [--device N]\n"
    "       tesout tools [--base DIR] list | show N | add \"NAME\" TYPE D1 H1 D2 H2 [--turret T] | remove N\n"
    "       tesout tools [--base DIR] width N DEPTH | passes N DEPTH\n"
    "       tesout nc record|list|delete|insert|edit|save|send|picture|show ... (tesout nc --help)\n"
    "       tesout query [--base DIR] [--device N] page|id|model|error|factors|position\n"
    "       tesout capture [--base DIR] [--device N] [--type raw|a|b|b32] [--seconds S] [--to-design] OUTFILE\n"
    "       tesout dialogs --png DIR [--base DIR]\n"
    "plot takes --ui headless|gui: no windows, or real ones on the display (see plot --help).\n";

const char kDialogsUsage[] =
    "usage: tesout dialogs --png DIR [--base DIR]\n"
    "Writes a picture of every dialog of the library, filled with example contents, to\n"
    "DIR/<template>.png, drawn by the GUI on Qt's offscreen platform (no display needed).\n"
    "  --png DIR      the folder for the pictures (made when missing)\n"
    "  --base DIR     the base directory whose translations the dialogs show\n";

const char kPlotUsage[] =
    "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] [--dialog] [--format F] DESIGN\n"
    "Plots DESIGN (a text design, SVG, DXF or HPGL file) on a device of the base directory.\n"
    "  --base DIR     the base directory (default: ~/.config/tesout, else the example base)\n"
    "  --device N     the device to use (default: the one in use)\n"
    "  --output PATH  write the commands to PATH (- for standard output) instead of the device's port\n"
    "  --force        plot even when the device's command templates have faults\n"
    "  --format F     read DESIGN as svg, dxf, hpgl or tsd (default: by its extension, else its content)\n"
    "  --units U      a DXF design's unit: mm, cm, m, in or ft (default: the file's, else mm)\n"
    "  --hpgl-units N an HPGL design's plotter units per inch (default 1016)\n"
    "  --dialog       set the job up in the Plot dialog first (answers from TESOUT_SCRIPT)\n"
    "  --ui MODE      headless (no windows: boxes answered by TESOUT_ANSWERS) or gui (real\n"
    "                 windows; needs a display); default: TESOUT_UI, else gui when there is a display\n";

const char kSetupUsage[] =
    "usage: tesout setup [--base DIR] [--device N]\n"
    "Runs the Plotter Setup dialog (answers from TESOUT_SCRIPT); OK stores the settings.\n"
    "  --base DIR     the base directory (default: ~/.config/tesout, else the example base)\n"
    "  --device N     the device the dialog opens on (default: the one in use)\n";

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
void Say(const std::string& text) { std::fprintf(stderr, "tesout: %s\n", ui::EscapeForTerminal(text).c_str()); }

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

// tesout query and tesout capture.
int RunTalk(const std::string& command, int argc, char** argv) {
  TalkOptions options;
  options.base_dir = DefaultBase();
  std::string operand;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--base" && next != nullptr) {
      options.base_dir = argv[++i];
    } else if (a == "--device" && next != nullptr && ParseDevice(next, &options.device)) {
      ++i;
    } else if (command == "capture" && a == "--type" && next != nullptr) {
      options.type = argv[++i];
    } else if (command == "capture" && a == "--seconds" && next != nullptr && ParseDevice(next, &options.seconds)) {
      ++i;
    } else if (command == "capture" && a == "--to-design") {
      options.to_design = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown or incomplete option " + a).c_str());
    } else if (operand.empty()) {
      operand = a;
    } else {
      return Usage((command + " takes one operand").c_str());
    }
  }
  if (operand.empty()) return Usage(command == "query" ? "query needs what to ask" : "capture needs a file");
  std::string error;
  int status = 0;
  if (command == "query") {
    options.what = operand;
    status = RunQuery(options, &error);
  } else {
    options.out_file = operand;
    status = RunCapture(options, &error);
  }
  if (status == 2) return Usage(error.c_str());
  if (status != 0) Say(error);
  return FinishStandardOutput(status);
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage(nullptr);
  std::string command = argv[1];
  if (command == "query" || command == "capture") return RunTalk(command, argc, argv);
  if (command == "-h" || command == "--help") {
    std::fputs(kUsage, stdout);
    return FinishStandardOutput(0);
  }
  if (command == "tools") {
    if (argc == 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
      std::fputs(kToolsUsage, stdout);
      return FinishStandardOutput(0);
    }
    std::string tools_error;
    int status = RunToolsCommand(argc - 2, argv + 2, DefaultBase(), stdout, &tools_error);
    if (status != 0 && !tools_error.empty()) Say(tools_error);
    if (status == 2) std::fputs(kToolsUsage, stderr);
    return FinishStandardOutput(status);
  }
  if (command == "nc") return RunNcCommand(argc - 2, argv + 2, DefaultBase());
  PlotOptions options;
  options.base_dir = DefaultBase();
  std::string ui_mode;
  std::string png_dir;
  DesignReadOptions read_options;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--help" || a == "-h") &&
        (command == "plot" || command == "devices" || command == "check-device" || command == "setup" ||
         command == "dialogs")) {
      if (command == "plot") std::fputs(kPlotUsage, stdout);
      std::fputs(command == "plot"      ? kPlotChoicesHelp
                 : command == "devices" ? kDevicesUsage
                 : command == "setup"   ? kSetupUsage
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
    if (command == "plot") {
      std::string choice_error;
      int taken = ParsePlotChoice(argc, argv, &i, &options.choices, &choice_error);
      if (taken < 0) return Usage(choice_error.c_str());
      if (taken > 0) continue;
    }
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
    } else if (a == "--dialog" && command == "plot") {
      options.dialog = true;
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
  const char* script = std::getenv("TESOUT_SCRIPT");
  if (script != nullptr && *script != '\0' && !QueueDialogScript(script, &error)) return Usage(error.c_str());
  if (command == "setup") {
    if (!options.design.empty()) return Usage("setup takes no design");
    int status = RunSetupCommand(options.base_dir, options.device, &error);
    if (status != 0) Say(error);
    return status;
  }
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
