// The table of tesout's commands and the run of a command line through it.
// A new command is a row here: its name, operands, summary, options and the
// function that runs it on what the parser read.
#include "apps/tesout/commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/tesout/check_device.h"
#include "apps/tesout/desktop_window.h"
#include "apps/tesout/device_talk.h"
#include "apps/tesout/dialog_script.h"
#include "apps/tesout/dialogs_command.h"
#include "apps/tesout/nc_command.h"
#include "apps/tesout/setup_command.h"
#include "apps/tesout/spool_command.h"
#include "apps/tesout/tools_command.h"
#include "apps/tesout/user_base.h"
#include "pipeline/abort_signals.h"
#include "pipeline/formats/design_format.h"
#include "pipeline/plot_job.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/terminal_text.h"

#ifndef TES_VERSION
#define TES_VERSION "unknown"
#endif

namespace {

// One message line on stderr; what it quotes from outside is escaped.
void Say(const std::string& text) { std::fprintf(stderr, "tesout: %s\n", ui::EscapeForTerminal(text).c_str()); }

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

bool ParseWhole(const std::string& text, long maximum, int* value) {
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || n < 0 || n > maximum) return false;
  *value = static_cast<int>(n);
  return true;
}

int Whole(const std::string& text) {
  int value = -1;
  ParseWhole(text, 999999, &value);
  return value;
}

bool IsDeviceNumber(const std::string& text) {
  int device = 0;
  return ParseWhole(text, 9999, &device);
}

bool IsSeconds(const std::string& text) { return IsDeviceNumber(text); }

bool IsCount(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0' && n >= 0 && errno == 0;
}

bool IsNotEmpty(const std::string& text) { return !text.empty(); }

bool IsUiMode(const std::string& text) { return text == "headless" || text == "gui"; }

// A window size "WxH" in pixels, from 200x150 to 10000x10000.
bool ParseWindowSize(const std::string& text, int* width, int* height) {
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 200 || h < 150 || w > 10000 || h > 10000) {
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

bool IsWindowSize(const std::string& text) {
  int w = 0, h = 0;
  return ParseWindowSize(text, &w, &h);
}

bool ParseUnitsPerInch(const std::string& text, double* units) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(v >= 1 && v <= 100000)) return false;
  *units = v;
  return true;
}

bool IsUnitsPerInch(const std::string& text) {
  double units = 0;
  return ParseUnitsPerInch(text, &units);
}

bool IsDesignFormat(const std::string& text) {
  DesignFormat format{};
  return ParseDesignFormat(text, &format);
}

bool IsLayerDepths(const std::string& text) {
  std::map<std::string, double> depths;
  return ParseLayerDepths(text, &depths);
}

bool IsLengthUnit(const std::string& text) {
  double unit_cm = 0;
  return ParseLengthUnit(text, &unit_cm);
}

const CommandOption kBase{"--base", "DIR", "the base directory (default: your own, see tesout init --help)",
                          "--base needs a directory"};

// The base directory the command names, else the user's own (made on
// first use; one line says so).
std::string BaseOf(const CommandArguments& arguments) {
  return arguments.Has("--base") ? arguments.Value("--base") : DefaultBase();
}

CommandOption Device(const char* help) { return {"--device", "N", help, "--device needs a device number", IsDeviceNumber}; }

// The TESOUT_SCRIPT, queued for the dialogs the command opens; false with
// *problem when it cannot be read.
bool QueueScript(std::string* problem) {
  const char* script = std::getenv("TESOUT_SCRIPT");
  return script == nullptr || *script == '\0' || QueueDialogScript(script, problem);
}

int NoOperands(const CommandArguments& arguments, const char* name, std::string* error) {
  if (arguments.operands.empty()) return 0;
  *error = std::string(name) + " takes no design";
  return 2;
}

