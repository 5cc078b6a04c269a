#include "frontend/slot_table.h"

#include "generic/default_handlers.h"

namespace {

// Indexed by the CoordinateVariant value, which therefore has to stay 0 or 1.
DriverBinding g_bindings[2];
int g_variant_flag = 0;
int g_generic_flag = 0;

// Slot names in table order (long name, double name).
const SlotNames kSlotNames[kSlotCount] = {
    {"_MoveCtrlDlg@16", "_MoveCtrlDlg@16"},
    {"LoadPenData", "LoadPenData"},
    {"_Initial@452", "_Initial@452"},
    {"_SetPlotMode@4", "_SetPlotMode@4"},
    {"_tile_plotter@4", "_tile_plotter@4"},
    {"_ChangeDepth@12", "_ChangeDepthDbl@16"},
    {"_ChangePen@8", "_ChangePen@8"},
    {"WritePenData", "WritePenData"},
    {"_test_tile@4", "_test_tile@4"},
    {"_EndJob@4", "_EndJob@4"},
    {"PlotMoveTo", "PlotMoveToDbl"},
    {"PlotLineTo", "PlotLineToDbl"},
    {"PlotArcTo", "PlotArcToDbl"},
    {"Plot3dTo", "Plot3dToDbl"},
    {"PlotSetPen", "PlotSetPen"},
    {"_MovePlotterlong@16", "_MovePlotterDbl@24"},
    {"_SendArc@8", "_SendArcDbl@8"},
    {"_GetDriverVersion@16", "_GetDriverVersion@16"},
    {"_Interrogate@12", "_Interrogate@12"},
    {"_Pause@8", "_Pause@8"},
    {"_TileSize@4", "_TileSize@4"},
    {"_Home@12", "_HomeDbl@24"},
    {"_Move3d@16", "_Move3dDbl@32"},
    {"_Set3dMode@4", "_Set3dMode@4"},
    {"_SendMoveCtrl@12", "_SendMoveCtrl@12"},
    {"_ChangeTool@12", "_ChangeTool@12"},
    {"_TranslateCommand@4", "_TranslateCommand@4"},
    {"_ReplaceLine@20", "_ReplaceLine@20"},
    {"_ReplaceArc@16", "_ReplaceArc@16"},
    {"_ShowThird_PartyDialog@0", "_ShowThird_PartyDialog@0"},
};

// Binds one slot member: the library's export of the variant's name, else the default.
class SlotBinder {
 public:
  SlotBinder(CoordinateVariant variant, ExportFinder find, void* context)
      : double_(variant == CoordinateVariant::kDouble), find_(find), context_(context) {}

  template <typename Fn>
  void Bind(int order, Fn& member, Fn fallback) const {
    // The position in kSlotNames is the only link between a name and a member, so a reordered
    // table would bind functions to the wrong slots. Order 15 looks up "_MovePlotterDbl@24" for
    // the double variant and "_MovePlotterlong@16" for the long one.
    const char* name = double_ ? kSlotNames[order].double_name : kSlotNames[order].long_name;
    // Without a finder nothing is looked up and the slots get their defaults, which gives a purely
    // generic binding.
    void* found = find_ != nullptr ? find_(name, context_) : nullptr;
    // The cast checks nothing: an export found by name has to have the parameters and calling
    // convention of Fn, or the call through the slot corrupts the stack.
    member = found != nullptr ? reinterpret_cast<Fn>(found) : fallback;
  }

 private:
  bool double_;
  ExportFinder find_;
  void* context_;
};

}  // namespace

bool IsDouble() { return g_variant_flag != 0; }
int CoordinateVariantFlag() { return g_variant_flag; }
int GenericFlag() { return g_generic_flag; }
// Takes effect at the next Slots() call but binds nothing. A reference obtained earlier still
// points to the previous variant's table.
void SetCoordinateVariantFlag(int value) { g_variant_flag = value; }
void SetGenericFlag(int value) { g_generic_flag = value; }

DriverBinding& Binding(CoordinateVariant variant) { return g_bindings[static_cast<int>(variant)]; }
DriverBinding& ChosenBinding() {
  return Binding(IsDouble() ? CoordinateVariant::kDouble : CoordinateVariant::kLong);
}
const DriverSlots& Slots() { return ChosenBinding().slots; }

const SlotNames& SlotName(int order) {
  // An order outside the table gives the last entry, so the returned reference is valid for any
  // argument.
  if (order < 0 || order >= kSlotCount) order = kSlotCount - 1;
  return kSlotNames[order];
}

