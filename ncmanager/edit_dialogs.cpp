#include "ncmanager/edit_dialogs.h"

#include <initializer_list>
#include <string>

#include "host/host.h"
#include "ncmanager/command_values.h"
#include "ncmanager/edit_fields.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/nc_edit_dialogs.h"

namespace {

using namespace resources;

struct AddRun {
  std::size_t w = 0;
  bool chosen = false;
  NcCommandRecord record{};
};
struct EditRun {
  NcCommandRecord old{};
  NcCommandRecord record{};
  std::string shown[3];  // the fields' texts as the dialog showed them
};
// Both pointers are null outside the modal call and are used without a check, so the dialog
// procedures may run only under their Run function.
AddRun* g_add = nullptr;    // the one Add Command running
EditRun* g_edit = nullptr;  // the one Line to or Edit Arc running

// The combo box index is used directly as the command type, so the order here must follow
// kNewUserDefined to kNewLine3dTo.
constexpr const char* kTypeNames[] = {"(*v*)User Defined", "(*v*)Line To Position", "(*v*)Arc  To Position",
                                      "(*v*)3D Line  To Position"};
// Each control whose visibility depends on the type belongs here; one left out would stay on
// screen after a switch to a type that does not use it.
constexpr int kValueControls[] = {kNcAddText,       kNcAddX,        kNcAddXLabel,      kNcAddY,
                                  kNcAddYLabel,     kNcAddZ,        kNcAddZLabel,      kNcAddAngle,
                                  kNcAddAngleLabel, kNcAddDegreeLabel, kNcAddPenDown};

void Show(HWND dialog, std::initializer_list<int> ids) {
  for (int id : ids) ui::ShowWindow(ui::GetDlgItem(dialog, id), SW_SHOW);
}

// Everything is hidden first, so nothing of the previous type remains. Hiding does not clear a
// field: an X typed for a line is still there after switching to an arc. With no selection the
// index is -1 and all value controls stay hidden.
void ShowForType(HWND dialog, int type) {
  for (int id : kValueControls) ui::ShowWindow(ui::GetDlgItem(dialog, id), SW_HIDE);
  switch (type) {
    case kNewUserDefined:
      Show(dialog, {kNcAddText});
      ui::SetFocus(ui::GetDlgItem(dialog, kNcAddText));
      break;
    case kNewLineTo: Show(dialog, {kNcAddX, kNcAddXLabel, kNcAddY, kNcAddYLabel, kNcAddZ, kNcAddZLabel, kNcAddPenDown}); break;
    case kNewArcTo:
      Show(dialog, {kNcAddX, kNcAddXLabel, kNcAddY, kNcAddYLabel, kNcAddAngle, kNcAddAngleLabel, kNcAddDegreeLabel});
      break;
    case kNewLine3dTo: Show(dialog, {kNcAddX, kNcAddXLabel, kNcAddY, kNcAddYLabel, kNcAddZ, kNcAddZLabel}); break;
    default: break;
  }
}

// No type is selected here, so an immediate OK inserts nothing. The number fields start at 0 so
// that untouched ones still parse.
void InitAdd(HWND dialog) {
  host::TranslateDialog(dialog);
  for (const char* name : kTypeNames) {
    char text[80];
    host::TString(name, text, sizeof text);
    ui::SendDlgItemMessage(dialog, kNcAddType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  ui::SendDlgItemMessage(dialog, kNcAddText, EM_LIMITTEXT, kNcAddTextLimit, 0);
  for (int id : {kNcAddX, kNcAddY, kNcAddZ, kNcAddAngle}) ShowNumberField(dialog, id, 0);
  ui::CheckDlgButton(dialog, kNcAddPenDown, BST_CHECKED);
}

// Reads the fields the type shows; false when one is not a number.
bool ReadAddValues(HWND dialog, NewCommandValues* v) {
  // Only the fields of the chosen type are read, since a bad number in a hidden field could not be
  // seen by the user. Text returns before the numbers, and an arc returns before Z.
  if (v->type == kNewUserDefined) {
    v->text = ui::DlgItemText(dialog, kNcAddText);
    return true;
  }
  // The || stops at the first field that fails, so a single notice appears even when both are bad.
  if (!ReadNumberField(dialog, kNcAddX, &v->x) || !ReadNumberField(dialog, kNcAddY, &v->y)) return false;
  if (v->type == kNewArcTo) return ReadNumberField(dialog, kNcAddAngle, &v->angle);
  v->pen_down = ui::IsDlgButtonChecked(dialog, kNcAddPenDown) == BST_CHECKED;
  return ReadNumberField(dialog, kNcAddZ, &v->z);
}

// Shows why a value was refused, on the field to change.
void Refuse(HWND dialog, const ValueCheck& check, int field) {
  // A range fault comes with a limit that can be written into the field. The dialog stays open, so
  // the user sees the replaced value and has to press OK again to accept it.
  if (check.fault == ValueFault::kXOutOfRange || check.fault == ValueFault::kYOutOfRange ||
      check.fault == ValueFault::kZOutOfRange) {
    ResetFieldToLimit(dialog, field, check.limit);
  } else {
    ShowFieldNotice(dialog, field, FaultNotice(check.fault));
  }
}

void AddOk(HWND dialog) {
  NewCommandValues v;
  v.type = static_cast<int>(ui::SendDlgItemMessage(dialog, kNcAddType, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL returns -1 when nothing is selected, which this range test catches.
  if (v.type < kNewUserDefined || v.type > kNewLine3dTo) {
    ui::EndDialog(dialog, IDOK);  // no type chosen: nothing is inserted
    return;
  }
  if (!ReadAddValues(dialog, &v)) return;
  // The record is built in place, but chosen is set only after the check has passed, so a refused
  // attempt is never handed out if the user then cancels.
  ValueCheck check = BuildNewCommand(v, g_add->w, &g_add->record);
  if (check.fault != ValueFault::kNone) {
    Refuse(dialog, check, FaultField(check.fault, kNcAddX, kNcAddY, kNcAddZ, kNcAddAngle, kNcAddText));
    return;
  }
  g_add->chosen = true;
  ui::EndDialog(dialog, IDOK);
}

void InitEdit(HWND dialog) {
  host::TranslateDialog(dialog);
  double x = 0, y = 0, third = 0;
  EditedValues(g_edit->old, &x, &y, &third);
  ShowNumberField(dialog, kNcEditX, x);
  ShowNumberField(dialog, kNcEditY, y);
  ShowNumberField(dialog, kNcEditThird, third);
  const int fields[] = {kNcEditX, kNcEditY, kNcEditThird};
  for (int i = 0; i < 3; ++i) g_edit->shown[i] = ui::DlgItemText(dialog, fields[i]);
  ui::SetFocus(ui::GetDlgItem(dialog, kNcEditX));
  ui::SendDlgItemMessage(dialog, kNcEditX, EM_SETSEL, 0, -1);
}

// A scroll bar's line-up adds 0.1 to its field, line-down takes 0.1 off.
void StepField(HWND dialog, HWND bar, int code) {
  int id = ui::GetDlgCtrlID(bar);
  // A bar that belongs to none of the three fields gives 0 and is ignored, as are thumb drags and
  // the end-of-scroll message.
  int field = id == kNcEditXBar ? kNcEditX : id == kNcEditYBar ? kNcEditY : id == kNcEditThirdBar ? kNcEditThird : 0;
  if (field == 0 || (code != SB_LINEUP && code != SB_LINEDOWN)) return;
  double v = 0;
  // The silent parser is used here: clicking a bar beside unfinished text does nothing instead of
  // raising a notice.
  if (!ParseNumberField(dialog, field, &v)) return;
  // Rounding after each step keeps binary errors from adding up over many clicks: 0.2 + 0.1 shows
  // as 0.3, and 0 stepped down gives floor(-99.5) = -100, so -0.1. The range is not tested until
  // OK.
  ShowNumberField(dialog, field, ToThreeDecimals(v + (code == SB_LINEUP ? 0.1 : -0.1)));
}

void EditOk(HWND dialog) {
  // Nothing typed: the record stays as it is, not rebuilt from the rounded values.
  if (ui::DlgItemText(dialog, kNcEditX) == g_edit->shown[0] && ui::DlgItemText(dialog, kNcEditY) == g_edit->shown[1] &&
      ui::DlgItemText(dialog, kNcEditThird) == g_edit->shown[2]) {
    g_edit->record = g_edit->old;
    ui::EndDialog(dialog, IDOK);
    return;
  }
  double x = 0, y = 0, third = 0;
  if (!ReadNumberField(dialog, kNcEditX, &x) || !ReadNumberField(dialog, kNcEditY, &y) ||
      !ReadNumberField(dialog, kNcEditThird, &third)) {
    return;
  }
  ValueCheck check = ApplyEditedValues(g_edit->old, x, y, third, &g_edit->record);
  if (check.fault != ValueFault::kNone) {
    Refuse(dialog, check, FaultField(check.fault, kNcEditX, kNcEditY, kNcEditThird, kNcEditThird, 0));
    return;
  }
  ui::EndDialog(dialog, IDOK);
}

bool IsLine(int32_t kind) { return kind == kNcLine || kind == kNcLine3d; }
// Relies on the arc kinds having consecutive values.
bool IsEditableArc(int32_t kind) { return kind >= kNcArcCCW && kind <= kNcRelArc; }

}  // namespace

intptr_t AddCommandProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  switch (message) {
    // Returning 1 lets the system set the initial focus, as InitAdd sets none.
    case WM_INITDIALOG: InitAdd(dialog); return 1;
    case WM_COMMAND:
      if (LOWORD(wparam) == kNcAddType && HIWORD(wparam) == CBN_SELCHANGE) {
        ShowForType(dialog, static_cast<int>(ui::SendDlgItemMessage(dialog, kNcAddType, CB_GETCURSEL, 0, 0)));
      } else if (LOWORD(wparam) == IDOK) {
        AddOk(dialog);
      } else if (LOWORD(wparam) == IDCANCEL) {
        ui::EndDialog(dialog, IDCANCEL);
      }
      return 1;
    default: return 0;
  }
}

intptr_t EditValuesProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // Returns 0 because InitEdit has set the focus itself; a nonzero result would let the system
    // move it to the default control.
    case WM_INITDIALOG: InitEdit(dialog); return 0;
    case WM_VSCROLL:
    // For a scroll bar control lparam carries the bar's handle, which tells the three bars apart.
    case WM_HSCROLL: StepField(dialog, reinterpret_cast<HWND>(lparam), LOWORD(wparam)); return 1;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) EditOk(dialog);
      if (LOWORD(wparam) == IDCANCEL) ui::EndDialog(dialog, IDCANCEL);
      return 1;
    default: return 0;
  }
}

bool RunAddCommandDialog(HWND owner, std::size_t w, NcCommandRecord* record) {
  AddRun run;
  run.w = w;
  g_add = &run;
  intptr_t result = ui::DialogBoxParam(LibraryInstance(), MAKEINTRESOURCE(kNcAddCommandDialog), owner,
                                       AddCommandProcedure, 0);
  g_add = nullptr;
  // A dialog that could not be created does not return IDOK either, so it counts as a cancel and
  // *record stays untouched.
  if (result != IDOK || !run.chosen) return false;
  *record = run.record;
  return true;
}

bool RunEditDialog(HWND owner, const NcCommandRecord& old, NcCommandRecord* record) {
  // The kind only picks the template; both templates share one procedure and the same control ids.
  unsigned dialog = IsLine(old.Kind) ? kNcLineToDialog : IsEditableArc(old.Kind) ? kNcEditArcDialog : 0;
  if (dialog == 0) return false;
  EditRun run;
  run.old = old;
  g_edit = &run;
  intptr_t result = ui::DialogBoxParam(LibraryInstance(), MAKEINTRESOURCE(dialog), owner, EditValuesProcedure, 0);
  g_edit = nullptr;
  if (result != IDOK) return false;
  *record = run.record;
  return true;
}
