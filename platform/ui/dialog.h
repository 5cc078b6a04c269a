// Dialogs from the templates of a module (platform/ui/resources/dialog_template.h), run
// by a dialog procedure. The procedure gets WM_INITDIALOG (wParam: the
// control that will get the focus, lParam: the caller's parameter; a non-zero
// result gives that control the focus), then WM_COMMAND, WM_HSCROLL /
// WM_VSCROLL, WM_TIMER, WM_DRAWITEM, WM_MEASUREITEM, WM_NOTIFY, WM_USER + n
// and WM_CLOSE (not handled: the dialog gets IDCANCEL), and WM_DESTROY last.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ui_types.h"
#include "platform/ui/win_constants.h"

namespace ui {

// Runs a modal dialog of template template_name of module instance (null:
// this library) owned by parent (disabled meanwhile): creates it, sends
// WM_INITDIALOG with parameter, and pumps messages until the procedure calls
// EndDialog. Returns the EndDialog value, or -1 when the template does not
// exist. Headless: the scripted user acts; when it has nothing left for the
// dialog the dialog gets IDCANCEL, as if Escape were pressed (logged).
intptr_t DialogBoxParam(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure,
                        LPARAM parameter);

// Creates a modeless dialog (visible unless its template has kHidden) and
// sends WM_INITDIALOG; it lives until DestroyWindow. Its messages reach it
// through a pump that calls IsDialogMessage. Null when the template does not
// exist.
HWND CreateDialogParam(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure,
                       LPARAM parameter);

// Ends a modal dialog with result (the DialogBoxParam value) once the
// procedure returns; hides a modeless one. False when dialog is not a dialog.
bool EndDialog(HWND dialog, intptr_t result);

// Is this window a dialog, and its template's name ("" when not).
bool IsDialog(HWND window);
std::string DialogTemplateName(HWND dialog);

// The modal dialogs running now, innermost last (null when none).
HWND ActiveModalDialog();

// The dialog's default button id (the DefPushButton, else IDOK).
int DefaultButtonId(HWND dialog);

}  // namespace ui
