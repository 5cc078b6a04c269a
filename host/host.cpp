/*
 * Forwards the library's calls to functions supplied by the host and substitutes a fixed result
 * where the host supplies none. Install copies the host's table into one file-level table, and the
 * wrappers look up their entry there at the moment of each call. Because that table starts out
 * zeroed, calls made before any Install take the same fallback path as calls to an entry left
 * null. Installing again replaces the whole table, so later calls see only the new host's entries.
 */
#include "host/host.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

TesHostServices g_services{};
// Kept apart from the table because a host may install one whose entries are all null, which still
// counts as installed.
bool g_installed = false;

// Cuts the text to fit and always terminates it: "Tesmira" into a buffer of 4 becomes "Tes". The
// text itself must not be null, as strlen reads it unchecked.
void CopyText(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  std::size_t n = std::strlen(text);
  if (n > static_cast<std::size_t>(size - 1)) n = static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

void Clear(char* buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
}

}  // namespace

bool Installed() { return g_installed; }
// Refers to the live table, not a snapshot, so a reference kept by a caller shows the effect of a
// later Install.
const TesHostServices& Services() { return g_services; }

// The arguments are evaluated only when the entry is present. The missing value must share a
// common type with the service's result, since both are branches of one conditional expression.
#define HOST_CALL(name, missing, ...) \
  (g_services.name != nullptr ? g_services.name(__VA_ARGS__) : (missing))

int GetIntDevice(const char* s, const char* k, int def) { return HOST_CALL(GetIntDevice, def, s, k, def); }
int GetIntHarlund(const char* s, const char* k, int def) { return HOST_CALL(GetIntHarlund, def, s, k, def); }

int GetStringDevice(const char* s, const char* k, char* b, int n) {
  if (g_services.GetStringDevice == nullptr) return Clear(b, n), 0;
  return g_services.GetStringDevice(s, k, b, n);
}
int GetStringHarlund(const char* s, const char* k, char* b, int n) {
  if (g_services.GetStringHarlund == nullptr) return Clear(b, n), 0;
  return g_services.GetStringHarlund(s, k, b, n);
}
int GetStringDeviceNull(const char* s, const char* k, char* b, int n) {
  // Cleared before the call as well, so the buffer holds an empty text even if the service leaves
  // it untouched.
  Clear(b, n);
  if (g_services.GetStringDeviceNull == nullptr) return 0;
  return g_services.GetStringDeviceNull(s, k, b, n);
}
int WriteStringDevice(const char* s, const char* k, const char* t) { return HOST_CALL(WriteStringDevice, 0, s, k, t); }
int WriteStringHarlund(const char* s, const char* k, const char* t) { return HOST_CALL(WriteStringHarlund, 0, s, k, t); }
int WriteIntHarlund(const char* s, const char* k, int v) { return HOST_CALL(WriteIntHarlund, 0, s, k, v); }
int GGetPathDeviceInI(char* b, int n, int device) {
  if (g_services.GGetPathDeviceInI == nullptr) return Clear(b, n), 0;
  return g_services.GGetPathDeviceInI(b, n, device);
}
void GetDeviceName(char* b, int n) {
  if (g_services.GetDeviceName == nullptr) return Clear(b, n);
  g_services.GetDeviceName(b, n);
}
void GetApplicationName(char* b, int n) {
  if (g_services.GetApplicationName == nullptr) return CopyText("Tesmira", b, n);
  g_services.GetApplicationName(b, n);
}
void LoadBaseDir(char* b, int n) {
  if (g_services.LoadBaseDir == nullptr) return CopyText(".", b, n);
  g_services.LoadBaseDir(b, n);
}
void WarnToReInstallDriver(int device) {
  if (g_services.WarnToReInstallDriver != nullptr) g_services.WarnToReInstallDriver(device);
}

int GetUnits() { return HOST_CALL(GetUnits, 300); }
double GetUnitScale() {
  // Preset so that a service that writes nothing still yields a usable factor.
  double scale = 1.0;
  if (g_services.GetUnitScale != nullptr) g_services.GetUnitScale(&scale);
  return scale;
}
void LongtoFloatString(int32_t v, char* out, int n) {
  if (g_services.LongtoFloatString != nullptr) return g_services.LongtoFloatString(v, out, n);
  // Internal lengths are thousandths of an inch, so 1500 prints as "1.500".
  if (out != nullptr && n > 0) std::snprintf(out, static_cast<std::size_t>(n), "%.3f", v / 1000.0);
}
void LongToFloatString2(int32_t v, char* out, int n) {
  if (g_services.LongToFloatString2 != nullptr) return g_services.LongToFloatString2(v, out, n);
  if (out != nullptr && n > 0) std::snprintf(out, static_cast<std::size_t>(n), "%.4f", v / 1000.0);
}
int32_t FloatStringtoLongString(const char* t) {
  if (g_services.FloatStringtoLongString != nullptr) return g_services.FloatStringtoLongString(t);
  // The cast cuts towards zero, so half a unit is added away from zero first to round to the
  // nearest: "-1.2346" becomes -1234.6, then -1235.1, then -1235. Text without a leading number
  // gives 0.
  return t == nullptr ? 0 : static_cast<int32_t>(std::strtod(t, nullptr) * 1000.0 + (std::strtod(t, nullptr) < 0 ? -0.5 : 0.5));
}
int32_t FloatStringToLong(const char* t) {
  if (g_services.FloatStringToLong != nullptr) return g_services.FloatStringToLong(t);
  // Goes through the sibling wrapper, so a host that supplies only FloatStringtoLongString still
  // does the conversion.
  return FloatStringtoLongString(t);
}
void TStringforINI(const char* t, char* out, int n) {
  if (g_services.TStringforINI != nullptr) return g_services.TStringforINI(t, out, n);
  CopyText(t == nullptr ? "" : t, out, n);
}
void* SafeMalloc(std::size_t size) { return HOST_CALL(SafeMalloc, nullptr, size); }
void SafeFree(void* block) {
  // A null block never reaches the host's function.
  if (block != nullptr && g_services.SafeFree != nullptr) g_services.SafeFree(block);
}

