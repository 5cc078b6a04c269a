// The table of device settings knows every key the library reads: each
// device ini lookup with a literal section and key in the library's sources
// is found in it, so the device checker never calls a key the library reads
// unknown.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "base/recent_names.h"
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

// Lookups are remembered by the names' addresses, checked against their
// texts: a buffer that names another setting at the same address finds
// that setting, not the one remembered (a tool section built in a buffer).
TEST(DeviceSettingTable, ANameReusingAnAddressIsLookedUpAgain) {
  char section[16] = "Setup";
  char key[32] = "ArcAbs";
  const DeviceSettingDef* arc = FindDeviceSetting(section, key);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(FindDeviceSetting(section, key), arc);
  std::snprintf(key, sizeof key, "ArcAbsX");
  EXPECT_EQ(FindDeviceSetting(section, key), nullptr);
  std::snprintf(key, sizeof key, "ArcAb");
  EXPECT_EQ(FindDeviceSetting(section, key), nullptr);
  std::snprintf(section, sizeof section, "Generic");
  std::snprintf(key, sizeof key, "PrelineStart");
  EXPECT_NE(FindDeviceSetting(section, key), nullptr);
  EXPECT_NE(FindDeviceSetting(section, key), arc);

  RecentNames<int> recent;
  char name[8] = "Tool1";
  recent.Remember(name, "Variables", 0, 5);
  ASSERT_NE(recent.Find(name, "Variables"), nullptr);
  EXPECT_EQ(*recent.Find(name, "Variables"), 5);
  EXPECT_EQ(recent.Find(name, "Variables", 1), nullptr);  // another default is another lookup
  name[4] = '2';
  EXPECT_EQ(recent.Find(name, "Variables"), nullptr);
  for (int i = 0; i < 20; ++i) recent.Remember("Setup", "Cut", i, i);  // the oldest make room
  EXPECT_NE(recent.Find("Setup", "Cut", 19), nullptr);
  EXPECT_EQ(recent.Find("Setup", "Cut", 2), nullptr);
}

}  // namespace
