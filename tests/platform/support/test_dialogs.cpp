#include "support/test_dialogs.h"

#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"

namespace testdlg {
namespace {

using namespace resources;

// The order of rows matters: kGroup on radio button A opens a group that runs to the next kGroup,
// at the combo box, so A, B and C exclude one another.
constexpr ControlTemplate kFormControls[] = {
    {IDC_STATIC, ControlKind::Static, "&Name:", 5, 5, 40, 10},
    {kName, ControlKind::Edit, "", 50, 5, 80, 12},
    {kAuto, ControlKind::AutoCheckBox, "&Auto", 5, 20, 60, 10},
    {kRadioA, ControlKind::AutoRadioButton, "A", 5, 35, 30, 10, kGroup},
    {kRadioB, ControlKind::AutoRadioButton, "B", 40, 35, 30, 10},
    {kRadioC, ControlKind::AutoRadioButton, "C", 75, 35, 30, 10},
    {kList, ControlKind::ListBox, "", 5, 50, 80, 40, kSorted},
    {kCombo, ControlKind::ComboBox, "", 90, 50, 60, 50, kDropDownList | kGroup},
    {kBar, ControlKind::VertScrollBar, "", 155, 50, 8, 40},
    {kPicture, ControlKind::OwnerDrawButton, "", 5, 95, 20, 20},
    {kSecret, ControlKind::PushButton, "&9", 30, 95, 0, 0, kHidden},
    {kOff, ControlKind::PushButton, "Off", 60, 95, 30, 14, kDisabled},
    {kPlain, ControlKind::CheckBox, "Plain", 95, 95, 40, 10},
    {IDOK, ControlKind::DefPushButton, "OK", 40, 120, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 100, 120, 50, 14},
};
constexpr DialogTemplate kForm{"TESTDLG", "Test form", 10, 10, 170, 140, kFormControls};

constexpr ControlTemplate kSmallControls[] = {
    {IDC_STATIC, ControlKind::Static, "Small", 5, 5, 40, 10},
    {IDOK, ControlKind::DefPushButton, "OK", 5, 20, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 60, 20, 50, 14},
};
constexpr DialogTemplate kSmall{"TESTSMALL", "Small", 0, 0, 120, 40, kSmallControls};

// Cancel is the default button here, as there is no OK.
constexpr ControlTemplate kModelessControls[] = {
    {IDCANCEL, ControlKind::DefPushButton, "Cancel", 60, 50, 50, 14},
    {425, ControlKind::Static, "0", 80, 20, 60, 9},
};
constexpr DialogTemplate kModeless{"TESTMODELESS", "Working...", 0, 0, 176, 71, kModelessControls};

const DialogRegistrar kRegistrars[] = {DialogRegistrar(kForm), DialogRegistrar(kSmall), DialogRegistrar(kModeless)};

}  // namespace

// The address of kForm, an object linked into the test program, identifies the module.
HINSTANCE Instance() { return InstanceOf(&kForm); }

}  // namespace testdlg
