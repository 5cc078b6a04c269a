#include "routing/cut_param_dialog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/number_fields.h"
#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/cut_param.h"
#include "platform/ui/resources/module_instance.h"
#include "routing/tool_geometry.h"
#include "routing/tool_library.h"

namespace {

using namespace resources;

// Differences up to this size count as zero, so a rounding remainder does not add a pass.
constexpr double kEpsilon = 1.1920929e-7;
constexpr double kMaxDepth = 10.0;      // cm
constexpr double kLengthStep = 0.01;    // cm
constexpr int kStatusDepth = 4117;

struct CutParamState {
  ToolDef copy{};
  ToolDef* caller = nullptr;
  int unit = kUnitInches;
  int tool_number = 0;
  // max_per_pass is fixed when the dialog opens and bounds the pass fields; opening_depth is kept
  // so that Accept can tell whether the depth was changed.
  double depth = 0, per_pass = 0, max_per_pass = 0, last = 0, opening_depth = 0;
  int passes = 1;
  bool busy = false;  // a recomputation is rewriting the fields
};
CutParamState g_cut;

// A step of 0.01 cm in the field's display unit.
double DisplayStep(int direction) {
  // A direction of 0, used for typed input, gives a step of 0. One step up is 0.1 in millimetres
  // and about 0.0039 in inches.
  double cm = direction * kLengthStep;
  if (g_cut.unit == kUnitMillimetres) return cm * 10.0;
  if (g_cut.unit == kUnitInches) return cm / 2.54;
  return cm;
}

void ShowLength(HWND dialog, int id, double cm) { SetLengthField(dialog, id, cm, g_cut.unit); }
void ShowPasses(HWND dialog, int passes) { ui::SetDlgItemInt(dialog, kCutPasses, static_cast<unsigned>(passes), true); }

// Passes and last pass depth from the depth and the depth per pass.
void SplitDepth(HWND dialog) {
  // Without a usable depth per pass the whole depth is one pass; this also keeps zero out of the
  // divisions below.
  if (g_cut.per_pass <= kEpsilon) {
    g_cut.passes = 1;
    g_cut.last = g_cut.depth;
  } else {
    // Depth 1.25 at 0.5 per pass leaves 0.25, so there are 2 + 1 = 3 passes and the last is 0.25.
    // Depth 1.0 leaves nothing, so the last pass is a full 0.5 and the count is 2.
    double rest = std::fmod(g_cut.depth, g_cut.per_pass);
    int extra = rest > kEpsilon ? 1 : 0;
    g_cut.last = extra != 0 ? rest : g_cut.per_pass;
    g_cut.passes = static_cast<int>(std::floor(g_cut.depth / g_cut.per_pass)) + extra;
  }
  ShowLength(dialog, kCutLastPass, g_cut.last);
  ShowPasses(dialog, g_cut.passes);
}

void DepthChanged(HWND dialog) {
  // A new depth drops the user's depth per pass and starts again from the largest one.
  g_cut.per_pass = g_cut.max_per_pass;
  ShowLength(dialog, kCutPerPass, g_cut.per_pass);
  SplitDepth(dialog);
}

// A limit of zero or less yields 0 when exceeded, but a negative value below the limit passes
// through, which is why LastPassChanged tests for it.
double AtMost(double value, double limit) { return value > limit ? (limit > 0 ? limit : 0) : value; }

void LastPassChanged(HWND dialog) {
  double last = AtMost(AtMost(AtMost(g_cut.last, g_cut.max_per_pass), g_cut.depth), g_cut.per_pass);
  if (last < 0) last = 0;
  // The last pass may take at most half the depth, unless it is the entire depth in a single pass.
  // With both pass limits at 0.75, a last pass of 0.75 becomes 0.5 at depth 1.0 but stays at depth
  // 0.75.
  if (last > g_cut.depth / 2.0 && std::fabs(g_cut.depth - last) > kEpsilon) last = g_cut.depth / 2.0;
  g_cut.last = last;
  ShowLength(dialog, kCutLastPass, last);
  double rest = g_cut.depth - last;
  int n = 0;
  // The rest is spread evenly over the fewest passes that keep to the maximum. Depth 1.25 with a
  // last pass of 0.25 and a maximum of 0.4 leaves 1.0: n goes from 2 to 3, each pass is about
  // 0.333, and the count shown is 4.
  if (g_cut.max_per_pass > kEpsilon) {
    n = static_cast<int>(std::floor(rest / g_cut.max_per_pass));
    if (rest - n * g_cut.max_per_pass > kEpsilon) ++n;
  }
  g_cut.per_pass = n > 0 ? rest / n : g_cut.max_per_pass;
  ShowLength(dialog, kCutPerPass, g_cut.per_pass);
  g_cut.passes = n + (last > kEpsilon ? 1 : 0);
  ShowPasses(dialog, g_cut.passes);
}

void PassesChanged(HWND dialog) {
  // The division relies on the count being at least 1; ReadField passes 100 and 1 as the limits
  // when it reads this field.
  g_cut.per_pass = g_cut.depth / g_cut.passes;
  double rest = g_cut.per_pass > kEpsilon ? std::fmod(g_cut.depth, g_cut.per_pass) : 0.0;
  g_cut.last = rest < kEpsilon ? g_cut.per_pass : rest;
  ShowLength(dialog, kCutPerPass, g_cut.per_pass);
  ShowLength(dialog, kCutLastPass, g_cut.last);
}

// Reads field id (typed: direction 0, else stepped) and recomputes the others.
void ReadField(HWND dialog, int id, int direction) {
  // A notification that arrives while the fields are being rewritten is dropped, so one edit
  // cannot set off a chain of recomputations.
  if (g_cut.busy) return;
  g_cut.busy = true;
  // Armed for typed values only, not for scroll steps; the call after the switch disarms it in
  // either case.
  if (direction == 0) ArmRangeMessage(true, id);
  switch (id) {
    case kCutDepth:
      g_cut.depth = ReadLengthField(dialog, id, DisplayStep(direction), kMaxDepth, 0, g_cut.unit);
      DepthChanged(dialog);
      break;
    case kCutPerPass:
      g_cut.per_pass = ReadLengthField(dialog, id, DisplayStep(direction), g_cut.max_per_pass, 0, g_cut.unit);
      SplitDepth(dialog);
      break;
    case kCutLastPass:
      g_cut.last = ReadLengthField(dialog, id, DisplayStep(direction), g_cut.max_per_pass, 0, g_cut.unit);
      LastPassChanged(dialog);
      break;
    case kCutPasses:
      // The count is a plain number, so it moves by whole steps of 1 instead of by DisplayStep.
      g_cut.passes = static_cast<int>(ReadLengthField(dialog, id, direction, 100, 1, kUnitPlainNumber));
      PassesChanged(dialog);
      break;
    default:
      break;
  }
  ArmRangeMessage(false);
  g_cut.busy = false;
}

void InitDialog(HWND dialog, ToolDef* record) {
  // The global outlives the dialog, so values from an earlier run are cleared first.
  g_cut = CutParamState{};
  g_cut.caller = record;
  if (record != nullptr) {
    ui::SetWindowText(dialog, "(*v*)Cut Parameters");
    g_cut.copy = *record;
  }
  host::TranslateDialog(dialog);
  g_cut.unit = host::GetUnits();
  // A type of 0 means no tool was handed in, either because record is null or because it is blank.
  // The load has to precede the lines below, which derive the tool number and pass limit from the
  // copy.
  if (g_cut.copy.tool.Type == 0) LoadToolDef(0, &g_cut.copy);
  g_cut.tool_number = GetToolIndexFromParam(&g_cut.copy.tool);
  g_cut.max_per_pass = GetDefaultPassDepth(&g_cut.copy);
  g_cut.depth = g_cut.opening_depth = g_cut.copy.Depth;
  g_cut.per_pass = g_cut.copy.DepthPerPass;
  float last = 0;
  g_cut.passes = GetNumPasses(&g_cut.copy, 0, &last);
  g_cut.last = last;
  // Filling the fields must not be taken for user input, so ReadField is blocked meanwhile.
  g_cut.busy = true;
  ShowLength(dialog, kCutDepth, g_cut.depth);
  ShowLength(dialog, kCutPerPass, g_cut.per_pass);
  ShowLength(dialog, kCutLastPass, g_cut.last);
  ShowPasses(dialog, g_cut.passes);
  g_cut.busy = false;
}

void Accept(HWND dialog) {
  g_cut.copy.Depth = static_cast<float>(g_cut.depth);
  g_cut.copy.DepthPerPass = static_cast<float>(g_cut.per_pass);
  SaveDefaultTool(g_cut.tool_number, &g_cut.copy);
  if (g_cut.caller != nullptr) *g_cut.caller = g_cut.copy;
  // The host hears of the depth only if it differs from the one at opening. It gets centimetres,
  // while the status bar gets the number as displayed; the field is therefore read before the
  // dialog ends.
  if (std::fabs(g_cut.depth - g_cut.opening_depth) > kEpsilon) {
    if (host::Services().SetDepthSelected != nullptr) host::Services().SetDepthSelected(g_cut.depth, 0);
    char typed[32] = "";
    ui::GetDlgItemText(dialog, kCutDepth, typed, sizeof typed);
    host::UpdateStatusBar(kStatusDepth, std::atof(typed));
  }
  ui::EndDialog(dialog, IDOK);
}

int FieldOfBar(int bar) {
  switch (bar) {
    case kCutDepthBar: return kCutDepth;
    case kCutPerPassBar: return kCutPerPass;
    case kCutLastPassBar: return kCutLastPass;
    case kCutPassesBar: return kCutPasses;
    default: return 0;
  }
}

void OnScroll(HWND dialog, WPARAM wparam, LPARAM lparam) {
  int id = FieldOfBar(ui::GetDlgCtrlID(reinterpret_cast<HWND>(lparam)));
  int code = LOWORD(wparam);
  // Only single line steps count; page and thumb movements, and bars that belong to no field, are
  // ignored.
  if (id == 0 || (code != SB_LINEUP && code != SB_LINEDOWN)) return;
  ReadField(dialog, id, code == SB_LINEUP ? 1 : -1);
}

void OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case kCutDepth:
    case kCutPerPass:
    case kCutLastPass:
    case kCutPasses:
      // Fields are read when they lose the focus, so a half-typed number is not acted on.
      if (code == EN_KILLFOCUS) ReadField(dialog, id, 0);
      break;
    case IDOK:
      Accept(dialog);
      break;
    case IDCANCEL:
      ui::EndDialog(dialog, 0);
      break;
    default:
      break;
  }
}

}  // namespace

intptr_t TES_API CutParamDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, reinterpret_cast<ToolDef*>(lparam));
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_VSCROLL:
      OnScroll(dialog, wparam, lparam);
      return TRUE;
    default:
      return FALSE;
  }
}

// def travels as the initialisation parameter and is kept as a pointer until OK, so it must stay
// valid while the dialog runs.
intptr_t RunCutParamDialog(HWND parent, ToolDef* def) {
  return host::AdjDialogBoxParam(LibraryInstance(), kCutParamTemplate, parent, CutParamDlg,
                                 reinterpret_cast<LPARAM>(def));
}
