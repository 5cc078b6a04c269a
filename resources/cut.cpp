#include "resources/cut.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// A label, a number field and its spin arrows on one line.
#define TES_CUT_FIELD(label_id, label, edit, spin, x, y)                          \
  {label_id, ControlKind::Static, label, (x), (y) + 2, 45, 9, kAlignRight},       \
      {edit, ControlKind::Edit, "", (x) + 48, (y), 45, 12},                        \
      {spin, ControlKind::VertScrollBar, nullptr, (x) + 93, (y), 10, 12}

// Each TES_CUT_FIELD adds three entries. For Dash at (13, 70) they are the label at (13, 72), the
// edit at (61, 70) and the arrows at (106, 70), ending at x = 116. The label sits 2 units lower to
// line up with the text in the edit. kGroup marks the first of each run of radio buttons (368,
// 372, 700), so a button put in front must take the flag over. Combo box heights of 80 and 60
// reach over the rows below because, as in Windows templates, they include the dropped list.
constexpr ControlTemplate kCutControls[] = {
    {IDC_STATIC, ControlKind::Static, "(*v*)Selected Driver:", 7, 9, 65, 9, kAlignRight},
    {kCutDevice, ControlKind::ComboBox, nullptr, 75, 7, 150, 80, kDropDownList | kGroup},
    {kCutSetup, ControlKind::PushButton, "(*v*)Setup", 230, 6, 50, 14},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Tool", 7, 26, 170, 92},
    {kCutTool, ControlKind::ComboBox, nullptr, 13, 38, 100, 60, kDropDownList | kGroup},
    {kCutToolNotes, ControlKind::PushButton, "(*v*)Tool Notes", 118, 37, 54, 14},
    {kCutPounce, ControlKind::AutoCheckBox, "(*v*)Pounce", 13, 56, 70, 10},
    TES_CUT_FIELD(kCutDashLabel, "(*v*)Dash:", kCutDash, kCutDashSpin, 13, 70),
    TES_CUT_FIELD(kCutBlankLabel, "(*v*)Blank:", kCutBlank, kCutBlankSpin, 13, 86),
    TES_CUT_FIELD(kCutPassesLabel, "(*v*)# Passes:", kCutPasses, kCutPassesSpin, 13, 102),
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Copies", 183, 26, 170, 92},
    TES_CUT_FIELD(IDC_STATIC, "(*v*)Copies:", kCutCopies, kCutCopiesSpin, 187, 38),
    {kCutStack, ControlKind::AutoCheckBox, "(*v*)Stack Copies", 294, 39, 56, 10},
    TES_CUT_FIELD(kCutXSpaceLabel, "(*v*)Xspace:", kCutXSpace, kCutXSpaceSpin, 187, 54),
    TES_CUT_FIELD(kCutYSpaceLabel, "(*v*)Yspace:", kCutYSpace, kCutYSpaceSpin, 187, 70),
    TES_CUT_FIELD(kCutStackSizeLabel, "(*v*)Stack Size:", kCutStackSize, kCutStackSizeSpin, 187, 86),
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Offset", 7, 122, 170, 46},
    TES_CUT_FIELD(IDC_STATIC, "(*v*)Xmove:", kCutXMove, kCutXMoveSpin, 13, 134),
    TES_CUT_FIELD(IDC_STATIC, "(*v*)Ymove:", kCutYMove, kCutYMoveSpin, 13, 150),
    {kCutNewPage, ControlKind::PushButton, "(*v*)&New Page", 122, 133, 50, 14},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Smoothing", 183, 122, 80, 46},
    {368, ControlKind::RadioButton, "(*v*)&Low", 189, 133, 70, 10, kGroup},
    {369, ControlKind::RadioButton, "(*v*)&Medium", 189, 144, 70, 10},
    {370, ControlKind::RadioButton, "(*v*)&High", 189, 155, 70, 10},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Cut", 269, 122, 84, 58},
    {372, ControlKind::RadioButton, "(*v*)&Page", 275, 133, 74, 10, kGroup},
    {373, ControlKind::RadioButton, "(*v*)&Window", 275, 144, 74, 10},
    {374, ControlKind::RadioButton, "(*v*)Sign Blan&k", 275, 155, 74, 10},
    {kCutSelected, ControlKind::CheckBox, "(*v*)&Selected", 275, 166, 74, 10},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Start point", 7, 172, 170, 40},
    {700, ControlKind::AutoRadioButton, "(*v*)Current", 13, 184, 50, 10, kGroup},
    {701, ControlKind::AutoRadioButton, "(*v*)Bottom", 66, 184, 50, 10},
    {702, ControlKind::AutoRadioButton, "(*v*)Top", 119, 184, 50, 10},
    {703, ControlKind::AutoRadioButton, "(*v*)Left", 13, 197, 50, 10},
    {704, ControlKind::AutoRadioButton, "(*v*)Right", 66, 197, 50, 10},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Options", 183, 184, 170, 52},
    {kCutMirror, ControlKind::AutoCheckBox, "(*v*)Mi&rror", 189, 195, 52, 10, kGroup},
    {kCutSort, ControlKind::AutoCheckBox, "(*v*)S&ort", 244, 195, 52, 10},
    {kCutAxisSwap, ControlKind::AutoCheckBox, "(*v*)&Axis Swap", 297, 195, 52, 10},
    {kCutWeedBorder, ControlKind::AutoCheckBox, "(*v*)Weed &Border", 189, 208, 52, 10},
    {kCutByColour, ControlKind::AutoCheckBox, "(*v*)&Cut by Color", 244, 208, 52, 10},
    {kCutEngrave, ControlKind::AutoCheckBox, "(*v*)&Engrave", 297, 208, 52, 10},
    {kCutJog, ControlKind::AutoCheckBox, "(*v*)&Jog", 189, 221, 52, 10},
    {kCutMoveControl, ControlKind::PushButton, "(*v*)Move Control", 7, 242, 60, 14, kGroup},
    {kCutSaveDefault, ControlKind::PushButton, "(*v*)Save &Default", 72, 242, 60, 14},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 244, 242, 52, 14},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 301, 242, 52, 14},
};
// The right column and the Cancel button end at x = 353 and the bottom row at y = 256, which
// leaves a margin of 7 units inside 360 by 263. A control added below the last row needs a taller
// template.
constexpr DialogTemplate kCutDialog{kCutTemplate, "(*v*)Plot", 0, 0, 360, 263, kCutControls};
// The registrar is a static object whose constructor does the work, so the dialog is registered
// merely by this file being linked in.
const DialogRegistrar kCutRegistrar(kCutDialog);

