#include "support/loader_base.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/substitute/substitute_host.h"

namespace {
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}
}  // namespace

std::string TestDriverPath(const std::string& driver) {
  return std::string(TES_LOADER_DRIVER_DIR) + "/" + driver + ".so";
}

LoaderBase::LoaderBase(const std::string& device_ini, const std::string& app_extra) {
  char pattern[] = "/tmp/tesout-loader-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  parent_ = pattern;
  dir_ = parent_ + "/base";
  std::filesystem::create_directory(dir_);
  WriteFile(dir_ + "/tesmira5.ini",
            "[plottersetup]\nNumberDevices=1\nDeviceUsed=0\nDevice0=device0.ini\n" + app_extra);
  WriteDeviceIni(device_ini);
  if (TesHostOpen(dir_.c_str()) != 1) throw std::runtime_error("TesHostOpen");
}

LoaderBase::~LoaderBase() {
  TesHostClose();
  std::error_code ec;
  std::filesystem::remove_all(parent_, ec);
}

void LoaderBase::WriteDeviceIni(const std::string& text) const { WriteFile(dir_ + "/device0.ini", text); }

void LoaderBase::InstallDriver(const std::string& driver, const std::string& as) const {
  InstallDriverAt(driver, dir_ + "/" + as + ".so");
}

void LoaderBase::InstallDriverAt(const std::string& driver, const std::string& path) const {
  std::filesystem::copy_file(TestDriverPath(driver), path, std::filesystem::copy_options::overwrite_existing);
}
