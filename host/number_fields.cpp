#include "host/number_fields.h"

#include <cstdio>
#include <cstdlib>

#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"

namespace {

bool g_range_armed = false;
int g_range_control = 0;  // 16-bit control id

constexpr int kFieldTextBytes = 21;  // 20 characters
constexpr double kRangeTolerance = 1e-7;

// Display units to centimetres.
double DisplayToCm(double value, int unit) {
  if (unit == kUnitMillimetres) return value * 0.1;
  if (unit == kUnitInches) return value * 2.54;
  return value;
}

// The range notice: caption = the dialog's text, owned by the dialog;
// then the control gets the focus with its whole text selected.
void ShowRangeNotice(HWND dialog, int id) {
  char caption[kFieldTextBytes];
  ui::GetWindowText(dialog, caption, sizeof caption);
  char text[256];
  host::TString("(*v*)Resetting value to range limit.", text, sizeof text);
  host::TMessageBox(dialog, text, caption, MB_OK | MB_ICONINFORMATION);
  ui::SetFocus(ui::GetDlgItem(dialog, id));
  ui::SendDlgItemMessage(dialog, id, EM_SETSEL, 0, -1);
  g_range_armed = false;
}

}  // namespace

void FormatLengthField(char* buffer, double cm, int unit) {
  if (buffer == nullptr) return;
  if (cm > 1000000.0 || cm < -1000000.0) cm = 0.0;
  if (unit == kUnitMillimetres) {
    std::snprintf(buffer, kLengthFieldBytes, "%.4lf", cm * 10.0);
  } else if (unit == kUnitInches) {
    std::snprintf(buffer, kLengthFieldBytes, "%.5lf", cm * 0.39370078740157477);
  } else {
    std::snprintf(buffer, kLengthFieldBytes, "%.0lf", cm);
  }
}

void ArmRangeMessage(bool armed) { g_range_armed = armed; }
void SetRangeMessageControl(int id) { g_range_control = id & 0xffff; }
void ArmRangeMessage(bool armed, int id) {
  ArmRangeMessage(armed);
  SetRangeMessageControl(id);
}
bool RangeMessageArmed() { return g_range_armed; }

void SetLengthField(HWND dialog, int id, double cm, int unit) {
  char text[kLengthFieldBytes];
  FormatLengthField(text, cm, unit);
  ui::SetDlgItemText(dialog, id, text);
}

double ReadLengthField(HWND dialog, int id, double step, double maximum, double minimum, int unit) {
  char text[kFieldTextBytes] = "";
  ui::GetDlgItemText(dialog, id, text, sizeof text);
  double value = DisplayToCm(std::atof(text) + step, unit);
  bool corrected = false;
  if (value > maximum + kRangeTolerance) {
    value = maximum;
    corrected = true;
  } else if (value < minimum - kRangeTolerance) {
    value = minimum;
    corrected = true;
  }
  SetLengthField(dialog, id, value, unit);
  if (corrected && g_range_armed && g_range_control == (id & 0xffff) && step == 0.0) ShowRangeNotice(dialog, id);
  return value;
}
