// Any dialog template shown with example contents, for pictures of the
// dialogs and for checking how a backend shows them: every control holds
// something of its kind (a number in each empty field, three items in each
// list, a position on each bar, a picture in each owner-drawn control).
#pragma once

#include <string>

#include "platform/ui/ui_types.h"
#include "platform/ui/resources/dialog_template.h"

namespace ui {

// The texts of a dialog as shown untranslated: the "(*v*)" marks of texts
// to translate are taken out.
void StripTranslationMarks(HWND dialog);

// Opens template dialog of module instance as a visible modeless dialog
// filled with example contents (translate, when given, is called on it
// first, as a dialog procedure translates its dialog), and lets the pump
// run until its owner-drawn controls are drawn. Null when there is no such
// template. Destroy it with DestroyWindow.
HWND OpenExampleDialog(HINSTANCE instance, const resources::DialogTemplate& dialog, void (*translate)(HWND) = nullptr);

// Opens template dialog of module instance as a visible modeless dialog run
// by its own procedure with parameter (as its caller would), and lets the
// pump run until it is drawn. Null when there is no such template or the
// procedure refused it. Destroy it with DestroyWindow.
HWND OpenDialogWithProcedure(HINSTANCE instance, const resources::DialogTemplate& dialog, DLGPROC procedure,
                             LPARAM parameter);

// The colour example pictures fill owner-drawn controls with (RGB()).
inline constexpr uint32_t kExamplePictureColor = 0x00C08000;  // r 0, g 128, b 192

}  // namespace ui
