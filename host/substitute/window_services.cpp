// Window and dialog services: the host's main window (the frame) and the
// drawing view inside it (which shows what the library draws,
// view_screen.h), and dialogs run through the library's window system.
//
// The view is a child window filling the frame's client area, as in the
// host the library was made for: the frame is the container of the NC output
// manager's windows (NCManager's `view`), which shrinks the current view to
// two thirds of the frame and puts its list window in the third beside it.
#include <algorithm>

#include "host/substitute/host_state.h"
#include "host/substitute/substitute_host.h"
#include "host/substitute/status_bar.h"
#include "host/substitute/view_screen.h"
#include "platform/ui/dialog.h"
#include "platform/ui/drawing.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"

namespace substitute {
namespace {

// 1: the owner of the library's message boxes (the main window);
// 2: the drawing view (the one last pushed, else the host's own view).
HWND GetWindowHandle(int which) {
  const HostState& state = State();
  if (which == 1) return state.main_window;
  if (which == 2) return state.pushed_views.empty() ? state.view_window : state.pushed_views.back();
  return nullptr;
}

void PushHandles(HWND window, int flag) { State().pushed_views.push_back(window); }

void PopHandles(int flag) {
  if (!State().pushed_views.empty()) State().pushed_views.pop_back();
}

HWND GetParentWnd() { return State().main_window; }
HWND GetCurrentWnd() { return State().view_window; }

intptr_t AdjDialogBoxParam(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure,
                           LPARAM parameter) {
  return ui::DialogBoxParam(instance, template_name, parent, procedure, parameter);
}

intptr_t AdjDialogBox(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure) {
  return AdjDialogBoxParam(instance, template_name, parent, procedure, 0);
}

HWND AdjCreateDialog(HINSTANCE instance, const char* template_name, HWND parent, DLGPROC procedure) {
  return ui::CreateDialogParam(instance, template_name, parent, procedure, 0);
}

void AdjModelessDialogParam(HWND dialog, const char* name) {
  State().modeless.emplace_back(name == nullptr ? "" : name, dialog);
}

// Forgets the newest registration of that name.
void EndModelessDialogParam(const char* name) {
  std::string key = name == nullptr ? "" : name;
  auto& list = State().modeless;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->first == key) {
      list.erase(std::next(it).base());
      return;
    }
  }
}

// The host's windows stay as they are; the state is kept for the program.
void Disable_Windows(int disable) { State().windows_disabled = disable; }

HDC XGetDC(HWND window) { return ui::GetDC(window); }
void XReleaseDC(HWND window, HDC dc) { ui::ReleaseDC(window, dc); }

// The drawing view's size when the host opens, pixels; the frame's client
// area holds it and the status bar.
constexpr int kFrameWidth = 900;
constexpr int kFrameHeight = 600;

// A program's band across the top and the window in the view's place.
HWND g_band = nullptr;
int g_band_height = 0;
HWND g_content = nullptr;

// The band runs across the frame's top, the status bar along its top (below
// the band) or bottom; the view, or the program's window in its place,
// fills the rest of the frame's client area.
void LayOutView() {
  const HostState& state = State();
  RECT client{};
  if (state.view_window == nullptr || !ui::GetClientRect(state.main_window, &client)) return;
  int band = ui::IsWindow(g_band) ? std::min<int>(g_band_height, client.bottom) : 0;
  int bar = state.status_bar != nullptr ? StatusBarHeight() : 0;
  if (bar > client.bottom - band) bar = client.bottom - band;
  bool top = StatusBarOnTop();
  if (band > 0) ui::MoveWindow(g_band, 0, 0, client.right, band, true);
  HWND fill = ui::IsWindow(g_content) ? g_content : state.view_window;
  ui::MoveWindow(fill, 0, band + (top ? bar : 0), client.right, client.bottom - band - bar, true);
  if (state.status_bar != nullptr) {
    ui::MoveWindow(state.status_bar, 0, top ? band : client.bottom - bar, client.right, bar, true);
  }
}

// A key with Alt held in the frame or its view: the mnemonic of the band's
// control for that letter, as if the band had the focus.
void PressBandMnemonic(WPARAM virtual_key) {
  if (!ui::IsWindow(g_band) || !ui::IsWindowEnabled(g_band)) return;
  unsigned key = static_cast<unsigned>(virtual_key);
  if (key >= 'A' && key <= 'Z') key = key - 'A' + 'a';
  MSG msg{g_band, WM_CHAR, key, 0, 0, POINT{0, 0}};
  ui::IsDialogMessage(g_band, &msg);
}

// The frame: a size message (the NC output manager sends one when it
// closes) lays the view out again; closing it ends the program's message
// loop, as closing a main window does.
LRESULT FrameProcedure(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) LayOutView();
  if (message == WM_SYSKEYDOWN) PressBandMnemonic(wparam);
  if (message == WM_CLOSE) ui::PostQuitMessage(0);
  return 0;
}

}  // namespace

void SetFrameBand(HWND band, int height) {
  g_band = band;
  g_band_height = height > 0 ? height : 0;
  LayOutView();
}

void SetFrameContent(HWND content) {
  HostState& state = State();
  if (ui::IsWindow(g_content) && g_content != content) ui::ShowWindow(g_content, SW_HIDE);
  g_content = content;
  if (state.view_window != nullptr) ui::ShowWindow(state.view_window, ui::IsWindow(content) ? SW_HIDE : SW_SHOW);
  if (ui::IsWindow(content)) ui::ShowWindow(content, SW_SHOW);
  LayOutView();
}

void CreateHostWindows() {
  HostState& state = State();
  state.main_window = ui::CreateTopLevelWindow("KelvaneWClass", "Tesmira", FrameProcedure);
  ui::MoveWindow(state.main_window, 0, 0, kFrameWidth, kFrameHeight + StatusBarHeight(), false);
  state.view_window = ui::CreateChildWindow(state.main_window, "TesmiraView", ViewProcedure,
                                            RECT{0, 0, kFrameWidth, kFrameHeight});
  state.status_bar = CreateStatusBar(state.main_window);
  LayOutView();
  ViewDrawingCleared();  // the first pump round paints its background and rulers
}

void DestroyHostWindows() {
  HostState& state = State();
  g_band = nullptr;
  g_content = nullptr;
  ui::DestroyWindow(state.status_bar);
  ui::DestroyWindow(state.view_window);
  ui::DestroyWindow(state.main_window);
  state.status_bar = nullptr;
  state.view_window = nullptr;
  state.main_window = nullptr;
}

void FillWindowServices(TesHostServices& table) {
  table.GetWindowHandle = GetWindowHandle;
  table.PushHandles = PushHandles;
  table.PopHandles = PopHandles;
  table.GetParentWnd = GetParentWnd;
  table.GetCurrentWnd = GetCurrentWnd;
  table.AdjDialogBox = AdjDialogBox;
  table.AdjDialogBoxParam = AdjDialogBoxParam;
  table.AdjCreateDialog = AdjCreateDialog;
  table.AdjModelessDialogParam = AdjModelessDialogParam;
  table.EndModelessDialogParam = EndModelessDialogParam;
  table.Disable_Windows = Disable_Windows;
  table.XGetDC = XGetDC;
  table.XReleaseDC = XReleaseDC;
}

}  // namespace substitute
