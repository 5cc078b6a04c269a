// The dialog manager: dialogs made from templates, the modal loop, ending
// dialogs, and the keys a dialog answers.
#include "platform/ui/dialog.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"
#include "platform/ui/resources/dialog_template.h"

namespace ui {
namespace detail {
namespace {

using resources::ControlKind;

// Handles of the dialogs whose modal loop is running, innermost last. A dialog is pushed only
// after its WM_INITDIALOG has returned, and popped as soon as its loop ends, so calls nest
// strictly.
std::vector<HWND> g_modal_stack;

// Rounds to nearest, halves away from zero, by adding half the denominator with the sign of the
// product. Scale(7, 6, 4) is (42 + 2) / 4 = 11, and Scale(-7, 6, 4) is -11. The product is long
// long so that it cannot overflow int.
int Scale(int value, int numerator, int denominator) {
  long long product = static_cast<long long>(value) * numerator;
  return static_cast<int>((product + (product >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
}

// Dialog units to pixels by the dialog's base units.
RECT PixelsOf(const Window& d, int x, int y, int cx, int cy) {
  // Position and size are scaled apart, so controls of equal cx get equal widths wherever they
  // stand. With base units 6 x 13, x 7 and cx 50 give left 11 and right 11 + 75 = 86.
  int left = Scale(x, d.base_x, 4);
  int top = Scale(y, d.base_y, 8);
  return RECT{left, top, left + Scale(cx, d.base_x, 4), top + Scale(cy, d.base_y, 8)};
}

// The kinds listed never take the focus, whatever their style; the rest must be visible, enabled
// and without kNoTabStop.
bool TakesFocus(const Window& c) {
  switch (c.control_kind) {
    case ControlKind::Static:
    case ControlKind::Icon:
    case ControlKind::GroupBox:
    case ControlKind::ProgressBar:
    case ControlKind::Toolbar: return false;
    default: return c.visible && c.enabled && (c.style & resources::kNoTabStop) == 0;
  }
}

// Collects the controls in child order, which is also the Tab and mnemonic order. Stale handles
// and child dialogs, which share the children list, are left out.
std::vector<WindowPtr> Controls(const WindowPtr& dialog) {
  std::vector<WindowPtr> controls;
  for (HWND h : dialog->children) {
    if (WindowPtr c = Find(h); c && c->kind == WindowKind::Control) controls.push_back(c);
  }
  return controls;
}

HWND FirstFocusable(const WindowPtr& dialog) {
  for (const WindowPtr& c : Controls(dialog)) {
    if (TakesFocus(*c)) return c->handle;
  }
  return nullptr;
}

// Makes the dialog window and its controls and sends WM_INITDIALOG.
HWND MakeDialog(HINSTANCE instance, const char* name, HWND parent, DLGPROC procedure, LPARAM parameter,
                bool modal) {
  const resources::DialogTemplate* t = resources::FindDialogTemplate(instance, name);
  if (t == nullptr) return nullptr;
  WindowPtr owner = Find(parent);
  WindowPtr d = NewWindow(WindowKind::Dialog);
  d->class_name = "#32770";
  d->template_name = t->name != nullptr ? t->name : "";
  d->instance = instance;
  d->text = t->caption != nullptr ? t->caption : "";
  d->dialog_procedure = procedure;
  d->modal = modal;
  d->style = t->style;
  d->font = t->font != nullptr ? t->font : "";
  d->font_points = t->font_size > 0 ? t->font_size : 8;
  CurrentBackend().DialogBaseUnits(d->font.c_str(), d->font_points, &d->base_x, &d->base_y);
  if (d->base_x <= 0 || d->base_y <= 0) {
    d->base_x = 6;
    d->base_y = 13;
  }
  d->parent = owner ? parent : nullptr;
  d->child = owner && (t->style & resources::kChild) != 0;
  d->visible = modal || (t->style & resources::kHidden) == 0;
  d->rect = PixelsOf(*d, t->x, t->y, t->cx, t->cy);
  if (owner && !d->child) {
    // A dialog of a window opens centred on it (never above or left of the
    // screen's corner).
    RECT around{};
    GetWindowRect(parent, &around);
    int width = d->rect.right - d->rect.left, height = d->rect.bottom - d->rect.top;
    int left = std::max(0, (around.left + around.right - width) / 2);
    int top = std::max(0, (around.top + around.bottom - height) / 2);
    d->rect = RECT{left, top, left + width, top + height};
  }
  if (d->child) owner->children.push_back(d->handle);
  for (const resources::ControlTemplate& ct : t->controls) {
    MakeControl(d, ct.kind, ct.id, ct.text, PixelsOf(*d, ct.x, ct.y, ct.cx, ct.cy), ct.style);
  }
  for (const WindowPtr& c : Controls(d)) {
    if (IsOwnerDrawn(*c) && c->control_kind != ControlKind::OwnerDrawButton) MeasureItems(c);
  }
  CurrentBackend().WindowChanged(d->handle);
  HWND focus = FirstFocusable(d);
  LRESULT set_focus = SendMessage(d->handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), parameter);
  if (set_focus != 0 && Find(d->handle) && !d->ended && Find(focus)) SetFocus(focus);
  return Find(d->handle) ? d->handle : nullptr;
}

// No message is waiting and the user has nothing more for the dialog: it
// gets IDCANCEL, as from Escape; a procedure that ignores it is ended.
void GiveUp(HWND dialog) {
  script::AddLogLine("dialog " + DialogTemplateName(dialog) + ": nothing scripted left, cancelled");
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  // Looked up afresh because the procedure may have destroyed the dialog. A result it already set
  // by EndDialog is kept.
  WindowPtr d = Find(dialog);
  if (d && !d->ended) EndDialog(dialog, IDCANCEL);
}

void RunModalLoop(HWND dialog) {
  // The dialog is found again on each turn, since any dispatched message can end or destroy it. A
  // dialog ended during WM_INITDIALOG never enters the body.
  for (WindowPtr d = Find(dialog); d && !d->ended; d = Find(dialog)) {
    MSG msg{};
    // The null window takes messages for all windows, not just this dialog, so the others keep
    // working under the modal loop.
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit is for the outer loop: end here and leave it queued.
        PostQuitMessage(static_cast<int>(msg.wParam));
        EndDialog(dialog, IDCANCEL);
        break;
      }
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      continue;
    }
    // Reached only with an empty queue. When the backend has no more input to offer, GiveUp ends
    // the dialog, so the loop cannot spin forever.
    if (!CurrentBackend().WaitForInput(dialog, 0)) GiveUp(dialog);
  }
}

void ClickFromKey(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  // A disabled button swallows the key, but a missing one does not: Escape sends IDCANCEL with a
  // null lParam even in a dialog without a Cancel button.
  if (button != nullptr && !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Only the first single '&' counts, and "&&" is a literal ampersand. In "Save && E&xit" the pair
// is skipped and 'x' is compared, ignoring case. An '&' at the very end marks nothing.
bool HasMnemonic(const std::string& text, unsigned key) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::tolower(static_cast<unsigned char>(text[i + 1])) == std::tolower(static_cast<int>(key & 0xFF));
  }
  return false;
}

void MoveFocusOn(const WindowPtr& dialog) {
  std::vector<WindowPtr> controls = Controls(dialog);
  if (controls.empty()) return;
  // Starting from the last control makes the first step wrap to index 0 when no control of this
  // dialog has the focus.
  std::size_t start = controls.size() - 1;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->handle == GetFocus()) start = i;
  }
  // Goes once round, ending at the start itself. With four controls and the focus on index 3 it
  // tries 0, 1, 2, 3; if none takes the focus, nothing changes.
  for (std::size_t k = 1; k <= controls.size(); ++k) {
    const WindowPtr& c = controls[(start + k) % controls.size()];
    if (TakesFocus(*c)) {
      SetFocus(c->handle);
      return;
    }
  }
}

}  // namespace

