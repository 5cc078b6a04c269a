// The library's side of the host services: null-safe calls into the table the
// host installed with SetHostServices. Every function here works without a
// host; a missing service gives the "missing" result written beside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/host_services.h"

namespace host {

// Installs a copy of the table (null uninstalls); 0 when it is unusable.
int Install(const TesHostServices* services);
// True when a host installed a table.
bool Installed();
// The installed table (all entries null when none is installed).
const TesHostServices& Services();

int GetIntDevice(const char* section, const char* key, int def);        // missing: def
int GetIntHarlund(const char* section, const char* key, int def);       // missing: def
int GetStringDevice(const char* section, const char* key, char* buffer, int size);   // missing: 0, ""
int GetStringHarlund(const char* section, const char* key, char* buffer, int size);  // missing: 0, ""
int GetStringDeviceNull(const char* section, const char* key, char* buffer, int size);  // missing: 0, ""
int WriteStringDevice(const char* section, const char* key, const char* text);  // missing: 0
int WriteStringHarlund(const char* section, const char* key, const char* text); // missing: 0
int WriteIntHarlund(const char* section, const char* key, int value);           // missing: 0
int GGetPathDeviceInI(char* buffer, int size, int device);  // missing: 0, ""
void GetDeviceName(char* buffer, int size);                 // missing: ""
void GetApplicationName(char* buffer, int size);            // missing: "Tesmira"
void LoadBaseDir(char* buffer, int size);                   // missing: "."
void WarnToReInstallDriver(int device);

int GetUnits();                 // missing: 300 (inches)
double GetUnitScale();          // missing: 1.0
void LongtoFloatString(int32_t internal_length, char* out, int size);   // missing: inches, 3 decimals
void LongToFloatString2(int32_t internal_length, char* out, int size);  // missing: inches, 4 decimals
int32_t FloatStringtoLongString(const char* text);                      // missing: inches
int32_t FloatStringToLong(const char* text);
void TStringforINI(const char* text, char* out, int size);              // missing: copy
void* SafeMalloc(std::size_t size);  // missing: null
void SafeFree(void* block);

HWND GetWindowHandle(int which);  // missing: null
void PushHandles(HWND window, int flag);
void PopHandles(int flag);
HWND ParentWindow();
HWND CurrentWindow();
intptr_t AdjDialogBox(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure);  // missing: -1
intptr_t AdjDialogBoxParam(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure,
                           LPARAM parameter);  // missing: -1
HWND AdjCreateDialog(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure);  // missing: null
void AdjModelessDialogParam(HWND dialog, const char* name);
void EndModelessDialogParam(const char* name);
void Disable_Windows(int disable);
HDC XGetDC(HWND window);
void XReleaseDC(HWND window, HDC dc);

int cut(HWND window, HINSTANCE instance, int mode, int reserved);  // missing: 0

// Display form of text: translated by the host when present, else the text
// with a leading "(*v*)" removed. Returns buffer.
const char* TString(const char* text, char* buffer, int size);
int TLoadString(HINSTANCE instance, int id, char* buffer, int size);  // missing: 0, ""
int TMessageBox(HWND owner, const char* text, const char* caption, unsigned flags);  // missing: 0
void TranslateDialog(HWND dialog);

void UpdateStatusBar(int code, double value);
void Orrin_HideUI();
void Orrin_ShowUI();
int GenericWarningDialog(const char* text, const char* caption, int reserved1, int flag, const char* key,
                         int reserved2);  // missing: 1

}  // namespace host
