// A temporary base directory whose application ini holds the given text
// (a [Tools] library, [setup] records), installed as the substitute host
// for the life of the object, with a fresh scripted user.
#pragma once

#include <string>

class ToolBase {
 public:
  explicit ToolBase(const std::string& application_ini);
  ~ToolBase();
  const std::string& dir() const { return dir_; }
  std::string ReadApplicationIni() const;
  // The value of key in the application ini's section ("" when absent).
  std::string Value(const char* section, const char* key) const;

 private:
  std::string dir_;
};
