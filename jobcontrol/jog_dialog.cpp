#include "jobcontrol/jog_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontend/movement.h"
#include "tesout/job.h"
#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/jogz.h"
#include "platform/ui/resources/module_instance.h"
#include "generic/scan_ints.h"
#include "transport/abort_flag.h"

namespace {

using namespace resources;

constexpr int kAxes = 3;
constexpr int kX = 0, kY = 1, kZ = 2;
constexpr JogTriple kDefaultSize{{500, 500, 150}};   // mm
constexpr JogTriple kDefaultSteps{{100, 100, 100}};  // steps per mm
constexpr JogTriple kNoJogPosition{{0, 0, 0}};
constexpr int kFieldChars = 8;

// Target and sent differ only while a change is being carried out; SendPosition brings them
// together again.
struct JogState {
  JogTriple size{};    // machine size, mm
  JogTriple steps{};   // steps per mm
  JogTriple target{};  // the position the controls show, steps
  JogTriple sent{};    // the position moves have been sent to, steps
};
JogState g_jog;

constexpr int kBar[kAxes] = {kJogBarX, kJogBarY, kJogBarZ};
constexpr int kField[kAxes] = {kJogFieldX, kJogFieldY, kJogFieldZ};

HWND Bar(HWND dialog, int axis) { return ui::GetDlgItem(dialog, kBar[axis]); }

// The y bar runs upward: bar position = y size - y.
int BarFromMillimetres(int axis, int mm) { return axis == kY ? g_jog.size.v[kY] - mm : mm; }

// Moves are relative: with x sent at 200 and a new x of 500, 300 goes out. Sent must be updated
// with each move, or the next one would repeat this distance.
void SendPosition(const JogTriple& p) {
  DEV_Move3d(p.v[kX] - g_jog.sent.v[kX], p.v[kY] - g_jog.sent.v[kY], p.v[kZ] - g_jog.sent.v[kZ], 0);
  g_jog.sent = p;
}

void ShowField(HWND dialog, int axis) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(g_jog.target.v[axis]) / g_jog.steps.v[axis]);
  ui::SetDlgItemText(dialog, kField[axis], text);
}

void ShowBar(HWND dialog, int axis) {
  // Integer division drops part millimetres: 250 steps at 100 per mm put the x bar at 2, while the
  // field shows 2.50.
  ui::SetScrollPos(Bar(dialog, axis), SB_CTL, BarFromMillimetres(axis, g_jog.target.v[axis] / g_jog.steps.v[axis]),
                   true);
}

void ShowAll(HWND dialog) {
  for (int axis = 0; axis < kAxes; ++axis) {
    ShowField(dialog, axis);
    ShowBar(dialog, axis);
  }
}

// A field's text (at most 8 characters) in millimetres, as the nearest
// whole step: the field shows the position with two decimals, and reading
// it back must not lose a step to rounding (1.01 mm × 100 is 100.99999...).
int32_t ReadField(HWND dialog, int axis) {
  char text[kFieldChars + 1] = "";
  ui::GetDlgItemText(dialog, kField[axis], text, sizeof text);
  double steps = std::atof(text) * g_jog.steps.v[axis];
  // The negated test also turns a NaN into 0, and the bound keeps the rounded value inside int32.
  if (!(steps > -2e9 && steps < 2e9)) return 0;
  return static_cast<int32_t>(std::lround(steps));
}

void InitDialog(HWND dialog) {
  host::TranslateDialog(dialog);
  // The state outlives the dialog, so each opening starts again from zero. Wherever the tool
  // stands then counts as 0,0,0.
  g_jog.target = kNoJogPosition;
  g_jog.sent = kNoJogPosition;
  g_jog.size = ReadJogTriple("mmDimensions", kDefaultSize);
  g_jog.steps = ReadJogTriple("StepsPermm", kDefaultSteps);
  for (int axis = 0; axis < kAxes; ++axis) {
    // Adding the axis requires the label ids to be consecutive in x, y, z order.
    ui::SetDlgItemInt(dialog, kJogMaxLabelX + axis, g_jog.size.v[axis], true);
    ui::SetDlgItemInt(dialog, kJogMinLabelX + axis, 0, true);
    ui::SetScrollRange(Bar(dialog, axis), SB_CTL, 0, g_jog.size.v[axis], false);
    ShowField(dialog, axis);
    ShowBar(dialog, axis);
  }
  DEV_Set3dMode(1);
}

// The step of a scroll request on an axis; the y axis runs upward.
int32_t ScrollStep(int axis, int code) {
  // A line request is one motor step and a page request one millimetre: at 100 steps per mm, page
  // down gives 100 on x and z but -100 on y.
  int32_t sign = axis == kY ? -1 : 1;
  switch (code) {
    case SB_LINEUP: return -sign;
    case SB_LINEDOWN: return sign;
    case SB_PAGEUP: return -sign * g_jog.steps.v[axis];
    case SB_PAGEDOWN: return sign * g_jog.steps.v[axis];
    default: return 0;
  }
}

