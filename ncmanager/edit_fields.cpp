/*
 * Number fields share one format and one strict parser. Values are printed with up to 15
 * significant digits, and text is accepted only when all of it, apart from surrounding blanks, is
 * a finite number. Refusals end in a notice that returns the user to the field.
 */
#include "ncmanager/edit_fields.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"

namespace {

constexpr int kFieldChars = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Halves go upward, also below zero: 0.0625 gives floor(63.0), so 0.063, while -0.0625 gives
// floor(-62.0), so -0.062.
double ToThreeDecimals(double v) { return std::floor(v * 1000 + 0.5) * 0.001; }

void ShowNumberField(HWND dialog, int id, double v) {
  char text[40];
  if (v == 0) v = 0;  // no "-0"
  std::snprintf(text, sizeof text, "%.15g", v);
  ui::SetDlgItemText(dialog, id, text);
}

bool ParseNumberField(HWND dialog, int id, double* v) {
  char text[kFieldChars + 1] = "";
  ui::GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (IsBlank(*p)) ++p;
  char* end = nullptr;
  // strtod sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  double value = std::strtod(p, &end);
  // end == p catches an empty field; isfinite catches "inf" and "nan", which strtod accepts.
  if (end == p || errno == ERANGE || !std::isfinite(value)) return false;
  while (IsBlank(*end)) ++end;
  if (*end != '\0') return false;
  *v = value;
  return true;
}

bool ReadNumberField(HWND dialog, int id, double* v) {
  if (ParseNumberField(dialog, id, v)) return true;
  ShowFieldNotice(dialog, id, "(*v*)Please enter a number.");
  return false;
}

void ResetFieldToLimit(HWND dialog, int id, double limit) {
  ShowNumberField(dialog, id, limit);
  ShowFieldNotice(dialog, id, "(*v*)Resetting value to range limit.");
}

void ShowFieldNotice(HWND dialog, int id, const char* text) {
  char caption[21];
  ui::GetWindowText(dialog, caption, sizeof caption);
  char message[256];
  host::TString(text, message, sizeof message);
  host::TMessageBox(dialog, message, caption, MB_OK | MB_ICONINFORMATION);
  if (id == 0) return;
  ui::SetFocus(ui::GetDlgItem(dialog, id));
  ui::SendDlgItemMessage(dialog, id, EM_SETSEL, 0, -1);
}
