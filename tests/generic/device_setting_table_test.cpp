// The table of device settings knows every key the library reads: each
// device ini lookup with a literal section and key in the library's sources
// is found in it, so the device checker never calls a key the library reads
// unknown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "generic/device_setting_table.h"

namespace {

TEST(DeviceSettingTable, KnowsEveryKeyTheLibraryReads) {
  const std::regex lookup(
      R"re((?:GetIntDevice|GetStringDevice|GetStringDeviceNull|GetDoubleDevice|ReadDeviceInt|ReadDeviceText)\(\s*"([^"]+)",\s*"([^"]+)")re");
  // read_generic_setup.cpp reads [Setup] through a short helper.
  const std::regex setupLookup(R"re(\bSetup\("([^"]+)"\))re");
  int found = 0;
  for (const char* folder : {"frontend", "generic", "jobcontrol", "transport", "setup", "ncmanager"}) {
    std::filesystem::path dir = std::filesystem::path(TES_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      std::string source = text.str();
      for (std::sregex_iterator m(source.begin(), source.end(), lookup), end; m != end; ++m) {
        ++found;
        std::string section = (*m)[1], key = (*m)[2];
        EXPECT_NE(FindDeviceSetting(section.c_str(), key.c_str()), nullptr)
            << entry.path().filename().string() << ": [" << section << "] " << key;
      }
      for (std::sregex_iterator m(source.begin(), source.end(), setupLookup), end; m != end; ++m) {
        ++found;
        std::string key = (*m)[1];
        EXPECT_NE(FindDeviceSetting("Setup", key.c_str()), nullptr) << entry.path().filename().string() << ": " << key;
      }
    }
  }
  EXPECT_GT(found, 40);
}

}  // namespace
