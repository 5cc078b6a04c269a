// Keys typed on a real X server (Xvfb, input by xdotool) into a top-level
// window of the GUI backend: it hears WM_KEYDOWN with the virtual key, and
// a pump that translates its messages gives it WM_CHAR with the character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "support/screen.h"

namespace {

std::vector<std::pair<uint32_t, WPARAM>> g_heard;

LRESULT Listener(HWND, uint32_t message, WPARAM wparam, LPARAM) {
  if (message == WM_KEYDOWN || message == WM_CHAR) g_heard.emplace_back(message, wparam);
  return 0;
}

void UserAtTheScreen(screen::Xvfb* server) {
  const std::string display = server->display();
  std::string window = screen::Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Keys$"});
  if (window.empty() || window.find('\n') != std::string::npos) return server->Stop();
  screen::Xdotool(display, {"windowfocus", "--sync", window});
  screen::Xdotool(display, {"key", "shift+a", "semicolon", "Left"});
}

TEST(KeysOnScreen, TopLevelWindowsHearKeyDownAndTranslatedCharacters) {
  screen::Session screen_session = screen::StartSession();
  if (!screen_session.skipped.empty()) GTEST_SKIP() << screen_session.skipped;
  ASSERT_EQ(screen_session.failed, "");
  screen::Xvfb& server = *screen_session.server;
  ui::Backend* gui = screen_session.gui;
  ui::SetBackend(gui);
  HWND window = ui::CreateTopLevelWindow("Keys", "Keys", Listener);

  const std::vector<std::pair<uint32_t, WPARAM>> expected = {
      {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYDOWN, VK_OEM_1}, {WM_CHAR, ';'}, {WM_KEYDOWN, VK_LEFT}};
  std::thread user(UserAtTheScreen, &server);
  // The pump of a program: translate, then dispatch. It gives up after a
  // minute, so a key that never comes ends the test instead of hanging it.
  uint32_t start = ui::GetTickCount();
  while (g_heard.size() < expected.size() && ui::GetTickCount() - start < 60000) {
    MSG msg{};
    if (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ui::TranslateMessage(&msg);
      ui::DispatchMessage(&msg);
    } else {
      gui->WaitForInput(nullptr, 50);
    }
  }
  user.join();
  EXPECT_EQ(g_heard, expected);
  ui::DestroyWindow(window);
  ui::SetBackend(nullptr);
}

}  // namespace
