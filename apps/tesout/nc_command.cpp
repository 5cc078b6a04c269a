#include "apps/tesout/nc_command.h"

#include <cerrno>
#include <charconv>
#include <unordered_map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pipeline/abort_signals.h"
#include "apps/tesout/dialog_script.h"
#include "base/recent_names.h"
#include "platform/ui/terminal_text.h"
#include "apps/tesout/nc_picture.h"
#include "pipeline/output_capture.h"
#include "pipeline/output_destination.h"
#include "pipeline/plot_job.h"
#include "tesout/host_services.h"
#include "host/substitute/substitute_host.h"
#include "tesout/nc.h"
#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "platform/ui/win_constants.h"
#include "resources/nc_edit_dialogs.h"
#include "tesout/output.h"

namespace {

struct NcOptions {
  PlotOptions plot;
  std::string command;
  std::string argument;  // DESIGN, N, FILE.nc or FILE.png
  std::vector<std::string> values;  // insert and edit: what follows N
  bool up = false;                  // insert line: a move, the pen up
  long from = -1;
  long count = -1;
  long upto = -1;
  std::string output;
  std::string ui_mode;  // show: "", "headless" or "gui"
};

void Say(const std::string& text) { std::fprintf(stderr, "tesout: %s\n", ui::EscapeForTerminal(text).c_str()); }

bool ParseCount(const char* text, long* out) {
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 0 || errno != 0) return false;
  *out = n;
  return true;
}

bool TakesValues(const std::string& command) { return command == "insert" || command == "edit"; }

bool IsNcCommand(const std::string& command) {
  static const char* const kCommands[] = {"record", "list",  "delete",  "insert", "edit",
                                          "save",   "send",  "picture", "show"};
  for (const char* c : kCommands) {
    if (command == c) return true;
  }
  return false;
}

long Count(const CommandArguments& arguments, const char* name) {
  return arguments.Has(name) ? std::strtol(arguments.Value(name).c_str(), nullptr, 10) : -1;
}

// Fills *o from what the parser read; "" or the problem.
std::string TakeArguments(const CommandArguments& arguments, const std::string& default_base, NcOptions* o) {
  if (arguments.operands.empty()) return "nc needs a command";
  o->command = arguments.operands[0];
  if (!IsNcCommand(o->command)) return "unknown nc command " + o->command;
  if (arguments.Has("--ui") && o->command != "show") return "unknown option --ui";
  if (arguments.Has("--up") && o->command != "insert") return "unknown option --up";
  o->plot.base_dir = arguments.Value("--base", default_base);
  o->plot.device = static_cast<int>(Count(arguments, "--device"));
  o->from = Count(arguments, "--from");
  o->count = Count(arguments, "--count");
  o->upto = Count(arguments, "--upto");
  o->output = arguments.Value("--output");
  o->ui_mode = arguments.Value("--ui");
  o->up = arguments.Has("--up");
  for (std::size_t i = 1; i < arguments.operands.size(); ++i) {
    const std::string& a = arguments.operands[i];
    if (o->argument.empty()) {
      o->argument = a;
    } else if (TakesValues(o->command)) {
      o->values.push_back(a);
    } else {
      return "nc " + o->command + " takes one argument";
    }
  }
  bool needs = o->command == "record" || o->command == "delete" || o->command == "save" ||
               o->command == "picture" || TakesValues(o->command);
  if (needs && o->argument.empty()) return "nc " + o->command + " needs an argument";
  if (!needs && !o->argument.empty()) return "nc " + o->command + " takes no argument";
  return "";
}

// The recording file's path, for messages.
std::string RecordingPath() {
  char path[4096];
  TesNcRecordingPath(path, sizeof path);
  return path;
}

// Opens the manager on the recording as it stands; false with *error.
bool OpenRecording(std::string* error) {
  char reason[1024];
  if (TesNcOpenRecording(reason, sizeof reason) >= 0) return true;
  *error = reason;
  return false;
}

