#include "resources/plotparameters.h"

#include "platform/ui/resources/dialog_template.h"

namespace resources {
namespace {

// A row of four controls: label, edit, spin and unit, starting at x, y.
#define TES_MOVE_ROW(r, x, y, label, unit)                                                       \
  {kMoveRowLabel + (r), ControlKind::Static, label, (x), (y) + 2, 70, 9, kAlignRight},            \
      {kMoveRowEdit + (r), ControlKind::Edit, "", (x) + 73, (y), 40, 12},                          \
      {kMoveRowSpin + (r), ControlKind::VertScrollBar, nullptr, (x) + 113, (y), 10, 12},           \
      {kMoveRowUnit + (r), ControlKind::Static, unit, (x) + 126, (y) + 2, 45, 9}

// The device-defined rows come two a line at the bottom, from y 118.
#define TES_MOVE_PAIR(line) \
  TES_MOVE_ROW(2 * (line), 7, 118 + 16 * (line), "", ""), TES_MOVE_ROW(2 * (line) + 1, 187, 118 + 16 * (line), "", "")

// Pair n holds rows 2n and 2n + 1 at y 118 + 16n: pair 3 gives rows 6 and 7 at y 166, with edits
// 1007 and 1008. The pairs start below the Pauses box, which ends at y 112, so a dialog cut at y
// 150 keeps pairs 0 and 1 and everything above them. The radio buttons and check boxes are not the
// automatic kinds, so the dialog's code has to set their state on a click.
constexpr ControlTemplate kMoveControls[] = {
    {kMoveToolButton + 0, ControlKind::RadioButton, "(*v*)PEN", 7, 7, 40, 14, kGroup},
    {kMoveToolButton + 1, ControlKind::RadioButton, "(*v*)KNIFE", 50, 7, 40, 14},
    {kMoveToolButton + 2, ControlKind::RadioButton, "(*v*)POUNCE", 93, 7, 40, 14},
    {kMoveToolButton + 3, ControlKind::RadioButton, "(*v*)TRAIL", 136, 7, 40, 14},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 306, 7, 47, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 306, 24, 47, 14},
    {kMoveToolNotes, ControlKind::PushButton, "(*v*)Tool Notes", 306, 41, 47, 14},
    TES_MOVE_ROW(12, 7, 28, "(*v*)Trailing Blade :", "(*v*)cm/1000"),
    TES_MOVE_ROW(26, 7, 44, "(*v*)Overcut:", "(*v*)cm/1000"),
    {kMoveArcSupportBox, ControlKind::CheckBox, "(*v*)ARC Support", 20, 62, 100, 10},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Pauses", 187, 26, 114, 86},
    {kMovePauseCopies, ControlKind::CheckBox, "(*v*)Pause between copies", 193, 38, 104, 10},
    {kMovePauseTools, ControlKind::CheckBox, "(*v*)Pause for tool changes", 193, 50, 104, 10},
    {kMovePauseDepths, ControlKind::CheckBox, "(*v*)Pause for depth changes", 193, 62, 104, 10},
    {kMovePauseTiles, ControlKind::CheckBox, "(*v*)Pause between tiles", 193, 74, 104, 10},
    {kMovePausePens, ControlKind::CheckBox, "(*v*)Pause for pen changes", 193, 86, 104, 10},
    {kMovePauseMaterials, ControlKind::CheckBox, "(*v*)Pause for material changes", 193, 98, 104, 10},
    TES_MOVE_PAIR(0),
    TES_MOVE_PAIR(1),
    TES_MOVE_PAIR(2),
    TES_MOVE_PAIR(3),
    TES_MOVE_PAIR(4),
    TES_MOVE_PAIR(5),
};

#undef TES_MOVE_PAIR
#undef TES_MOVE_ROW

// The height leaves 6 units under the last pair, whose edits run from y 198 to 210.
constexpr DialogTemplate kMoveControlDialog{kMoveControlTemplate, "(*v*)Move Control", 0, 0, 360, 216, kMoveControls};
const DialogRegistrar kMoveControlRegistrar(kMoveControlDialog);

}  // namespace
}  // namespace resources
