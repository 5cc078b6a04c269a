// The built-in behaviour of list boxes and combo boxes: items with their
// data, the selection, search and sorted insertion. Both answer the same
// operations under their own message numbers (LB_* and CB_*).
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ui/backend.h"
#include "platform/ui/window_internal.h"

namespace ui::detail {
namespace {

using resources::ControlKind;

// The operations Perform knows. None marks a message that is not a list message; Ignore marks one
// that is accepted and answered TRUE with no effect.
enum class Op {
  None, Add, Insert, Delete, Reset, SetSelection, GetSelection, GetText, GetTextLength, Count, Find,
  FindExact, Select, SetData, GetData, SetTop, GetTop, SetItemHeight, GetItemHeight, InitStorage, GetSel,
  SetTabStops, Ignore
};

// The top index, storage, LB_GETSEL and tab stop operations have no entry in ComboOp, so Perform
// meets them for list boxes only.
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
// Compared only with the byte count passed to InitStorage; 1 << 28 is 256 MiB.
constexpr std::size_t kMaxStorageBytes = std::size_t{1} << 28;

// The index stays signed so that -1, no item, fails the first test instead of turning into a huge
// position.
bool Valid(const Window& w, intptr_t index) { return index >= 0 && index < static_cast<intptr_t>(w.items.size()); }

// A null argument counts as empty text: Add then stores an empty item, and a prefix search matches
// the first item it visits.
std::string TextArgument(LPARAM lparam) { return lparam != 0 ? reinterpret_cast<const char*>(lparam) : ""; }

// Case-blind search from the item after start (start -1: from the first),
// going round once. exact: whole text; otherwise a prefix.
int FindItem(const Window& w, intptr_t start, const std::string& wanted, bool exact) {
  int count = static_cast<int>(w.items.size());
  if (count == 0) return LB_ERR;
  std::string key = Lower(wanted);
  // With four items, start 2 gives first 3 and the order 3, 0, 1, 2, so the start item itself is
  // tried last. Start 3 gives first 4, which the modulo below brings back to 0.
  int first = Valid(w, start) ? static_cast<int>(start) + 1 : 0;
  for (int k = 0; k < count; ++k) {
    int i = (first + k) % count;
    std::string text = Lower(w.items[static_cast<std::size_t>(i)].text);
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

// Inserts text with its data set to 0 and returns the position used. An index outside 0..size,
// such as -1, appends.
LRESULT InsertAt(const WindowPtr& w, intptr_t index, std::string text) {
  if (w->items.size() >= kMaxItems) return LB_ERRSPACE;
  if (index < 0 || index > static_cast<intptr_t>(w->items.size())) index = static_cast<intptr_t>(w->items.size());
  w->items.insert(w->items.begin() + index, ListItem{std::move(text), 0});
  // Keeps the selection on the same item: with item 2 selected, an insertion at 1 or 2 makes it 3,
  // one at 3 leaves it. No selection (-1) stays as it is.
  if (w->selection >= index && w->selection >= 0) ++w->selection;
  MarkDirty(w);
  return index;
}

LRESULT Add(const WindowPtr& w, std::string text) {
  intptr_t index = static_cast<intptr_t>(w->items.size());
  // The binary search relies on the items already being in case-blind order. An equal text goes
  // after those present: "b" added to "A", "B", "C" lands at 2. The item keeps its own case, since
  // only the key is lowered.
  if ((w->style & resources::kSorted) != 0) {
    std::string key = Lower(text);
    auto it = std::upper_bound(w->items.begin(), w->items.end(), key,
                               [](const std::string& k, const ListItem& item) { return k < Lower(item.text); });
    index = it - w->items.begin();
  }
  return InsertAt(w, index, std::move(text));
}

// Returns the number of items left, or LB_ERR for an index that names no item.
LRESULT Delete(const WindowPtr& w, intptr_t index) {
  if (!Valid(*w, index)) return LB_ERR;
  w->items.erase(w->items.begin() + index);
  // Deleting the chosen item leaves nothing selected. Deleting an earlier one moves the selection
  // down with its item: 3 becomes 2 when item 1 goes.
  if (w->selection == index) w->selection = -1;
  else if (w->selection > index) --w->selection;
  SelectionChanged(w);
  return static_cast<LRESULT>(w->items.size());
}

LRESULT InitStorage(const WindowPtr& w, WPARAM count, LPARAM bytes) {
  // count is tested alone first, so the sum in the last test cannot wrap round. A negative bytes
  // becomes a huge unsigned value and is refused as well.
  if (count > kMaxItems || static_cast<std::size_t>(bytes) > kMaxStorageBytes ||
      w->items.size() + count > kMaxItems) {
    return LB_ERRSPACE;
  }
  try {
    // Only capacity is reserved: the item count does not change, and bytes plays no part beyond
    // the check above.
    w->items.reserve(w->items.size() + count);
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
  // The answer is the total there is now room for: 10 items and a count of 90 give 100.
  return static_cast<LRESULT>(w->items.size() + count);
}

// Carries out op and returns the result of the message. Most operations read wparam as an item
// index, where an all-ones value becomes -1, and lparam as a text pointer or a value.
LRESULT Perform(const WindowPtr& w, Op op, WPARAM wparam, LPARAM lparam) {
  intptr_t index = static_cast<intptr_t>(wparam);
  switch (op) {
    case Op::Add: return Add(w, TextArgument(lparam));
    case Op::Insert:
      // An index past the end is an error here, although InsertAt would append it; -1 passes and
      // does append. The position is taken as given even in a sorted list.
      if (index > static_cast<intptr_t>(w->items.size())) return LB_ERR;
      return InsertAt(w, index, TextArgument(lparam));
    case Op::Delete: return Delete(w, index);
    case Op::Reset:
      w->items.clear();
      w->selection = -1;
      w->top_index = 0;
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
      const std::string& text = w->items[static_cast<std::size_t>(index)].text;
      // The caller's buffer holds GETTEXTLEN + 1 characters, as on Windows.
      if (lparam != 0) std::memcpy(reinterpret_cast<char*>(lparam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case Op::GetTextLength:
      return Valid(*w, index) ? static_cast<LRESULT>(w->items[static_cast<std::size_t>(index)].text.size()) : LB_ERR;
    case Op::Count: return static_cast<LRESULT>(w->items.size());
    case Op::Find: return FindItem(*w, index, TextArgument(lparam), false);
    case Op::FindExact: return FindItem(*w, index, TextArgument(lparam), true);
    case Op::Select: {
      // The search begins after item index. When nothing matches, the old selection stays.
      int found = FindItem(*w, index, TextArgument(lparam), false);
      if (found == LB_ERR) return LB_ERR;
      w->selection = found;
      SelectionChanged(w);
      return found;
    }
    case Op::SetData:
      if (!Valid(*w, index)) return LB_ERR;
      w->items[static_cast<std::size_t>(index)].data = static_cast<uintptr_t>(lparam);
      return 0;
    case Op::GetData:
      return Valid(*w, index) ? static_cast<LRESULT>(w->items[static_cast<std::size_t>(index)].data) : LB_ERR;
    case Op::SetTop:
      if (!Valid(*w, index)) return LB_ERR;
      w->top_index = static_cast<int>(index);
      MarkDirty(w);
      return 0;
    case Op::GetTop: return w->top_index;
    case Op::SetItemHeight:
      // One height serves all items of the control, so wparam is not read. Zero is refused because
      // painting spaces the rows by this height and they would all fall on the same place.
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
      // The pointer is needed only when there are stops to copy: a count of 0 with a null pointer
      // is valid and empties the list.
      if (wparam > 1024 || (wparam > 0 && stops == nullptr)) return FALSE;
      w->tab_stops.assign(stops, stops + wparam);
      CurrentBackend().WindowChanged(w->handle);
      return TRUE;
    }
    case Op::Ignore: return TRUE;
    case Op::None: break;
  }
  return 0;
}

}  // namespace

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