int RunPlotCommand(const CommandArguments& arguments, std::string* error) {
  PlotOptions options;
  options.device = arguments.Has("--device") ? Whole(arguments.Value("--device")) : kDeviceInUse;
  options.output = arguments.Value("--output");
  options.force = arguments.Has("--force");
  options.dialog = arguments.Has("--dialog");
  for (const PlotChoiceOption& choice : PlotChoiceOptions()) {
    if (arguments.Has(choice.name) && !SetPlotChoice(choice.name, arguments.Value(choice.name), &options.choices, error)) {
      return 2;
    }
  }
  DesignReadOptions read_options;
  if (arguments.Has("--format")) ParseDesignFormat(arguments.Value("--format"), &read_options.format);
  if (arguments.Has("--units")) ParseLengthUnit(arguments.Value("--units"), &read_options.dxf_unit_cm);
  if (arguments.Has("--layer-depth")) ParseLayerDepths(arguments.Value("--layer-depth"), &read_options.layer_depth_cm);
  if (arguments.Has("--hpgl-units")) ParseUnitsPerInch(arguments.Value("--hpgl-units"), &read_options.hpgl_units_per_inch);
  if (arguments.operands.size() > 1) *error = "only one design can be plotted at a time";
  if (arguments.operands.empty()) *error = "plot needs a design";
  if (!error->empty() || !QueueScript(error)) return 2;
  options.design = arguments.operands[0];
  if (!ui::ChooseBackend(arguments.Value("--ui"), error)) {
    Say(*error);
    error->clear();
    return 2;
  }
  options.base_dir = BaseOf(arguments);
  options.progress = isatty(STDERR_FILENO) != 0;
  SetDesignReadOptions(read_options);
  InstallAbortSignals();
  int status = RunPlot(options, error);
  if (status != 0 && AbortSignal() != 0) {
    *error = std::string("the job was aborted by ") + AbortSignalName(AbortSignal());
  } else if (status == 0 && !LastJobDestination().empty()) {
    // A spooled job has only reached its spool file: its name is what
    // tesout spool shows, and --wait waits for the spooler to send it.
    const bool spooled = options.output.empty() && LastJobDestination().rfind("the spooler", 0) == 0;
    Say((options.output.empty() ? "output sent to " : "output written to ") + LastJobDestination() +
        (spooled ? " as " + LastSpooledJobName() : ""));
    if (spooled && arguments.Has("--wait")) status = WaitForSpooledJob(options.base_dir, error);
  }
  return status;
}

int RunSetup(const CommandArguments& arguments, std::string* error) {
  if (int status = NoOperands(arguments, "setup", error); status != 0) return status;
  if (!QueueScript(error)) return 2;
  if (!ui::ChooseBackend(arguments.Value("--ui"), error)) return 2;
  int device = arguments.Has("--device") ? Whole(arguments.Value("--device")) : -1;
  return RunSetupCommand(BaseOf(arguments), device, error);
}

int RunDevices(const CommandArguments& arguments, std::string* error) {
  if (int status = NoOperands(arguments, "devices", error); status != 0) return status;
  return FinishStandardOutput(ListDevices(BaseOf(arguments), stdout, error));
}

int RunCheckDevice(const CommandArguments& arguments, std::string* error) {
  if (int status = NoOperands(arguments, "check-device", error); status != 0) return status;
  int device = arguments.Has("--device") ? Whole(arguments.Value("--device")) : -1;
  return FinishStandardOutput(CheckDevice(BaseOf(arguments), device, stdout, error));
}

int RunDialogs(const CommandArguments& arguments, std::string* error) {
  if (int status = NoOperands(arguments, "dialogs", error); status != 0) return status;
  return FinishStandardOutput(RenderDialogPictures(BaseOf(arguments), arguments.Value("--png"), error));
}

int RunGui(const CommandArguments& arguments, std::string* error) {
  if (arguments.operands.size() > 1) {
    *error = "gui opens one design";
    return 2;
  }
  if (!QueueScript(error)) return 2;
  DesktopOptions options;
  options.base_dir = BaseOf(arguments);
  options.device = arguments.Has("--device") ? Whole(arguments.Value("--device")) : kDeviceInUse;
  options.output = arguments.Value("--output");
  options.ui_mode = arguments.Value("--ui");
  options.png = arguments.Value("--png");
  if (arguments.Has("--size")) ParseWindowSize(arguments.Value("--size"), &options.width, &options.height);
  if (!arguments.operands.empty()) options.design = arguments.operands[0];
  InstallAbortSignals();
  return FinishStandardOutput(RunDesktop(options, error));
}

TalkOptions TalkOptionsOf(const CommandArguments& arguments) {
  TalkOptions options;
  options.base_dir = BaseOf(arguments);
  if (arguments.Has("--device")) options.device = Whole(arguments.Value("--device"));
  options.type = arguments.Value("--type", options.type);
  if (arguments.Has("--seconds")) options.seconds = Whole(arguments.Value("--seconds"));
  options.to_design = arguments.Has("--to-design");
  return options;
}

