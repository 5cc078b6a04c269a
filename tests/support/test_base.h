// A temporary base directory of the substitute host for one test: the
// application ini tesmira5.ini naming device 0, that device's ini
// device0.ini, and whatever else the test writes, removed at the end. In
// every text written through it "@BASE@" stands for the base directory.
// OpenHost installs the substitute host on it; the host is closed at the end.
#pragma once

#include <string>

#include "support/scratch_dir.h"

class TestBase {
 public:
  // device_ini: device 0's ini; application_extra: lines after the
  // [plottersetup] lines of the application ini (more keys, or further
  // sections such as [Ports]). With in_subfolder the base directory is
  // <private folder>/base, so that a test can put files beside it.
  explicit TestBase(const std::string& device_ini, const std::string& application_extra = "",
                    bool in_subfolder = false);
  ~TestBase();
  TestBase(const TestBase&) = delete;
  TestBase& operator=(const TestBase&) = delete;

  // The base directory, and the private folder that holds it.
  const std::string& dir() const { return dir_; }
  const std::string& parent() const { return scratch_.path(); }
  // dir()/name
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes dir()/name ("@BASE@" replaced); reads it back as stored.
  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;
  // Replaces device 0's ini.
  void WriteDeviceIni(const std::string& text) const { Write("device0.ini", text); }
  std::string ReadDeviceIni() const { return Read("device0.ini"); }
  // text with "@BASE@" replaced by dir().
  std::string WithBase(std::string text) const;

  // Installs the substitute host on the directory (throws when it refuses);
  // closes it before the end (a fixture that must tidy up after the host).
  void OpenHost();
  void CloseHost();

 private:
  ScratchDir scratch_;
  std::string dir_;
  bool host_open_ = false;
};
