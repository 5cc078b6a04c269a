// Window handles and the registry of windows: creation, search, destruction,
// text and family.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/ui/backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace detail {
namespace {

// Holds a shared pointer to each window from NewWindow until Forget erases it. A handle is a
// number minted here and used as a map key; it is not the address of the Window object.
struct Registry {
  std::map<uintptr_t, WindowPtr> windows;  // by handle value: creation order
  // Handles come out as 0x1000, 0x1010, 0x1020 and so on. The counter does not go back when a
  // window dies, so a stale handle fails in Find instead of reaching a newer window.
  uintptr_t next = 0x1000;
};

// The registry is built on the first call, so it exists whenever the first window is made, even
// during static initialisation.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

uintptr_t Key(HWND handle) { return reinterpret_cast<uintptr_t>(handle); }

// Kinds without a case of their own, such as push buttons, check boxes, radio buttons and group
// boxes, share the class "Button".
const char* ClassOf(resources::ControlKind kind) {
  using resources::ControlKind;
  switch (kind) {
    case ControlKind::Static:
    case ControlKind::Icon: return "Static";
    case ControlKind::Edit: return "Edit";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::HorzScrollBar:
    case ControlKind::VertScrollBar: return "ScrollBar";
    case ControlKind::ProgressBar: return "msctls_progress32";
    case ControlKind::Toolbar: return "ToolbarWindow32";
    default: return "Button";
  }
}

// Takes down w with all it owns and contains. The caller must pass a pointer held outside the
// registry, because Forget drops the registry's own reference before the last use of w. A window
// already destroyed by an earlier step returns at once.
void DestroyTree(const WindowPtr& w) {
  if (!w->alive) return;
  // Owned windows go first, then the window itself hears WM_DESTROY, then its controls.
  for (const WindowPtr& other : AllWindows()) {
    // A window with a parent but without the child flag is owned, not contained. The loop runs
    // over a snapshot, so the recursion may erase registry entries meanwhile.
    if (other->parent == w->handle && !other->child) DestroyTree(other);
  }
  // The window is still alive and registered here, as are its remaining children, so the handler
  // can look them up, for example to read a control's text.
  SendMessage(w->handle, WM_DESTROY, 0, 0);
  // The list is copied because each child removes its own handle from w->children as it goes.
  for (HWND c : std::vector<HWND>(w->children)) {
    if (WindowPtr child = Find(c)) DestroyTree(child);
  }
  // Must come before alive is cleared: the search for the focus climbs through Find, which no
  // longer returns a dead window.
  DropFocusInside(w->handle);
  KillWindowTimers(w->handle);
  w->alive = false;
  if (WindowPtr parent = Find(w->parent)) {
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
  }
  // From here on the handle is unknown, so a backend that looks it up in WindowChanged gets null
  // and can tell that the window is gone.
  Forget(w->handle);
  CurrentBackend().WindowChanged(w->handle);
}

}  // namespace

// Hands back a shared pointer, so a caller that keeps it can go on using the Window even if a
// message handler destroys that window in between. Null, unknown and dead handles all give null.
WindowPtr Find(HWND handle) {
  if (handle == nullptr) return nullptr;
  auto& windows = TheRegistry().windows;
  auto it = windows.find(Key(handle));
  if (it == windows.end() || !it->second->alive) return nullptr;
  return it->second;
}

// Registers a bare window. The caller still has to fill in its fields, link it to a parent's
// children and tell the backend.
WindowPtr NewWindow(WindowKind kind) {
  Registry& registry = TheRegistry();
  auto w = std::make_shared<Window>();
  w->kind = kind;
  w->handle = reinterpret_cast<HWND>(registry.next);
  registry.next += 0x10;
  w->bars[SB_HORZ].maximum = 100;
  w->bars[SB_VERT].maximum = 100;
  registry.windows[Key(w->handle)] = w;
  return w;
}

// Returns a copy in creation order, which lets callers create or destroy windows while they loop.
// Entries may die during the loop, so such callers must check alive.
std::vector<WindowPtr> AllWindows() {
  std::vector<WindowPtr> all;
  for (auto& [key, w] : TheRegistry().windows) {
    if (w->alive) all.push_back(w);
  }
  return all;
}

void Forget(HWND handle) { TheRegistry().windows.erase(Key(handle)); }

// A window counts as its own descendant. The climb ends at the first window without the child
// flag, so an owned window is not a descendant of its owner.
bool IsDescendant(HWND window, HWND ancestor) {
  for (WindowPtr w = Find(window); w; w = w->child ? Find(w->parent) : nullptr) {
    if (w->handle == ancestor) return true;
  }
  return false;
}

// Links the control into its parent, which must not be null, but leaves the backend call to the
// caller, as CreateControl does.
WindowPtr MakeControl(const WindowPtr& parent, resources::ControlKind kind, int id, const char* text,
                      const RECT& rect, uint32_t style) {
  WindowPtr c = NewWindow(WindowKind::Control);
  c->control_kind = kind;
  c->class_name = ClassOf(kind);
  c->id = id;
  c->text = text != nullptr ? text : "";
  c->parent = parent->handle;
  c->child = true;
  c->rect = rect;
  c->style = style;
  c->visible = (style & resources::kHidden) == 0;
  c->enabled = (style & resources::kDisabled) == 0;
  // Reads control_kind and style, so it has to follow both assignments.
  c->needs_paint = IsOwnerDrawn(*c);
  parent->children.push_back(c->handle);
  return c;
}