int RunQueryCommand(const CommandArguments& arguments, std::string* error) {
  if (arguments.operands.empty()) *error = "query needs what to ask";
  if (arguments.operands.size() > 1) *error = "query takes one operand";
  if (!error->empty()) return 2;
  TalkOptions options = TalkOptionsOf(arguments);
  options.what = arguments.operands[0];
  return FinishStandardOutput(RunQuery(options, error));
}

int RunCaptureCommand(const CommandArguments& arguments, std::string* error) {
  if (arguments.operands.empty()) *error = "capture needs a file";
  if (arguments.operands.size() > 1) *error = "capture takes one operand";
  if (!error->empty()) return 2;
  TalkOptions options = TalkOptionsOf(arguments);
  options.out_file = arguments.operands[0];
  return FinishStandardOutput(RunCapture(options, error));
}

int RunTools(const CommandArguments& arguments, std::string* error) {
  return FinishStandardOutput(RunToolsCommand(arguments, BaseOf(arguments), stdout, error));
}

int RunNc(const CommandArguments& arguments, std::string* error) {
  return RunNcCommand(arguments, BaseOf(arguments), error);
}

int RunSpool(const CommandArguments& arguments, std::string* error) {
  const std::string spool_dir = arguments.Value("--spool-dir");
  const std::string base = spool_dir.empty() ? BaseOf(arguments) : "";
  return FinishStandardOutput(RunSpoolCommand(arguments.operands, base, spool_dir, stdout, error));
}

int RunInit(const CommandArguments& arguments, std::string* error) {
  std::string note;
  int status = InitBase(arguments.operands, &note);
  if (status == 2) {
    *error = note;
  } else if (!note.empty()) {
    Say(note);
  }
  return status;
}

// The plot command's options: its own, then the job options.
std::vector<CommandOption> PlotOptionsWithChoices(std::vector<CommandOption> options) {
  for (const PlotChoiceOption& c : PlotChoiceOptions()) {
    CommandOption option{c.name, c.value, c.help, c.needs};
    option.inline_value = c.inline_value;
    options.push_back(option);
  }
  return options;
}

