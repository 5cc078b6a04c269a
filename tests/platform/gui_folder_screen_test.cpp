// The folder browser of the GUI backend on a real X server (Xvfb, input by
// xdotool): Qt's directory dialog opens on the folder asked for, a folder
// typed and confirmed with Enter is the result, Escape cancels. Headless no
// browser is offered, so the library's own template runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/folder_browser.h"
#include "support/scratch_dir.h"
#include "support/screen.h"

namespace {

constexpr const char* kTitle = "Choose a directory:";

// The user's hand: waits for the dialog, types (unless typed is empty)
// and presses key. Without the dialog the server is stopped, which ends
// the program instead of leaving it waiting.
void UserAtTheScreen(screen::Xvfb* server, std::string typed, std::string key) {
  const std::string display = server->display();
  std::string window = screen::Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", kTitle});
  if (window.empty() || window.find('\n') != std::string::npos) return server->Stop();
  screen::Xdotool(display, {"windowfocus", "--sync", window});
  if (!typed.empty()) {
    screen::Xdotool(display, {"key", "ctrl+a"});
    screen::Xdotool(display, {"type", "--delay", "20", "--", typed});
    usleep(300 * 1000);  // the dialog's completer settles before the key
  }
  screen::Xdotool(display, {"key", key});
}

TEST(FolderBrowserHeadless, NoneIsOffered) {
  std::string path = "unchanged";
  EXPECT_EQ(ui::ChooseSystemFolder(ui::FolderRequest{nullptr, kTitle, "/"}, &path), -1);
  EXPECT_EQ(path, "unchanged");
}

TEST(FolderBrowserOnScreen, TheFolderTypedIsChosenAndEscapeCancels) {
  screen::Session screen_session = screen::StartSession();
  if (!screen_session.skipped.empty()) GTEST_SKIP() << screen_session.skipped;
  ASSERT_EQ(screen_session.failed, "");
  screen::Xvfb& server = *screen_session.server;
  ui::Backend* gui = screen_session.gui;
  ScratchDir dir;
  dir.Write("start/inside/keep", "");
  dir.Write("chosen/keep", "");

  ui::SetBackend(gui);

  std::string path;
  std::thread user(UserAtTheScreen, &server, dir.File("chosen"), "Return");
  int chosen = ui::ChooseSystemFolder(ui::FolderRequest{nullptr, kTitle, dir.File("start").c_str()}, &path);
  user.join();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(path, dir.File("chosen"));

  path = "unchanged";
  std::thread cancel(UserAtTheScreen, &server, "", "Escape");
  EXPECT_EQ(ui::ChooseSystemFolder(ui::FolderRequest{nullptr, kTitle, dir.File("start").c_str()}, &path), 0);
  cancel.join();
  EXPECT_EQ(path, "unchanged");
  ui::SetBackend(nullptr);
}

}  // namespace
