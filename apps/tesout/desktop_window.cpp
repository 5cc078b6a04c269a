#include "apps/tesout/desktop_window.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "apps/tesout/desktop_band.h"
#include "apps/tesout/desktop_canvas.h"
#include "apps/tesout/dialog_examples.h"
#include "apps/tesout/recent_designs.h"
#include "tesout/device_in_use.h"
#include "host/substitute/substitute_host.h"
#include "tesout/nc.h"
#include "pipeline/job_preview.h"
#include "pipeline/plot_job.h"
#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/save_as.h"
#include "platform/ui/ui.h"
#include "platform/ui/resources/dialog_template.h"
#include "tesout/job.h"
#include "tesout/dialogs.h"
#include "tesout/output.h"

namespace desktop {
namespace {

// Feeds for the estimate where the device names none, cm/s.
constexpr double kCutFeed = 10, kTravelFeed = 25;

const char kDesignFilter[] =
    "Designs (*.svg *.dxf *.plt *.hpgl *.hpg *.tsd)\0*.svg;*.dxf;*.plt;*.hpgl;*.hpg;*.tsd\0"
    "All files (*)\0*\0";

// The dialogs of the library the band's list opens, by template.
struct LibraryDialog {
  const char* label;
  const char* template_name;
};
// Cut by Color is the job's own: a cut whose layers the dialog picks.
constexpr const char* kCutByColour = "CUT_BY_COLOR";
const LibraryDialog kLibraryDialogs[] = {
    {"Dialogs...", nullptr},        {"Cut by Color...", kCutByColour}, {"Tiling...", "TILING"},
    {"Path...", "PATHDLG"},         {"Cut parameters...", "CUT_PARAM"},
};

struct Session {
  const DesktopOptions* options = nullptr;
  HWND frame = nullptr, band = nullptr, canvas = nullptr;
  CanvasState canvas_state;
  std::string design;
  int device = 0;
  CutData cut{};
  JobPreview preview;
  bool has_preview = false;
  std::vector<std::string> recent;
  bool cutting = false;
  std::chrono::steady_clock::time_point cut_started;
  std::string title;            // the frame's, while no cut runs
  int shown_percent = -1;      // what the band shows of the cut
  long long shown_bytes = 0;
  int status = 0;
};
Session g;

void Note(const std::string& text) { substitute::SetStatusNote(text.c_str()); }

std::string Minutes(double seconds) {
  long s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

PlotOptions JobOptions() {
  PlotOptions o;
  o.base_dir = g.options->base_dir;
  o.device = g.device;
  o.design = g.design;
  o.output = g.options->output;
  o.cut = &g.cut;
  return o;
}

// "COM1 (/dev/ttyS0)  page 61.0 x 1524.0 cm" for the device of the job.
std::string DeviceInfo() {
  static const char* const kPorts[] = {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "File", "Windows Device"};
  substitute::SelectDevice(g.device);
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  std::string port = head.port >= 0 && head.port < 8 ? kPorts[head.port] : "?";
  if (head.port >= 0 && head.port < 6) {
    char path[512] = "";
    substitute::InstalledTable().GetStringHarlund("Ports", port.c_str(), path, sizeof path);
    if (path[0] != '\0') port += std::string(" (") + path + ")";
  }
  if (!g.options->output.empty()) port = g.options->output;
  char page[96] = "";
  if (g.has_preview) {
    std::snprintf(page, sizeof page, "  page %.1f x %.1f cm", g.preview.page_length_cm, g.preview.page_width_cm);
  }
  return port + page;
}

void ShowEstimate() {
  if (!g.has_preview) return;
  double seconds = g.preview.EstimatedSeconds(kCutFeed, kTravelFeed);
  char text[160];
  std::snprintf(text, sizeof text, "cut %.1f cm, travel %.1f cm: about %s", g.preview.cut_cm, g.preview.travel_cm,
                Minutes(seconds).c_str());
  Note(text);
}

// The job as it would go out now, shown on the canvas.
void Refresh() {
  ui::SetDlgItemText(g.band, kDeviceInfoId, DeviceInfo().c_str());
  g.has_preview = false;
  g.canvas_state.preview = nullptr;
  if (!g.design.empty()) {
    std::string error;
    PlotOptions o = JobOptions();
    if (PreviewOnOpenHost(o, &g.preview, &error) == 0) {
      g.has_preview = true;
      g.canvas_state.preview = &g.preview;
      ShowEstimate();
    } else {
      Note(error);
    }
  }
  ui::SetDlgItemText(g.band, kDeviceInfoId, DeviceInfo().c_str());
  ++g.canvas_state.revision;
  ui::InvalidateRect(g.canvas, nullptr, true);
}

void LoadCutRecord() {
  substitute::SelectDevice(g.device);
  LoadCutData(&g.cut);
}

void FillRecent() {
  ui::SendDlgItemMessage(g.band, kRecentId, CB_RESETCONTENT, 0, 0);
  for (const std::string& path : g.recent) {
    ui::SendDlgItemMessage(g.band, kRecentId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
  }
}

void OpenDesign(const std::string& path) {
  g.design = path;
  AddRecentDesign(&g.recent, path);
  std::string error;
  bool picture_only = !g.options->png.empty();
  if (!picture_only && !SaveRecentDesigns(g.options->base_dir, g.recent, &error)) {
    std::fprintf(stderr, "tesout: %s\n", error.c_str());
  }
  FillRecent();
  g.title = "tesout - " + path;
  ui::SetWindowText(g.frame, g.title.c_str());
  Refresh();
}

void AskForDesign() {
  char file[4096] = "";
  ui::SaveFileRequest request;
  request.owner = g.frame;
  request.filter = kDesignFilter;
  request.file = file;
  request.file_size = sizeof file;
  if (ui::GetOpenFileName(&request)) OpenDesign(file);
}

void FillDevices() {
  ui::SendDlgItemMessage(g.band, kDeviceId, CB_RESETCONTENT, 0, 0);
  int count = substitute::InstalledDeviceCount();
  for (int n = 0; n < count; ++n) {
    std::string name = std::to_string(n) + " (not installed)";
    if (substitute::SelectDevice(n) && substitute::SelectedDeviceIniUsable()) {
      char text[200] = "";
      substitute::InstalledTable().GetStringDevice("Setup", "plottername", text, sizeof text);
      name = text[0] != '\0' ? text : substitute::DeviceName();
    }
    ui::SendDlgItemMessage(g.band, kDeviceId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  ui::SendDlgItemMessage(g.band, kDeviceId, CB_SETCURSEL, static_cast<WPARAM>(g.device), 0);
  substitute::SelectDevice(g.device);
}

void ChangeDevice(int device) {
  if (device < 0 || device >= substitute::InstalledDeviceCount() || device == g.device) return;
  g.device = device;
  LoadCutRecord();
  Refresh();
}

// The commands that cannot run while a job does.
void EnableCommands(bool enable) {
  for (int id : {kOpenId, kRecentId, kDeviceId, kSetupId, kPlotOptionsId, kCutId, kJogId, kNcManagerId, kToolsId,
                 kDialogsId}) {
    ui::EnableWindow(ui::GetDlgItem(g.band, id), enable);
  }
  ui::EnableWindow(ui::GetDlgItem(g.band, kStopId), !enable);
}

// The window's own pump while a job runs on it (the library pumps only
// while a port makes it wait; a job to a file, a spool file or a printer
// queue would hold the window until its end): at every change of the band
// and every kPumpCommands commands the waiting messages are handled,
// Stop's among them. The frame closed meanwhile stops the job; the quit is
// left for the window's loop.
constexpr long kPumpCommands = 256;

void PumpDuringCut() {
  MSG msg{};
  while (GetAbortFlag() == 0 && ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      SetAbort(1);
      ui::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!ui::IsDialogMessage(g.band, &msg)) {
      ui::TranslateMessage(&msg);
      ui::DispatchMessage(&msg);
    }
  }
}

// The job's progress in the band: the share of the design's commands
// played, the bytes the library has sent and the time left. Called after
// every command; the band changes when the share does or another
// kilobyte went out.
void ShowProgress(long commands) {
  if (commands != 0 && commands % kPumpCommands == 0) PumpDuringCut();  // 0: the job has not begun
  long total = g.has_preview && g.preview.commands > 0 ? g.preview.commands : 1;
  int percent = static_cast<int>(std::min<long>(100, commands * 100 / total));
  long long bytes = JobBytesSent();
  if (commands != 0 && percent == g.shown_percent && bytes < g.shown_bytes + 1024) return;
  g.shown_percent = percent;
  g.shown_bytes = bytes;
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - g.cut_started).count();
  double left = percent > 0 ? elapsed * (100 - percent) / percent : 0;
  char text[128];
  std::snprintf(text, sizeof text, "%d %%  %lld bytes  %s left", percent, bytes, Minutes(left).c_str());
  ui::SendDlgItemMessage(g.band, kProgressId, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  ui::SetDlgItemText(g.band, kProgressTextId, text);
  PumpDuringCut();
}

void Cut(bool by_colour = false) {
  if (g.design.empty() || g.cutting) return;
  g.cutting = true;
  EnableCommands(false);
  ui::SetWindowText(g.frame, ("Cutting: " + g.title).c_str());
  g.cut_started = std::chrono::steady_clock::now();
  ShowProgress(0);
  PlotOptions o = JobOptions();
  o.choices.by_colour = by_colour;
  o.on_progress = ShowProgress;
  std::string error;
  int status = RunOnOpenHost(o, nullptr, &error);
  long long bytes = JobBytesSent();
  std::string outcome = status == 0 ? "done: " + std::to_string(bytes) + " bytes to " + LastJobDestination() : error;
  if (status == 0) {
    g.shown_percent = -1;  // the last bytes, whatever the share
    ShowProgress(g.preview.commands);
  }
  // In the status bar, and on stderr for whoever started the window.
  Note(outcome);
  std::fprintf(stderr, "tesout: %s\n", outcome.c_str());
  g.status = status;
  g.cutting = false;
  EnableCommands(true);
  ui::SetWindowText(g.frame, g.title.c_str());
}

// The job's abort; it ends at its next look at the flag. The title says
// so at once: the job may not pump again before the device has taken its
// last commands.
void Stop() {
  if (!g.cutting) return;
  SetAbort(1);
  ui::SetWindowText(g.frame, ("Stopping: " + g.title).c_str());
  ui::CurrentBackend().PumpRound();
}

// A library dialog by template, run modally on the frame with the
// procedure and record the library gives it.
void RunLibraryDialog(const char* template_name) {
  const DialogExample* example = FindDialogExample(template_name);
  if (example == nullptr) return;
  for (const resources::RegisteredTemplate& t : resources::AllDialogTemplates()) {
    if (std::strcmp(t.dialog->name, template_name) != 0) continue;
    LPARAM parameter = example->parameter != nullptr ? example->parameter() : 0;
    ui::DialogBoxParam(t.instance, template_name, g.frame, example->procedure, parameter);
    return;
  }
}

// With the device of the job selected (its driver loaded): the Plot
// dialog on the window's record, Setup, or another library dialog.
void WithDevice(const std::function<int()>& run) {
  PlotOptions o = JobOptions();
  o.design.clear();
  std::string error;
  if (RunOnOpenHost(o, run, &error) != 0 && !error.empty()) Note(error);
}

void PlotOptionsDialog() {
  CutData edited = g.cut;
  WithDevice([&] {
    if (TesPlotDialog(&edited) == 1) g.cut = edited;
    return 1;
  });
  Refresh();
}

void SetupDialog() {
  WithDevice([] {
    TesSetupDialog(nullptr);
    return 1;
  });
  FillDevices();
  Refresh();
}

// Records the job and shows the NC output manager beside the host's view,
// in the canvas's place, until its Output Control window closes.
void NcManager() {
  if (g.design.empty()) return;
  PlotOptions o = JobOptions();
  o.output.clear();
  std::string error;
  substitute::SetFrameContent(nullptr);
  int status = RunOnOpenHost(o, [] {
    if (NCManager(g.frame, nullptr, nullptr, nullptr, 0) == 0) return 0;
    MSG msg{};
    while (IsOutputManagerActive() != 0 && ui::GetMessage(&msg, nullptr, 0, 0) > 0) {
      ui::TranslateMessage(&msg);
      ui::DispatchMessage(&msg);
    }
    CheckNCManager();
    return 1;
  }, &error);
  if (status != 0) Note(error);
  substitute::SetFrameContent(g.canvas);
}

void Command(int id, int code) {
  switch (id) {
    case kOpenId: AskForDesign(); break;
    case kRecentId:
      if (code == CBN_SELCHANGE) {
        int n = static_cast<int>(ui::SendDlgItemMessage(g.band, kRecentId, CB_GETCURSEL, 0, 0));
        if (n >= 0 && static_cast<std::size_t>(n) < g.recent.size()) OpenDesign(std::string(g.recent[n]));
      }
      break;
    case kDeviceId:
      if (code == CBN_SELCHANGE) ChangeDevice(static_cast<int>(ui::SendDlgItemMessage(g.band, kDeviceId, CB_GETCURSEL, 0, 0)));
      break;
    case kSetupId: SetupDialog(); break;
    case kPlotOptionsId: PlotOptionsDialog(); break;
    case kCutId: Cut(); break;
    case kStopId: Stop(); break;
    case kJogId: WithDevice([] { RunLibraryDialog("JOGZ"); return 1; }); break;
    case kNcManagerId: NcManager(); break;
    case kToolsId: WithDevice([] { RunLibraryDialog("TOOLS"); return 1; }); break;
    case kDialogsId:
      if (code == CBN_SELCHANGE) {
        int n = static_cast<int>(ui::SendDlgItemMessage(g.band, kDialogsId, CB_GETCURSEL, 0, 0));
        ui::SendDlgItemMessage(g.band, kDialogsId, CB_SETCURSEL, 0, 0);
        if (n > 0 && n < static_cast<int>(std::size(kLibraryDialogs))) {
          const char* name = kLibraryDialogs[n].template_name;
          if (name == kCutByColour) {
            Cut(true);
          } else {
            WithDevice([name] { RunLibraryDialog(name); return 1; });
          }
        }
      }
      break;
    case kTravelId:
      g.canvas_state.show_travel = ui::IsDlgButtonChecked(g.band, kTravelId) != 0;
      ui::InvalidateRect(g.canvas, nullptr, true);
      break;
    case kFitId: FitCanvas(g.canvas); break;
    case kZoomInId: ZoomCanvas(g.canvas, 2); break;
    case kZoomOutId: ZoomCanvas(g.canvas, 0.5); break;
    default: break;
  }
}

intptr_t BandProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) return 0;
  if (message == WM_COMMAND) {
    Command(LOWORD(wparam), HIWORD(wparam));
    return 1;
  }
  return 0;
}

// Dragging the job moves its offset on the media (mils in the record).
void DragJob(double dx_cm, double dy_cm) {
  g.cut.x_move = std::max(0, g.cut.x_move + static_cast<int32_t>(std::lround(dx_cm / 2.54 * 1000)));
  g.cut.y_move = std::max(0, g.cut.y_move + static_cast<int32_t>(std::lround(dy_cm / 2.54 * 1000)));
  Refresh();
}

bool OpenWindow(std::string* error) {
  g.frame = substitute::MainWindow();
  g.band = ui::CreateDialogParam(BandInstance(), kBandTemplate, g.frame, BandProcedure, 0);
  if (g.band == nullptr) {
    *error = "the window's band could not be made";
    return false;
  }
  for (const LibraryDialog& d : kLibraryDialogs) {
    ui::SendDlgItemMessage(g.band, kDialogsId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.label));
  }
  ui::SendDlgItemMessage(g.band, kDialogsId, CB_SETCURSEL, 0, 0);
  ui::SendDlgItemMessage(g.band, kProgressId, PBM_SETRANGE32, 0, 100);
  substitute::SetFrameBand(g.band, BandHeight(g.frame));
  g.canvas_state.millimetres = substitute::InstalledTable().GetIntHarlund("Preferences", "Units", 301) != 300;
  g.canvas_state.on_drag = DragJob;
  g.canvas = CreateCanvas(g.frame, &g.canvas_state);
  substitute::SetFrameContent(g.canvas);
  g.title = "tesout";
  ui::SetWindowText(g.frame, g.title.c_str());
  RECT frame{};
  ui::GetWindowRect(g.frame, &frame);
  ui::MoveWindow(g.frame, frame.left, frame.top, g.options->width, g.options->height, true);
  ui::SendMessage(g.frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(g.options->width, g.options->height));
  return true;
}

// The message loop: until the frame closes (headless: until the script
// has nothing left to do).
void Pump() {
  MSG msg{};
  while (ui::GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (!ui::IsDialogMessage(g.band, &msg)) {
      ui::TranslateMessage(&msg);
      ui::DispatchMessage(&msg);
    }
  }
}

// Where the picture shows the world: its scale, the origin's and the start
// point's pixels, for
// checks of the picture against another rendering.
void PrintMapping(const std::string& png) {
  RECT frame{}, canvas{};
  ui::GetWindowRect(g.frame, &frame);
  ui::GetWindowRect(g.canvas, &canvas);
  CanvasMapping m = MappingOf(g.canvas);
  int dx = canvas.left - frame.left, dy = canvas.top - frame.top;
  std::printf("%s: %.6f px/cm, origin at %d,%d", png.c_str(), m.scale, dx + m.px(0), dy + m.py(0));
  if (g.has_preview && g.preview.has_start) {
    std::printf(", start at %d,%d", dx + m.px(g.preview.start.x), dy + m.py(g.preview.start.y));
  }
  std::printf("\n");
}

bool StartBackend(std::string* error) {
  if (g.options->png.empty()) return ui::ChooseBackend(g.options->ui_mode, error);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ui::Backend* gui = ui::LoadGuiBackend(error);
  if (gui == nullptr) return false;
  ui::SetBackend(gui);
  return true;
}

}  // namespace
}  // namespace desktop

