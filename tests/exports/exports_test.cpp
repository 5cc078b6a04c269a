// The built library exports exactly what exports/ lists.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "exports/export_table.h"

namespace {

const std::string kLibrary = std::string(TES_BINARY_DIR) + "/libtesout.so";

TEST(Exports, EveryListedExportResolves) {
  void* lib = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  std::size_t count = 0;
  const exports::ExportEntry* table = exports::Table(&count);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_NE(dlsym(lib, table[i].plain), nullptr) << table[i].plain;
    EXPECT_TRUE(seen.insert(table[i].plain).second) << "listed twice: " << table[i].plain;
    EXPECT_EQ(exports::PlainName(table[i].decorated), table[i].plain);
  }
  dlclose(lib);
}

// The export list is the library's whole boundary: every symbol the library
// makes visible (functions, data, C++ names included) is listed.
TEST(Exports, OnlyListedNamesAreVisible) {
  std::string command = "nm -D --defined-only " + kLibrary;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::size_t count = 0;
  const exports::ExportEntry* table = exports::Table(&count);
  std::set<std::string> listed;
  for (std::size_t i = 0; i < count; ++i) listed.insert(table[i].plain);
  std::size_t visible = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char kind = 0;
    char name[4000] = {0};
    if (std::sscanf(line, "%*s %c %3999s", &kind, name) != 2) continue;
    ++visible;
    EXPECT_TRUE(listed.count(name)) << "visible but not listed in exports/: " << kind << " " << name;
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(visible, listed.size());
}

TEST(Exports, DecoratedNamesMapToPlainNames) {
  struct Case {
    const char* decorated;
    const char* plain;
  } cases[] = {
      {"_DEV_Initial@452", "DEV_Initial"},
      {"_MovePlotterlong@16", "MovePlotterlong"},
      {"LoadPenData", "LoadPenData"},
      {"_ShowThird_PartyDialog@0", "ShowThird_PartyDialog"},
      {"_x@", "_x@"},
      {"_@4", "_@4"},
      {"_a@4b", "_a@4b"},
  };
  for (const Case& c : cases) EXPECT_EQ(exports::PlainName(c.decorated), c.plain) << c.decorated;
}

}  // namespace
