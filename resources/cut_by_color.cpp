#include "resources/cut_by_color.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// The depth label, edit and scroll bar all start hidden, so they have to be shown together. The
// combo is 120 high in a dialog of 62 because, as in Windows templates, its height includes the
// dropped list.
constexpr ControlTemplate kColorControls[] = {
    {kColorLabel, ControlKind::Static, "(*v*)Next Color Layer to Cut :", 7, 9, 95, 9, kAlignRight},
    {kColorList, ControlKind::ComboBox, nullptr, 105, 7, 40, 120, kDropDownList | kOwnerDrawFixed | kGroup},
    {kColorRegMarks, ControlKind::AutoCheckBox, "(*v*)Cut Registration Marks", 7, 26, 110, 10},
    {kColorDepthLabel, ControlKind::Static, "(*v*)Depth :", 7, 44, 40, 9, kAlignRight | kHidden},
    {kColorDepth, ControlKind::Edit, "", 50, 42, 45, 12, kHidden},
    {kColorDepthSpin, ControlKind::VertScrollBar, nullptr, 95, 42, 10, 12, kHidden},
    {IDOK, ControlKind::DefPushButton, "(*v*)Cut", 152, 6, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Exit", 152, 23, 50, 14},
};
constexpr DialogTemplate kColorDialog{kCutByColorTemplate, "(*v*)Cut By Color", 0, 0, 209, 62, kColorControls};
const DialogRegistrar kColorRegistrar(kColorDialog);

}  // namespace
}  // namespace resources
