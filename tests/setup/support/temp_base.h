// A temporary base directory with an application ini and one device ini,
// installed as the substitute host for the duration of a test.
#pragma once

#include <string>

class TempBase {
 public:
  // device_ini: the text of device 0's ini.
  explicit TempBase(const std::string& device_ini);
  ~TempBase();
  const std::string& dir() const { return dir_; }
  std::string ReadDeviceIni() const;

 private:
  std::string dir_;
};
