/*
 * Gives a test its own folder under /tmp and handles files in it as whole strings. The constructor
 * and Write throw when they fail, while a failed read comes back as an empty string and a failed
 * removal is ignored.
 */
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

ScratchDir::ScratchDir() {
  // mkdtemp replaces the X's in place, so the name has to be a writable array.
  char pattern[] = "/tmp/tesout-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& text) const {
  std::filesystem::path p = File(name);
  std::filesystem::create_directories(p.parent_path());
  if (!WriteWholeFile(p, text)) throw std::runtime_error("cannot write " + p.string());
}

std::string ScratchDir::Read(const std::string& name) const { return ReadWholeFile(File(name)); }

bool FileExists(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, which is why a dangling one counts.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
