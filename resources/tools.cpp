#include "resources/tools.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// For kToolH1, 3012, the bar is 3112 and the label 3212; a new field id must keep both sums free.
// The parameter rows are 12 units apart, and each bar starts where its edit ends (216 + 42 = 258).
// The turret row is created hidden, in the space between the name and the buttons.
constexpr ControlTemplate kToolsControls[] = {
    {kToolList, ControlKind::ListBox, nullptr, 7, 7, 100, 126, kGroup | kNotify},
    {kToolPicture, ControlKind::OwnerDrawButton, nullptr, 115, 7, 70, 84, kNoTabStop},
    {IDC_STATIC, ControlKind::Static, "(*v*)Type:", 192, 7, 60, 9},
    {kToolTypeList, ControlKind::ComboBox, nullptr, 192, 17, 80, 80, kDropDownList},
    {IDC_STATIC, ControlKind::Static, "(*v*)Name:", 115, 96, 30, 9},
    {kToolName, ControlKind::Edit, "", 148, 94, 124, 12},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Tool parameters", 192, 33, 80, 58},
    {kToolD1 + kToolLabelOffset, ControlKind::Static, "D1:", 196, 44, 18, 9, kAlignRight},
    {kToolD1, ControlKind::Edit, "", 216, 42, 42, 11},
    {kToolD1 + kToolBarOffset, ControlKind::VertScrollBar, nullptr, 258, 42, 9, 11},
    {kToolH1 + kToolLabelOffset, ControlKind::Static, "H1:", 196, 56, 18, 9, kAlignRight},
    {kToolH1, ControlKind::Edit, "", 216, 54, 42, 11},
    {kToolH1 + kToolBarOffset, ControlKind::VertScrollBar, nullptr, 258, 54, 9, 11},
    {kToolD2 + kToolLabelOffset, ControlKind::Static, "D2:", 196, 68, 18, 9, kAlignRight},
    {kToolD2, ControlKind::Edit, "", 216, 66, 42, 11},
    {kToolD2 + kToolBarOffset, ControlKind::VertScrollBar, nullptr, 258, 66, 9, 11},
    {kToolH2 + kToolLabelOffset, ControlKind::Static, "H2:", 196, 80, 18, 9, kAlignRight},
    {kToolH2, ControlKind::Edit, "", 216, 78, 42, 11},
    {kToolH2 + kToolBarOffset, ControlKind::VertScrollBar, nullptr, 258, 78, 9, 11},
    {kToolTurret + kToolLabelOffset, ControlKind::Static, "(*v*)Turret:", 115, 112, 30, 9, kHidden},
    {kToolTurret, ControlKind::Edit, "", 148, 110, 30, 11, kHidden},
    {kToolTurret + kToolBarOffset, ControlKind::VertScrollBar, nullptr, 178, 110, 9, 11, kHidden},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 7, 140, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 62, 140, 50, 14},
    {kToolAdd, ControlKind::PushButton, "(*v*)&Add", 117, 140, 50, 14},
    {kToolChange, ControlKind::PushButton, "(*v*)C&hange", 172, 140, 50, 14},
    {kToolDelete, ControlKind::PushButton, "(*v*)&Delete", 227, 140, 45, 14},
};
// The size is the controls' extent plus a margin of 7: 272 + 7 = 279 across and 140 + 14 + 7 = 161
// down.
constexpr DialogTemplate kToolsDialog{kToolsTemplate, "(*v*)Tool Library", 0, 0, 279, 161, kToolsControls};
// The template is local to this file, so this registrar is what makes it reachable from elsewhere.
const DialogRegistrar kToolsRegistrar(kToolsDialog);

}  // namespace
}  // namespace resources
