#include "ncmanager/command_editing.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "host/host.h"
#include "ncmanager/device_lines.h"
#include "ncmanager/draw_command.h"
#include "ncmanager/edit_dialogs.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/store_operations.h"
#include "platform/ui/win_constants.h"

namespace {

HWND DialogOwner() {
  NcLibraryState& s = NcState();
  return s.list_window != nullptr ? s.list_window : s.control_window;
}

// The store could not be changed: the user is told why; errno kept.
void TellWriteFailed() {
  // The host calls and the message box below may change errno, which the caller still needs.
  int saved = errno;
  char text[256], caption[64];
  host::TString("(*v*)The recording could not be changed:", text, sizeof text);
  std::string message = std::string(text) + " " + std::strerror(saved);
  host::TString("(*v*)Writing Error", caption, sizeof caption);
  host::TMessageBox(DialogOwner(), message.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
  errno = saved;
}

void Draw(const NcCommandRecord& record) {
  // DrawCommandInView takes a pointer to a non-const record, so it gets a copy and the caller's
  // record stays as it is.
  NcCommandRecord copy = record;
  DrawCommandInView(&copy);
}

// While a command is edited or inserted: the manager busy, drawings purple
// only while editing.
class Busy {
 public:
  explicit Busy(bool editing) : editing_(editing) {
    NcManager* m = OpenManager();
    if (m != nullptr) m->idle = false;
    if (editing_) NcState().editing = true;
  }
  ~Busy() {
    if (editing_) NcState().editing = false;
    // The manager is looked up again instead of being remembered, and a null result is skipped.
    NcManager* m = OpenManager();
    if (m != nullptr) m->idle = true;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool editing_;
};

}  // namespace

EditOutcome InsertCommand(std::size_t w) {
  NcManager* m = OpenManager();
  if (m == nullptr || w > m->store.Count()) return EditOutcome::kUnchanged;
  if (w < m->store.Count()) w = DeviceLineStart(w);  // never inside a device line
  Busy busy(false);
  NcCommandRecord record{};
  if (!RunAddCommandDialog(DialogOwner(), w, &record)) return EditOutcome::kUnchanged;
  Draw(record);
  if (!InsertCommandRecord(w, record)) {
    TellWriteFailed();
    return EditOutcome::kFailed;
  }
  return EditOutcome::kChanged;
}

EditOutcome EditCommand(std::size_t a) {
  NcCommandRecord old{};
  if (OpenManager() == nullptr || !ReadCommand(a, &old)) return EditOutcome::kUnchanged;
  Busy busy(true);
  NcCommandRecord record{};
  if (!RunEditDialog(DialogOwner(), old, &record)) return EditOutcome::kUnchanged;
  if (std::memcmp(&record, &old, sizeof record) == 0) return EditOutcome::kUnchanged;  // OK without a change
  if (!ReplaceCommandRecord(a, record)) {
    TellWriteFailed();
    return EditOutcome::kFailed;
  }
  Draw(record);
  return EditOutcome::kChanged;
}
