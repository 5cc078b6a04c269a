// The Win32-like calls by which dialog procedures reach their controls by id.
// Each is harmless on a missing dialog or control and then returns the
// failure value written beside it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ui_types.h"
#include "platform/ui/win_constants.h"

namespace ui {

HWND GetDlgItem(HWND dialog, int id);  // null when missing

// Text of control id. GetDlgItemText copies at most size-1 characters and
// terminates; returns the length copied (0 when missing).
bool SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
std::string DlgItemText(HWND dialog, int id);  // "" when missing

// A number as the control's text (signed or not). GetDlgItemInt reads a
// decimal number with optional blanks around it (a leading '-' when
// is_signed); *ok (when given) tells whether the text was such a number in
// range; 0 when not.
bool SetDlgItemInt(HWND dialog, int id, unsigned value, bool is_signed);
unsigned GetDlgItemInt(HWND dialog, int id, BOOL* ok, bool is_signed);

// Check state of a button: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
bool CheckDlgButton(HWND dialog, int id, unsigned check);
unsigned IsDlgButtonChecked(HWND dialog, int id);  // 0 when missing
// Checks button check and clears every other button first..last.
bool CheckRadioButton(HWND dialog, int first, int last, int check);

// SendMessage to control id; 0 when missing.
LRESULT SendDlgItemMessage(HWND dialog, int id, uint32_t message, WPARAM wparam, LPARAM lparam);

// Item text of a list box or combo box, without a buffer to size ("" when
// there is no such item).
std::string ListItemText(HWND control, int index);

}  // namespace ui
