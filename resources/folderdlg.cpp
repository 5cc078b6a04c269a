#include "resources/folderdlg.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// kSorted keeps the list in case-blind order whatever order the folders are added in. IDOK is the
// default button, so Enter means OK.
constexpr ControlTemplate kFolderControls[] = {
    {kFolderTitle, ControlKind::Static, "", 7, 7, 206, 9},
    {IDC_STATIC, ControlKind::Static, "(*v*)Folder:", 7, 21, 30, 9, kAlignRight},
    {kFolderPath, ControlKind::Edit, "", 40, 19, 173, 12, kGroup},
    {kFolderList, ControlKind::ListBox, nullptr, 7, 36, 206, 100, kNotify | kSorted},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 107, 143, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 163, 143, 50, 14},
};
constexpr DialogTemplate kFolderDialog{kFolderTemplate, "(*v*)Browse for Folder", 0, 0, 220, 164, kFolderControls};
const DialogRegistrar kFolderRegistrar(kFolderDialog);

}  // namespace
}  // namespace resources
