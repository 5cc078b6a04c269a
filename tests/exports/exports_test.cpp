// The built library exports exactly what exports/ lists.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "exports/export_table.h"
#include "platform/dynlib/dynamic_library.h"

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
    EXPECT_EQ(dynlib::PlainName(table[i].decorated), table[i].plain);
  }
  dlclose(lib);
}

// The symbols a shared library makes visible (nm -D --defined-only; with
// "--undefined-only": those it takes from others), as "<kind> <name>" with
// the name demangled.
std::vector<std::string> VisibleSymbols(const std::string& library, const char* which = "--defined-only") {
  std::vector<std::string> symbols;
  std::string command = std::string("nm -D ") + which + " " + library;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return symbols;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char kind = 0;
    char name[4000] = {0};
    // Undefined symbols come without an address.
    const char* format = std::string(which) == "--defined-only" ? "%*s %c %3999s" : " %c %3999s";
    if (std::sscanf(line, format, &kind, name) != 2) continue;
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    symbols.push_back(std::string(1, kind) + " " + (status == 0 ? readable : name));
    std::free(readable);
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return symbols;
}

// The export list is the library's whole boundary: every symbol the library
// makes visible (functions, data, C++ names included) is listed.
TEST(Exports, OnlyListedNamesAreVisible) {
  std::size_t count = 0;
  const exports::ExportEntry* table = exports::Table(&count);
  std::set<std::string> listed;
  for (std::size_t i = 0; i < count; ++i) listed.insert(table[i].plain);
  std::vector<std::string> visible = VisibleSymbols(kLibrary);
  for (const std::string& symbol : visible) {
    EXPECT_TRUE(listed.count(symbol.substr(2))) << "visible but not listed in exports/: " << symbol;
  }
  EXPECT_EQ(visible.size(), listed.size());
}

// The substitute host shows its entry points and its C++ interface, nothing
// of its inside.
TEST(Exports, SubstituteHostShowsOnlyItsInterface) {
  std::vector<std::string> visible = VisibleSymbols(std::string(TES_BINARY_DIR) + "/libtesout_host.so");
  std::set<std::string> entry_points;
  for (const std::string& symbol : visible) {
    std::string name = symbol.substr(2);
    if (name == "TesHostOpen" || name == "TesHostClose") {
      entry_points.insert(name);
    } else {
      EXPECT_EQ(name.rfind("substitute::", 0), 0u) << "visible inside of the host: " << symbol;
    }
  }
  EXPECT_EQ(entry_points.size(), 2u);
}

// The window system's library keeps its registry (ui::detail) inside: what
// it shows of it is what the GUI module takes from it, nothing more.
TEST(Exports, WindowSystemShowsOfItsRegistryOnlyWhatTheGuiModuleTakes) {
  std::set<std::string> taken;
  std::string module = std::string(TES_BINARY_DIR) + "/libtesout_ui_qt.so";
  if (FILE* probe = std::fopen(module.c_str(), "rb")) {
    std::fclose(probe);
    for (const std::string& symbol : VisibleSymbols(module, "--undefined-only")) taken.insert(symbol.substr(2));
  }
  std::size_t shown = 0;
  for (const std::string& symbol : VisibleSymbols(std::string(TES_BINARY_DIR) + "/libtesout_ui.so")) {
    if (symbol.find("ui::detail::") == std::string::npos) continue;
    ++shown;
    EXPECT_TRUE(taken.count(symbol.substr(2))) << "visible inside of the window system: " << symbol;
  }
  EXPECT_LE(shown, 9u);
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
  for (const Case& c : cases) EXPECT_EQ(dynlib::PlainName(c.decorated), c.plain) << c.decorated;
}

}  // namespace
