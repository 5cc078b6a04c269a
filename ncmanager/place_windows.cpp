#include <algorithm>

#include "host/host.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "platform/ui/window.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Client height of a bar that exists and is visible, else -1.
int BarHeight(HWND bar) {
  RECT r{};
  if (bar == nullptr || !ui::IsWindowVisible(bar) || !ui::GetClientRect(bar, &r)) return kNoBar;
  return Height(r);
}

// The Output Control window at the top of the list's place (list, a
// rectangle in view's client area), the list below it: neither covers
// the other, nor the drawing beside them.
void DockControlWindow(HWND control, HWND view, RECT* list) {
  RECT c{}, v{};
  if (control == nullptr || !ui::GetWindowRect(control, &c) || !ui::GetWindowRect(view, &v)) return;
  int height = std::min(Height(c), Height(*list) / 2);
  ui::MoveWindow(control, v.left + list->left, v.top + list->top, Width(c), Height(c), true);
  list->top += height;
}

}  // namespace

RECT ManagerListRect(const PlacingInputs& in) {
  RECT r = in.view_client;
  r.left = 2 * Width(in.frame) / 3;
  if (in.vertical_ruler_left) {
    r.left += in.ruler_width;
  } else {
    r.right -= in.ruler_width;
  }
  if (in.horizontal_ruler_top) {
    r.top += in.ruler_height;
  } else {
    r.bottom -= in.ruler_height;
  }
  r.left += 32;
  int status = 3 * in.base_height;
  if (in.status_on_top) {
    r.top += status;
  } else {
    r.bottom -= status;
  }
  if (in.top_bar != kNoBar) r.top += in.top_bar;
  if (in.palette_bar != kNoBar) {
    if (in.palette_on_top) {
      r.top += in.palette_bar;
    } else {
      r.bottom -= in.palette_bar;
    }
  }
  if (in.bottom_bar != kNoBar) r.bottom -= in.bottom_bar;
  return r;
}

void PlaceManagerWindows() {
  NcLibraryState& s = NcState();
  NcManager* m = OpenManager();
  if (m == nullptr) return;
  PlacingInputs in;
  ui::GetWindowRect(host::ParentWindow(), &in.frame);
  HWND current = host::CurrentWindow();
  RECT w{};
  if (ui::GetWindowRect(current, &w)) ui::MoveWindow(current, w.left, w.top, 2 * Width(in.frame) / 3, Height(w), true);
  ui::UpdateWindow(current);
  ui::GetClientRect(s.view, &in.view_client);
  const TesHostServices& host = host::Services();
  if (host.GetRulerSize != nullptr) host.GetRulerSize(&in.ruler_height, &in.ruler_width);
  in.vertical_ruler_left = host.IsVerticalRulerOnLeft != nullptr && host.IsVerticalRulerOnLeft() != 0;
  in.horizontal_ruler_top = host.IsHorizontalRulerOnTop != nullptr && host.IsHorizontalRulerOnTop() != 0;
  RECT base{0, 0, 4, 8};
  if (ui::MapDialogRect(s.list_window, &base)) in.base_height = base.bottom;
  in.status_on_top = host::GetIntHarlund("Status", "On Top", 1) != 0;
  in.palette_on_top = host::GetIntHarlund("Palette", "On Top", 0) != 0;
  in.top_bar = BarHeight(m->top_bar);
  in.palette_bar = BarHeight(m->palette_bar);
  in.bottom_bar = BarHeight(m->bottom_bar);
  RECT r = ManagerListRect(in);
  DockControlWindow(s.control_window, s.view, &r);
  ui::MoveWindow(s.list_window, r.left, r.top, Width(r), Height(r), true);
  FitListToWindow();
  ui::UpdateWindow(s.list_window);
}
