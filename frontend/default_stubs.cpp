// Weak placeholders for the default handlers that other subsystems build:
// until the real definition is linked in, a call fails loudly.
#include "frontend/default_handlers.h"
#include "platform/pending.h"

TES_WEAK intptr_t MoveCtrlDlgProc(HWND, uint32_t, WPARAM, LPARAM) { TesPending("MoveCtrlDlgProc"); }
extern "C" TES_WEAK int TES_API DEV_DefLoadPenData(PenDataBlock*) { TesPending("DEV_DefLoadPenData"); }
extern "C" TES_WEAK int TES_API DEV_DefWritePenData(PenDataBlock*) { TesPending("DEV_DefWritePenData"); }
extern "C" TES_WEAK int TES_API DEV_DefInitial(JobRecord) { TesPending("DEV_DefInitial"); }
extern "C" TES_WEAK int TES_API DEV_DefSetPlotMode(int32_t) { TesPending("DEV_DefSetPlotMode"); }
extern "C" TES_WEAK int TES_API DEV_DefTilePlotter(int32_t) { TesPending("DEV_DefTilePlotter"); }
extern "C" TES_WEAK int TES_API DEV_DefTestTile(int32_t) { TesPending("DEV_DefTestTile"); }
extern "C" TES_WEAK int TES_API DEV_DefChangeDepth(int32_t, int32_t, int32_t) { TesPending("DEV_DefChangeDepth"); }
extern "C" TES_WEAK int TES_API DEV_DefChangeDepthDbl(int32_t, int32_t, double) { TesPending("DEV_DefChangeDepthDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefChangePen(int32_t, int32_t) { TesPending("DEV_DefChangePen"); }
extern "C" TES_WEAK int TES_API DEV_DefEndJob(int32_t) { TesPending("DEV_DefEndJob"); }
extern "C" TES_WEAK int TES_API DEV_DefPlotMoveTo(double*, double*) { TesPending("DEV_DefPlotMoveTo"); }
extern "C" TES_WEAK int TES_API DEV_DefPlotMoveToDbl(double*, double*) { TesPending("DEV_DefPlotMoveToDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefPlotLineTo(double*, double*) { TesPending("DEV_DefPlotLineTo"); }
extern "C" TES_WEAK int TES_API DEV_DefPlotLineToDbl(double*, double*) { TesPending("DEV_DefPlotLineToDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefPlotArcTo(HostArcRecord*) { TesPending("DEV_DefPlotArcTo"); }
extern "C" TES_WEAK int TES_API DEV_DefPlotArcToDbl(HostArcRecord*) { TesPending("DEV_DefPlotArcToDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefPlot3dTo(double*, double*, double*) { TesPending("DEV_DefPlot3dTo"); }
extern "C" TES_WEAK int TES_API DEV_DefPlot3dToDbl(double*, double*, double*) { TesPending("DEV_DefPlot3dToDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefMovePlotter(int32_t, int32_t, int32_t, int32_t) { TesPending("DEV_DefMovePlotter"); }
extern "C" TES_WEAK int TES_API DEV_DefMovePlotterDbl(double, double, int32_t, int32_t) { TesPending("DEV_DefMovePlotterDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefSendArc(ArcRecord*, int32_t) { TesPending("DEV_DefSendArc"); }
extern "C" TES_WEAK int TES_API DEV_DefSendArcDbl(ArcRecordDbl*, int32_t) { TesPending("DEV_DefSendArcDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefPause(int32_t, intptr_t) { TesPending("DEV_DefPause"); }
extern "C" TES_WEAK int TES_API DEV_DefTileSize(int32_t*) { TesPending("DEV_DefTileSize"); }
extern "C" TES_WEAK int TES_API DEV_DefHome(int32_t, int32_t, int32_t) { TesPending("DEV_DefHome"); }
extern "C" TES_WEAK int TES_API DEV_DefHomeDbl(double, double, double) { TesPending("DEV_DefHomeDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefMove3d(int32_t, int32_t, int32_t, int32_t) { TesPending("DEV_DefMove3d"); }
extern "C" TES_WEAK int TES_API DEV_DefMove3dDbl(double, double, double, double) { TesPending("DEV_DefMove3dDbl"); }
extern "C" TES_WEAK int TES_API DEV_DefSet3dMode(int32_t) { TesPending("DEV_DefSet3dMode"); }
extern "C" TES_WEAK int TES_API DEV_DefSendMoveCtrl(MoveControlTable*, int32_t, int32_t) { TesPending("DEV_DefSendMoveCtrl"); }
extern "C" TES_WEAK int TES_API DEV_DefChangeTool(void*, void*, void*) { TesPending("DEV_DefChangeTool"); }
extern "C" TES_WEAK int TES_API DEV_DefTranslateCommand(NcCommandRecord*) { TesPending("DEV_DefTranslateCommand"); }
extern "C" TES_WEAK int TES_API DEV_DefReplaceLine(double*, double*, double*, NcCommandRecord*, int32_t) { TesPending("DEV_DefReplaceLine"); }
extern "C" TES_WEAK int TES_API DEV_DefReplaceArc(double*, double*, NcCommandRecord*, int32_t) { TesPending("DEV_DefReplaceArc"); }
