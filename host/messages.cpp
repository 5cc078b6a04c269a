#include "host/messages.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/safe_format.h"
#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"

namespace {

constexpr const char* kHostWindowClass = "KelvaneWClass";

constexpr std::size_t kMessageBytes = 516;     // text of ReportMessage
constexpr std::size_t kPortMessageBytes = 256; // caption and format of ShowPortMessage (255 characters)
constexpr std::size_t kMaxValues = 16;

using Values = FormatArgs<kMaxValues * 3>;  // a conversion may take a width and a precision too

HWND g_owner = nullptr;

// The window that is active for the user: the innermost modal dialog, else
// the host's main window.
HWND ActiveWindow() {
  HWND dialog = ui::ActiveModalDialog();
  return dialog != nullptr ? dialog : ui::FindWindow(kHostWindowClass, nullptr);
}
bool g_log_math_read = false;
int g_log_math_errors = 0;
int g_float_error_depth = 0;

// Skips the flags, width and precision of a conversion, taking a value for
// every "*"; returns the character after them.
const char* SkipFieldSpec(const char* p, va_list* ap, Values* values) {
  while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
  if (*p == '*') {
    values->Int(va_arg(*ap, int));
    ++p;
  }
  while (*p >= '0' && *p <= '9') ++p;
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      values->Int(va_arg(*ap, int));
      ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
  }
  return p;
}

// Takes the values that the library's own `format` asks for from ap, in
// order, with the types that format gives them. The format is a compile-time
// text of this library (checked by the compiler's format attribute); a
// translated text is later filled from these typed values by the checked
// formatter, so it can never read what was not passed. Stops at %n.
void CollectValues(const char* format, va_list* ap, Values* values) {
  for (const char* p = format; p != nullptr && *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    p = SkipFieldSpec(p, ap, values);
    int longs = 0;
    bool long_double = false, size_like = false;
    while (*p != '\0' && std::strchr("hlLjzt", *p) != nullptr) {
      if (*p == 'l') ++longs;
      if (*p == 'L') long_double = true;
      if (*p == 'j' || *p == 'z' || *p == 't') size_like = true;
      ++p;
    }
    switch (*p) {
      case 'd': case 'i': case 'c':
        if (size_like || longs >= 2) values->Int(va_arg(*ap, long long));
        else if (longs == 1) values->Int(va_arg(*ap, long));
        else values->Int(va_arg(*ap, int));
        break;
      case 'u': case 'o': case 'x': case 'X':
        if (size_like || longs >= 2) values->Int(static_cast<long long>(va_arg(*ap, unsigned long long)));
        else if (longs == 1) values->Int(static_cast<long long>(va_arg(*ap, unsigned long)));
        else values->Int(va_arg(*ap, unsigned int));
        break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        if (long_double) values->Double(static_cast<double>(va_arg(*ap, long double)));
        else values->Double(va_arg(*ap, double));
        break;
      case 's':
        values->Text(va_arg(*ap, const char*));
        break;
      case 'p':
        values->Int(static_cast<long long>(reinterpret_cast<std::intptr_t>(va_arg(*ap, void*))));
        break;
      default:  // %n or a malformed conversion: nothing further is read
        return;
    }
    if (*p == '\0') return;
  }
}

// Writes a finished line to the debug log (stderr when TESOUT_DEBUG=1).
void WriteDebugOutput(const char* line) {
  const char* flag = std::getenv("TESOUT_DEBUG");
  if (flag == nullptr || std::strcmp(flag, "1") != 0) return;
  std::fputs(line, stderr);
  std::fflush(stderr);
}

// "<<< " + format filled with the values + " >>>\r\n", all within 516 bytes.
void WriteDebugLine(const char* format, const Values& values) {
  char framed[kMessageBytes];
  std::snprintf(framed, sizeof framed, "<<< %s", format);
  char line[kMessageBytes];
  SafeFormat(line, sizeof line, framed, values);
  std::size_t used = std::strlen(line);
  std::snprintf(line + used, sizeof line - used, " >>>\r\n");
  WriteDebugOutput(line);
}

// The host's main window, searched for until found.
HWND MessageOwner() {
  if (g_owner == nullptr) g_owner = ui::FindWindow(kHostWindowClass, nullptr);
  return g_owner;
}

struct BoxStyle {
  const char* caption;
  unsigned flags;
};

[[noreturn]] void EndHostProcess() { std::exit(1); }

int ShowReportBox(int type, const char* format, const Values& values) {
  static const BoxStyle kStyles[] = {
      {"(*v*)Warning", MB_OKCANCEL | MB_ICONQUESTION},
      {"(*v*)Fatal Error", MB_OK | MB_ICONEXCLAMATION},
      {"(*v*)Notification", MB_OK | MB_ICONEXCLAMATION},
      {"(*v*)Information", MB_OK | MB_ICONINFORMATION},
  };
  const BoxStyle& style = kStyles[type - kMessageWarning];
  char translated[kMessageBytes];
  host::TString(format, translated, sizeof translated);
  char text[kMessageBytes];
  SafeFormat(text, sizeof text, translated, values);
  char caption[kPortMessageBytes];
  host::TString(style.caption, caption, sizeof caption);
  int button = host::TMessageBox(MessageOwner(), text, caption, style.flags);
  if (type == kMessageFatal || (type == kMessageWarning && button == IDCANCEL)) EndHostProcess();
  return button;
}

}  // namespace

int ReportMessage(int type, const char* format, ...) {
  MessageOwner();
  if (type == kMessageIgnored) return 0;
  if (type < kMessageDebug || type > kMessageInformation) return type - 2;
  if (format == nullptr) format = "";
  Values values;
  va_list ap;
  va_start(ap, format);
  CollectValues(format, &ap, &values);
  va_end(ap);
  if (type == kMessageDebug) {
    WriteDebugLine(format, values);
    return 0;
  }
  return ShowReportBox(type, format, values);
}

int ShowPortMessage(unsigned buttons, const char* caption, const char* format, ...) {
  if (format == nullptr) format = "";
  Values values;
  va_list ap;
  va_start(ap, format);
  CollectValues(format, &ap, &values);
  va_end(ap);
  char translated_caption[kPortMessageBytes];
  host::TString(caption == nullptr ? "" : caption, translated_caption, sizeof translated_caption);
  char translated[kPortMessageBytes];
  host::TString(format, translated, sizeof translated);
  char text[kMessageBytes];
  SafeFormat(text, sizeof text, translated, values);
  return host::TMessageBox(ActiveWindow(), text, translated_caption, buttons | MB_ICONINFORMATION);
}

extern "C" int TES_API FloatErrorMsg(int32_t a, int32_t b) {
  if (!g_log_math_read) {
    g_log_math_errors = host::GetIntHarlund("Preferences", "LogMathErrors", 0);
    g_log_math_read = true;
  }
  if (g_log_math_errors == 0) return 0;
  int result = 0;
  if (g_float_error_depth++ == 0) {
    char text[64];
    SafeFormat(text, sizeof text, "Float Error %d %d", {FormatArg::Int(a), FormatArg::Int(b)});
    result = host::TMessageBox(ui::GetFocus(), text, nullptr, MB_OK | MB_ICONEXCLAMATION);
  }
  --g_float_error_depth;
  return result;
}

void ResetMessageState() {
  g_owner = nullptr;
  g_log_math_read = false;
  g_log_math_errors = 0;
  g_float_error_depth = 0;
}
