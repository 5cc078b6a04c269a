// Services the library takes from its host application and the host's
// sibling libraries (settings store, translation, status bar, dialogs, the
// job loop and the drawing view), as one C table of function pointers.
//
// A host fills a TesHostServices and installs it with SetHostServices before
// its first other call. Any entry may be left null: the library then behaves
// as if the service returned its "missing" result (see host/host.h).
// Lengths called "internal" are thousandths of an inch.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TES_HOST_SERVICES_VERSION 1

typedef struct TesHostServices {
  uint32_t size;     // sizeof(TesHostServices) as the host compiled it
  uint32_t version;  // TES_HOST_SERVICES_VERSION

  // --- Settings: device ini (selected by GGetPathDeviceInI) and application ini.
  // Integer reads return the value, or def when the key is absent.
  int (*GetIntDevice)(const char* section, const char* key, int def);
  int (*GetIntHarlund)(const char* section, const char* key, int def);
  // String reads copy at most size-1 characters and terminate; non-zero when
  // the key was found, 0 (and an empty text) when missing.
  int (*GetStringDevice)(const char* section, const char* key, char* buffer, int size);
  int (*GetStringHarlund)(const char* section, const char* key, char* buffer, int size);
  // As GetStringDevice; always leaves a terminated (possibly empty) text.
  int (*GetStringDeviceNull)(const char* section, const char* key, char* buffer, int size);
  // Writes return non-zero on success.
  int (*WriteStringDevice)(const char* section, const char* key, const char* text);
  int (*WriteStringHarlund)(const char* section, const char* key, const char* text);
  int (*WriteIntHarlund)(const char* section, const char* key, int value);
  // Path of device number `device`'s ini; afterwards the device-ini calls read
  // that device. Returns non-zero when the device exists.
  int (*GGetPathDeviceInI)(char* buffer, int size, int device);
  void (*GetDeviceName)(char* buffer, int size);
  void (*GetApplicationName)(char* buffer, int size);  // caption of message boxes
  // The host's base directory, without a trailing separator.
  void (*LoadBaseDir)(char* buffer, int size);
  void (*WarnToReInstallDriver)(int device);

  // --- Numbers and memory.
  int (*GetUnits)(void);               // 300 inches, 301 millimetres
  void (*GetUnitScale)(double* out);   // 25.4 when lengths show in millimetres, else 1
  void (*LongtoFloatString)(int32_t internal_length, char* out, int size);
  void (*LongToFloatString2)(int32_t internal_length, char* out, int size);  // finer precision
  int32_t (*FloatStringtoLongString)(const char* text);
  int32_t (*FloatStringToLong)(const char* text);  // counterpart of LongToFloatString2
  void (*TStringforINI)(const char* text, char* out, int size);
  void* (*SafeMalloc)(size_t size);  // null on failure
  void (*SafeFree)(void* block);

  // --- Windows and dialogs.
  HWND (*GetWindowHandle)(int which);  // 1 owner of message boxes, 2 drawing view
  void (*PushHandles)(HWND window, int flag);
  void (*PopHandles)(int flag);
  HWND (*GetParentWnd)(void);          // the host's main frame (hParentWnd)
  HWND (*GetCurrentWnd)(void);         // the host's current view (hCurrentWnd)
  // Modal dialog of module `instance`; the EndDialog value, below 1 when
  // cancelled, -1 when it could not be created.
  intptr_t (*AdjDialogBox)(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure);
  intptr_t (*AdjDialogBoxParam)(HINSTANCE instance, const char* template_name, HWND parent,
                                DLGPROC procedure, LPARAM parameter);
  HWND (*AdjCreateDialog)(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure);
  void (*AdjModelessDialogParam)(HWND dialog, const char* name);
  void (*EndModelessDialogParam)(const char* name);
  void (*Disable_Windows)(int disable);
  HDC (*XGetDC)(HWND window);
  void (*XReleaseDC)(HWND window, HDC dc);

  // --- Job and drawing.
  // Runs the host's output job, which calls back the DEV_ interface.
  int (*cut)(HWND window, HINSTANCE instance, int mode, int reserved);
  int (*GetPaletteSize)(void);
  const int32_t* (*Get_Used_Palette)(void);
  int32_t (*Get_Layer_Depth)(int layer);
  void (*GetTheLayerData)(void* record132, int layer);
  void (*SetTheLayerData)(const void* record132, int layer);
  void (*SetDepthSelected)(double depth, int flag);
  int (*Find_Objects_BBox)(int cut_area, int32_t rectangle[4]);
  void (*ResetFlatBed)(void);
  void (*PaintFigure)(HDC dc, int left, int top, int right, int bottom, int marked, int reserved, int layer);
  // Preview drawing of the NC output manager: point lists are allocated by the
  // host and released with SafeFree.
  int (*flatten_line)(double x1, double y1, double x2, double y2, void** points);
  int (*flatten_polyarc)(const void* arc, void** points);
  void (*show_linepath)(const void* points, int count, int flag);
  int (*GetCurrentLineStyle)(void);
  void (*SetCurrentLineStyle)(int style);
  int (*GetCurrentLineThickness)(void);
  void (*SetCurrentLineThickness)(int thickness);
  int* thickline_off;  // the host's exported flag
  double (*CTGetDiameterFromDepth)(double depth, const void* tool_block);
  void (*GetRulerSize)(int* horizontal_height, int* vertical_width);
  int (*IsVerticalRulerOnLeft)(void);
  int (*IsHorizontalRulerOnTop)(void);

  // --- Translation library.
  // Display form of `text` into buffer (a "(*v*)" text is translated and
  // loses the marker); returns buffer.
  const char* (*TString)(const char* text, char* buffer, int size);
  // String resource `id` of module `instance`, translated; length, 0 if none.
  int (*TLoadString)(HINSTANCE instance, int id, char* buffer, int size);
  int (*TMessageBox)(HWND owner, const char* text, const char* caption, unsigned flags);
  void (*TranslateDialog)(HWND dialog);

  // --- Status bar, interface hiding, shared warning dialog.
  void (*UpdateStatusBar)(int code, double value);
  void (*Orrin_HideUI)(void);
  void (*Orrin_ShowUI)(void);
  // A warning the user can silence under settings key `key`; 2 means declined.
  int (*GenericWarningDialog)(const char* text, const char* caption, int reserved1, int flag,
                              const char* key, int reserved2);
} TesHostServices;

// Installs the host's services (copied; null uninstalls). Returns 1, or 0
// when the table is of an unknown size.
TES_EXPORT int TES_API SetHostServices(const TesHostServices* services);

#ifdef __cplusplus
}
#endif