// Returns true when the key is used up. Enter, Escape and Tab are used up even if they lead to a
// disabled button or move nothing; other keys are tried as mnemonics.
bool HandleDialogKey(HWND dialog, unsigned key) {
  WindowPtr d = Find(dialog);
  if (!d) return false;
  if (key == VK_RETURN) {
    WindowPtr focus = Find(GetFocus());
    // Enter clicks the focused push button rather than the default one; with the focus elsewhere,
    // such as in an edit field, the default button answers.
    bool on_button = focus && focus->parent == dialog &&
                     (focus->control_kind == ControlKind::PushButton || focus->control_kind == ControlKind::DefPushButton);
    ClickFromKey(dialog, on_button ? focus->id : DefaultButtonId(dialog));
    return true;
  }
  if (key == VK_ESCAPE) {
    ClickFromKey(dialog, IDCANCEL);
    return true;
  }
  if (key == VK_TAB) {
    MoveFocusOn(d);
    return true;
  }
  // A mnemonic, as with Alt: buttons that are enabled answer even when
  // hidden (keyboard-only buttons); a label gives the focus to what follows it.
  std::vector<WindowPtr> controls = Controls(d);
  // The first match in child order wins. A match on another kind of control, or on a label with
  // nothing focusable after it, is passed over and the search goes on.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const WindowPtr& c = controls[i];
    if (!c->enabled || !HasMnemonic(c->text, key)) continue;
    if (IsButtonKind(c->control_kind)) {
      if (c->visible) SetFocus(c->handle);
      ClickButton(c);
      return true;
    }
    if (c->control_kind == ControlKind::Static || c->control_kind == ControlKind::GroupBox) {
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        if (TakesFocus(*controls[j])) {
          SetFocus(controls[j]->handle);
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace detail

using namespace detail;

intptr_t DialogBoxParam(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure,
                        LPARAM parameter) {
  HWND focus_before = GetFocus();
  // Only a parent that was enabled is disabled and later enabled again, so a parent already
  // disabled by someone else stays so.
  bool reenable = parent != nullptr && IsWindow(parent) && IsWindowEnabled(parent);
  if (reenable) EnableWindow(parent, false);
  HWND dialog = MakeDialog(instance, template_name, parent, procedure, parameter, true);
  if (dialog == nullptr) {
    if (reenable) EnableWindow(parent, true);
    // Tells the two failures apart: -1 for no such template, 0 for a dialog destroyed during its
    // own WM_INITDIALOG.
    return resources::FindDialogTemplate(instance, template_name) == nullptr ? -1 : 0;
  }
  g_modal_stack.push_back(dialog);
  RunModalLoop(dialog);
  g_modal_stack.pop_back();
  // The result lives in the window, so it must be read before DestroyWindow. A dialog destroyed
  // inside its loop yields 0.
  WindowPtr d = Find(dialog);
  intptr_t result = d ? d->result : 0;
  if (reenable) EnableWindow(parent, true);
  DestroyWindow(dialog);
  if (Find(focus_before)) SetFocusSilently(focus_before);
  return result;
}

HWND CreateDialogParam(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure,
                       LPARAM parameter) {
  return MakeDialog(instance, template_name, parent, procedure, parameter, false);
}

// Only marks and hides the window. The modal loop sees the mark, and DialogBoxParam then takes the
// result and destroys the dialog. A second call overwrites the result.
bool EndDialog(HWND dialog, intptr_t result) {
  WindowPtr d = Find(dialog);
  if (!d || d->kind != WindowKind::Dialog) return false;
  d->ended = true;
  d->result = result;
  // Hidden at once; the focus leaves it without notices, as the dialog is done.
  d->visible = false;
  if (GetFocus() != nullptr && IsDescendant(GetFocus(), dialog)) SetFocusSilently(nullptr);
  CurrentBackend().WindowChanged(dialog);
  return true;
}

bool IsDialog(HWND window) {
  WindowPtr w = Find(window);
  return w && w->kind == WindowKind::Dialog;
}

std::string DialogTemplateName(HWND dialog) {
  WindowPtr w = Find(dialog);
  return w && w->kind == WindowKind::Dialog ? w->template_name : std::string();
}

HWND ActiveModalDialog() {
  // An ended dialog stays on the stack until its loop returns, so it is skipped in favour of the
  // one beneath.
  for (auto it = g_modal_stack.rbegin(); it != g_modal_stack.rend(); ++it) {
    if (WindowPtr d = Find(*it); d && !d->ended) return *it;
  }
  return nullptr;
}

// The first DefPushButton in child order wins. IDOK is returned even when the dialog has no such
// button.
int DefaultButtonId(HWND dialog) {
  WindowPtr d = Find(dialog);
  if (!d) return IDOK;
  for (const WindowPtr& c : Controls(d)) {
    if (c->control_kind == ControlKind::DefPushButton) return c->id;
  }
  return IDOK;
}

}  // namespace ui
