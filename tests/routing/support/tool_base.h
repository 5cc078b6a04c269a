// A temporary base directory whose application ini holds the given text
// (a [Tools] library, [setup] records) after the shared test base's
// [plottersetup] lines, installed as the substitute host for the life of
// the object, with a fresh scripted user.
#pragma once

#include <string>

#include "support/test_base.h"

class ToolBase : public TestBase {
 public:
  explicit ToolBase(const std::string& application_ini);
  ~ToolBase();
  std::string ReadApplicationIni() const { return Read("tesmira5.ini"); }
  // The value of key in the application ini's section ("" when absent).
  std::string Value(const char* section, const char* key) const;
};
