// tesout dialogs --png DIR: one PNG picture per dialog template of the
// library, drawn offscreen without a display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "support/scratch_dir.h"

namespace {

std::string RunCommand(const std::string& command, int* status) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  *status = pipe != nullptr ? pclose(pipe) : -1;
  return out;
}

bool GuiModuleBuilt() {
  struct stat st {};
  return stat((std::string(TES_BINARY_DIR) + "/libtesout_ui_qt.so").c_str(), &st) == 0;
}

// Every file below dir with its contents.
std::map<std::string, std::string> FilesBelow(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    files[entry.path().string()] = ReadWholeFile(entry.path().string());
  }
  return files;
}

// Over a base, the dialogs that have their own procedure are filled by it
// from the base's settings; drawing them must leave those settings as they were.
TEST(DialogPictures, DialogsFilledFromABaseLeaveItsSettingsAlone) {
  if (!GuiModuleBuilt()) GTEST_SKIP() << "the GUI module is not built";
  ScratchDir dir;
  std::string base = dir.path() + "/base";
  std::filesystem::copy(std::string(TES_SOURCE_DIR) + "/examples/base", base, std::filesystem::copy_options::recursive);
  std::map<std::string, std::string> before = FilesBelow(base);
  std::string pictures = dir.path() + "/pictures";
  int status = -1;
  std::string out = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '" + std::string(TES_BINARY_DIR) +
                                   "/apps/tesout/tesout' dialogs --base '" + base + "' --png '" + pictures + "' 2>&1",
                               &status);
  ASSERT_EQ(status, 0) << out;
  for (const char* name : {"SETUPDLG", "CUT", "TOOLS", "CUT_PARAM", "TILING", "JOGZ", "PATHDLG"}) {
    EXPECT_NE(out.find(pictures + "/" + name + ".png"), std::string::npos) << name << "\n" << out;
  }
  EXPECT_EQ(FilesBelow(base), before);
}

TEST(DialogPictures, EveryTemplateOfTheLibraryIsDrawnToItsFile) {
  if (!GuiModuleBuilt()) GTEST_SKIP() << "the GUI module is not built";
  ScratchDir dir;
  std::string pictures = dir.path() + "/pictures";
  int status = -1;
  // No display: the pictures need none. (The program's leak check is off: Qt stays until the end.)
  std::string out = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '" + std::string(TES_BINARY_DIR) +
                            "/apps/tesout/tesout' dialogs --png '" + pictures + "' 2>&1",
                        &status);
  ASSERT_EQ(status, 0) << out;
  for (const char* name : {"JOGZ", "ABORTDLG", "LISTENDLG", "CUT_FILE_NAME", "SAVEAS"}) {
    std::string path = pictures + "/" + name + ".png";
    EXPECT_NE(out.find(path), std::string::npos) << out;
    EXPECT_EQ(ReadWholeFile(path).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
  }
}

}  // namespace