const std::vector<Command>& Table() {
  static const std::vector<Command> table = {
      {"plot", "DESIGN",
       "Plots DESIGN (a text design, SVG, DXF or HPGL file) on a device of the base directory.\n"
       "The design is placed with the lower-left corner of what it draws at the job's origin,\n"
       "whatever its own coordinates. To keep them, set X move and Y move in the Plot dialog\n"
       "(--dialog; Save Default keeps them) to the lower-left corner of the design's drawing.\n",
       PlotOptionsWithChoices({kBase, Device("the device to use (default: the one in use)"),
        {"--output", "PATH", "write the commands to PATH (- for standard output) instead of the device's port",
         "--output needs a file path", IsNotEmpty},
        {"--force", nullptr, "plot even when the device's command templates have faults", nullptr},
        {"--wait", nullptr,
         "a spooled job: wait until the spooler has sent it (exit status 0) or its sending\n"
         "failed (exit status 1, with the reason)", nullptr},
        {"--dialog", nullptr, "set the job up in the Plot dialog first (answers from TESOUT_SCRIPT)", nullptr},
        {"--format", "F", "read DESIGN as svg, dxf, hpgl or tsd (default: by its extension, else its content)",
         "--format needs svg, dxf, hpgl or tsd", IsDesignFormat},
        {"--units", "U", "a DXF design's unit: mm, cm, m, in or ft (default: the file's, else mm)",
         "--units needs mm, cm, m, in or ft", IsLengthUnit},
        {"--hpgl-units", "N", "an HPGL design's plotter units per inch (default 1016)",
         "--hpgl-units needs plotter units per inch (1 to 100000)", IsUnitsPerInch},
        {"--layer-depth", "NAME=D,...", "cut each named layer (DXF layer, SVG colour, layer number) D mm deep",
         "--layer-depth needs NAME=D pairs, D in mm from 0 to 1000", IsLayerDepths},
        {"--ui", "MODE",
         "headless (no windows: boxes answered by TESOUT_ANSWERS) or gui (real\n"
         "windows; needs a display that answers, else exit status 2); default: TESOUT_UI,\n"
         "else gui when there is a display",
         "--ui needs headless or gui", IsUiMode}}),
       RunPlotCommand},
      {"setup", "", "Runs the Plotter Setup dialog (answers from TESOUT_SCRIPT); OK stores the settings.\n",
       {kBase, Device("the device the dialog opens on (default: the one in use)"),
        {"--ui", "MODE", "headless (answers from TESOUT_SCRIPT) or gui; as for plot", "--ui needs headless or gui",
         IsUiMode}},
       RunSetup},
      {"devices", "", "Lists the installed devices with their port and driver; * marks the one in use.\n",
       {kBase},
       RunDevices},
      {"check-device", "",
       "Checks a device's settings file: every key read, unknown keys, values out of range and\n"
       "command templates with faults, as file:line messages; exit status 1 when any is an error.\n",
       {kBase, Device("the device to check (default: the one in use)")},
       RunCheckDevice},
      {"tools", "",
       "The router tool library. Lengths are in the user's unit; for the angle types\n"
       "(11, 12, 15, 16, 17) H2 is the included angle in degrees. Types: 10 end mill,\n"
       "11 V-bit, 12 conical, 13 double conical, 14 round, 15 round bottom,\n"
       "16 flat bottom, 17 engraver.\n",
       {kBase, {"--turret", "T", "add: the tool's turret position, 0 to 32000", "--turret needs a number from 0 to 32000", IsTurret}},
       RunTools,
       {"[--base DIR] list", "[--base DIR] show N", "[--base DIR] add \"NAME\" TYPE D1 H1 D2 H2 [--turret T]",
        "[--base DIR] remove N", "[--base DIR] width N DEPTH", "[--base DIR] passes N DEPTH"},
       true},
      {"nc", "",
       "The NC output manager on the base directory's recording: record a design, list, delete,\n"
       "insert and edit its commands, save or send the stream, draw it, or show the manager's windows.\n",
       {kBase, Device("the device (default: the one in use)"),
        {"--from", "N", "save, send, list: start at line N", "--from needs a line number", IsCount},
        {"--count", "K", "list: at most K lines", "--count needs a number of lines", IsCount},
        {"--upto", "N", "picture: draw up to line N", "--upto needs a line number", IsCount},
        {"--output", "PATH", "send: to PATH instead of the device's port", "--output needs a file path", IsNotEmpty},
        {"--ui", "MODE", "show: headless or gui", "--ui needs headless or gui", IsUiMode},
        {"--up", nullptr, "insert line: a move with the pen up", nullptr}},
       RunNc,
       {"record [--base DIR] [--device N] DESIGN", "list [--base DIR] [--device N] [--from N] [--count K]",
        "delete [--base DIR] [--device N] N",
        "insert [--base DIR] [--device N] N line X Y [Z] [--up] | arc X Y ANGLE | line3d X Y Z | text COMMAND",
        "edit [--base DIR] [--device N] N X Y [Z|ANGLE]", "save [--base DIR] [--device N] [--from N] FILE.nc",
        "send [--base DIR] [--device N] [--from N] [--output PATH]",
        "picture [--base DIR] [--device N] [--upto N] FILE.png", "show [--base DIR] [--device N] [--ui headless|gui]"},
       true},
      {"query", "page|id|model|error|factors|position",
       "Asks the device one question of its [Interrogation] settings on its serial port and prints the answer.\n",
       {kBase, Device("the device to ask (default: the one in use)")},
       RunQueryCommand},
      {"capture", "OUTFILE",
       "Stores what the device sends on its serial port until Ctrl-C or --seconds.\n",
       {kBase, Device("the device to listen to (default: the one in use)"),
        {"--type", "raw|a|b|b32", "raw bytes, or the points of protocol A, B or B after 32 bytes (default raw)",
         "--type needs raw, a, b or b32"},
        {"--seconds", "S", "stop after S seconds (0 to 9999; default: at Ctrl-C only)",
         "--seconds needs a number of seconds from 0 to 9999", IsSeconds},
        {"--to-design", nullptr, "write the points as a design that can be cut again", nullptr}},
       RunCaptureCommand},
      {"spool", "",
       "The spooled jobs of the base directory (its local spool folder and every device's remote\n"
       "one) with their state: waiting, sending, sent or failed, with the reason. retry sends a\n"
       "failed job again; cancel takes a waiting job out (one being sent stops), or removes a failed one.\n",
       {kBase, {"--spool-dir", "DIR", "the jobs of DIR alone", "--spool-dir needs a folder", IsNotEmpty}},
       RunSpool,
       {"[--base DIR] [--spool-dir DIR] list", "[--base DIR] [--spool-dir DIR] show JOB",
        "[--base DIR] [--spool-dir DIR] retry JOB", "[--base DIR] [--spool-dir DIR] cancel JOB"}},
      {"dialogs", "",
       "Writes a picture of every dialog of the library, filled with example contents, to\n"
       "DIR/<template>.png, drawn by the GUI on Qt's offscreen platform (no display needed).\n",
       {{"--png", "DIR", "the folder for the pictures (made when missing)", "--png needs a folder", IsNotEmpty, true},
        {"--base", "DIR", "the base directory whose translations the dialogs show", "--base needs a directory"}},
       RunDialogs},
      {"gui", "[DESIGN]",
       "Opens the main window: the device's page with the design as the job places it, and the job's\n"
       "commands (Open, the recent designs, the device, Setup, Plot options, Cut, Stop, Jog,\n"
       "NC manager, Tools and the library's other dialogs).\n",
       {kBase, Device("the job's device (default: the one in use)"),
        {"--output", "PATH", "every cut writes to PATH instead of the device's port", "--output needs a file path",
         IsNotEmpty},
        {"--ui", "MODE", "headless (a TESOUT_SCRIPT drives it) or gui; as for plot", "--ui needs headless or gui",
         IsUiMode},
        {"--png", "FILE", "draw the window on Qt's offscreen platform into FILE and exit", "--png needs a file",
         IsNotEmpty},
        {"--size", "WxH", "the window's size in pixels (default 1100x760)", "--size needs WIDTHxHEIGHT in pixels",
         IsWindowSize}},
       RunGui},
      {"init", "[DIR]",
       "Makes DIR a base directory of your own: a copy of the example base shipped with tesout\n"
       "(its application settings, devices and designs), to edit and plot from. Files DIR holds\n"
       "already are kept; a DIR that holds a base directory (tesmira5.ini) is left alone.\n"
       "DIR defaults to $XDG_CONFIG_HOME/tesout, else ~/.config/tesout: the base every command\n"
       "uses without --base, which the first such command makes when it is missing.\n",
       {},
       RunInit},
  };
  return table;
}

