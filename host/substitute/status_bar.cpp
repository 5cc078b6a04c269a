#include "host/substitute/status_bar.h"

#include <cstdio>

#include "host/substitute/host_state.h"
#include "host/substitute/substitute_host.h"
#include "platform/ui/backend.h"
#include "platform/ui/drawing.h"
#include "platform/ui/system_colours.h"
#include "platform/ui/window.h"

namespace substitute {
namespace {

constexpr int kDepthReport = 4117;  // the depth the cut parameters were accepted with

HWND g_bar = nullptr;
std::string g_note;  // the program's own line beside the library's report

LRESULT StatusBarProcedure(HWND window, uint32_t message, WPARAM, LPARAM) {
  if (message != WM_PAINT) return 0;
  RECT client{};
  ui::GetClientRect(window, &client);
  HDC dc = ui::GetDC(window);
  ui::FillRect(dc, client, ui::GetSysColor(COLOR_BTNFACE));
  RECT text{client.left + 6, client.top, client.right - 6, client.bottom};
  std::string shown = StatusBarText();
  if (!g_note.empty()) shown += "    " + g_note;
  ui::DrawText(dc, shown.c_str(), text);
  ui::ReleaseDC(window, dc);
  return 0;
}

}  // namespace

HWND CreateStatusBar(HWND frame) {
  g_bar = ui::CreateChildWindow(frame, "TesmiraStatus", StatusBarProcedure, RECT{0, 0, 0, StatusBarHeight()});
  return g_bar;
}

int StatusBarHeight() {
  int width = 0, height = 0;
  ui::CurrentBackend().DialogBaseUnits("MS Sans Serif", 8, &width, &height);
  return 3 * height;
}

// Asks through the installed table, so a replaced GetIntHarlund decides here too; without that
// entry the bar is on top.
bool StatusBarOnTop() {
  const TesHostServices& t = State().table;
  return t.GetIntHarlund == nullptr || t.GetIntHarlund("Status", "On Top", 1) != 0;
}

std::string StatusBarText() {
  const HostState& state = State();
  // Tests the update count, not the code, so a report of code 0 and value 0 shows "0: 0".
  if (state.status_updates == 0) return "Ready";
  char text[64];
  if (state.status_code == kDepthReport) {
    std::snprintf(text, sizeof text, "Depth: %g", state.status_value);
  } else {
    std::snprintf(text, sizeof text, "%d: %g", state.status_code, state.status_value);
  }
  return text;
}

void SetStatusNote(const char* note) {
  if (note == g_note) return;
  g_note = note;
  StatusBarChanged();
}

const std::string& StatusNote() { return g_note; }

void StatusBarChanged() {
  if (g_bar != nullptr) ui::InvalidateRect(g_bar, nullptr, true);
}

}  // namespace substitute
