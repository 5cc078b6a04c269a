#include "resources/nc_edit_dialogs.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// Only the type list, the frame, OK and Cancel are visible at first. The dialog's code has to show
// the parameters that suit the chosen type, each label along with its edit, and the degree label
// with the angle. The list's height of 60 includes its dropped part, as in Windows templates, so
// when closed it does not cover the frame at 24.
constexpr ControlTemplate kAddControls[] = {
    {kNcAddType, ControlKind::ComboBox, nullptr, 7, 7, 120, 60, kDropDownList | kGroup},
    {kNcAddGroup, ControlKind::GroupBox, "(*v*)Parameters", 7, 24, 170, 106},
    {kNcAddText, ControlKind::Edit, "", 14, 36, 156, 12, kHidden},
    {kNcAddXLabel, ControlKind::Static, "&X:", 14, 54, 30, 9, kHidden | kAlignRight},
    {kNcAddX, ControlKind::Edit, "", 48, 52, 60, 12, kHidden},
    {kNcAddYLabel, ControlKind::Static, "&Y:", 14, 70, 30, 9, kHidden | kAlignRight},
    {kNcAddY, ControlKind::Edit, "", 48, 68, 60, 12, kHidden},
    {kNcAddZLabel, ControlKind::Static, "&Z:", 14, 86, 30, 9, kHidden | kAlignRight},
    {kNcAddZ, ControlKind::Edit, "", 48, 84, 60, 12, kHidden},
    {kNcAddAngleLabel, ControlKind::Static, "(*v*)&Angle:", 14, 102, 30, 9, kHidden | kAlignRight},
    {kNcAddAngle, ControlKind::Edit, "", 48, 100, 60, 12, kHidden},
    {kNcAddDegreeLabel, ControlKind::Static, "(*v*)Degree", 112, 102, 40, 9, kHidden},
    {kNcAddPenDown, ControlKind::AutoCheckBox, "(*v*)Pen Down", 14, 116, 80, 10, kHidden},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 184, 7, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 184, 24, 50, 14},
};
constexpr DialogTemplate kAddDialog{"#200", "(*v*)Add Command", 0, 0, 241, 137, kAddControls};
const DialogRegistrar kAddRegistrar(kAddDialog);

// kNcEditThird and its bar are Z here but the angle in "#199", so shared code must know which
// dialog is open before it reads the value. Each label stands directly before its edit because, in
// a Windows dialog, an & shortcut on a label moves the focus to the next control.
constexpr ControlTemplate kLineToControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)New Position", 7, 7, 120, 62},
    {IDC_STATIC, ControlKind::Static, "&X:", 14, 20, 20, 9, kAlignRight},
    {kNcEditX, ControlKind::Edit, "", 38, 18, 60, 12, kGroup},
    {kNcEditXBar, ControlKind::VertScrollBar, nullptr, 100, 18, 10, 12},
    {IDC_STATIC, ControlKind::Static, "&Y:", 14, 36, 20, 9, kAlignRight},
    {kNcEditY, ControlKind::Edit, "", 38, 34, 60, 12},
    {kNcEditYBar, ControlKind::VertScrollBar, nullptr, 100, 34, 10, 12},
    {IDC_STATIC, ControlKind::Static, "&Z:", 14, 52, 20, 9, kAlignRight},
    {kNcEditThird, ControlKind::Edit, "", 38, 50, 60, 12},
    {kNcEditThirdBar, ControlKind::VertScrollBar, nullptr, 100, 50, 10, 12},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 134, 7, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 134, 24, 50, 14},
};
constexpr DialogTemplate kLineToDialog{"#198", "(*v*)Line to", 0, 0, 191, 76, kLineToControls};
const DialogRegistrar kLineToRegistrar(kLineToDialog);

// Same rows as the line dialog, with labels 30 wide instead of 20, which moves the edits from 38
// to 48 and the bars from 100 to 110. The degree label ends at 124 + 30 = 154, so the frame is
// widened to 150 and ends at 157. The buttons therefore move 30 units right, and the dialog grows
// from 191 to 221.
constexpr ControlTemplate kEditArcControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Parameters", 7, 7, 150, 62},
    {IDC_STATIC, ControlKind::Static, "&X:", 14, 20, 30, 9, kAlignRight},
    {kNcEditX, ControlKind::Edit, "", 48, 18, 60, 12, kGroup},
    {kNcEditXBar, ControlKind::VertScrollBar, nullptr, 110, 18, 10, 12},
    {IDC_STATIC, ControlKind::Static, "&Y:", 14, 36, 30, 9, kAlignRight},
    {kNcEditY, ControlKind::Edit, "", 48, 34, 60, 12},
    {kNcEditYBar, ControlKind::VertScrollBar, nullptr, 110, 34, 10, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)&Angle:", 14, 52, 30, 9, kAlignRight},
    {kNcEditThird, ControlKind::Edit, "", 48, 50, 60, 12},
    {kNcEditThirdBar, ControlKind::VertScrollBar, nullptr, 110, 50, 10, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Degree", 124, 52, 30, 9},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 164, 7, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 164, 24, 50, 14},
};
constexpr DialogTemplate kEditArcDialog{"#199", "(*v*)Edit Arc", 0, 0, 221, 76, kEditArcControls};
const DialogRegistrar kEditArcRegistrar(kEditArcDialog);

}  // namespace
}  // namespace resources
