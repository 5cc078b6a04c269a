// A temporary directory for one test, removed with everything in it.
#pragma once

#include <string>

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // path()/name
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes text to path()/name (creating folders on the way).
  void Write(const std::string& name, const std::string& text) const;
  // The text of path()/name ("" when it cannot be read).
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};
