// The library, its programs and every test program run without Qt: none of
// them needs a Qt library (directly or through another). Only the GUI
// module does. Likewise the library and tesout start without the print
// service's client library and cairo: they open those when first used.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What ldd lists for path, one line each.
std::string Dependencies(const std::string& path) {
  std::string command = "ldd '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  return text;
}

std::vector<std::string> TestPrograms() {
  std::vector<std::string> programs;
  std::string dir = std::string(TES_BINARY_DIR) + "/tests";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return programs;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    struct stat st {};
    std::string path = dir + "/" + name;
    if (name.rfind("test_", 0) == 0 && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0) {
      programs.push_back(path);
    }
  }
  closedir(d);
  return programs;
}

TEST(QtFree, NoBinaryButTheGuiModuleNeedsQt) {
  std::vector<std::string> binaries = TestPrograms();
  EXPECT_FALSE(binaries.empty());
  for (const char* built : {"libtesout.so", "libtesout_ui.so", "libtesout_host.so", "apps/tesout/tesout"}) {
    binaries.push_back(std::string(TES_BINARY_DIR) + "/" + built);
  }
  for (const std::string& path : binaries) {
    std::string deps = Dependencies(path);
    EXPECT_NE(deps.find("libc.so"), std::string::npos) << path << ": " << deps;
    EXPECT_EQ(deps.find("libQt"), std::string::npos) << path << " needs Qt:\n" << deps;
  }
  for (const char* built : {"libtesout.so", "libtesout_ui.so", "libtesout_host.so", "apps/tesout/tesout"}) {
    std::string deps = Dependencies(std::string(TES_BINARY_DIR) + "/" + built);
    EXPECT_EQ(deps.find("libcups"), std::string::npos) << built << " needs libcups at start:\n" << deps;
    EXPECT_EQ(deps.find("libcairo"), std::string::npos) << built << " needs cairo at start:\n" << deps;
  }
  std::string module = std::string(TES_BINARY_DIR) + "/libtesout_ui_qt.so";
  struct stat st {};
  if (stat(module.c_str(), &st) == 0) {
    EXPECT_NE(Dependencies(module).find("libQt6Widgets"), std::string::npos);
  }
}

}  // namespace
