// Files for tests: a temporary directory removed with everything in it, and
// whole-file reads and writes.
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
  std::string operator/(const std::string& name) const { return File(name); }
  // Writes text to path()/name (creating folders on the way).
  void Write(const std::string& name, const std::string& text) const;
  // The text of path()/name ("" when it cannot be read).
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// True when something (a file, a folder, even a dangling link) is at path.
bool FileExists(const std::string& path);
// The whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes the file anew; false on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
