#include "resources/tiling.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// Each of the four number rows is a label, an icon, an edit and a scroll bar, with the bar one
// unit right of its edit: 133 + 34 = 167, bar at 168. The Spacing box has an id of its own, unlike
// the other two boxes, so code can address it.
constexpr ControlTemplate kTilingControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Tiling Options", 7, 7, 119, 71},
    {kTilePause, ControlKind::CheckBox, "(*v*)Pause", 14, 20, 107, 9, kGroup},
    {kTileStack, ControlKind::CheckBox, "(*v*)Stack Tiles", 14, 33, 107, 9},
    {kTileCutHorizontal, ControlKind::CheckBox, "(*v*)Cut Horizontal Edge", 14, 46, 107, 9},
    {kTileCutVertical, ControlKind::CheckBox, "(*v*)Cut Vertical Edge", 14, 59, 107, 9},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Overlap", 7, 80, 180, 52},
    {IDC_STATIC, ControlKind::Static, "(*v*)Vertical Overlap:", 11, 94, 99, 10, kAlignRight},
    {IDC_STATIC, ControlKind::Icon, "#182", 113, 88, 18, 16},
    {kTileVerticalOverlap, ControlKind::Edit, "", 133, 91, 34, 14, kGroup},
    {kTileVerticalOverlapSpin, ControlKind::VertScrollBar, nullptr, 168, 91, 8, 14},
    {IDC_STATIC, ControlKind::Static, "(*v*)Horizontal Overlap:", 11, 113, 99, 10, kAlignRight},
    {IDC_STATIC, ControlKind::Icon, "#180", 113, 107, 18, 16},
    {kTileHorizontalOverlap, ControlKind::Edit, "", 133, 110, 34, 14},
    {kTileHorizontalOverlapSpin, ControlKind::VertScrollBar, nullptr, 168, 110, 8, 14},
    {kTileSpacingGroup, ControlKind::GroupBox, "(*v*)Spacing", 7, 135, 180, 52},
    {IDC_STATIC, ControlKind::Static, "(*v*)Vertical Spacing:", 11, 152, 99, 10, kAlignRight},
    {IDC_STATIC, ControlKind::Icon, "#179", 113, 146, 18, 16},
    {kTileVerticalSpacing, ControlKind::Edit, "", 133, 149, 34, 14},
    {kTileVerticalSpacingSpin, ControlKind::VertScrollBar, nullptr, 168, 149, 8, 14},
    {IDC_STATIC, ControlKind::Static, "(*v*)Horizontal Spacing:", 11, 170, 99, 10, kAlignRight},
    {IDC_STATIC, ControlKind::Icon, "#181", 113, 164, 18, 16},
    {kTileHorizontalSpacing, ControlKind::Edit, "", 133, 167, 34, 14},
    {kTileHorizontalSpacingSpin, ControlKind::VertScrollBar, nullptr, 168, 167, 8, 14},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 133, 7, 54, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 133, 24, 54, 14},
};
// The size leaves a margin of 7 beyond the group boxes: 7 + 180 + 7 = 194 across and 135 + 52 + 7
// = 194 down. Moving a box means adjusting these numbers too.
constexpr DialogTemplate kTilingDialog{kTilingTemplate, "(*v*)Tiling", 0, 0, 194, 194, kTilingControls};
const DialogRegistrar kTilingRegistrar(kTilingDialog);

}  // namespace
}  // namespace resources
