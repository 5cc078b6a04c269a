#include "host/substitute/host_profile.h"

#include <map>

#include "host/substitute/atomic_file.h"
#include "host/substitute/file_stamp.h"

namespace substitute {
namespace {

struct CachedProfile {
  FileStamp stamp;
  std::shared_ptr<const ProfileFile> file;
};

std::map<std::string, CachedProfile>& Cache() {
  static std::map<std::string, CachedProfile> cache;
  return cache;
}

// Parses the file anew; an unreadable file reads as empty.
CachedProfile ParseFromDisk(const std::string& path) {
  CachedProfile entry;
  // Stamp before reading: a change during the read makes the next stamp differ.
  entry.stamp = StampOf(path);
  std::optional<std::string> text = entry.stamp.exists ? ReadWholeFile(path) : std::nullopt;
  entry.file = std::make_shared<const ProfileFile>(text ? std::string_view(*text) : std::string_view{});
  return entry;
}

bool Store(const std::string& path, const ProfileFile& file) {
  bool ok = WriteFileAtomically(path, file.Serialize());
  Cache().erase(path);
  return ok;
}

}  // namespace

void ForgetCachedProfiles() { Cache().clear(); }

std::shared_ptr<const ProfileFile> HostProfile::Load() const {
  auto& cache = Cache();
  auto it = cache.find(path_);
  if (it != cache.end() && it->second.stamp == StampOf(path_)) return it->second.file;
  CachedProfile entry = ParseFromDisk(path_);
  std::shared_ptr<const ProfileFile> file = entry.file;
  cache[path_] = std::move(entry);
  return file;
}

std::optional<std::string> HostProfile::Find(std::string_view section, std::string_view key) const {
  return Load()->Find(section, key);
}

std::string HostProfile::GetString(std::string_view section, std::string_view key, std::string_view def) const {
  return Load()->GetString(section, key, def);
}

int HostProfile::GetInt(std::string_view section, std::string_view key, int def) const {
  return Load()->GetInt(section, key, def);
}

int HostProfile::CopyString(std::string_view section, std::string_view key, std::string_view def, char* buffer,
                            int size) const {
  std::optional<std::string> value = Find(section, key);
  CopyToBuffer(value ? std::string_view(*value) : def, buffer, size);
  return value ? 1 : 0;
}

bool HostProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
  ProfileFile file = *Load();
  if (!file.Set(section, key, value)) return false;
  return Store(path_, file);
}

bool HostProfile::WriteInt(std::string_view section, std::string_view key, int value) const {
  return WriteString(section, key, std::to_string(value));
}

bool HostProfile::RemoveKey(std::string_view section, std::string_view key) const {
  ProfileFile file = *Load();
  if (!file.Remove(section, key)) return true;
  return Store(path_, file);
}

}  // namespace substitute
