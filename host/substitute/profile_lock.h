// The write lock of a settings file: an advisory lock (flock) on the hidden
// file "." + name + ".lock" beside it, held around each read-modify-write so
// that writers of different keys in different processes (or threads) do not
// lose each other's changes. The lock file stays; readers take no lock (every
// write replaces the file whole).
#pragma once

#include <string>

namespace substitute {

class ProfileWriteLock {
 public:
  // Takes the lock of target (the file a write replaces, see WriteTargetOf);
  // blocks while another writer holds it. held() tells whether it was taken.
  explicit ProfileWriteLock(const std::string& target);
  ~ProfileWriteLock();
  ProfileWriteLock(const ProfileWriteLock&) = delete;
  ProfileWriteLock& operator=(const ProfileWriteLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The lock file's path of target.
std::string LockPathOf(const std::string& target);

}  // namespace substitute
