/*
 * Builds a base directory for driver loading tests by handing the ini files and the host to
 * TestBase, then copies prebuilt driver libraries into it under the names a test chooses.
 */
#include "support/loader_base.h"

#include <filesystem>

std::string TestDriverPath(const std::string& driver) {
  return std::string(TES_LOADER_DRIVER_DIR) + "/" + driver + ".so";
}

LoaderBase::LoaderBase(const std::string& device_ini, const std::string& app_extra)
    : base_(device_ini, app_extra, /*in_subfolder=*/true) {
  base_.OpenHost();
}

LoaderBase::~LoaderBase() = default;

void LoaderBase::WriteDeviceIni(const std::string& text) const { base_.WriteDeviceIni(text); }

void LoaderBase::InstallDriver(const std::string& driver, const std::string& as) const {
  InstallDriverAt(driver, base_.Path(as + ".so"));
}

void LoaderBase::InstallDriverAt(const std::string& driver, const std::string& path) const {
  // Overwriting lets a test replace a driver installed earlier; a missing source throws.
  std::filesystem::copy_file(TestDriverPath(driver), path, std::filesystem::copy_options::overwrite_existing);
}
