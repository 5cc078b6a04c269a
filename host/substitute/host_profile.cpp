#include "host/substitute/host_profile.h"

#include <cstdint>
#include <map>

#include "host/substitute/atomic_file.h"
#include "host/substitute/file_stamp.h"
#include "host/substitute/host_notices.h"
#include "host/substitute/profile_lock.h"
#include "host/substitute/settings_read.h"

namespace substitute {
namespace {

struct CachedProfile {
  FileStamp stamp;
  std::shared_ptr<const ProfileFile> file;
  bool usable = true;  // false: the file exists but was refused or unreadable
  std::uint64_t used = 0;  // when last used (a counter)
};

// Parsed files kept at once: a job reads the application ini and one device
// ini, a listing walks the devices one by one.
constexpr std::size_t kCachedFiles = 4;

std::map<std::string, CachedProfile>& Cache() {
  static std::map<std::string, CachedProfile> cache;
  return cache;
}

// Reads the file anew; a file that cannot be used reads as empty, with a
// notice saying why (a missing one quietly).
SettingsRead ReadFromDisk(const std::string& path) {
  SettingsRead read = ReadSettingsFile(path);
  std::string problem = DescribeSettingsRead(path, read);
  if (!problem.empty()) HostNotice(problem);
  return read;
}

CachedProfile ParseFromDisk(const std::string& path) {
  CachedProfile entry;
  // Stamp before reading: a change during the read makes the next stamp differ.
  entry.stamp = StampOf(path);
  SettingsRead read = ReadFromDisk(path);
  entry.usable = read.status == SettingsRead::kRead || read.status == SettingsRead::kMissing;
  entry.file = std::make_shared<const ProfileFile>(read.status == SettingsRead::kRead ? std::string_view(read.text)
                                                                                     : std::string_view{});
  return entry;
}

// One read-modify-write under the file's write lock: the file is read again
// under the lock (never from the cache), changed by edit and written whole.
// A file that exists but cannot be read is left alone: writing it would
// replace its content with one key.
template <typename Edit>
bool LockedUpdate(const std::string& path, Edit edit) {
  std::string target = WriteTargetOf(path);
  ProfileWriteLock lock(target);
  if (!lock.held()) return false;
  RemoveStaleTemporaries(target);
  SettingsRead read = ReadFromDisk(target);
  if (read.status != SettingsRead::kRead && read.status != SettingsRead::kMissing) return false;
  ProfileFile file(read.status == SettingsRead::kRead ? std::string_view(read.text) : std::string_view{});
  int changed = edit(file);
  if (changed <= 0) return changed == 0;
  bool ok = WriteFileAtomically(target, file.Serialize());
  Cache().erase(path);
  return ok;
}

// The cache's entry of path, parsed again when the file changed.
const CachedProfile& Current(const std::string& path) {
  static std::uint64_t clock = 0;
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end() && it->second.stamp == StampOf(path)) {
    it->second.used = ++clock;
    return it->second;
  }
  if (it == cache.end() && cache.size() >= kCachedFiles) {
    auto oldest = cache.begin();
    for (auto i = cache.begin(); i != cache.end(); ++i) oldest = i->second.used < oldest->second.used ? i : oldest;
    cache.erase(oldest);
  }
  CachedProfile& entry = cache[path] = ParseFromDisk(path);
  entry.used = ++clock;
  return entry;
}

}  // namespace

void ForgetCachedProfiles() { Cache().clear(); }

std::shared_ptr<const ProfileFile> HostProfile::Load() const { return Current(path_).file; }

bool HostProfile::Usable() const { return Current(path_).usable; }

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

// The edits answer 1 (changed: write), 0 (nothing to write, done) or -1
// (refused).
bool HostProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
  return LockedUpdate(path_, [&](ProfileFile& file) { return file.Set(section, key, value) ? 1 : -1; });
}

bool HostProfile::WriteInt(std::string_view section, std::string_view key, int value) const {
  return WriteString(section, key, std::to_string(value));
}

bool HostProfile::RemoveKey(std::string_view section, std::string_view key) const {
  return LockedUpdate(path_, [&](ProfileFile& file) { return file.Remove(section, key) ? 1 : 0; });
}

}  // namespace substitute
