// The built-in behaviour of toolbars.
#include "platform/ui/toolbar.h"

#include <cstring>

#include "platform/ui/backend.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window_internal.h"
#include "platform/ui/resources/string_table.h"

namespace ui {
namespace detail {
namespace {

// Separators are passed over, so their idCommand never matches. With duplicate ids the first
// button wins. The pointer goes into tool_buttons and is valid only until buttons are added.
TBBUTTON* ButtonOf(const WindowPtr& w, WPARAM command) {
  for (TBBUTTON& b : w->tool_buttons) {
    if ((b.fsStyle & TBSTYLE_SEP) == 0 && b.idCommand == static_cast<int>(command)) return &b;
  }
  return nullptr;
}

// Sets or clears a state bit of button command; false when there is none.
LRESULT SetState(const WindowPtr& w, WPARAM command, uint8_t bit, bool on) {
  TBBUTTON* b = ButtonOf(w, command);
  if (b == nullptr) return FALSE;
  b->fsState = static_cast<uint8_t>(on ? b->fsState | bit : b->fsState & ~bit);
  CurrentBackend().WindowChanged(w->handle);
  return TRUE;
}

// The pixels of a strip: a loaded bitmap (null module) or a module's bitmap
// resource. Empty when there is none.
resources::Bitmap StripPixels(const TBADDBITMAP& strip) {
  if (strip.hInst == nullptr) {
    const resources::Bitmap* loaded = BitmapPixels(reinterpret_cast<HBITMAP>(strip.nID));
    return loaded != nullptr ? *loaded : resources::Bitmap{};
  }
  // MAKEINTRESOURCE keeps only 16 bits, so without this check 0x10001 would find bitmap 1.
  if (strip.nID == 0 || strip.nID > 0xFFFF) return {};
  const resources::Bitmap* found = resources::FindBitmap(strip.hInst, MAKEINTRESOURCE(static_cast<unsigned>(strip.nID)));
  return found != nullptr ? *found : resources::Bitmap{};
}

}  // namespace

// Sets handled to false for other kinds of control and for messages it does not know; the returned
// 0 is then no answer.
LRESULT ToolbarProcedure(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam, bool* handled) {
  *handled = w->control_kind == resources::ControlKind::Toolbar;
  if (!*handled) return 0;
  switch (message) {
    case TB_ADDBUTTONS: {
      const TBBUTTON* buttons = reinterpret_cast<const TBBUTTON*>(lparam);
      if (buttons == nullptr) return FALSE;
      // wparam is the number of records in the array at lparam. They are copied, so the caller's
      // array is not needed afterwards.
      for (WPARAM i = 0; i < wparam; ++i) w->tool_buttons.push_back(buttons[i]);
      CurrentBackend().WindowChanged(w->handle);
      return TRUE;
    }
    case TB_ADDBITMAP: {
      // The result is the index of the first new image: with 8 images present, adding 5 returns 8
      // and leaves 13.
      int first = w->tool_images;
      if (lparam != 0) {
        const TBADDBITMAP& strip = *reinterpret_cast<const TBADDBITMAP*>(lparam);
        // The three lists grow together, so one index means the same strip in each of them.
        w->tool_bitmaps.push_back(strip);
        w->tool_bitmap_first.push_back(first);
        w->tool_strips.push_back(StripPixels(strip));  // a copy: the caller may release a loaded bitmap
      }
      // The count comes from the caller, not from the width of the bitmap, and it grows even when
      // no strip was given.
      w->tool_images += static_cast<int>(wparam);
      CurrentBackend().WindowChanged(w->handle);
      return first;
    }
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(w->tool_buttons.size());
    case TB_GETBUTTON: {
      // Here wparam is a position that counts separators, unlike the command id that the state
      // messages take.
      if (wparam >= w->tool_buttons.size() || lparam == 0) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lparam) = w->tool_buttons[wparam];
      return TRUE;
    }
    // The low word of lparam gives the new state for this and the next three messages: nonzero
    // sets the bit, 0 clears it.
    case TB_ENABLEBUTTON: return SetState(w, wparam, TBSTATE_ENABLED, LOWORD(static_cast<uintptr_t>(lparam)) != 0);
    case TB_CHECKBUTTON: return SetState(w, wparam, TBSTATE_CHECKED, LOWORD(static_cast<uintptr_t>(lparam)) != 0);
    case TB_PRESSBUTTON: return SetState(w, wparam, TBSTATE_PRESSED, LOWORD(static_cast<uintptr_t>(lparam)) != 0);
    case TB_HIDEBUTTON: return SetState(w, wparam, TBSTATE_HIDDEN, LOWORD(static_cast<uintptr_t>(lparam)) != 0);
    case TB_ISBUTTONENABLED: {
      TBBUTTON* b = ButtonOf(w, wparam);
      return b != nullptr && (b->fsState & TBSTATE_ENABLED) != 0;
    }
    case TB_ISBUTTONCHECKED: {
      TBBUTTON* b = ButtonOf(w, wparam);
      return b != nullptr && (b->fsState & TBSTATE_CHECKED) != 0;
    }
    case TB_BUTTONSTRUCTSIZE:
    case TB_AUTOSIZE: return 0;
    case TB_SETBITMAPSIZE:
      // A zero width or height keeps the present value, whereas TB_SETBUTTONSIZE below stores
      // zeros as they come.
      if (LOWORD(static_cast<uintptr_t>(lparam)) > 0) w->tool_image_width = LOWORD(static_cast<uintptr_t>(lparam));
      if (HIWORD(static_cast<uintptr_t>(lparam)) > 0) w->tool_image_height = HIWORD(static_cast<uintptr_t>(lparam));
      return TRUE;
    case TB_SETBUTTONSIZE:
      w->tool_button_width = LOWORD(static_cast<uintptr_t>(lparam));
      w->tool_button_height = HIWORD(static_cast<uintptr_t>(lparam));
      return TRUE;
    default: *handled = false; return 0;
  }
}

// Returns false, with nothing sent, for an unknown, disabled or hidden button. True means that the
// command was sent, whatever the parent answered.
bool ClickToolbarButton(const WindowPtr& toolbar, int command) {
  TBBUTTON* b = ButtonOf(toolbar, static_cast<WPARAM>(command));
  if (b == nullptr || (b->fsState & TBSTATE_ENABLED) == 0 || (b->fsState & TBSTATE_HIDDEN) != 0) return false;
  // Toggled before WM_COMMAND goes out, so a parent that asks TB_ISBUTTONCHECKED while handling it
  // sees the new state.
  if ((b->fsStyle & TBSTYLE_CHECK) != 0) b->fsState ^= TBSTATE_CHECKED;
  // The parent runs inside this call and may add buttons, which can move the vector, so b must not
  // be used after it.
  SendMessage(toolbar->parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), BN_CLICKED),
              reinterpret_cast<LPARAM>(toolbar->handle));
  return true;
}

}  // namespace detail

