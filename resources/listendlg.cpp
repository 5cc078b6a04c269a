#include "resources/listendlg.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// Done has id 2, the same as Cancel, so a handler for Cancel also receives Done. Texts 203, 425
// and 426 start empty and are addressed by these bare numbers; 425 stands beside the byte count's
// label.
constexpr ControlTemplate kListenControls[] = {
    {2, ControlKind::DefPushButton, "(*v*)Done", 40, 68, 50, 14},
    {IDC_STATIC, ControlKind::Static, "(*v*)Capturing from", 7, 7, 115, 8, kAlignCenter},
    {203, ControlKind::Static, "", 7, 17, 115, 8, kAlignCenter},
    {IDC_STATIC, ControlKind::Static, "", 7, 28, 115, 8, kAlignCenter},
    {426, ControlKind::Static, "", 7, 54, 116, 8},
    {425, ControlKind::Static, "", 87, 39, 34, 8},
    {IDC_STATIC, ControlKind::Static, "(*v*)Bytes Received:", 7, 39, 77, 9, kAlignRight},
};

constexpr DialogTemplate kListenDialog{kListenDialogName, "(*v*)File Capture", 0, 0, 130, 89, kListenControls};
const DialogRegistrar kListenDialogRegistrar(kListenDialog);

}  // namespace
}  // namespace resources
