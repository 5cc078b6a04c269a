/*
 * Builds a throwaway directory under /tmp with a main ini and the caller's device ini, opens the
 * host on it, and at destruction closes the host before deleting the tree.
 */
#include "support/temp_base.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/host.h"
#include "host/substitute/substitute_host.h"

namespace {
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

TempBase::TempBase(const std::string& device_ini) {
  // mkdtemp fills in the X characters in place, so this must be a writable array.
  char pattern[] = "/tmp/tesout-setup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  WriteFile(dir_ + "/tesmira5.ini",
            "[plottersetup]\nNumberDevices=1\nDeviceUsed=0\nDevice0=device0.ini\n");
  WriteFile(dir_ + "/device0.ini", device_ini);
  TesHostOpen(dir_.c_str());
  char path[TES_MAX_PATH];
  host::GGetPathDeviceInI(path, sizeof path, 0);
}

TempBase::~TempBase() {
  TesHostClose();
  // With an error_code, remove_all reports filesystem errors instead of throwing from the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TempBase::ReadDeviceIni() const {
  std::ifstream in(dir_ + "/device0.ini", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