std::string ToolTipText(HWND toolbar, int command) {
  detail::WindowPtr w = detail::Find(toolbar);
  if (!w || w->control_kind != resources::ControlKind::Toolbar) return "";
  // Zeroed so that a parent that ignores the request leaves no text, and the result is "".
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = toolbar;
  info.hdr.idFrom = static_cast<uintptr_t>(command);
  info.hdr.code = TTN_GETDISPINFOA;
  SendMessage(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&info));
  // A parent that filled all 80 bytes leaves no closing zero, so the last one is forced.
  info.szText[sizeof info.szText - 1] = '\0';
  const char* text = info.szText;
  // Null would pass IS_INTRESOURCE as well, so it is tested first; a null lpszText means that the
  // answer is in szText.
  if (info.lpszText != nullptr && IS_INTRESOURCE(info.lpszText)) {
    // A string resource of module hinst.
    text = resources::FindString(info.hinst, static_cast<int>(reinterpret_cast<uintptr_t>(info.lpszText)));
    if (text == nullptr) return "";
  } else if (info.lpszText != nullptr) {
    text = info.lpszText;
  }
  // Stops at 79 characters, so a longer text behind lpszText is cut and no more than that is read.
  return std::string(text, strnlen(text, sizeof info.szText - 1));
}

}  // namespace ui
