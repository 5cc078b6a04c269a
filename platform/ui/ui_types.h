// Records of the window system, laid out as their Windows namesakes so dialog
// code that fills or reads them looks as it would on Windows. Coordinates are
// pixels unless a comment says dialog units.
#pragma once

#include <cstdint>

#include "tesout/win_types.h"

struct POINT {
  int32_t x;
  int32_t y;
};

struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// One message of the thread's queue.
struct MSG {
  HWND hwnd;         // null for a thread message
  uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  uint32_t time;     // tick count (ms) when it was posted
  POINT pt;
};

// Window procedure of a top-level window (the same shape as a dialog
// procedure; its result is the message's result).
typedef LRESULT (*WNDPROC)(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// Procedure of a timer: called with (window, WM_TIMER, timer id, tick count)
// when the timer's WM_TIMER is dispatched. A dialog procedure fits.
typedef DLGPROC TIMERPROC;

// WM_DRAWITEM's lParam: what to draw and where.
struct DRAWITEMSTRUCT {
  unsigned CtlType;   // ODT_*
  unsigned CtlID;
  unsigned itemID;    // list item index; (unsigned)-1 when the list is empty
  unsigned itemAction;  // ODA_*
  unsigned itemState;   // ODS_*
  HWND hwndItem;
  HDC hDC;            // drawing context of the control (see platform/ui/drawing.h)
  RECT rcItem;
  uintptr_t itemData;
};

// WM_MEASUREITEM's lParam: the dialog fills itemHeight (and itemWidth).
struct MEASUREITEMSTRUCT {
  unsigned CtlType;
  unsigned CtlID;
  unsigned itemID;
  unsigned itemWidth;
  unsigned itemHeight;
  uintptr_t itemData;
};

// Head of every WM_NOTIFY record.
struct NMHDR {
  HWND hwndFrom;
  uintptr_t idFrom;
  int32_t code;       // TTN_GETDISPINFOA...
};

// WM_NOTIFY LBN_GETDISPINFOA from a list box whose rows its owner supplies:
// LB_SETCOUNT made it hold no items, only a row count, and it asks for the
// text of a row only when it needs it (a row painted, LB_GETTEXT, a search).
// The owner copies the text of row `row` into szText (zero-terminated; a
// row left empty reads ""). LB_SETCOUNT again, with any count, tells the
// list its rows changed.
struct NMLBDISPINFOA {
  NMHDR hdr;          // idFrom = the list box's control id
  int row;
  char szText[256];
};

// WM_NOTIFY TTN_GETDISPINFOA: the parent points lpszText at a text or copies
// one into szText.
struct NMTTDISPINFOA {
  NMHDR hdr;          // idFrom = the toolbar button's command id
  char* lpszText;
  char szText[80];
  HINSTANCE hinst;
  unsigned uFlags;
  LPARAM lParam;
};

// One toolbar button for TB_ADDBUTTONS / TB_GETBUTTON.
struct TBBUTTON {
  int iBitmap;        // image index in the toolbar's bitmap
  int idCommand;      // WM_COMMAND id sent when clicked; 0 for separators
  uint8_t fsState;    // TBSTATE_*
  uint8_t fsStyle;    // TBSTYLE_*
  uint8_t bReserved[6];
  uintptr_t dwData;
  intptr_t iString;
};

// TB_ADDBITMAP's lParam: the bitmap resource (module, id) of a strip of
// images, or with a null hInst a loaded bitmap: nID is then its HBITMAP.
struct TBADDBITMAP {
  HINSTANCE hInst;
  uintptr_t nID;
};

// A loaded bitmap of the window system (platform/ui/bitmap.h).
typedef struct TesBitmap* HBITMAP;

// One colour replacement of CreateMappedBitmap (0x00BBGGRR values).
struct COLORMAP {
  uint32_t from;
  uint32_t to;
};

// A resource id given as a number: MAKEINTRESOURCE(1850) names template
// "#1850". Names of templates compare without regard to case.
inline const char* MAKEINTRESOURCE(unsigned id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(id & 0xFFFF));
}
inline bool IS_INTRESOURCE(const char* name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }
