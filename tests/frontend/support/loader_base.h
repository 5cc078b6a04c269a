// A temporary base directory for driver loading tests: an application ini
// naming one device, that device's ini, and copies of the test driver
// libraries under the names a test asks for. The substitute host is
// installed on it for the fixture's life.
#pragma once

#include <string>

#include "support/test_base.h"

class LoaderBase {
 public:
  // app_extra: more lines for the application ini's [plottersetup] section.
  explicit LoaderBase(const std::string& device_ini, const std::string& app_extra = "");
  ~LoaderBase();
  LoaderBase(const LoaderBase&) = delete;
  LoaderBase& operator=(const LoaderBase&) = delete;

  // The base directory (its parent is a private temporary folder too).
  const std::string& dir() const { return base_.dir(); }
  const std::string& parent() const { return base_.parent(); }
  // Replaces the device ini.
  void WriteDeviceIni(const std::string& text) const;
  // Copies test driver `driver` (e.g. "move_only") to <folder>/<as>.so.
  void InstallDriver(const std::string& driver, const std::string& as) const;
  void InstallDriverAt(const std::string& driver, const std::string& path) const;

 private:
  TestBase base_;
};

// Path of a built test driver ("move_only", "several_slots", "not_a_library").
std::string TestDriverPath(const std::string& driver);
