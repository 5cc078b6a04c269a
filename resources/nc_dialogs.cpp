#include "resources/nc_dialogs.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// The NC list window: a child of the host view, the list filling it.
constexpr ControlTemplate kListControls[] = {
    {kNcCommandList, ControlKind::ListBox, nullptr, 0, 0, 160, 300, kNotify | kGroup},
};
constexpr DialogTemplate kListDialog{"#1850", "", 0, 0, 160, 300, kListControls, kHidden | kChild};
const DialogRegistrar kListRegistrar(kListDialog);

// The Output Control window: the toolbar is added when it opens.
constexpr DialogTemplate kControlDialog{"#186", "(*v*)Output Control", 0, 0, 220, 28, {}, kHidden};
// With an empty control list, the toolbar id finds nothing until the toolbar has been created.
const DialogRegistrar kControlRegistrar(kControlDialog);

// Both radio buttons start disabled and are of the plain kind, so the dialog's code must enable
// them and move the check itself. kGroup on Machine opens their group, and kGroup on the check box
// ends it.
constexpr ControlTemplate kSendEditorControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Output", 7, 7, 90, 42},
    {kNcSendMachine, ControlKind::RadioButton, "(*v*)Machine", 14, 18, 70, 10, kGroup | kDisabled},
    {kNcSendFile, ControlKind::RadioButton, "(*v*)File", 14, 32, 70, 10, kDisabled},
    {kNcSendFromLine, ControlKind::AutoCheckBox, "(*v*)Send From Line", 7, 55, 90, 10, kGroup},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 104, 7, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 104, 24, 50, 14},
};
constexpr DialogTemplate kSendEditorDialog{"#202", "(*v*)Send Editor", 0, 0, 161, 72, kSendEditorControls};
const DialogRegistrar kSendEditorRegistrar(kSendEditorDialog);

// There is no button here, so the window has to be closed by code.
constexpr ControlTemplate kProcessingControls[] = {
    {kNcProcessingBar, ControlKind::ProgressBar, nullptr, 7, 7, 160, 12},
};
constexpr DialogTemplate kProcessingDialog{"#203", "(*v*)Processing Commands", 0, 0, 174, 26, kProcessingControls};
const DialogRegistrar kProcessingRegistrar(kProcessingDialog);

}  // namespace
}  // namespace resources