HWND GetWindowHandle(int which) { return HOST_CALL(GetWindowHandle, nullptr, which); }
void PushHandles(HWND w, int f) {
  if (g_services.PushHandles != nullptr) g_services.PushHandles(w, f);
}
void PopHandles(int f) {
  if (g_services.PopHandles != nullptr) g_services.PopHandles(f);
}
HWND ParentWindow() { return HOST_CALL(GetParentWnd, nullptr); }
HWND CurrentWindow() { return HOST_CALL(GetCurrentWnd, nullptr); }
// The fallback of -1 equals the service's own result for a dialog that could not be created, so
// callers need one check for both.
intptr_t AdjDialogBox(HINSTANCE i, const char* t, HWND p, DLGPROC proc) { return HOST_CALL(AdjDialogBox, -1, i, t, p, proc); }
intptr_t AdjDialogBoxParam(HINSTANCE i, const char* t, HWND p, DLGPROC proc, LPARAM l) {
  return HOST_CALL(AdjDialogBoxParam, -1, i, t, p, proc, l);
}
HWND AdjCreateDialog(HINSTANCE i, const char* t, HWND p, DLGPROC proc) { return HOST_CALL(AdjCreateDialog, nullptr, i, t, p, proc); }
void AdjModelessDialogParam(HWND d, const char* name) {
  if (g_services.AdjModelessDialogParam != nullptr) g_services.AdjModelessDialogParam(d, name);
}
void EndModelessDialogParam(const char* name) {
  if (g_services.EndModelessDialogParam != nullptr) g_services.EndModelessDialogParam(name);
}
void Disable_Windows(int d) {
  if (g_services.Disable_Windows != nullptr) g_services.Disable_Windows(d);
}
HDC XGetDC(HWND w) { return HOST_CALL(XGetDC, nullptr, w); }
void XReleaseDC(HWND w, HDC dc) {
  if (g_services.XReleaseDC != nullptr) g_services.XReleaseDC(w, dc);
}

int cut(HWND w, HINSTANCE i, int mode, int r) { return HOST_CALL(cut, 0, w, i, mode, r); }

const char* TString(const char* text, char* buffer, int size) {
  // Replaced before the host is asked, so the service never receives a null text.
  if (text == nullptr) text = "";
  if (g_services.TString != nullptr) return g_services.TString(text, buffer, size);
  // Skips the five marker characters: "(*v*)Speed" is copied as "Speed". A marker further inside
  // the text stays.
  if (std::strncmp(text, "(*v*)", 5) == 0) text += 5;
  CopyText(text, buffer, size);
  return buffer;
}
int TLoadString(HINSTANCE i, int id, char* b, int n) {
  if (g_services.TLoadString == nullptr) return Clear(b, n), 0;
  return g_services.TLoadString(i, id, b, n);
}
int TMessageBox(HWND o, const char* t, const char* c, unsigned f) { return HOST_CALL(TMessageBox, 0, o, t, c, f); }
void TranslateDialog(HWND d) {
  if (g_services.TranslateDialog != nullptr) g_services.TranslateDialog(d);
}
void UpdateStatusBar(int code, double value) {
  if (g_services.UpdateStatusBar != nullptr) g_services.UpdateStatusBar(code, value);
}
void Orrin_HideUI() {
  if (g_services.Orrin_HideUI != nullptr) g_services.Orrin_HideUI();
}
void Orrin_ShowUI() {
  if (g_services.Orrin_ShowUI != nullptr) g_services.Orrin_ShowUI();
}
int GenericWarningDialog(const char* t, const char* c, int r1, int f, const char* k, int r2) {
  // Falls back to 1 because 2 means the user declined; without a dialog the answer is therefore
  // not a refusal.
  return HOST_CALL(GenericWarningDialog, 1, t, c, r1, f, k, r2);
}

#undef HOST_CALL

int Install(const TesHostServices* services) {
  // Clearing first serves three cases: null uninstalls, a rejected table leaves nothing installed,
  // and entries beyond the end of a shorter table stay null and take their fallbacks.
  g_services = TesHostServices{};
  g_installed = false;
  if (services == nullptr) return 1;
  // A table from an older host may be shorter; take what it has.
  if (services->size < offsetof(TesHostServices, GetIntDevice)) return 0;
  // A longer table is cut to the entries known here.
  std::size_t n = services->size < sizeof g_services ? services->size : sizeof g_services;
  std::memcpy(&g_services, services, n);
  // The copy has this build's full layout, whatever size the host stated.
  g_services.size = sizeof g_services;
  g_installed = true;
  return 1;
}

}  // namespace host

extern "C" int TES_API SetHostServices(const TesHostServices* services) {
  return host::Install(services);
}
