#include "resources/rout.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/string_table.h"

namespace resources {
namespace {

// The ids are kFillStyleNameFirst plus the style number, so style 3 is string 51, Spiral. The
// literals have to stay in step with that constant, and a new name inserted in the middle would
// shift the styles after it.
constexpr StringEntry kFillStyleNames[] = {
    {48, "(*v*)None"},   {49, "(*v*)S-Sweep"}, {50, "(*v*)Line Sweep"},     {51, "(*v*)Spiral"},
    {52, "(*v*)Reverse Spiral"}, {53, "(*v*)Island"}, {54, "(*v*)Reverse Island"},
};
const StringTableRegistrar kFillStyleNamesRegistrar(kFillStyleNames);

// Rows shared by the templates: a label, a field and its scroll bar at row y.
#define TES_LENGTH_ROW(label_id, label, id, x, y)                                   \
  {label_id, ControlKind::Static, label, x, (y) + 2, 60, 9, kAlignRight},           \
      {id, ControlKind::Edit, "", (x) + 63, y, 40, 12},                             \
      {(id) + kRoutBarOffset, ControlKind::VertScrollBar, nullptr, (x) + 103, y, 9, 12}
// Like the length row, this expands to three initialisers with no trailing comma, so the user
// supplies the separator. For kRoutLeadInPercent at x 7 it gives edit 2017, scroll bar 2117 at x
// 31 and the sign at x 41. A new field needs both its own id and the id 100 above it to be free.
#define TES_PERCENT(id, x, y)                                                       \
  {id, ControlKind::Edit, "", x, y, 24, 12},                                        \
      {(id) + kRoutBarOffset, ControlKind::VertScrollBar, nullptr, (x) + 24, y, 9, 12}, \
      {IDC_STATIC, ControlKind::Static, "%", (x) + 34, (y) + 2, 6, 9}

// The tool, its depth per pass and the depth: every template.
#define TES_TOOL_ROWS                                                                           \
  {IDC_STATIC, ControlKind::Static, "(*v*)Tool:", 7, 9, 60, 9, kAlignRight},                    \
      {kRoutToolList, ControlKind::ComboBox, nullptr, 70, 7, 112, 80, kDropDownList | kGroup},  \
      {kRoutToolLibrary, ControlKind::PushButton, "(*v*)Tool Library...", 186, 6, 64, 14},      \
      TES_LENGTH_ROW(IDC_STATIC, "(*v*)Depth:", kRoutDepth, 7, 24),                             \
      {kRoutDepthDots, ControlKind::PushButton, "...", 186, 24, 16, 12},                        \
      TES_LENGTH_ROW(IDC_STATIC, "(*v*)Tool diameter:", kRoutToolDiameter, 7, 40),              \
      TES_LENGTH_ROW(IDC_STATIC, "(*v*)Depth per pass:", kRoutPerPass, 7, 56),                  \
      {IDC_STATIC, ControlKind::Static, "(*v*)Maximum depth:", 7, 74, 60, 9, kAlignRight},      \
      {kRoutMaxDepth, ControlKind::Edit, "", 70, 72, 40, 12, kReadOnly}

// Offsets, gap, direction and the finishing passes: the contour templates.
#define TES_CONTOUR_ROWS                                                                        \
  {IDC_STATIC, ControlKind::GroupBox, "(*v*)Offset", 7, 90, 110, 52},                           \
      {kRoutOnline, ControlKind::RadioButton, "(*v*)Online", 12, 100, 60, 10, kGroup},          \
      {kRoutOutside, ControlKind::RadioButton, "(*v*)Outside", 12, 112, 60, 10},                \
      {kRoutInside, ControlKind::RadioButton, "(*v*)Inside", 12, 124, 60, 10},                  \
      {kRoutDirection, ControlKind::OwnerDrawButton, nullptr, 80, 102, 30, 30},                 \
      TES_LENGTH_ROW(IDC_STATIC, "(*v*)Gap:", kRoutGap, 125, 90),                               \
      {kRoutInlay, ControlKind::AutoCheckBox, "(*v*)Inlay", 130, 106, 60, 10},                  \
      {kRoutCleanupOn, ControlKind::CheckBox, "(*v*)Clean-up pass", 125, 122, 70, 10},          \
      TES_LENGTH_ROW(IDC_STATIC, "(*v*)Clean-up:", kRoutCleanup, 125, 134),                     \
      TES_PERCENT(kRoutCleanupPercent, 238, 134),                                               \
      {kRoutFlangeOn, ControlKind::CheckBox, "(*v*)Flange", 125, 150, 70, 10},                  \
      TES_LENGTH_ROW(kRoutFlangeLabel, "(*v*)Depth:", kRoutFlangeDepth, 125, 162),              \
      {kRoutLeadInOn, ControlKind::CheckBox, "(*v*)Lead-in", 7, 150, 70, 10},                   \
      TES_LENGTH_ROW(IDC_STATIC, "(*v*)Lead-in:", kRoutLeadIn, 7, 162),                         \
      TES_PERCENT(kRoutLeadInPercent, 7, 178)

// The pocket fill: style, picture, overlap and angle.
#define TES_FILL_ROWS                                                                           \
  {IDC_STATIC, ControlKind::Static, "(*v*)Fill style:", 7, 196, 60, 9, kAlignRight},            \
      {kRoutStyleList, ControlKind::ComboBox, nullptr, 70, 194, 90, 80, kDropDownList},         \
      {kRoutStylePicture, ControlKind::OwnerDrawButton, nullptr, 165, 190, 30, 30},             \
      TES_LENGTH_ROW(IDC_STATIC, "(*v*)Fill overlap:", kRoutFillOverlap, 7, 212),               \
      TES_PERCENT(kRoutOverlapPercent, 125, 212),                                               \
      TES_LENGTH_ROW(kRoutFillAngleLabel, "(*v*)Fill angle:", kRoutFillAngle, 7, 228),          \
      {kRoutOptimise, ControlKind::CheckBox, "(*v*)Optimized spiral fill", 125, 230, 100, 10},  \
      {IDC_STATIC, ControlKind::Static, "(*v*)Layer:", 200, 196, 30, 9, kAlignRight},           \
      {kRoutLayerList, ControlKind::ComboBox, nullptr, 232, 194, 40, 80, kDropDownList | kOwnerDrawFixed}

// Only y varies, because the button row goes below whatever blocks a table uses. The dialog height
// follows from it: 196 + 14 + 7 gives 217, and 248 + 14 + 7 gives 269.
#define TES_BUTTON_ROWS(y)                                                        \
  {IDOK, ControlKind::DefPushButton, "(*v*)OK", 150, y, 50, 14, kGroup},          \
      {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 205, y, 50, 14}

// The lead-in percentage is the lowest contour row and ends at y 190, so the buttons can start at
// 196.
constexpr ControlTemplate kContourControls[] = {TES_TOOL_ROWS, TES_CONTOUR_ROWS, TES_BUTTON_ROWS(196)};
// The fill rows begin at y 190, directly under the contour rows, and end at y 240, which puts the
// buttons at 248.
constexpr ControlTemplate kFillControls[] = {TES_TOOL_ROWS, TES_CONTOUR_ROWS, TES_FILL_ROWS, TES_BUTTON_ROWS(248)};
// Without the contour block, a lookup of ids such as kRoutGap or kRoutOnline finds no control in
// this dialog. The fill rows stay at their fixed place, so y 84 to 190 is empty.
constexpr ControlTemplate kMultiControls[] = {TES_TOOL_ROWS, TES_FILL_ROWS, TES_BUTTON_ROWS(248)};
// The extra button stands on the depth per pass row, in the same column and size as the one beside
// the depth. It is written out here because no other table has it.
constexpr ControlTemplate kEngravingControls[] = {
    TES_TOOL_ROWS, TES_FILL_ROWS, {kRoutToolDots, ControlKind::PushButton, "...", 186, 56, 16, 12}, TES_BUTTON_ROWS(248)};

#undef TES_LENGTH_ROW
#undef TES_PERCENT
#undef TES_TOOL_ROWS
#undef TES_CONTOUR_ROWS
#undef TES_FILL_ROWS
#undef TES_BUTTON_ROWS

// The male, female and online dialogs share one control table and differ only in name and title,
// so an edit to kContourControls changes all three.
constexpr DialogTemplate kMale{"ROUT_MALE", "(*v*)Routing: Male", 0, 0, 280, 217, kContourControls};
constexpr DialogTemplate kFemale{"ROUT_FEMALE", "(*v*)Routing: Female", 0, 0, 280, 217, kContourControls};
constexpr DialogTemplate kOnline{"ROUT_ONLINE", "(*v*)Routing: Online", 0, 0, 280, 217, kContourControls};
constexpr DialogTemplate kFill{"ROUT_FILL", "(*v*)Routing: Fill", 0, 0, 280, 269, kFillControls};
constexpr DialogTemplate kMulti{"ROUT_3DMULTI", "(*v*)Routing: 3-D Multi-Pass", 0, 0, 280, 269, kMultiControls};
constexpr DialogTemplate kEngraving{"ENGRAVING", "(*v*)Engraving", 0, 0, 280, 269, kEngravingControls};
// The templates are constexpr and therefore initialised before any constructor runs at start-up,
// so the registrars can refer to them.
const DialogRegistrar kMaleRegistrar(kMale);
const DialogRegistrar kFemaleRegistrar(kFemale);
const DialogRegistrar kOnlineRegistrar(kOnline);
const DialogRegistrar kFillRegistrar(kFill);
const DialogRegistrar kMultiRegistrar(kMulti);
const DialogRegistrar kEngravingRegistrar(kEngraving);

}  // namespace
}  // namespace resources
