// The manager's two windows: the NC list window (dialog 1850, a child of
// the host view holding the command list) and the Output Control window
// (dialog 186 with its toolbar), and where they are placed.
#pragma once

#include <cstdint>

#include "platform/ui/ui_types.h"
#include "tesout/win_types.h"

// Creates both windows owned by view, fills the list from the store, places
// and shows them, and gives the list the focus with line 0 selected.
void CreateManagerWindows(HWND view);
// Destroys both windows (nothing for those that are not open).
void DestroyManagerWindows();

// The height of a bar that is absent or hidden: it takes no room.
inline constexpr int kNoBar = -1;

// What placing the list window depends on (pixels).
struct PlacingInputs {
  RECT frame{};           // window rectangle of the host's main frame
  RECT view_client{};     // client rectangle of the host view
  int ruler_height = 0;   // the horizontal ruler
  int ruler_width = 0;    // the vertical ruler
  bool vertical_ruler_left = false;
  bool horizontal_ruler_top = false;
  int base_height = 13;   // height unit of the dialog base units
  bool status_on_top = true;   // application ini [Status] "On Top"
  bool palette_on_top = false; // application ini [Palette] "On Top"
  int top_bar = kNoBar;   // client heights of the visible bars
  int palette_bar = kNoBar;
  int bottom_bar = kNoBar;
};
// The list window's rectangle in the view.
RECT ManagerListRect(const PlacingInputs& in);
// Reads the inputs from the host and its windows, resizes the host's
// current view to two thirds of the frame and moves the list window.
void PlaceManagerWindows();

// The procedures of the NC list window and the Output Control window.
intptr_t NcListProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
intptr_t NcControlProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
// Fills the command list from the store, one line per record, with the
// Processing Commands window showing the progress; sets the last index.
void FillCommandList(HWND list);

// Makes the command list fill the NC list window's client area.
void FitListToWindow();

// The Output Control window's toolbar commands.
inline constexpr int kNcGoToBeginning = 102;
inline constexpr int kNcRunOutputFile = 103;
inline constexpr int kNcRunLineByLine = 104;
inline constexpr int kNcStopSimulation = 105;
inline constexpr int kNcGoToLine = 106;
inline constexpr int kNcInsertCommand = 107;
inline constexpr int kNcDeleteCommand = 108;
inline constexpr int kNcSaveOrOutput = 110;
inline constexpr int kNcNextToolUp = 111;

// Runs one toolbar command as its button does.
void RunToolbarCommand(int command);
// The line of none: the list box's answer (LB_ERR) when nothing is selected.
inline constexpr long kNoLine = -1;
// The list's selected line, kNoLine when none.
long SelectedLine();
void SelectLine(long line);
