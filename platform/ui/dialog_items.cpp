// Dialog item calls: controls of a dialog reached by their ids.
#include "platform/ui/dialog_items.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui {

// Searches direct children only, not the controls of child dialogs. When several controls share an
// id, the first in child order is returned.
HWND GetDlgItem(HWND dialog, int id) {
  detail::WindowPtr d = detail::Find(dialog);
  if (!d) return nullptr;
  for (HWND h : d->children) {
    detail::WindowPtr c = detail::Find(h);
    if (c && c->kind == detail::WindowKind::Control && c->id == id) return h;
  }
  return nullptr;
}

bool SetDlgItemText(HWND dialog, int id, const char* text) { return SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

std::string DlgItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

bool SetDlgItemInt(HWND dialog, int id, unsigned value, bool is_signed) {
  // Large enough for the longest result, "-2147483648", which needs 12 bytes with its terminator.
  char text[16];
  if (is_signed) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemText(dialog, id, text);
}

// Accepts blanks, an optional '-' when is_signed, digits, then blanks, and nothing else: "+5", "-
// 5" and "12a" all fail.
unsigned GetDlgItemInt(HWND dialog, int id, BOOL* ok, bool is_signed) {
  // Set first, so that each early return below reports failure.
  if (ok != nullptr) *ok = FALSE;
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return 0;
  std::string text = WindowText(control);
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (is_signed && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  std::size_t digits_start = i;
  long long value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    // Checked at every digit, so a long text cannot overflow value. "4294967296" stops here at its
    // last digit.
    if (value > 0xFFFFFFFFLL) return 0;
    ++i;
  }
  bool any_digit = i > digits_start;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (!any_digit || i != text.size()) return 0;
  if (negative) value = -value;
  // The loop's limit is the unsigned one; a signed read needs this narrower check. "3000000000"
  // passes the loop but fails here when is_signed, while "-2147483648" is accepted.
  if (is_signed ? (value < INT_MIN || value > INT_MAX) : value > UINT_MAX) return 0;
  if (ok != nullptr) *ok = TRUE;
  // Negative numbers come back as their 32-bit pattern: -5 gives 4294967291, which the caller
  // casts to int.
  return static_cast<unsigned>(static_cast<long long>(value) & 0xFFFFFFFFLL);
}

bool CheckDlgButton(HWND dialog, int id, unsigned check) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) return false;
  SendMessage(button, BM_SETCHECK, check, 0);
  return true;
}

unsigned IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<unsigned>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

bool CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) return false;
  // Ids in the range without a control are skipped. A check outside first..last clears the whole
  // group.
  for (int id = first; id <= last; ++id) {
    if (HWND button = GetDlgItem(dialog, id)) {
      SendMessage(button, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return true;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, uint32_t message, WPARAM wparam, LPARAM lparam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessage(control, message, wparam, lparam) : 0;
}

std::string ListItemText(HWND control, int index) {
  return detail::ItemText(detail::Find(control), index);
}

}  // namespace ui
