#include "resources/abortdlg.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

constexpr ControlTemplate kAbortControls[] = {
    {2, ControlKind::DefPushButton, "(*v*)Cancel", 63, 50, 50, 14},
    {IDC_STATIC, ControlKind::Static, "(*v*)Cutting to:", 7, 7, 67, 11, kAlignRight},
    {203, ControlKind::Static, "", 79, 7, 66, 9},
    {426, ControlKind::Static, "", 17, 34, 125, 9, kAlignCenter},
    {425, ControlKind::Static, "", 79, 19, 66, 9},
    {IDC_STATIC, ControlKind::Static, "(*v*)Bytes Sent:", 9, 19, 66, 10, kAlignRight},
    {1001, ControlKind::PushButton, "&1", 21, 23, 0, 0, kHidden},
    {1002, ControlKind::PushButton, "&2", 21, 23, 0, 0, kHidden},
    {1003, ControlKind::PushButton, "&3", 21, 23, 0, 0, kHidden},
    {1004, ControlKind::PushButton, "&4", 21, 23, 0, 0, kHidden},
    {1005, ControlKind::PushButton, "&5", 21, 23, 0, 0, kHidden},
    {1006, ControlKind::PushButton, "&6", 21, 23, 0, 0, kHidden},
    {1007, ControlKind::PushButton, "&7", 21, 23, 0, 0, kHidden},
    {2001, ControlKind::PushButton, "(*v*)&Pause", 7, 50, 50, 14},
    {2003, ControlKind::PushButton, "(*v*)&Down", 119, 50, 50, 14},
};

// The 176 by 71 frame leaves 7 units beside the rightmost button (119 + 50) and below the button
// row (50 + 14).
constexpr DialogTemplate kAbortDialog{kAbortDialogName, "(*v*)Cutting...", 0, 0, 176, 71, kAbortControls};
const DialogRegistrar kAbortDialogRegistrar(kAbortDialog);

}  // namespace
}  // namespace resources
