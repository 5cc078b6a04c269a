// The number fields of the routing parameter dialog: lengths in the user's
// unit with their ranges, the percentages of the tool diameter, the tool's
// values and the layout that follows the fill style.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/number_fields.h"
#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/rout.h"
#include "routing/rout_dialog_state.h"
#include "routing/tool_geometry.h"
#include "routing/tool_library.h"
#include "tesout/dialogs.h"

namespace rout {
namespace {

using namespace resources;

// A base up to this many centimetres gives no percentage; the field shows dashes, and no division
// by a near-zero base takes place.
constexpr double kSmallBase = 0.001;
// A D2 up to this size counts as no tip, and the tool diameter is used in its place.
constexpr double kNoTip = 0.0001;
constexpr int kCascadeStyle = 7;

// Ties a control to a member of the record, so one loop or lookup can show, read and limit the
// fields. The limits are in centimetres whatever unit is displayed.
struct LengthField {
  int id;
  double RoutingRecord::*value;
  double minimum, maximum;
};
// The fill overlap's range is the effective diameter's, set when read.
constexpr LengthField kLengths[] = {
    {kRoutToolDiameter, &RoutingRecord::tool_diameter, 0.0001, 10},
    {kRoutGap, &RoutingRecord::gap, -5, 5},
    {kRoutCleanup, &RoutingRecord::cleanup_amount, -1, 1},
    {kRoutFlangeDepth, &RoutingRecord::flange_depth, 0, 20},
    {kRoutDepth, &RoutingRecord::depth, 0, 20},
    {kRoutFillOverlap, &RoutingRecord::fill_overlap, 0, 0},
    {kRoutLeadIn, &RoutingRecord::lead_in, 0, 5},
};

// Returns null for an id outside the table. The fill angle and the depth per pass are not in it,
// so ReadField handles them before it looks here.
const LengthField* FindLength(int id) {
  for (const LengthField& f : kLengths) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

RoutingRecord& R() { return State().record; }

void ShowLength(HWND dialog, int id, double cm) {
  if (HasControl(dialog, id)) SetLengthField(dialog, id, cm, State().unit);
}

// The overlap is measured against the effective diameter when the tool has a tip, otherwise
// against the diameter at the cutting depth.
double OverlapBase() { return R().tool.tool.D2 > kNoTip ? State().effective : R().tool_diameter; }

// The percentage of length in base, rounded half up; false when the base is too small.
bool Percent(double length, double base, int* percent) {
  // Using floor keeps the rounding the same for negative lengths: 0.05 in 0.3 is 16.67, shown as
  // 17, and -0.05 in 0.3 becomes -17.
  if (base <= kSmallBase) return false;
  *percent = static_cast<int>(std::floor(length / base * 100.0 + 0.5));
  return true;
}

void ShowPercent(HWND dialog, int id, double length, double base) {
  int percent = 0;
  if (!Percent(length, base, &percent)) {
    ui::SetDlgItemText(dialog, id, "--");
    return;
  }
  ui::SetDlgItemInt(dialog, id, static_cast<unsigned>(percent), true);
  // Remembered so that ApplyTool and ReadField can work out the overlap length again for a new
  // diameter. When dashes are shown the earlier percentage stays.
  if (id == kRoutOverlapPercent) State().overlap_percent = percent;
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// One control serves two values: the number of layers for the cascade style and the angle in
// degrees for the others.
void ShowFillAngle(HWND dialog) {
  if (R().fill_style == kCascadeStyle) {
    ui::SetDlgItemInt(dialog, kRoutFillAngle, static_cast<unsigned>(R().cascade_count), true);
  } else {
    SetLengthField(dialog, kRoutFillAngle, R().fill_angle, kUnitPlainNumber);
  }
}

int PaletteSize() {
  auto size = host::Services().GetPaletteSize;
  return size != nullptr ? size() : 0;
}

void ReadCascade(HWND dialog, int direction) {
  // The count is limited to the layers above the current one, but the limit never falls below 1,
  // the field's minimum. A palette of 10 allows 2 from layer 8 and still 1 from layer 10.
  int most = PaletteSize() - R().layer;
  R().cascade_count = ScrollInt(dialog, kRoutFillAngle, 0, direction, most < 1 ? 1 : most, 1);
}

}  // namespace

bool HasControl(HWND dialog, int id) { return ui::GetDlgItem(dialog, id) != nullptr; }
bool IsLengthField(int id) { return FindLength(id) != nullptr || id == kRoutFillAngle || id == kRoutPerPass; }
bool IsPercentField(int id) {
  return id == kRoutOverlapPercent || id == kRoutCleanupPercent || id == kRoutLeadInPercent;
}

void ShowPercentages(HWND dialog) {
  ShowPercent(dialog, kRoutOverlapPercent, R().fill_overlap, OverlapBase());
  ShowPercent(dialog, kRoutCleanupPercent, R().cleanup_amount, R().tool_diameter);
  ShowPercent(dialog, kRoutLeadInPercent, R().lead_in, R().tool_diameter);
}

void ShowAllFields(HWND dialog) {
  // Fields missing from the current template are skipped by ShowLength. The fill angle is not
  // shown here but by LayOutStyle, as its meaning follows the style.
  for (const LengthField& f : kLengths) ShowLength(dialog, f.id, R().*f.value);
  ShowLength(dialog, kRoutPerPass, R().tool.DepthPerPass);
  ShowPercentages(dialog);
}

void LayOutStyle(HWND dialog) {
  int style = R().fill_style;
  bool angle = style == 1 || style == 2;
  // The field, its spin bar and its label are shown or hidden together.
  for (int id : {kRoutFillAngle, kRoutFillAngle + kRoutBarOffset, kRoutFillAngleLabel}) {
    ui::ShowWindow(ui::GetDlgItem(dialog, id), angle || style == kCascadeStyle ? SW_SHOW : SW_HIDE);
  }
  ui::ShowWindow(ui::GetDlgItem(dialog, kRoutOptimise), style != 0 ? SW_SHOW : SW_HIDE);
  char text[64];
  host::TString(angle ? "(*v*)Optimize for nose cone" : "(*v*)Optimized spiral fill", text, sizeof text);
  ui::SetDlgItemText(dialog, kRoutOptimise, text);
  // The style decides whether this field holds an angle or a count, so it is rewritten at each
  // change of style.
  ShowFillAngle(dialog);
}

void ApplyTool(HWND dialog) {
  DialogState& s = State();
  LRESULT at = ui::SendDlgItemMessage(dialog, kRoutToolList, CB_GETCURSEL, 0, 0);
  LoadToolDef(static_cast<int>(at) + 1, &R().tool);
  const ToolData& t = R().tool.tool;
  // The order matters from here: the diameter follows from the depth and the newly loaded tool,
  // the effective diameter may fall back on it, and the overlap needs both.
  R().tool_diameter = GetDiameterFromDepth(static_cast<float>(R().depth), &R().tool);
  s.effective = t.D2 > kNoTip ? t.D2 : R().tool_diameter;
  // Keeps the overlap's percentage, not its length, when the tool changes. At 40 percent an
  // effective diameter of 0.3 gives 0.12; at 150 percent the 0.45 is held to 0.3.
  R().fill_overlap = Clamp(s.overlap_percent * OverlapBase() * 0.01, -s.effective, s.effective);
  ShowLength(dialog, kRoutFillOverlap, R().fill_overlap);
  ShowLength(dialog, kRoutToolDiameter, R().tool_diameter);
  ShowPercentages(dialog);
  // Halves the value in the record itself, so running this twice without a fresh load would halve
  // it twice.
  if (R().offset_mode == 7) R().tool.DepthPerPass /= 2.0f;
  ShowLength(dialog, kRoutPerPass, R().tool.DepthPerPass);
  double span = t.D1 - t.D2;
  // Finds the depth at which a cone widening from D2 to D1 over H1 is as wide as the object. With
  // D1 = 1, D2 = 0, H1 = 2 and a width of 0.4 that is 0.8. A tool without taper would divide by
  // zero and gives 0, and negative results are shown as 0.
  double most = t.D1 != 0.0f && span != 0.0 ? t.H1 * (s.object_width - t.D2) / span : 0.0;
  ShowLength(dialog, kRoutMaxDepth, most > 0 ? most : 0.0);
}

void ReadField(HWND dialog, int id, int direction) {
  DialogState& s = State();
  bool small_step = id != kRoutFillAngle;
  // A direction of 0 makes the step 0, so a typed value is read without being moved.
  double step = direction * (small_step ? 0.01 : 1.0);
  if (id == kRoutFillAngle) {
    if (R().fill_style == kCascadeStyle) {
      ReadCascade(dialog, direction);
    } else {
      R().fill_angle = ReadLengthField(dialog, id, step, 90, 0, kUnitPlainNumber);
    }
    return;
  }
  if (id == kRoutPerPass) {
    // A single pass cannot be deeper than the tool's cutting height H1.
    R().tool.DepthPerPass = static_cast<float>(ReadLengthField(dialog, id, step, R().tool.tool.H1, 0, s.unit));
    return;
  }
  const LengthField* f = FindLength(id);
  if (f == nullptr) return;
  double lo = id == kRoutFillOverlap ? -s.effective : f->minimum;
  double hi = id == kRoutFillOverlap ? s.effective : f->maximum;
  R().*f->value = ReadLengthField(dialog, id, step, hi, lo, s.unit);
  if (id == kRoutToolDiameter) {
    // A diameter entered by hand replaces the effective diameter even for a tool with a tip. The
    // overlap then follows at the same percentage: 50 percent of 0.6 is 0.3.
    s.effective = R().tool_diameter;
    R().fill_overlap = Clamp(s.overlap_percent * OverlapBase() * 0.01, -s.effective, s.effective);
    ShowLength(dialog, kRoutFillOverlap, R().fill_overlap);
  }
  if (id == kRoutDepth) {
    // A new depth can change the cutting diameter of a tapered tool. Here the overlap keeps its
    // length, and its percentage is worked out again below.
    R().tool_diameter = GetDiameterFromDepth(static_cast<float>(R().depth), &R().tool);
    ShowLength(dialog, kRoutToolDiameter, R().tool_diameter);
    // While the clean-up pass is on without a flange, its depth follows the main depth.
    if (R().cleanup_on != 0 && R().flange_on == 0) {
      R().flange_depth = R().depth;
      ShowLength(dialog, kRoutFlangeDepth, R().flange_depth);
    }
  }
  ShowPercentages(dialog);
}

void ReadPercent(HWND dialog, int id, int direction) {
  DialogState& s = State();
  // Relies on each percentage field's id lying the same distance from its length field's id.
  // Changing one of these resource ids alone breaks the pairing.
  int length_id = id - (kRoutOverlapPercent - kRoutFillOverlap);
  const LengthField* f = FindLength(length_id);
  double base = id == kRoutOverlapPercent ? OverlapBase() : R().tool_diameter;
  if (f == nullptr || base <= kSmallBase) {
    ui::SetDlgItemText(dialog, id, "--");
    return;
  }
  // Stepping stays within -100 to 100, but typed numbers are limited only by the length range
  // below. Text that is not a number reads as 0.
  int typed = direction != 0 ? ScrollInt(dialog, id, 0, direction, 100, -100)
                             : static_cast<int>(std::atoi(ui::DlgItemText(dialog, id).c_str()));
  double lo = id == kRoutOverlapPercent ? -s.effective : f->minimum;
  double hi = id == kRoutOverlapPercent ? s.effective : f->maximum;
  R().*f->value = Clamp(typed * base * 0.01, lo, hi);
  ShowLength(dialog, length_id, R().*f->value);
  ShowPercent(dialog, id, R().*f->value, base);
  int allowed = 0;
  // The percentage is worked back from the limited length, so a difference means the typed value
  // was out of range. With a diameter of 2, a lead-in of 400 percent is 8 cm, is cut to the 5 cm
  // limit and comes back as 250. Stepping past a limit gives no message.
  if (direction == 0 && Percent(R().*f->value, base, &allowed) && allowed != typed) {
    char text[128], caption[64];
    host::TString("(*v*)Resetting value to range limit.", text, sizeof text);
    ui::GetWindowText(dialog, caption, sizeof caption);
    host::TMessageBox(dialog, text, caption, MB_OK | MB_ICONINFORMATION);
    ui::SetFocus(ui::GetDlgItem(dialog, id));
    ui::SendDlgItemMessage(dialog, id, EM_SETSEL, 0, -1);
  }
}

}  // namespace rout