void Scroll(HWND dialog, int axis, int code, int position) {
  // While the thumb is dragged only the display follows; target stays and no move goes out until
  // SB_THUMBPOSITION arrives.
  if (code == SB_THUMBTRACK) {
    ui::SetScrollPos(Bar(dialog, axis), SB_CTL, position, true);
    ui::SetDlgItemInt(dialog, kField[axis], BarFromMillimetres(axis, position), true);
    return;
  }
  if (code == SB_THUMBPOSITION) {
    // With a y size of 500 and 100 steps per mm, bar position 120 means 380 mm, or 38000 steps.
    g_jog.target.v[axis] = BarFromMillimetres(axis, position) * g_jog.steps.v[axis];
  } else if (code >= SB_LINEUP && code <= SB_PAGEDOWN) {
    g_jog.target.v[axis] += ScrollStep(axis, code);
  } else {
    return;
  }
  ShowBar(dialog, axis);
  SendPosition(g_jog.target);
  ShowField(dialog, axis);
}

void OnScroll(HWND dialog, WPARAM wparam, LPARAM lparam) {
  int id = ui::GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
  for (int axis = 0; axis < kAxes; ++axis) {
    if (kBar[axis] == id) Scroll(dialog, axis, LOWORD(wparam), HIWORD(wparam));
  }
}

void SetFromFields(HWND dialog) {
  for (int axis = 0; axis < kAxes; ++axis) g_jog.target.v[axis] = ReadField(dialog, axis);
  WriteJogTriple("JogXYZ", g_jog.target);
  // Redrawing from the target shows what was really taken: 1.234 typed at 100 steps per mm becomes
  // 123 steps and reads 1.23.
  ShowAll(dialog);
  SendPosition(g_jog.target);
}

// Lifts to z 0, travels there at z 0, then goes down to the saved position.
void Recall(HWND dialog) {
  g_jog.target = ReadJogTriple("JogXYZ", kNoJogPosition);
  // Starting from sent keeps x and y still during the lift. From 100,200,50 to a saved 300,400,20
  // the moves are 0,0,-50, then 200,200,0, then 0,0,20.
  SendPosition({{g_jog.sent.v[kX], g_jog.sent.v[kY], 0}});
  SendPosition({{g_jog.target.v[kX], g_jog.target.v[kY], 0}});
  ShowAll(dialog);
  SendPosition(g_jog.target);
}

void OnCommand(HWND dialog, int id) {
  switch (id) {
    case kJogSet:
      SetFromFields(dialog);
      break;
    case kJogRecall:
      Recall(dialog);
      break;
    case IDOK:
      SetFromFields(dialog);
      // SetFromFields has just sent the fields' position, so text typed without pressing Set still
      // counts in the origin.
      DEV_Home(g_jog.sent.v[kX], g_jog.sent.v[kY], g_jog.sent.v[kZ]);
      DEV_Set3dMode(0);
      ui::EndDialog(dialog, 1);
      break;
    case IDCANCEL:
      // Moves already sent are not taken back.
      DEV_Set3dMode(0);
      SetAbort(1);
      ui::EndDialog(dialog, 0);
      break;
    default:
      break;
  }
}

}  // namespace

JogTriple ReadJogTriple(const char* key, JogTriple defaults) {
  char text[100] = "";
  host::GetStringDevice("setup", key, text, sizeof text);
  JogTriple t = defaults;
  if (ScanCommaInts(text, t.v, kAxes) != kAxes) t = defaults;
  for (int axis = 0; axis < kAxes; ++axis) {
    // With defaults of 100, "200,-5,90" gives 200,100,90. The positive defaults for StepsPermm
    // also keep the divisions by steps away from zero.
    if (t.v[axis] <= 0) t.v[axis] = defaults.v[axis];
  }
  return t;
}

void WriteJogTriple(const char* key, const JogTriple& triple) {
  char text[40];
  FormatCommaInts(triple.v, kAxes, text, sizeof text);
  host::WriteStringDevice("setup", key, text);
}

intptr_t TES_API JogZDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(dialog, wparam, lparam);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

intptr_t RunJogDialog(int32_t owner_word) {
  // The job record carries the owner as a 32-bit window number.
  HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(owner_word)));
  // A window that no longer exists is replaced by no owner.
  if (!ui::IsWindow(owner)) owner = nullptr;
  return host::AdjDialogBox(LibraryInstance(), kJogTemplate, owner, JogZDlg);
}