#undef TES_CUT_FIELD

// The four radio buttons form one group, which the kGroup on kSortToolDiameter ends. The two check
// boxes below are independent of that choice and of each other, and lie outside the group box,
// which stops at y = 69.
constexpr ControlTemplate kSortControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Sort Types", 7, 7, 120, 62},
    {kSortNearest, ControlKind::AutoRadioButton, "(*v*)&Nearest Sort", 13, 19, 108, 10, kGroup},
    {kSortDatabase, ControlKind::AutoRadioButton, "(*v*)&Database Order", 13, 31, 108, 10},
    {kSortHorizontal, ControlKind::AutoRadioButton, "(*v*)&Horizontally", 13, 43, 108, 10},
    {kSortVertical, ControlKind::AutoRadioButton, "(*v*)&Vertically", 13, 55, 108, 10},
    {kSortToolDiameter, ControlKind::AutoCheckBox, "(*v*)&Tool Diameter", 13, 74, 108, 10, kGroup},
    {kSortParagraphs, ControlKind::AutoCheckBox, "(*v*)&Sort within paragraphs", 13, 86, 114, 10},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 133, 7, 50, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 133, 24, 50, 14},
};
// The height of 103 follows from the last check box, which ends at 86 + 10 = 96, plus the margin
// of 7.
constexpr DialogTemplate kSortDialog{kSortTemplate, "(*v*)Sort", 0, 0, 190, 103, kSortControls};
const DialogRegistrar kSortRegistrar(kSortDialog);

// The radio buttons kFillCutToolPaths and kFillDefaultToolPath are alternatives although two check
// boxes stand between them. They stay one group because neither check box carries kGroup; setting
// it there would split the pair. Those check boxes are indented by 10 units, from 13 to 23, to
// show that they belong to the first choice. The next group starts at kFillPreview.
constexpr ControlTemplate kFillControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, "Tool Paths", 7, 7, 150, 70},
    {kFillCutToolPaths, ControlKind::AutoRadioButton, "(*v*)Cut tool paths", 13, 19, 138, 10, kGroup},
    {kFillAlsoContours, ControlKind::AutoCheckBox, "(*v*)Also cut contour paths", 23, 31, 128, 10},
    {kFillBridges, ControlKind::AutoCheckBox, "(*v*)Cut bridges at end of job", 23, 43, 128, 10},
    {kFillDefaultToolPath, ControlKind::AutoRadioButton, "(*v*)Cut default tool path", 13, 55, 138, 10},
    {IDC_STATIC, ControlKind::GroupBox, "", 7, 80, 150, 44},
    {kFillPreview, ControlKind::AutoCheckBox, "(*v*)Preview tool path", 13, 90, 138, 10, kGroup},
    {kFillNoWeedBorders, ControlKind::AutoCheckBox, "(*v*)Do not cut weed borders", 13, 104, 138, 10},
    {kFillEditDefault, ControlKind::PushButton, "(*v*)Edit Default Tool Path", 7, 130, 90, 14, kGroup},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 163, 7, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 163, 24, 50, 14},
};
// The edit button ends at 130 + 14 = 144 and the right-hand buttons at 163 + 50 = 213, so 220 by
// 151 keeps the same margin of 7 as the other two dialogs.
constexpr DialogTemplate kFillDialog{kFillTemplate, "(*v*)Tool Path Options", 0, 0, 220, 151, kFillControls};
const DialogRegistrar kFillRegistrar(kFillDialog);

}  // namespace
}  // namespace resources
