#include "resources/cut_param.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// Pair a field with its bar by constant, not by arithmetic: 3010 and 3011 go with 3110 and 3111,
// but 1013 goes with 3112 and 1041 with 3113. Each bar starts where its edit ends, 80 + 50 = 130,
// and rows are 16 units apart.
constexpr ControlTemplate kCutParamControls[] = {
    {IDC_STATIC, ControlKind::Static, "(*v*)Depth:", 7, 9, 70, 9, kAlignRight},
    {kCutDepth, ControlKind::Edit, "", 80, 7, 50, 12, kGroup},
    {kCutDepthBar, ControlKind::VertScrollBar, nullptr, 130, 7, 9, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Depth per pass:", 7, 25, 70, 9, kAlignRight},
    {kCutPerPass, ControlKind::Edit, "", 80, 23, 50, 12},
    {kCutPerPassBar, ControlKind::VertScrollBar, nullptr, 130, 23, 9, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Last pass depth:", 7, 41, 70, 9, kAlignRight},
    {kCutLastPass, ControlKind::Edit, "", 80, 39, 50, 12},
    {kCutLastPassBar, ControlKind::VertScrollBar, nullptr, 130, 39, 9, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Passes:", 7, 57, 70, 9, kAlignRight},
    {kCutPasses, ControlKind::Edit, "", 80, 55, 50, 12},
    {kCutPassesBar, ControlKind::VertScrollBar, nullptr, 130, 55, 9, 12},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 20, 76, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 80, 76, 50, 14},
};
constexpr DialogTemplate kCutParamDialog{kCutParamTemplate, "(*v*)Drill Point Parameters", 0, 0, 150, 97,
                                         kCutParamControls};
const DialogRegistrar kCutParamRegistrar(kCutParamDialog);

}  // namespace
}  // namespace resources