void BindSlots(CoordinateVariant variant, ExportFinder find, void* context) {
  DriverSlots& s = Binding(variant).slots;
  const SlotBinder b(variant, find, context);
  const bool dbl = variant == CoordinateVariant::kDouble;
  b.Bind<MoveCtrlDlgSlot>(0, s.MoveCtrlDlg, &MoveCtrlDlgProc);
  b.Bind<PenDataSlot>(1, s.LoadPenData, &DEV_DefLoadPenData);
  b.Bind<InitialSlot>(2, s.Initial, &DEV_DefInitial);
  b.Bind<IntSlot>(3, s.SetPlotMode, &DEV_DefSetPlotMode);
  b.Bind<IntSlot>(4, s.tile_plotter, &DEV_DefTilePlotter);
  // Where the two variants take different parameter types, each has its own member and only the
  // one for this variant is written. Code using the other member finds whatever was there before,
  // so callers must pick the member by IsDouble() or test it for null, as the move functions do.
  if (dbl) {
    b.Bind<ChangeDepthDblSlot>(5, s.ChangeDepthDbl, &DEV_DefChangeDepthDbl);
  } else {
    b.Bind<ChangeDepthSlot>(5, s.ChangeDepth, &DEV_DefChangeDepth);
  }
  b.Bind<ChangePenSlot>(6, s.ChangePen, &DEV_DefChangePen);
  b.Bind<PenDataSlot>(7, s.WritePenData, &DEV_DefWritePenData);
  b.Bind<IntSlot>(8, s.test_tile, &DEV_DefTestTile);
  b.Bind<IntSlot>(9, s.EndJob, &DEV_DefEndJob);
  // These plot slots have the same type in both variants, so one member serves both and only the
  // fallback differs.
  b.Bind<PlotToSlot>(10, s.PlotMoveTo, dbl ? &DEV_DefPlotMoveToDbl : &DEV_DefPlotMoveTo);
  b.Bind<PlotToSlot>(11, s.PlotLineTo, dbl ? &DEV_DefPlotLineToDbl : &DEV_DefPlotLineTo);
  b.Bind<PlotArcToSlot>(12, s.PlotArcTo, dbl ? &DEV_DefPlotArcToDbl : &DEV_DefPlotArcTo);
  b.Bind<Plot3dToSlot>(13, s.Plot3dTo, dbl ? &DEV_DefPlot3dToDbl : &DEV_DefPlot3dTo);
  b.Bind<IntSlot>(14, s.PlotSetPen, &DEV_DefPlotSetPen);
  if (dbl) {
    b.Bind<MovePlotterDblSlot>(15, s.MovePlotterDbl, &DEV_DefMovePlotterDbl);
    b.Bind<SendArcDblSlot>(16, s.SendArcDbl, &DEV_DefSendArcDbl);
  } else {
    b.Bind<MovePlotterSlot>(15, s.MovePlotterlong, &DEV_DefMovePlotter);
    b.Bind<SendArcSlot>(16, s.SendArc, &DEV_DefSendArc);
  }
  b.Bind<GetDriverVersionSlot>(17, s.GetDriverVersion, &DEV_DefGetDriverVersion);
  b.Bind<InterrogateSlot>(18, s.Interrogate, &DEV_DefInterrogate);
  b.Bind<PauseSlot>(19, s.Pause, &DEV_DefPause);
  b.Bind<TileSizeSlot>(20, s.TileSize, &DEV_DefTileSize);
  if (dbl) {
    b.Bind<HomeDblSlot>(21, s.HomeDbl, &DEV_DefHomeDbl);
    b.Bind<Move3dDblSlot>(22, s.Move3dDbl, &DEV_DefMove3dDbl);
  } else {
    b.Bind<HomeSlot>(21, s.Home, &DEV_DefHome);
    b.Bind<Move3dSlot>(22, s.Move3d, &DEV_DefMove3d);
  }
  b.Bind<IntSlot>(23, s.Set3dMode, &DEV_DefSet3dMode);
  b.Bind<SendMoveCtrlSlot>(24, s.SendMoveCtrl, &DEV_DefSendMoveCtrl);
  b.Bind<ChangeToolSlot>(25, s.ChangeTool, &DEV_DefChangeTool);
  b.Bind<TranslateCommandSlot>(26, s.TranslateCommand, &DEV_DefTranslateCommand);
  b.Bind<ReplaceLineSlot>(27, s.ReplaceLine, &DEV_DefReplaceLine);
  b.Bind<ReplaceArcSlot>(28, s.ReplaceArc, &DEV_DefReplaceArc);
  // No default: the slot stays empty unless the library has it; nothing calls it.
  b.Bind<ShowThirdPartyDialogSlot>(29, s.ShowThird_PartyDialog, nullptr);
}

// Resets only the slots; anything else in the binding is kept, and so is the other variant's
// table.
void ClearSlots(CoordinateVariant variant) { Binding(variant).slots = DriverSlots{}; }
