// The setup tests' base directory: the shared test base with device 0's ini,
// the substitute host installed on it for the duration of a test.
#pragma once

#include <string>

#include "support/test_base.h"

class TempBase : public TestBase {
 public:
  explicit TempBase(const std::string& device_ini, const std::string& application_extra = "")
      : TestBase(device_ini, application_extra) {
    OpenHost();
  }
};