// The list line as text for a terminal: the command terminator's line
// break left out, every other control character escaped.
std::string Printable(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return ui::EscapeForTerminal(line);
}

// The device's settings do not change while one nc command runs, so its
// integer settings are read from the host once each: translating a
// recording reads a few of them for every command. The library names them
// by the same literals each time, so the recent ones are found by address.
int (*g_get_int_device)(const char*, const char*, int) = nullptr;
std::unordered_map<std::string, int> g_device_ints;
RecentNames<int> g_recent_ints;

int CachedIntDevice(const char* section, const char* key, int def) {
  if (section == nullptr || key == nullptr) return g_get_int_device(section, key, def);
  if (const int* hit = g_recent_ints.Find(section, key, def)) return *hit;
  // Spelled as the library spells them (a name spelled another way is
  // only another entry).
  std::string name = section;
  name += '\n';
  name += key;
  name += '\n';
  name += std::to_string(def);
  auto it = g_device_ints.find(name);
  int value = it != g_device_ints.end() ? it->second : g_get_int_device(section, key, def);
  if (it == g_device_ints.end()) g_device_ints.emplace(std::move(name), value);
  g_recent_ints.Remember(section, key, def, value);
  return value;
}

void CacheDeviceInts() {
  TesHostServices table = substitute::InstalledTable();
  if (table.GetIntDevice == nullptr || table.GetIntDevice == CachedIntDevice) return;
  g_get_int_device = table.GetIntDevice;
  g_device_ints.clear();
  g_recent_ints.Clear();
  table.GetIntDevice = CachedIntDevice;
  substitute::InstallTable(table);
}

int (*g_host_cut)(HWND, HINSTANCE, int, int) = nullptr;
int g_cut_result = 0;
int RecordingCut(HWND window, HINSTANCE instance, int mode, int reserved) {
  g_cut_result = g_host_cut(window, instance, mode, reserved);
  CacheDeviceInts();  // the job is over: the list is filled next
  return g_cut_result;
}

int Record(std::string* error) {
  TesHostServices table = substitute::InstalledTable();
  g_host_cut = table.cut;
  table.cut = RecordingCut;
  substitute::InstallTable(table);
  g_cut_result = 0;
  // The manager's windows go into the host's frame, beside the drawing view
  // that fills it (the view itself would leave no room beside it).
  int opened = NCManager(substitute::MainWindow(), nullptr, nullptr, nullptr, 0);
  if (g_cut_result == 0) {
    TesNcClose();  // the job's own error says why
    return 0;
  }
  if (opened == 0) {
    *error = RecordingPath() + ": the recording could not be opened";
    return 0;
  }
  std::printf("%lld\n", static_cast<long long>(TesNcCount()));
  TesNcClose();
  return 1;
}

// True when text[0..n) is printable ASCII: it goes to the terminal as it is.
bool PlainText(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] < 0x20 || text[i] > 0x7E) return false;
  }
  return true;
}

// "N\tLINE\n": the list line as Printable makes it, written in one piece
// without a copy of the text when it needs no escapes (nc list prints a
// line per record).
int PrintListLine(int64_t index, const char* text, void*) {
  static std::string out;
  std::size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
  char number[24];
  char* end = std::to_chars(number, number + sizeof number - 1, static_cast<long long>(index)).ptr;
  *end++ = '\t';
  out.assign(number, end);
  if (PlainText(text, n)) {
    out.append(text, n);
  } else {
    out += Printable(std::string(text, n));
  }
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::ferror(stdout) ? 0 : 1;
}

int List(const NcOptions& o, std::string* error) {
  bool ok = TesNcListLines(o.from, o.count, PrintListLine, nullptr) != 0;
  if (!ok) *error = RecordingPath() + ": cannot be read";
  return ok ? 1 : 0;
}

