#include "resources/jogz.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// Label ids run in axis order from the X one: kJogMaxLabelX + 1 is 1222 for Y, and + 2 is 1223 for
// Z. Y has its maximum above the bar and 0 below; Z has 0 above and its maximum below. A vertical
// scroll bar counts from its top, which agrees with the Z labels and runs against the Y ones.
constexpr ControlTemplate kJogControls[] = {
    {IDC_STATIC, ControlKind::Static, "(*v*)X-Axis:", 7, 9, 40, 9, kAlignRight},
    {kJogFieldX, ControlKind::Edit, "", 50, 7, 45, 12, kGroup},
    {IDC_STATIC, ControlKind::Static, "(*v*)Y-Axis:", 7, 26, 40, 9, kAlignRight},
    {kJogFieldY, ControlKind::Edit, "", 50, 24, 45, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Z-Axis:", 7, 43, 40, 9, kAlignRight},
    {kJogFieldZ, ControlKind::Edit, "", 50, 41, 45, 12},
    {kJogMinLabelX, ControlKind::Static, "0", 7, 70, 20, 9},
    {kJogBarX, ControlKind::HorzScrollBar, nullptr, 28, 68, 120, 11},
    {kJogMaxLabelX, ControlKind::Static, "", 150, 70, 25, 9},
    {kJogMaxLabelX + 1, ControlKind::Static, "", 110, 4, 25, 9, kAlignCenter},
    {kJogBarY, ControlKind::VertScrollBar, nullptr, 117, 14, 11, 40},
    {kJogMinLabelX + 1, ControlKind::Static, "0", 110, 55, 25, 9, kAlignCenter},
    {kJogMaxLabelX + 2, ControlKind::Static, "", 140, 55, 25, 9, kAlignCenter},
    {kJogBarZ, ControlKind::VertScrollBar, nullptr, 147, 14, 11, 40},
    {kJogMinLabelX + 2, ControlKind::Static, "0", 140, 4, 25, 9, kAlignCenter},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 7, 80, 38, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 50, 80, 38, 14},
    {kJogSet, ControlKind::PushButton, "(*v*)&Set", 93, 80, 38, 14},
    {kJogRecall, ControlKind::PushButton, "(*v*)&Recall", 136, 80, 38, 14},
};
constexpr DialogTemplate kJogDialog{kJogTemplate, "(*v*)Jog", 0, 0, 181, 101, kJogControls};
const DialogRegistrar kJogRegistrar(kJogDialog);

}  // namespace
}  // namespace resources
