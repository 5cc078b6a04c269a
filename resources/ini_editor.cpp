#include "resources/ini_editor.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

constexpr ControlTemplate kIniEditorControls[] = {
    {kIniEditorTextId, ControlKind::Edit, "", 4, 4, 312, 196, kMultiline | kGroup},
    {IDOK, ControlKind::DefPushButton, "(*v*)&Save", 206, 206, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 266, 206, 50, 14},
};
constexpr DialogTemplate kIniEditorDialog{kIniEditorTemplate, "(*v*)Device settings", 0, 0, 320, 224,
                                          kIniEditorControls};
const DialogRegistrar kIniEditorRegistrar(kIniEditorDialog);

}  // namespace
}  // namespace resources