bool IsButtonKind(resources::ControlKind kind) {
  using resources::ControlKind;
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
    case ControlKind::OwnerDrawButton: return true;
    default: return false;
  }
}

// Icons and owner-draw buttons qualify by kind alone; list and combo boxes need the
// kOwnerDrawFixed style as well.
bool IsOwnerDrawn(const Window& w) {
  using resources::ControlKind;
  if (w.kind != WindowKind::Control) return false;
  if (w.control_kind == ControlKind::OwnerDrawButton || w.control_kind == ControlKind::Icon) return true;
  return (w.control_kind == ControlKind::ListBox || w.control_kind == ControlKind::ComboBox) &&
         (w.style & resources::kOwnerDrawFixed) != 0;
}

// Returns the characters copied without the terminator, cutting text that does not fit: "Cutter"
// with size 4 stores "Cut" and returns 3.
int CopyText(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::string Lower(std::string text) {
  // Without the cast to unsigned char, a character above 127 could reach tolower as a negative
  // value, which is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

}  // namespace detail

using namespace detail;

HWND CreateTopLevelWindow(const char* class_name, const char* title, WNDPROC procedure) {
  WindowPtr w = NewWindow(WindowKind::TopLevel);
  w->class_name = class_name != nullptr ? class_name : "";
  w->text = title != nullptr ? title : "";
  w->window_procedure = procedure;
  w->rect = RECT{0, 0, 640, 480};
  CurrentBackend().WindowChanged(w->handle);
  return w->handle;
}

HWND CreateChildWindow(HWND parent, const char* class_name, WNDPROC procedure, const RECT& rect) {
  WindowPtr p = Find(parent);
  if (!p) return nullptr;
  // Child windows have the kind TopLevel too; the child flag tells them apart, which is why
  // FindWindow tests both.
  WindowPtr w = NewWindow(WindowKind::TopLevel);
  w->class_name = class_name != nullptr ? class_name : "";
  w->window_procedure = procedure;
  w->parent = parent;
  w->child = true;
  w->rect = rect;
  p->children.push_back(w->handle);
  CurrentBackend().WindowChanged(w->handle);
  return w->handle;
}

HWND CreateControl(HWND parent, resources::ControlKind kind, int id, const char* text, const RECT& rect,
                   uint32_t style) {
  WindowPtr p = Find(parent);
  if (!p) return nullptr;
  WindowPtr c = MakeControl(p, kind, id, text, rect, style);
  CurrentBackend().WindowChanged(c->handle);
  return c->handle;
}

// A null class or title matches anything. Classes compare without regard to case, titles exactly,
// and the oldest match wins.
HWND FindWindow(const char* class_name, const char* title_or_null) {
  for (const WindowPtr& w : AllWindows()) {
    if (w->kind == WindowKind::Control || w->child) continue;
    if (class_name != nullptr && !SameNoCase(w->class_name, class_name)) continue;
    if (title_or_null != nullptr && w->text != title_or_null) continue;
    return w->handle;
  }
  return nullptr;
}

bool DestroyWindow(HWND window) {
  WindowPtr w = Find(window);
  if (!w) return false;
  DestroyTree(w);
  return true;
}

bool IsWindow(HWND window) { return Find(window) != nullptr; }

bool SetWindowText(HWND window, const char* text) {
  if (!Find(window)) return false;
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
  return true;
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (!Find(window)) return 0;
  // A negative size would turn into a huge unsigned WPARAM, so it is raised to 0 first.
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(std::max(size, 0)),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

std::string WindowText(HWND window) {
  WindowPtr w = Find(window);
  return w ? w->text : std::string();
}

// Gives the owner of an owned window as well as the parent of a child, or null once that window is
// gone.
HWND GetParent(HWND window) {
  WindowPtr w = Find(window);
  return w && Find(w->parent) ? w->parent : nullptr;
}

int GetDlgCtrlID(HWND control) {
  WindowPtr w = Find(control);
  return w && w->kind == WindowKind::Control ? w->id : 0;
}

std::vector<HWND> ChildWindows(HWND window) {
  WindowPtr w = Find(window);
  return w ? w->children : std::vector<HWND>{};
}

std::string ClassName(HWND window) {
  WindowPtr w = Find(window);
  return w ? w->class_name : std::string();
}

// Static is also the answer for a handle that is no control, so the result does not prove that one
// exists.
resources::ControlKind ControlKindOf(HWND control) {
  WindowPtr w = Find(control);
  return w && w->kind == WindowKind::Control ? w->control_kind : resources::ControlKind::Static;
}

uint32_t StyleOf(HWND window) {
  WindowPtr w = Find(window);
  return w ? w->style : 0;
}

// The first pass destroys the roots, which take their children and owned windows along. The second
// takes a fresh snapshot and so catches children left without a parent and windows created by
// WM_DESTROY handlers. The queue and timers are cleared last because those handlers may have added
// to them.
void DestroyAllWindows() {
  for (const WindowPtr& w : AllWindows()) {
    if (w->alive && !w->child) DestroyTree(w);
  }
  for (const WindowPtr& w : AllWindows()) DestroyTree(w);
  ClearQueue();
  ClearTimers();
  SetFocus(nullptr);
}

}  // namespace ui