// Opens the recording and prints its lines in the same read of it.
int OpenAndList(const NcOptions& o, std::string* error) {
  char reason[1024];
  if (TesNcOpenRecordingListing(o.from, o.count, PrintListLine, nullptr, reason, sizeof reason) >= 0) return 1;
  *error = reason;
  return 0;
}

int Delete(const NcOptions& o, std::string* error) {
  long n = 0;
  if (!ParseCount(o.argument.c_str(), &n)) {
    *error = "nc delete needs a line number, not " + o.argument;
    return 0;
  }
  int64_t count = TesNcCount();
  if (n >= count) {
    *error = "there is no line " + std::to_string(n) + ": the recording holds " + std::to_string(count);
    return 0;
  }
  if (TesNcRemove(n) == 0) {
    *error = RecordingPath() + ": line " + std::to_string(n) + " could not be removed: " + std::strerror(errno);
    return 0;
  }
  return 1;
}

// The command line's index N of insert and edit; false with *error.
bool IndexArgument(const NcOptions& o, int64_t most, long* n, std::string* error) {
  if (!ParseCount(o.argument.c_str(), n)) {
    *error = "nc " + o.command + " needs a line number, not " + o.argument;
    return false;
  }
  if (*n <= most) return true;
  *error = "there is no line " + std::to_string(*n) + ": the recording holds " + std::to_string(TesNcCount());
  return false;
}

// How the Add Command dialog is answered for a type word.
struct InsertType {
  const char* word;
  int index;              // in the dialog's type list
  std::size_t least, most;  // values after the word
  int fields[3];
};
constexpr InsertType kInsertTypes[] = {
    {"text", 0, 1, 1, {resources::kNcAddText, 0, 0}},
    {"line", 1, 2, 3, {resources::kNcAddX, resources::kNcAddY, resources::kNcAddZ}},
    {"arc", 2, 3, 3, {resources::kNcAddX, resources::kNcAddY, resources::kNcAddAngle}},
    {"line3d", 3, 3, 3, {resources::kNcAddX, resources::kNcAddY, resources::kNcAddZ}},
};

// The result of an insert or an edit: its list line printed, or why not.
int Changed(int result, long n, const std::string& what, std::string* error) {
  if (result == 1) {
    NcOptions line;
    line.from = n;
    line.count = 1;
    return List(line, error);
  }
  if (result < 0) {
    *error = RecordingPath() + ": " + what + " could not be written: " + std::strerror(errno);
  } else {
    *error = "nothing was " + what + ": the dialog refused the values or was cancelled";
  }
  return 0;
}

int Insert(const NcOptions& o, std::string* error) {
  using ui::script::Action;
  long n = 0;
  if (!IndexArgument(o, TesNcCount(), &n, error)) return 0;
  const InsertType* type = nullptr;
  for (const InsertType& t : kInsertTypes) {
    if (!o.values.empty() && o.values[0] == t.word) type = &t;
  }
  std::size_t count = o.values.empty() ? 0 : o.values.size() - 1;
  if (type == nullptr || count < type->least || count > type->most || (o.up && type->index != 1)) {
    *error = "nc insert N takes line X Y [Z] [--up], arc X Y ANGLE, line3d X Y Z or text COMMAND";
    return 0;
  }
  const char* dialog = "#200";
  ui::script::Queue(Action::Select(resources::kNcAddType, type->index).In(dialog));
  for (std::size_t i = 0; i < count; ++i) ui::script::Queue(Action::Type(type->fields[i], o.values[i + 1]).In(dialog));
  if (o.up) ui::script::Queue(Action::Click(resources::kNcAddPenDown).In(dialog));
  ui::script::Queue(Action::Click(IDOK).In(dialog));
  long at = static_cast<long>(TesNcLineStart(n));  // a line that continues a device line: before it
  return Changed(TesNcInsert(n), at, "inserted", error);
}

