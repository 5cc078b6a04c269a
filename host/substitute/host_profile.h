// A profile (ini) file on disk, read and written through a cache of parsed
// files: a read re-parses only when the file's identity, size or change time
// differ from the cached copy, so a job doing thousands of reads parses once.
// A missing file reads as empty; a write creates it. Only a regular file of
// at most 4 MiB is read (see settings_read.h): anything else reads as empty,
// with a notice, and is never written over. Each read-modify-write holds the
// file's write lock (profile_lock.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/substitute/profile_file.h"

namespace substitute {

class HostProfile {
 public:
  explicit HostProfile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // The parsed file as it is now (empty when it cannot be read).
  std::shared_ptr<const ProfileFile> Load() const;
  // False when a file exists at the path but is not one that is read (a
  // device, a FIFO, too large, unreadable).
  bool Usable() const;

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
  int GetInt(std::string_view section, std::string_view key, int def) const;
  // Reads into buffer (at most size-1 characters, terminated); returns 1
  // when the key was found, 0 (buffer = def, truncated likewise) when not.
  int CopyString(std::string_view section, std::string_view key, std::string_view def, char* buffer,
                 int size) const;

  // Sets section/key and writes the file atomically; false when the text
  // cannot be stored (see ProfileFile::Set), the file is not usable or it
  // cannot be written. Blocks while another writer holds the lock.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;
  bool WriteInt(std::string_view section, std::string_view key, int value) const;
  // Removes the key (true when the file no longer has it).
  bool RemoveKey(std::string_view section, std::string_view key) const;

 private:
  std::string path_;
};

// Forgets every cached file (the next read parses again).
void ForgetCachedProfiles();

}  // namespace substitute
