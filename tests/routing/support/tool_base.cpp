/*
 * Builds a throwaway directory with an application ini and the device ini it names, then opens the
 * host on it. The destructor closes the host before deleting the directory, and values are read
 * back through the host's own lookup.
 */
#include "support/tool_base.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/host.h"
#include "host/substitute/substitute_host.h"
#include "platform/ui/scripted_user.h"
#include "routing/tool_library.h"

namespace {
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
}  // namespace

ToolBase::ToolBase(const std::string& application_ini) {
  // mkdtemp writes the final name into this array, so it can't be a string literal.
  char pattern[] = "/tmp/tesout-tools-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  WriteFile(dir_ + "/tesmira5.ini",
            "[plottersetup]\nNumberDevices=1\nDeviceUsed=0\nDevice0=device0.ini\n" + application_ini);
  WriteFile(dir_ + "/device0.ini", "[Setup]\n");
  ui::script::Reset();
  ResetToolLibraryNotices();
  TesHostOpen(dir_.c_str());
}

ToolBase::~ToolBase() {
  TesHostClose();
  ui::script::Reset();
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string ToolBase::ReadApplicationIni() const {
  std::ifstream in(dir_ + "/tesmira5.ini", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ToolBase::Value(const char* section, const char* key) const {
  char buffer[512] = "";
  host::GetStringHarlund(section, key, buffer, sizeof buffer);
  return buffer;
}