int Edit(const NcOptions& o, std::string* error) {
  using ui::script::Action;
  long n = 0;
  if (!IndexArgument(o, TesNcCount() - 1, &n, error)) return 0;
  if (o.values.size() < 2 || o.values.size() > 3) {
    *error = "nc edit N takes X Y and, when it changes, Z (a line) or ANGLE (an arc)";
    return 0;
  }
  const int fields[] = {resources::kNcEditX, resources::kNcEditY, resources::kNcEditThird};
  for (std::size_t i = 0; i < o.values.size(); ++i) ui::script::Queue(Action::Type(fields[i], o.values[i]));
  ui::script::Queue(Action::Click(IDOK));
  int result = TesNcEdit(n);
  if (result == -2) {
    *error = "line " + std::to_string(n) + " is neither a line nor an arc";
    return 0;
  }
  return Changed(result, n, "edited", error);
}

// The line output starts from exists and the job can resume there.
bool StartInRange(const NcOptions& o, std::string* error) {
  int64_t count = TesNcCount();
  if (o.from >= count) {
    *error = "there is no line " + std::to_string(o.from) + ": the recording holds " + std::to_string(count);
    return false;
  }
  char reason[1024];
  if (TesNcCheckResume(o.from, reason, sizeof reason) != 0) return true;
  *error = "cannot send from line " + std::to_string(o.from) + ": " + reason;
  return false;
}

std::string g_destination;  // where the sent output went, for the user

int Send(const NcOptions& o, std::string* error) {
  if (!StartInRange(o, error)) return 0;
  OutputCapture capture;
  if (!o.output.empty()) {
    if (!OutputCapture::CheckPath(o.output, error) || !capture.Open(o.output, error)) return 0;
    capture.Install();
  }
  SetAbort(0);
  ReassertAbortSignal();
  struct Opened {
    const NcOptions* options;
    OutputCapture* capture;
  } opened{&o, &capture};
  int result = TesNcSend(
      o.from,
      [](void* context) {
        auto* c = static_cast<Opened*>(context);
        g_destination = c->options->output.empty() ? DescribeChannelDestination() : c->capture->Destination();
      },
      &opened);
  if (result < 0) {
    TsSetPort(nullptr, 0);
    *error = "the output of the device could not be opened";
    return 0;
  }
  if (capture.failed()) {
    *error = capture.failure();
    return 0;
  }
  if (result != 0 || GetAbortFlag() != 0) {
    *error = GetAbortFlag() != 0 ? "the output was aborted" : "the output failed";
    return 0;
  }
  if (!o.output.empty() && !capture.Commit(error)) return 0;
  return 1;
}

bool Save(const NcOptions& o, std::string* error) {
  char reason[1024];
  if (TesNcSave(o.argument.c_str(), o.from, reason, sizeof reason) != 0) return true;
  *error = reason;
  return false;
}

// The dialog that holds window (itself when it is one), or null.
HWND DialogHolding(HWND window) {
  for (HWND w = window; w != nullptr; w = ui::GetParent(w)) {
    if (ui::IsDialog(w)) return w;
  }
  return nullptr;
}

// How often a pump waiting for a person looks whether a signal came, ms.
constexpr uint32_t kSignalPollMs = 200;

// Pumps messages until the manager closes (its Output Control window
// closed), the loop is told to quit (the host's frame closed; with a
// script, nothing left for it to do) or a signal asks to stop. When a
// person works the windows a timer wakes the pump now and then, as it would
// wait for them for ever; a script's end ends the wait (a timer would keep
// it going).
void PumpUntilManagerCloses() {
  bool person = std::strcmp(ui::CurrentBackend().Name(), "headless") != 0 && !ui::script::ScriptIsTheUser();
  uintptr_t poll = person ? ui::SetTimer(nullptr, 0, kSignalPollMs, nullptr) : 0;
  MSG msg{};
  while (IsOutputManagerActive() != 0 && AbortSignal() == 0 && ui::GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (poll != 0 && msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == poll) {
      ui::KillTimer(nullptr, poll);
      poll = ui::SetTimer(nullptr, 0, kSignalPollMs, nullptr);
      continue;
    }
    HWND dialog = DialogHolding(msg.hwnd);
    if (dialog == nullptr || !ui::IsDialogMessage(dialog, &msg)) {
      ui::TranslateMessage(&msg);
      ui::DispatchMessage(&msg);
    }
  }
  if (poll != 0) ui::KillTimer(nullptr, poll);
}

