// The built-in behaviour of list boxes and combo boxes: items with their
// data, the selection, search and sorted insertion. Both answer the same
// operations under their own message numbers (LB_* and CB_*). A list box
// given LB_SETCOUNT holds no items: its owner supplies the rows' texts when
// they are needed (NMLBDISPINFOA), so a list of a million lines costs
// nothing until some are shown.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ui/backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window_internal.h"

namespace ui::detail {
namespace {

using resources::ControlKind;

enum class Op {
  None, Add, Insert, Delete, Reset, SetSelection, GetSelection, GetText, GetTextLength, Count, Find,
  FindExact, Select, SetData, GetData, SetTop, GetTop, SetItemHeight, GetItemHeight, InitStorage, GetSel,
  SetTabStops, SetCount, Ignore
};

Op ListOp(uint32_t m) {
  switch (m) {
    case LB_ADDSTRING: return Op::Add;
    case LB_INSERTSTRING: return Op::Insert;
    case LB_DELETESTRING: return Op::Delete;
    case LB_RESETCONTENT: return Op::Reset;
    case LB_SETCURSEL: return Op::SetSelection;
    case LB_GETCURSEL: return Op::GetSelection;
    case LB_GETTEXT: return Op::GetText;
    case LB_GETTEXTLEN: return Op::GetTextLength;
    case LB_GETCOUNT: return Op::Count;
    case LB_FINDSTRING: return Op::Find;
    case LB_FINDSTRINGEXACT: return Op::FindExact;
    case LB_SELECTSTRING: return Op::Select;
    case LB_SETITEMDATA: return Op::SetData;
    case LB_GETITEMDATA: return Op::GetData;
    case LB_SETTOPINDEX: return Op::SetTop;
    case LB_GETTOPINDEX: return Op::GetTop;
    case LB_SETITEMHEIGHT: return Op::SetItemHeight;
    case LB_GETITEMHEIGHT: return Op::GetItemHeight;
    case LB_INITSTORAGE: return Op::InitStorage;
    case LB_GETSEL: return Op::GetSel;
    case LB_SETTABSTOPS: return Op::SetTabStops;
    case LB_SETCOUNT: return Op::SetCount;
    case LB_SETHORIZONTALEXTENT: return Op::Ignore;
    default: return Op::None;
  }
}

Op ComboOp(uint32_t m) {
  switch (m) {
    case CB_ADDSTRING: return Op::Add;
    case CB_INSERTSTRING: return Op::Insert;
    case CB_DELETESTRING: return Op::Delete;
    case CB_RESETCONTENT: return Op::Reset;
    case CB_SETCURSEL: return Op::SetSelection;
    case CB_GETCURSEL: return Op::GetSelection;
    case CB_GETLBTEXT: return Op::GetText;
    case CB_GETLBTEXTLEN: return Op::GetTextLength;
    case CB_GETCOUNT: return Op::Count;
    case CB_FINDSTRING: return Op::Find;
    case CB_FINDSTRINGEXACT: return Op::FindExact;
    case CB_SELECTSTRING: return Op::Select;
    case CB_SETITEMDATA: return Op::SetData;
    case CB_GETITEMDATA: return Op::GetData;
    case CB_SETITEMHEIGHT: return Op::SetItemHeight;
    case CB_GETITEMHEIGHT: return Op::GetItemHeight;
    case CB_LIMITTEXT:
    case CB_SHOWDROPDOWN:
    case CB_SETEDITSEL:
    case CB_GETEDITSEL:
    case CB_GETDROPPEDSTATE: return Op::Ignore;
    default: return Op::None;
  }
}

// Lists grow to at most this many items; a request past it fails as out of space.
constexpr std::size_t kMaxItems = std::size_t{1} << 22;
// Rows its owner supplies cost the list nothing: they are bounded only by
// the index's range.
constexpr std::size_t kMaxOwnerRows = 2147483647;
// Compared only with the byte count passed to InitStorage; 1 << 28 is 256 MiB.
constexpr std::size_t kMaxStorageBytes = std::size_t{1} << 28;

bool Valid(const Window& w, intptr_t index) { return index >= 0 && index < ItemCount(w); }

// A null argument counts as empty text: Add then stores an empty item, and a prefix search matches
// the first item it visits.
std::string TextArgument(LPARAM lparam) { return lparam != 0 ? reinterpret_cast<const char*>(lparam) : ""; }

// Case-blind search from the item after start (start -1: from the first),
// going round once. exact: whole text; otherwise a prefix.
int FindItem(const WindowPtr& w, intptr_t start, const std::string& wanted, bool exact) {
  int count = ItemCount(*w);
  if (count == 0) return LB_ERR;
  std::string key = Lower(wanted);
  int first = Valid(*w, start) ? static_cast<int>(start) + 1 : 0;
  for (int k = 0; k < count; ++k) {
    int i = (first + k) % count;
    std::string text = Lower(ItemText(w, i));
    if (exact ? text == key : text.compare(0, key.size(), key) == 0) return i;
  }
  return LB_ERR;
}

// The selection changed: a combo shows the chosen text; owner-drawn lists repaint.
void SelectionChanged(const WindowPtr& w) {
  // An invalid selection empties the combo's text, which is how Reset and the deletion of the
  // chosen item clear the field. Callers must therefore set selection before they call this.
  if (w->control_kind == ControlKind::ComboBox) {
    w->text = Valid(*w, w->selection) ? w->items[static_cast<std::size_t>(w->selection)].text : std::string();
  }
  MarkDirty(w);
  CurrentBackend().WindowChanged(w->handle);
}

// The owner's rows changed: count of them now.
void RowsChanged(const WindowPtr& w, intptr_t count) {
  w->rows = static_cast<int>(count);
  ++w->rows_version;
  if (w->selection >= w->rows) w->selection = -1;
  if (w->top_index >= w->rows) w->top_index = std::max(0, w->rows - 1);
  MarkDirty(w);
  CurrentBackend().WindowChanged(w->handle);
}

// LB_SETCOUNT: only a list box without items of its own takes it. More
// rows than an index reaches leave it with as many as it reaches, LB_ERRSPACE.
LRESULT SetCount(const WindowPtr& w, WPARAM count) {
  if (w->control_kind != ControlKind::ListBox || !w->items.empty()) return LB_ERR;
  w->owner_rows = true;
  RowsChanged(w, static_cast<intptr_t>(std::min<WPARAM>(count, kMaxOwnerRows)));
  return count > kMaxOwnerRows ? LB_ERRSPACE : 0;
}

LRESULT InsertAt(const WindowPtr& w, intptr_t index, std::string text) {
  if (w->owner_rows) {
    // A row more; its text is the owner's.
    if (static_cast<std::size_t>(w->rows) >= kMaxOwnerRows) return LB_ERRSPACE;
    if (index < 0 || index > w->rows) index = w->rows;
    if (w->selection >= index && w->selection >= 0) ++w->selection;
    RowsChanged(w, w->rows + 1);
    return index;
  }
  if (w->items.size() >= kMaxItems) return LB_ERRSPACE;
  if (index < 0 || index > static_cast<intptr_t>(w->items.size())) index = static_cast<intptr_t>(w->items.size());
  w->items.insert(w->items.begin() + index, ListItem{std::move(text), 0});
  if (w->selection >= index && w->selection >= 0) ++w->selection;
  MarkDirty(w);
  return index;
}

LRESULT Add(const WindowPtr& w, std::string text) {
  intptr_t index = static_cast<intptr_t>(w->items.size());
  if (w->owner_rows) return InsertAt(w, -1, std::move(text));  // the owner orders its rows
  if ((w->style & resources::kSorted) != 0) {
    std::string key = Lower(text);
    auto it = std::upper_bound(w->items.begin(), w->items.end(), key,
                               [](const std::string& k, const ListItem& item) { return k < Lower(item.text); });
    index = it - w->items.begin();
  }
  return InsertAt(w, index, std::move(text));
}

LRESULT Delete(const WindowPtr& w, intptr_t index) {
  if (!Valid(*w, index)) return LB_ERR;
  if (!w->owner_rows) w->items.erase(w->items.begin() + index);
  if (w->selection == index) w->selection = -1;
  else if (w->selection > index) --w->selection;
  if (w->owner_rows) RowsChanged(w, w->rows - 1);
  SelectionChanged(w);
  return ItemCount(*w);
}

LRESULT InitStorage(const WindowPtr& w, WPARAM count, LPARAM bytes) {
  if (w->owner_rows) {
    // Nothing is held: only the count is bounded.
    if (count > kMaxOwnerRows || w->rows + count > kMaxOwnerRows) return LB_ERRSPACE;
    return static_cast<LRESULT>(w->rows + count);
  }
  if (count > kMaxItems || static_cast<std::size_t>(bytes) > kMaxStorageBytes ||
      w->items.size() + count > kMaxItems) {
    return LB_ERRSPACE;
  }
  try {
    w->items.reserve(w->items.size() + count);
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
  return static_cast<LRESULT>(w->items.size() + count);
}

LRESULT Perform(const WindowPtr& w, Op op, WPARAM wparam, LPARAM lparam) {
  intptr_t index = static_cast<intptr_t>(wparam);
  switch (op) {
    case Op::Add: return Add(w, TextArgument(lparam));
    case Op::Insert:
      if (index > ItemCount(*w)) return LB_ERR;
      return InsertAt(w, index, TextArgument(lparam));
    case Op::Delete: return Delete(w, index);
    case Op::Reset:
      w->items.clear();
      w->selection = -1;
      w->top_index = 0;
      if (w->owner_rows) RowsChanged(w, 0);
      SelectionChanged(w);
      return 0;
    case Op::SetSelection:
      // -1 clears the selection and, as on Windows, still answers LB_ERR.
      if (index != -1 && !Valid(*w, index)) return LB_ERR;
      w->selection = static_cast<int>(index);
      SelectionChanged(w);
      return index == -1 ? LB_ERR : index;
    case Op::GetSelection: return w->selection >= 0 ? w->selection : LB_ERR;
    case Op::GetText: {
      if (!Valid(*w, index)) return LB_ERR;
      const std::string text = ItemText(w, static_cast<int>(index));
      // The caller's buffer holds GETTEXTLEN + 1 characters, as on Windows.
      if (lparam != 0) std::memcpy(reinterpret_cast<char*>(lparam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case Op::GetTextLength:
      return Valid(*w, index) ? static_cast<LRESULT>(ItemText(w, static_cast<int>(index)).size()) : LB_ERR;
    case Op::Count: return ItemCount(*w);
    case Op::Find: return FindItem(w, index, TextArgument(lparam), false);
    case Op::FindExact: return FindItem(w, index, TextArgument(lparam), true);
    case Op::Select: {
      int found = FindItem(w, index, TextArgument(lparam), false);
      if (found == LB_ERR) return LB_ERR;
      w->selection = found;
      SelectionChanged(w);
      return found;
    }
    case Op::SetData:
      if (!Valid(*w, index) || w->owner_rows) return LB_ERR;
      w->items[static_cast<std::size_t>(index)].data = static_cast<uintptr_t>(lparam);
      return 0;
    case Op::GetData:
      if (!Valid(*w, index) || w->owner_rows) return LB_ERR;
      return static_cast<LRESULT>(w->items[static_cast<std::size_t>(index)].data);
    case Op::SetTop:
      if (!Valid(*w, index)) return LB_ERR;
      w->top_index = static_cast<int>(index);
      MarkDirty(w);
      return 0;
    case Op::GetTop: return w->top_index;
    case Op::SetItemHeight:
      if (LOWORD(static_cast<uintptr_t>(lparam)) == 0) return LB_ERR;
      w->item_height = LOWORD(static_cast<uintptr_t>(lparam));
      MarkDirty(w);
      return 0;
    case Op::GetItemHeight: return w->item_height;
    case Op::InitStorage: return InitStorage(w, wparam, lparam);
    case Op::GetSel: return Valid(*w, index) ? (w->selection == index ? 1 : 0) : LB_ERR;
    case Op::SetTabStops: {
      // No stops: every 32 dialog units; one: every that many; else the stops themselves.
      const int* stops = reinterpret_cast<const int*>(lparam);
      if (wparam > 1024 || (wparam > 0 && stops == nullptr)) return FALSE;
      w->tab_stops.assign(stops, stops + wparam);
      CurrentBackend().WindowChanged(w->handle);
      return TRUE;
    }
    case Op::SetCount: return SetCount(w, wparam);
    case Op::Ignore: return TRUE;
    case Op::None: break;
  }
  return 0;
}

}  // namespace

int ItemCount(const Window& w) { return w.owner_rows ? w.rows : static_cast<int>(w.items.size()); }

std::string ItemText(const WindowPtr& w, int index) {
  if (!w || index < 0 || index >= ItemCount(*w)) return "";
  if (!w->owner_rows) return w->items[static_cast<std::size_t>(index)].text;
  NMLBDISPINFOA info{};
  info.hdr.hwndFrom = w->handle;
  info.hdr.idFrom = static_cast<uintptr_t>(w->id);
  info.hdr.code = LBN_GETDISPINFOA;
  info.row = index;
  ui::SendMessage(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&info));
  return std::string(info.szText, strnlen(info.szText, sizeof info.szText - 1));
}

// Translates the message by the kind of control, then performs it. When *handled comes back false
// the message was not a list operation, and the returned 0 is not an answer to it.
LRESULT ListProcedure(const WindowPtr& control, uint32_t message, WPARAM wparam, LPARAM lparam, bool* handled) {
  Op op = Op::None;
  if (control->control_kind == ControlKind::ListBox) op = ListOp(message);
  if (control->control_kind == ControlKind::ComboBox) op = ComboOp(message);
  *handled = op != Op::None;
  return *handled ? Perform(control, op, wparam, lparam) : 0;
}

}  // namespace ui::detail