int RunDesktop(const DesktopOptions& options, std::string* error) {
  using namespace desktop;
  g = Session{};
  g.options = &options;
  if (!StartBackend(error)) return 2;
  const char* script = std::getenv("TESOUT_SCRIPT");
  if (options.png.empty() && std::strcmp(ui::CurrentBackend().Name(), "headless") == 0 &&
      (script == nullptr || *script == '\0')) {
    *error = "gui needs a display (--ui gui) or a TESOUT_SCRIPT";
    return 2;
  }
  if (access((options.base_dir + "/tesmira5.ini").c_str(), R_OK) != 0 || TesHostOpen(options.base_dir.c_str()) == 0) {
    *error = options.base_dir + ": no usable application settings (tesmira5.ini) in this base directory";
    return 1;
  }
  for (const std::string& notice : substitute::TakeNotices()) std::fprintf(stderr, "tesout: %s\n", notice.c_str());
  g.device = ChosenDevice(options.device, substitute::InstalledTable());
  int status = 0;
  if (g.device >= substitute::InstalledDeviceCount()) {
    *error = "device " + std::to_string(g.device) + " is not installed in " + substitute::ApplicationIniPath();
    status = 1;
  } else if (OpenWindow(error)) {
    FillDevices();
    LoadCutRecord();
    g.recent = LoadRecentDesigns(options.base_dir);
    FillRecent();
    if (!options.design.empty()) {
      OpenDesign(options.design);
    } else {
      Refresh();
    }
    if (!options.png.empty()) {
      ui::UpdateWindow(g.canvas);
      ui::UpdateWindow(substitute::StatusBarWindow());
      if (!ui::CurrentBackend().SavePicture(g.frame, options.png)) {
        *error = options.png + ": the picture could not be written";
        status = 1;
      } else {
        PrintMapping(options.png);
      }
    } else {
      Pump();
      status = g.status;
      if (status != 0) *error = "the last cut failed";
    }
  } else {
    status = 1;
  }
  ui::DestroyWindow(g.canvas);
  ui::DestroyWindow(g.band);
  TesHostClose();
  if (!options.png.empty()) ui::SetBackend(nullptr);
  return status;
}