// The manager's windows on the recording, in the host's frame, until closed.
int Show(std::string* error) {
  HWND frame = substitute::MainWindow();
  if (TesNcShowWindows(frame) == 0) {
    *error = "the NC output manager's windows could not be opened";
    return 0;
  }
  ui::ShowWindow(frame, SW_SHOW);
  PumpUntilManagerCloses();
  return AbortSignal() == 0 ? 1 : 0;
}

int RunOnRecording(const NcOptions& o, std::string* error) {
  CacheDeviceInts();
  int done = 0;
  if (o.command == "list") {
    done = OpenAndList(o, error);
    TesNcClose();
    return done;
  }
  if (!OpenRecording(error)) return 0;
  if (o.command == "delete") done = Delete(o, error);
  if (o.command == "insert") done = Insert(o, error);
  if (o.command == "edit") done = Edit(o, error);
  if (o.command == "save") done = StartInRange(o, error) && Save(o, error) ? 1 : 0;
  if (o.command == "send") done = Send(o, error);
  if (o.command == "picture") done = DrawRecordingPicture(o.argument, o.upto, error) ? 1 : 0;
  if (o.command == "show") done = Show(error);
  TesNcClose();
  return done;
}

// Chooses the window system's backend for nc show and queues the
// TESOUT_SCRIPT. Returns 0, or the exit status 2 after saying why not
// (headless, the windows need a script to drive them, or they would wait
// for ever), or with *problem: a script that cannot be used.
int PrepareShow(const NcOptions& o, std::string* problem) {
  std::string error;
  if (!ui::ChooseBackend(o.ui_mode, &error)) {
    Say(error);
    return 2;
  }
  const char* script = std::getenv("TESOUT_SCRIPT");
  bool scripted = script != nullptr && *script != '\0';
  if (scripted && !QueueDialogScript(script, problem)) return 2;
  if (!scripted && std::strcmp(ui::CurrentBackend().Name(), "headless") == 0) {
    Say("nc show needs a display (--ui gui) or a TESOUT_SCRIPT");
    return 2;
  }
  return 0;
}

}  // namespace

int RunNcCommand(const CommandArguments& arguments, const std::string& default_base, std::string* problem) {
  NcOptions o;
  *problem = TakeArguments(arguments, default_base, &o);
  if (!problem->empty()) return 2;
  if (o.command == "record") o.plot.design = o.argument;
  // The other commands take the device the recording was made for; one
  // named by --device is checked against it when the recording opens.
  if (o.command != "record" && o.plot.device < 0) {
    int64_t recorded = TesNcRecordedDevice(o.plot.base_dir.c_str(), nullptr, 0);
    if (recorded >= 0) o.plot.device = static_cast<int>(recorded);
  }
  if (o.command == "show") {
    int ready = PrepareShow(o, problem);
    if (ready != 0) return ready;
  }
  InstallAbortSignals();
  std::string error;
  int status = RunWithHost(
      o.plot, [&] { return o.command == "record" ? Record(&error) : RunOnRecording(o, &error); }, &error);
  if (status != 0) {
    Say(AbortSignal() != 0 ? std::string("the job was aborted by ") + AbortSignalName(AbortSignal()) : error);
  } else if (o.command == "send" && !g_destination.empty()) {
    Say((o.output.empty() ? "output sent to " : "output written to ") + g_destination);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Say(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
    return 1;
  }
  return status;
}
