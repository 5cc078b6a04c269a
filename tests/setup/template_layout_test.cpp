// One check over every dialog template of the library: no two controls
// overlap, every control lies inside its dialog, and every control id that
// a dialog procedure addresses exists in its template.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ui/resources/dialog_template.h"
#include "resources/cut.h"
#include "resources/cut_by_color.h"
#include "resources/folderdlg.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/pathdlg.h"
#include "resources/plotparameters.h"
#include "resources/setupdlg.h"
#include "resources/tiling.h"

namespace {

using namespace resources;

// A combo box's template height includes its dropped-down list; closed it
// takes one line.
constexpr int kClosedComboHeight = 12;

// Edges in template units. Right and bottom are exclusive: a control at x 10 with width 20 has
// right 30, and its neighbour may start at 30.
struct Box {
  int left, top, right, bottom;
};

// Turns position and size into edges, cutting a combo box to its closed height. A combo with cy 60
// counts as 12 high, one with cy 10 keeps its 10, and other kinds keep their full height.
Box BoxOf(const ControlTemplate& c) {
  int height = c.kind == ControlKind::ComboBox && c.cy > kClosedComboHeight ? kClosedComboHeight : c.cy;
  return {c.x, c.y, c.x + c.cx, c.y + height};
}

// Zero or negative width or height covers no area, so such a control can neither overlap nor stick
// out.
bool Empty(const Box& b) { return b.right <= b.left || b.bottom <= b.top; }
// The comparisons are strict, so boxes that only touch along an edge do not intersect.
bool Intersect(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Shared edges count as inside here, so a control may run right up to the border of its frame or
// dialog.
bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Labels a control by id and text for failure messages. A null text prints as empty quotes, since
// a std::string must not be built from a null pointer.
std::string Name(const ControlTemplate& c) { return std::to_string(c.id) + " \"" + (c.text ? c.text : "") + "\""; }

// A group box frames the controls inside it: they must lie wholly in it or
// wholly outside. Any other two controls must not share a point.
std::vector<std::string> LayoutFaults(const DialogTemplate& d) {
  std::vector<std::string> faults;
  // Control coordinates are relative to the dialog, so its own box starts at 0,0 and not at the
  // dialog's position.
  Box dialog{0, 0, d.cx, d.cy};
  for (size_t i = 0; i < d.controls.size(); ++i) {
    const ControlTemplate& a = d.controls[i];
    Box ba = BoxOf(a);
    // Skipped before the bounds check too, so a control without area is not reported even when its
    // position is outside the dialog.
    if (Empty(ba)) continue;
    if (!Inside(ba, dialog)) faults.push_back(Name(a) + " lies outside the dialog");
    // Starting at i + 1 compares each pair once and never a control with itself.
    for (size_t j = i + 1; j < d.controls.size(); ++j) {
      const ControlTemplate& b = d.controls[j];
      Box bb = BoxOf(b);
      if (Empty(bb) || !Intersect(ba, bb)) continue;
      bool a_group = a.kind == ControlKind::GroupBox, b_group = b.kind == ControlKind::GroupBox;
      // With a group spanning x 0 to 100, a control from 10 to 30 passes if it also fits
      // vertically, while one from 90 to 110 crosses the frame and is reported.
      if (a_group && !b_group && Inside(bb, ba)) continue;
      if (b_group && !a_group && Inside(ba, bb)) continue;
      // Nested group boxes are accepted whichever comes first in the template; two that cross
      // partly are reported.
      if (a_group && b_group && (Inside(ba, bb) || Inside(bb, ba))) continue;
      faults.push_back(Name(a) + " overlaps " + Name(b));
    }
  }
  return faults;
}

TEST(TemplateLayout, NoControlOverlapsAnotherOrLeavesItsDialog) {
  std::vector<const DialogTemplate*> all = DialogTemplatesOf(LibraryInstance());
  // Without a minimum count, an empty template list would let the loop below pass having checked
  // nothing.
  ASSERT_GE(all.size(), 4u);
  for (const DialogTemplate* d : all) {
    for (const std::string& fault : LayoutFaults(*d)) ADD_FAILURE() << d->name << ": " << fault;
  }
}

// Consecutive ids beginning at first: Range(5, 3) gives 5, 6, 7, and a count of 0 gives an empty
// list.
std::vector<int> Range(int first, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(first + i);
  return ids;
}

TEST(TemplateLayout, EveryIdTheProceduresUseIsInItsTemplate) {
  struct Case {
    const char* name;
    std::vector<int> ids;
  };
  std::vector<int> move_ids = {IDOK, IDCANCEL, kMoveToolNotes, kMoveArcSupportBox, kMovePauseCopies, kMovePauseTools,
                               kMovePauseDepths, kMovePauseTiles, kMovePausePens, kMovePauseMaterials};
  for (int id : Range(kMoveToolButton, 4)) move_ids.push_back(id);
  // Each of the four bases stands for a column of controls: offsets 0 to 12 without a gap, then a
  // single one at offset 26.
  for (int base : {kMoveRowEdit, kMoveRowSpin, kMoveRowLabel, kMoveRowUnit}) {
    for (int id : Range(base, 13)) move_ids.push_back(id);
    move_ids.push_back(base + 26);
  }
  const Case cases[] = {
      {kMoveControlTemplate, move_ids},
      {kSetupTemplate,
       {IDOK, IDCANCEL, kSetupPageLength, kSetupPageWidth, kSetupEndNextDrawing, kSetupEndOrigin, kSetupMoveControl,
        kSetupDeviceList, kSetupSelectedDriver, kSetupLengthSpin, kSetupWidthSpin, kSetupPort, kSetupNotes,
        kSetupSpool, kSetupGetPageSize, kSetupEdit, kSetupPlotterId, kSetupSetPath, kSetupRemoteSpool, kSetupDos,
        kSetupOriginUpperLeft, kSetupOriginCenter, kSetupOriginLowerLeft, kSetupSendOptions, kSetupSendDwell,
        kSetupSendPlunge, kSetupSendFeed, kSetupSendSpindle, kSetupSendTurret, kSetupSendThickness, kSetupDepth,
        kSetupDepthSpin, kSetupDepthLabel}},
      {kPathTemplate, {IDOK, IDCANCEL, kPathFolder, kPathFileName, kPathExtension, kPathBrowse}},
      {kFolderTemplate, {IDOK, IDCANCEL, kFolderTitle, kFolderPath, kFolderList}},
      {kCutTemplate,
       {IDOK, IDCANCEL, kCutDevice, kCutSetup, kCutMoveControl, kCutTool, kCutToolNotes, kCutPounce, kCutDashLabel,
        kCutDash, kCutDashSpin, kCutBlankLabel, kCutBlank, kCutBlankSpin, kCutPassesLabel, kCutPasses, kCutPassesSpin,
        kCutMirror, kCutSort, kCutAxisSwap, kCutWeedBorder, kCutByColour, kCutEngrave, kCutJog, kCutNewPage,
        kCutCopies, kCutCopiesSpin, kCutXSpaceLabel, kCutXSpace, kCutXSpaceSpin, kCutYSpaceLabel, kCutYSpace,
        kCutYSpaceSpin, kCutStack, kCutStackSizeLabel, kCutStackSize, kCutStackSizeSpin, kCutXMove, kCutXMoveSpin,
        kCutYMove, kCutYMoveSpin, 368, 369, 370, kCutSelected, 372, 373, 374, 700, 701, 702, 703, 704,
        kCutSaveDefault}},
      {kSortTemplate, {IDOK, IDCANCEL, kSortNearest, kSortHorizontal, kSortVertical, kSortToolDiameter, kSortDatabase,
                       kSortParagraphs}},
      {kFillTemplate, {IDOK, IDCANCEL, kFillCutToolPaths, kFillAlsoContours, kFillNoWeedBorders, kFillDefaultToolPath,
                       kFillPreview, kFillBridges, kFillEditDefault}},
      {kCutByColorTemplate, {IDOK, IDCANCEL, kColorLabel, kColorList, kColorRegMarks, kColorDepthLabel, kColorDepth,
                             kColorDepthSpin}},
      {kTilingTemplate, {IDOK, IDCANCEL, kTileCutHorizontal, kTileCutVertical, kTileStack, kTilePause,
                         kTileVerticalOverlap, kTileHorizontalOverlap, kTileVerticalOverlapSpin,
                         kTileHorizontalOverlapSpin, kTileHorizontalSpacing, kTileVerticalSpacing,
                         kTileHorizontalSpacingSpin, kTileVerticalSpacingSpin, kTileSpacingGroup}},
  };
  for (const Case& c : cases) {
    const DialogTemplate* d = FindDialogTemplate(LibraryInstance(), c.name);
    // Must be an ASSERT, because d is dereferenced below. A missing template therefore ends the
    // test and the cases after it are not checked.
    ASSERT_NE(d, nullptr) << c.name;
    // A multiset keeps repeated ids, so the count of exactly 1 below fails for a missing id (0)
    // and also for one used twice (2). A plain set would hide the duplicate.
    std::multiset<int> present;
    for (const ControlTemplate& control : d->controls) present.insert(control.id);
    for (int id : c.ids) {
      EXPECT_EQ(present.count(id), 1u) << c.name << " control " << id;
    }
  }
}

}  // namespace
