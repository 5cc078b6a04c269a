#include "resources/pathdlg.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// Labels end at x 52, three units before the fields, and sit two units lower so that the text
// lines up.
constexpr ControlTemplate kPathControls[] = {
    {IDC_STATIC, ControlKind::Static, "(*v*)Path:", 7, 9, 45, 9, kAlignRight},
    {kPathFolder, ControlKind::Edit, "", 55, 7, 150, 12, kGroup},
    {kPathBrowse, ControlKind::PushButton, "(*v*)Browse", 210, 6, 45, 14},
    {IDC_STATIC, ControlKind::Static, "(*v*)File Name:", 7, 26, 45, 9, kAlignRight},
    {kPathFileName, ControlKind::Edit, "", 55, 24, 150, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Extension:", 7, 43, 45, 9, kAlignRight},
    {kPathExtension, ControlKind::Edit, "", 55, 41, 30, 12},
    {IDC_STATIC, ControlKind::Static,
     "(*v*)The current KDX file will be applied to the path and extension when you are prompted for the file name "
     "before cutting if the Filename field is left blank here.",
     7, 60, 248, 27},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 149, 94, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 205, 94, 50, 14},
};
constexpr DialogTemplate kPathDialog{kPathTemplate, "(*v*)Path Specification", 0, 0, 262, 115, kPathControls};
const DialogRegistrar kPathRegistrar(kPathDialog);

}  // namespace
}  // namespace resources
