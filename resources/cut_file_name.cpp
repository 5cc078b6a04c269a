#include "resources/cut_file_name.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// ControlTemplate has no field for a text length, so a limit on the file name has to be set on the
// edit at run time.
constexpr ControlTemplate kCutFileNameControls[] = {
    {IDC_STATIC, ControlKind::Static, "(*v*)Path:", 7, 9, 50, 9, kAlignRight},
    {kCutFilePathId, ControlKind::Edit, "", 60, 7, 130, 12, kGroup},
    {IDC_STATIC, ControlKind::Static, "(*v*)File Name:", 7, 26, 50, 9, kAlignRight},
    {kCutFileNameId, ControlKind::Edit, "", 60, 24, 60, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Extension:", 7, 43, 50, 9, kAlignRight},
    {kCutFileExtensionId, ControlKind::Edit, "", 60, 41, 30, 12},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 40, 62, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 107, 62, 50, 14},
};
// The width is the path edit's right edge plus the margin: 60 + 130 + 7 = 197.
constexpr DialogTemplate kCutFileNameDialog{kCutFileNameTemplate, "(*v*)Cutting to file", 0, 0, 197, 83,
                                            kCutFileNameControls};
const DialogRegistrar kCutFileNameRegistrar(kCutFileNameDialog);

}  // namespace
}  // namespace resources
