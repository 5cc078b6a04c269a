// The dialogs: the setup, plot, cut-by-colour, path, tool, routing, tiling,
// jog and abort dialogs, their procedures, and the notices and number fields
// they share. Every export is declared once, here; the library's own headers
// include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/cut_data.h"
#include "tesout/routing_record.h"

// ---- The setup dialogs for a host program without windows of its own

// Runs the Plot dialog on record. 1 OK, 0 Cancel, -1 not shown.
TES_EXPORT intptr_t TES_API TesPlotDialog(CutData* record);

// Runs the Plotter Setup dialog; on OK *device (may be null) is the chosen
// device. 1 OK, 0 Cancel or after Edit, -1 not shown.
TES_EXPORT intptr_t TES_API TesSetupDialog(int32_t* device);

// Runs the Cut by Color dialog on the layer word (the current layer; after
// Cut the chosen one). 1 Cut, 0 Exit, -1 not shown.
TES_EXPORT intptr_t TES_API TesCutColorDialog(int32_t* layer_word);

// ---- The Plotter Setup dialog (template "SETUPDLG")

// The dialog procedure. WM_INITDIALOG's lParam: the address of a 32-bit
// device number to fill on OK, or null. Ends with 1 on OK (settings
// stored), 0 on Cancel (nothing stored) and after Edit.
TES_EXPORT intptr_t TES_API SetupDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The Plot dialog (template "CUT")

// The dialog procedure. WM_INITDIALOG's lParam: the CutData record. Ends
// with 1 on OK, 0 on Cancel or when a newly chosen device cannot be loaded.
TES_EXPORT intptr_t TES_API CutDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The Cut by Colour dialog (template "CUT_BY_COLOR")

// The dialog procedure. WM_INITDIALOG's lParam: a record whose first 32-bit
// word is the layer word (the current layer; after Cut the chosen one).
// Ends with 1 after Cut, 0 after Exit.
TES_EXPORT intptr_t TES_API CutColorDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// Whether registration marks are cut: the dialog's last choice, 1 until then.
TES_EXPORT int TES_API Cut_Reg_Mark(void);

// ---- The Path dialog (template "PATHDLG")

// The dialog procedure. Ends with 1 on OK (the three fields stored), 0 on
// Cancel (nothing stored by the dialog; a folder chosen with Browse is
// stored at once).
TES_EXPORT intptr_t TES_API PathDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The TOOLS dialog

// The dialog procedure of template "TOOLS". Ends with 1 after OK, 0 after Cancel.
TES_EXPORT intptr_t TES_API ToolDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The cut parameters dialog (template "CUT_PARAM")

// The dialog procedure; its initialisation parameter is a ToolDef* or 0
// (then the current tool with the saved job values, and nothing is written
// back). Ends with IDOK (1) or 0.
TES_EXPORT intptr_t TES_API CutParamDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The routing parameters dialog

// Runs the dialog of job `kind` over parent (kRoutingKindMale .. ; the drill-point
// kind runs the cut parameters dialog instead). With a colour layer's
// record the layer list is offered and, after OK, the record is filled.
// Returns IDOK or 0 (-1 when the dialog could not be shown).
TES_EXPORT intptr_t TES_API RoutingDialog(HWND parent, RoutingRecord* layer, int32_t kind);

// The dialog procedure of all the routing templates; its initialisation
// parameter is the job kind.
TES_EXPORT intptr_t TES_API RoutDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The Tiling dialog (template "TILING")

// The dialog procedure; the host runs it modally from this library's
// resources. Ends with 1 on OK (the line stored) and on Cancel (nothing
// stored).
TES_EXPORT intptr_t TES_API TilingDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The jog dialog (template "JOGZ")

// The dialog procedure. The dialog ends with 1 (OK: the position becomes
// the job's origin through DEV_Home) or 0 (Cancel: the job is aborted).
TES_EXPORT intptr_t TES_API JogZDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- The abort dialog

// Creates and shows the dialog of the channel's template with `owner` as
// parent, clears the abort flag and disables the host's windows. Nothing
// happens when owner is null, a dialog already exists, a send callback is
// installed or the channel records.
TES_EXPORT void TES_API CreateAbortDlg(HWND owner);

// Destroys the open dialog and gives the focus to `focus`. Returns 1 when a
// dialog was destroyed, 0 when none was open.
TES_EXPORT int TES_API DestroyAbortDlg(HWND focus);

// The dialog procedure of ABORTDLG and LISTENDLG, and the procedure of the
// timers of StartTimer (transport/timers.h). Returns 1 for the progress
// message, 0 for every other message.
TES_EXPORT intptr_t TES_API AbortDlg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// ---- Spin fields

// Reads control `id`'s text (80 characters; not a number reads as 0), adds
// step, holds the result at or above lower and then at or below upper (so
// upper wins over a lower bound above it), writes it back with 2 decimals
// when lengths show in millimetres (unit scale 25.4) and 3 otherwise, and
// selects the text. `value` is not used. Returns the value x 1000
// truncated toward zero (limited to the 32-bit range).
TES_EXPORT int32_t TES_API ScrollFloat(HWND window, int id, double value, double step, double upper, double lower);

// The same for whole numbers: written back as a plain integer. Returns it.
TES_EXPORT int TES_API ScrollInt(HWND window, int id, int value, int step, int upper, int lower);

// ---- The library's messages to the user

// The host's report of a floating-point error: when application ini
// [Preferences] "LogMathErrors" (read once) is set, shows "Float Error a b"
// unless such a box is already open. 0 when logging is off, else the box result.
TES_EXPORT int TES_API FloatErrorMsg(int32_t a, int32_t b);