// Every command's usage lines, the first after "usage: ".
std::string OverallUsage() {
  std::string usage;
  for (const Command& command : Table()) {
    for (const std::string& line : CommandSynopsis(command)) usage += (usage.empty() ? "usage: " : "       ") + line + "\n";
  }
  usage += "       tesout --version\n";
  return usage + "tesout COMMAND --help describes a command and its options.\n";
}

int UsageError(const std::string& problem, const std::string& usage) {
  if (!problem.empty()) Say(problem);
  std::fputs(usage.c_str(), stderr);
  return 2;
}

}  // namespace

const std::vector<Command>& TesoutCommands() { return Table(); }

const Command* FindTesoutCommand(const std::string& name) {
  for (const Command& command : Table()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

std::string DefaultBase() {
  std::string note;
  std::string base = UsersOwnBase(&note);
  if (!note.empty()) Say(note);
  return base;
}

int RunTesout(int argc, char** argv) {
  if (argc < 2) return UsageError("", OverallUsage());
  const std::string name = argv[1];
  if (name == "-h" || name == "--help") {
    std::fputs(OverallUsage().c_str(), stdout);
    return FinishStandardOutput(0);
  }
  if (name == "--version") {
    std::fputs("tesout " TES_VERSION "\n", stdout);
    return FinishStandardOutput(0);
  }
  const Command* command = FindTesoutCommand(name);
  if (command == nullptr) return UsageError("unknown command " + name, OverallUsage());
  CommandArguments arguments;
  std::string error;
  switch (ParseCommandLine(*command, argc - 2, argv + 2, &arguments, &error)) {
    case ParseOutcome::kHelp:
      std::fputs(CommandHelp(*command).c_str(), stdout);
      return FinishStandardOutput(0);
    case ParseOutcome::kProblem:
      return UsageError(error, CommandHelp(*command));
    case ParseOutcome::kRun:
      break;
  }
  int status = command->run(arguments, &error);
  if (status == 2) {
    if (!error.empty()) return UsageError(error, CommandHelp(*command));
  } else if (status != 0 && !error.empty()) {
    Say(error);
  }
  return status;
}
