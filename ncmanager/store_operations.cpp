#include "ncmanager/store_operations.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tesout/job.h"
#include "generic/send_command.h"
#include "ncmanager/arc_geometry.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/record_check.h"
#include "platform/ui/message_queue.h"

namespace {

// Gives null both without a manager and with a closed store, so callers need one test. The store
// stays the manager's property.
CommandStore* Store() {
  NcManager* m = OpenManager();
  return m != nullptr && m->store.IsOpen() ? &m->store : nullptr;
}

// The store changed from record i on: the line numbers after it are counted again.
void StoreChangedFrom(std::size_t i) {
  NcManager* m = OpenManager();
  if (m != nullptr) m->labels.ChangedFrom(i);
}

// The list's rows are the store's (its owner supplies them): a change of
// the store is only told to the list, which reads again the rows it shows.
void ListRowsChanged(HWND list) {
  CommandStore* store = Store();
  if (list != nullptr && store != nullptr) ui::SendMessage(list, LB_SETCOUNT, store->Count(), 0);
}

// Like the other list helpers, does nothing without a list box, which lets the same edits run
// without windows.
void ListDelete(std::size_t i) {
  HWND list = CommandListBox();
  if (list != nullptr) ui::SendMessage(list, LB_DELETESTRING, i, 0);
}

void ListSelect(long i) {
  HWND list = CommandListBox();
  if (list != nullptr) ui::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// A line more at i (its text is the store's record i).
void ListInsert(std::size_t i) {
  HWND list = CommandListBox();
  if (list != nullptr) ui::SendMessage(list, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(""));
}

// Line i shows its record anew.
void ListReplace(std::size_t i, bool no_select) {
  HWND list = CommandListBox();
  if (list == nullptr) return;
  ListRowsChanged(list);
  if (!no_select) ui::SendMessage(list, LB_SETCURSEL, i, 0);
}

// The next geometric record at or after from; kNoRecord when none.
long NextGeometric(const CommandStore& store, std::size_t from, NcCommandRecord* found) {
  long index = kNoRecord;
  store.ForEach(from, store.Count() - std::min(from, store.Count()), [&](std::size_t i, const NcCommandRecord& r) {
    if (!IsGeometric(r.Kind)) return true;
    *found = r;
    index = static_cast<long>(i);
    return false;
  });
  return index;
}

void StartAt(NcCommandRecord* r, NcPoint p) {
  r->StartX = p.x;
  r->StartY = p.y;
  r->StartZ = p.z;
  // An arc's other values depend on its start point, so they are derived again after the move.
  if (IsArc(r->Kind)) ArcFromEndPoint(r);
}

void Relist(std::size_t i) { ListReplace(i, true); }

}  // namespace

// Works on a copy because translation and numbering write into the record. The terminators are
// forced first so that both get bounded strings. A caller listing several lines advances n only
// when numbered comes back true.
std::string ListLineText(const NcCommandRecord& record, int n, bool* numbered) {
  NcCommandRecord copy = record;
  copy.Label[kNcLabelSize - 1] = '\0';
  copy.Text[kNcTextSize - 1] = '\0';
  DEV_TranslateCommand(&copy);
  AdjustPrelineAlloc(copy.Label, n);
  std::size_t label = strnlen(copy.Label, kNcLabelSize);
  if (numbered != nullptr) *numbered = label != 0;
  std::string line(copy.Label, label);
  line.append(copy.Text, strnlen(copy.Text, kNcTextSize));
  return line;
}

bool ReadCommand(std::size_t i, NcCommandRecord* record) {
  CommandStore* store = Store();
  return store != nullptr && store->Read(i, record);
}

int CountNumbered(std::size_t i) {
  CommandStore* store = Store();
  if (store == nullptr) return 0;
  return std::max(0, OpenManager()->labels.NumberedBefore(*store, i));
}

std::string ListRowText(std::size_t i) {
  NcCommandRecord r{};
  if (!ReadCommand(i, &r)) return "";
  return ListLineText(r, CountNumbered(i) + 1);
}

NcPoint PositionBefore(std::size_t i) {
  NcCommandRecord r{};
  if (i == 0) return ReadCommand(0, &r) ? NcPoint{r.StartX, r.StartY, r.StartZ} : NcPoint{};
  // Visits i - 1 down to 0; testing before the decrement keeps the unsigned index from wrapping.
  // Unreadable records are skipped, and the origin is returned if no geometric one is found.
  for (std::size_t k = i; k-- > 0;) {
    if (!ReadCommand(k, &r)) continue;
    if (IsGeometric(r.Kind)) return NcPoint{r.EndX, r.EndY, r.EndZ};
  }
  return NcPoint{};
}

long ReconnectNext(std::size_t from, NcPoint p, bool no_list) {
  CommandStore* store = Store();
  if (store == nullptr) return kNoRecord;
  NcCommandRecord r{};
  long index = NextGeometric(*store, from, &r);
  if (index == kNoRecord) return kNoRecord;
  StartAt(&r, p);
  if (!store->WriteInPlace(static_cast<std::size_t>(index), r)) return kNoRecord;
  StoreChangedFrom(static_cast<std::size_t>(index));
  if (!no_list) Relist(static_cast<std::size_t>(index));
  return index;
}

void RenumberFrom(std::size_t i) {
  StoreChangedFrom(i);
  ListRowsChanged(CommandListBox());
}

bool RemoveCommand(std::size_t i) {
  CommandStore* store = Store();
  if (store == nullptr || i >= store->Count()) return false;
  if (i + 1 == store->Count()) {
    if (!store->Truncate(i)) return false;
    StoreChangedFrom(i);
    ListDelete(i);
    ListSelect(static_cast<long>(i) - 1);
    return true;
  }
  NcPoint p = PositionBefore(i);
  StoreEdit edit;
  edit.at = i;
  edit.remove = 1;
  NcCommandRecord next{};
  long index = NextGeometric(*store, i + 1, &next);
  if (index != kNoRecord) {
    StartAt(&next, p);
    edit.patches.emplace_back(static_cast<std::size_t>(index) - 1, next);
  }
  if (!store->Apply(edit)) return false;
  StoreChangedFrom(i);
  ListDelete(i);
  RenumberFrom(i);
  ListSelect(static_cast<long>(i));
  return true;
}

namespace {

// The next geometric record at or after from, started at p, as a patch of
// the changed store (its index moved by shift); false when none follows.
bool ReconnectedPatch(const CommandStore& store, std::size_t from, NcPoint p, long shift, StoreEdit* edit,
                      long* index) {
  NcCommandRecord next{};
  *index = NextGeometric(store, from, &next);
  if (*index == kNoRecord) return false;
  StartAt(&next, p);
  *index += shift;
  edit->patches.emplace_back(static_cast<std::size_t>(*index), next);
  return true;
}

}  // namespace

bool InsertCommandRecord(std::size_t w, const NcCommandRecord& record) {
  CommandStore* store = Store();
  if (store == nullptr || w > store->Count()) {
    errno = EINVAL;
    return false;
  }
  StoreEdit edit;
  edit.at = w;
  edit.insert.push_back(record);
  long next = kNoRecord;
  if (record.Kind != kNcPlain) {
    ReconnectedPatch(*store, w, NcPoint{record.EndX, record.EndY, record.EndZ}, 1, &edit, &next);
  }
  if (!store->Apply(edit)) return false;
  StoreChangedFrom(w);
  ListInsert(w);
  RenumberFrom(w);
  ListSelect(static_cast<long>(w));
  return true;
}

bool ReplaceCommandRecord(std::size_t a, const NcCommandRecord& record) {
  CommandStore* store = Store();
  if (store == nullptr || a >= store->Count()) {
    errno = EINVAL;
    return false;
  }
  StoreEdit edit;
  edit.at = a;
  edit.patches.emplace_back(a, record);
  long next = kNoRecord;
  ReconnectedPatch(*store, a + 1, NcPoint{record.EndX, record.EndY, record.EndZ}, 0, &edit, &next);
  if (!store->Apply(edit)) return false;
  StoreChangedFrom(a);
  ListReplace(a, false);
  return true;
}
