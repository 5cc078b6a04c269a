// Repainting owner-drawn controls: WM_MEASUREITEM when they are made and
// WM_DRAWITEM to their dialog whenever they are dirty and visible; WM_PAINT
// to a top-level or child window with a procedure that was invalidated.
#include "platform/ui/drawing.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui::detail {
namespace {

using resources::ControlKind;

// Collects the ODS_* flags from the control's current state. The caller decides selected: pushed
// for a button, the chosen row for a list.
unsigned ItemState(const Window& w, bool selected) {
  unsigned state = 0;
  if (selected) state |= ODS_SELECTED;
  if (!w.enabled) state |= ODS_DISABLED;
  if (GetFocus() == w.handle) state |= ODS_FOCUS;
  if (w.check == BST_CHECKED) state |= ODS_CHECKED;
  return state;
}

// The structure lives on this stack frame, which works because SendMessage returns only after the
// dialog has drawn. The device context is held for just that call.
void SendDraw(const WindowPtr& w, unsigned type, unsigned item, unsigned state, const RECT& rect, uintptr_t data) {
  DRAWITEMSTRUCT draw{type, static_cast<unsigned>(w->id), item, ODA_DRAWENTIRE, state,
                      w->handle, GetDC(w->handle), rect, data};
  SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&draw));
  ReleaseDC(w->handle, draw.hDC);
}

void Draw(const WindowPtr& w) {
  w->needs_paint = false;
  RECT client{};
  GetClientRect(w->handle, &client);
  if (w->control_kind == ControlKind::Icon) {
    // A picture control draws its icon itself; its dialog is not asked.
    HDC dc = GetDC(w->handle);
    DrawIcon(dc, 0, 0, w->text.c_str());
    ReleaseDC(w->handle, dc);
  } else if (w->control_kind == ControlKind::OwnerDrawButton) {
    SendDraw(w, ODT_BUTTON, 0, ItemState(*w, w->pushed), client, 0);
  } else if (w->control_kind == ControlKind::ComboBox) {
    // The selection field of the combo.
    bool has = w->selection >= 0 && w->selection < static_cast<int>(w->items.size());
    uintptr_t data = has ? w->items[static_cast<std::size_t>(w->selection)].data : 0;
    RECT field{0, 0, client.right, w->item_height};
    SendDraw(w, ODT_COMBOBOX, static_cast<unsigned>(w->selection), ItemState(*w, false) | ODS_COMBOBOXEDIT, field, data);
  } else {
    for (int i = w->top_index; i < ItemCount(*w); ++i) {
      int top = (i - w->top_index) * w->item_height;
      if (top >= client.bottom && client.bottom > 0) break;
      RECT row{0, top, client.right, top + w->item_height};
      uintptr_t data = w->owner_rows ? 0 : w->items[static_cast<std::size_t>(i)].data;
      SendDraw(w, ODT_LISTBOX, static_cast<unsigned>(i), ItemState(*w, i == w->selection), row, data);
      if (!w->alive) return;
    }
  }
}

// A window that paints itself hears WM_PAINT (it draws with GetDC).
void SendPaint(const WindowPtr& w) {
  w->needs_paint = false;
  SendMessage(w->handle, WM_PAINT, 0, 0);
}

}  // namespace

bool PaintsItself(const Window& w) { return w.kind == WindowKind::TopLevel && w.window_procedure != nullptr; }

// Paints this window, then its children, without waiting for a pump round. A hidden window keeps
// its mark. alive is tested again because the first handler can destroy the window.
void PaintNow(const WindowPtr& w) {
  if (w->alive && w->needs_paint && PaintsItself(*w) && IsWindowVisible(w->handle)) SendPaint(w);
  if (w->alive && w->needs_paint && IsOwnerDrawn(*w) && IsWindowVisible(w->handle)) Draw(w);
  // Walks a copy of the handles, since a paint handler may add or destroy children; Find skips
  // those that are gone.
  for (HWND c : std::vector<HWND>(w->children)) {
    if (WindowPtr child = Find(c)) PaintNow(child);
  }
}

// Called by PeekMessage when it has no message to give. Windows that are hidden or outside the
// filter keep needs_paint and are painted in a later round.
void PaintPending(HWND filter) {
  for (const WindowPtr& w : AllWindows()) {
    if (!w->needs_paint || (!IsOwnerDrawn(*w) && !PaintsItself(*w))) continue;
    if (filter != nullptr && !IsDescendant(w->handle, filter)) continue;
    if (!w->alive || !IsWindowVisible(w->handle)) continue;
    if (PaintsItself(*w)) SendPaint(w);
    else Draw(w);
  }
}

// Asks the parent once for a height that holds for all items of the control.
void MeasureItems(const WindowPtr& control) {
  unsigned type = control->control_kind == ControlKind::ComboBox ? ODT_COMBOBOX : ODT_LISTBOX;
  RECT client{};
  GetClientRect(control->handle, &client);
  // The structure starts with the current height, so a parent that does not answer leaves it
  // unchanged.
  MEASUREITEMSTRUCT measure{type, static_cast<unsigned>(control->id), 0, static_cast<unsigned>(client.right),
                            static_cast<unsigned>(control->item_height), 0};
  SendMessage(control->parent, WM_MEASUREITEM, static_cast<WPARAM>(control->id), reinterpret_cast<LPARAM>(&measure));
  // Only the height is taken back, and a height of 0 is ignored.
  if (measure.itemHeight > 0) control->item_height = static_cast<int>(measure.itemHeight);
}

}  // namespace ui::detail
