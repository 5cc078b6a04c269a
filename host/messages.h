// The library's messages to the user: translated message boxes of five
// types and debug lines (ReportMessage), the load and port message box
// (ShowPortMessage) and the host's float-error report (FloatErrorMsg).
// Dialog number fields are in host/number_fields.h.
//
// Formats are printf formats that are compile-time texts of this library,
// usually marked "(*v*)" for translation. A translation is used only when it
// asks for the same values in the same order as the library's own text;
// otherwise the untranslated text is shown, so a catalog can never make the
// formatter read values that were not passed.
#pragma once

#include <cstdint>

#include "host/number_fields.h"
#include "tesout/tes_api.h"
#include "tesout/dialogs.h"

// Message types of ReportMessage.
inline constexpr int kMessageDebug = 0;         // line to the debug log, not translated
inline constexpr int kMessageIgnored = 1;
inline constexpr int kMessageWarning = 2;       // OK/Cancel; Cancel ends the process (exit code 1)
inline constexpr int kMessageFatal = 3;         // OK; then the process ends (exit code 1)
inline constexpr int kMessageNotification = 4;  // OK, exclamation icon
inline constexpr int kMessageInformation = 5;   // OK, information icon

// Shows a message of `type` built from `format` and the values. Types 0 and 1
// return 0; types 2-5 the button pressed (IDOK 1, IDCANCEL 2); other types
// type - 2. The box is owned by the host's main window once it is found.
int ReportMessage(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Buttons of ShowPortMessage.
inline constexpr unsigned kPortMessageOk = 0;
inline constexpr unsigned kPortMessageAbortRetryIgnore = 2;
// Translates caption and format (255 characters each), fills the format and
// shows it with the information icon, owned by the active window. Returns
// the button pressed (IDOK 1, IDABORT 3, IDRETRY 4, IDIGNORE 5).
int ShowPortMessage(unsigned buttons, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Forgets what was looked up once per library load (message owner,
// "LogMathErrors"), as a fresh load of the library would.
void ResetMessageState();
