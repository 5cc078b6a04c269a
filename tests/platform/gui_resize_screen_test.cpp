// A window the user resizes by its frame takes the new size and hears
// WM_SIZE, as the host's frame needs to lay its view out again: the input
// as the GUI backend queues it, and a real resize on an X server (Xvfb,
// by xdotool).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timer.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "support/screen.h"

namespace {

std::vector<std::string> g_sizes;

LRESULT Frame(HWND, uint32_t message, WPARAM, LPARAM lparam) {
  if (message == WM_SIZE) g_sizes.push_back(std::to_string(LOWORD(lparam)) + "x" + std::to_string(HIWORD(lparam)));
  return 0;
}

std::string ClientSize(HWND window) {
  RECT r{};
  ui::GetClientRect(window, &r);
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

void PumpWhatIsWaiting() {
  MSG msg{};
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
}

TEST(ResizeInput, TheWindowTakesTheSizeAndHearsItOnce) {
  g_sizes.clear();
  HWND window = ui::CreateTopLevelWindow("Sized", "Sized", Frame);
  ui::MoveWindow(window, 10, 20, 300, 200, false);
  ui::ShowWindow(window, SW_SHOW);
  ui::UserInput input(ui::UserInput::Kind::Resize, window);
  input.index = 420;
  input.code = 260;
  ASSERT_TRUE(ui::PostUserInput(input));
  ASSERT_TRUE(ui::PostUserInput(input));  // the same size again: nothing more
  PumpWhatIsWaiting();
  EXPECT_EQ(g_sizes, std::vector<std::string>{"420x260"});
  EXPECT_EQ(ClientSize(window), "420x260");
  RECT r{};
  ui::GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  ui::DestroyWindow(window);
}

void UserAtTheScreen(screen::Xvfb* server) {
  const std::string display = server->display();
  std::string window = screen::Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Sized$"});
  if (window.empty() || window.find('\n') != std::string::npos) return server->Stop();
  screen::Xdotool(display, {"windowsize", "--sync", window, "520", "330"});
}

TEST(ResizeOnScreen, AFrameResizedOnTheScreenHearsItsNewSize) {
  screen::Session screen_session = screen::StartSession();
  if (!screen_session.skipped.empty()) GTEST_SKIP() << screen_session.skipped;
  ASSERT_EQ(screen_session.failed, "");
  screen::Xvfb& server = *screen_session.server;
  ui::Backend* gui = screen_session.gui;
  ui::SetBackend(gui);
  g_sizes.clear();
  HWND window = ui::CreateTopLevelWindow("Sized", "Sized", Frame);
  ui::MoveWindow(window, 0, 0, 300, 200, false);
  ui::ShowWindow(window, SW_SHOW);

  std::thread user(UserAtTheScreen, &server);
  // Waits at most a minute for the size, so a resize that never comes ends
  // the test instead of hanging it.
  uint32_t start = ui::GetTickCount();
  while (ClientSize(window) != "520x330" && ui::GetTickCount() - start < 60000) {
    PumpWhatIsWaiting();
    gui->WaitForInput(nullptr, 50);
  }
  user.join();
  EXPECT_EQ(ClientSize(window), "520x330");
  ASSERT_FALSE(g_sizes.empty());
  EXPECT_EQ(g_sizes.back(), "520x330");
  ui::DestroyWindow(window);
  ui::SetBackend(nullptr);
}

}  // namespace
