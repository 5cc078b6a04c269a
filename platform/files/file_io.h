// Whole writes and reads on descriptors, and "temporary file, then rename":
// the one way a file is replaced so that a reader never sees half of it and
// a symbolic link planted at a name is never written through.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace files {

// Writes all `size` bytes, again after EINTR and short writes. False with
// errno set on failure (ENOSPC when the file takes no more bytes).
bool WriteAll(int fd, const void* data, std::size_t size);

// Reads up to `size` bytes at `offset` (fewer only at the end of the file),
// again after EINTR and short reads. The count read, or -1 with errno.
long long ReadAt(int fd, void* out, std::size_t size, off_t offset);

// Which letters RandomLetters draws from.
enum class LetterCase {
  kMixed,  // a-z, A-Z and 0-9
  kLower,  // a-z and 0-9: for names that a cleanup must tell from a user's
};

// Eight random letters or digits, for a temporary file's name (from the
// kernel's random bytes, else the pid and a counter).
std::string RandomLetters(LetterCase letters = LetterCase::kMixed);

// What a replacement does with a symbolic link at the path.
enum class LinkRule {
  kRefuse,         // the path may not be a link
  kReplaceTarget,  // a link to a regular file stays; the file it names is replaced
};

// A new file that replaces `path` once it is committed. It is written under
// a hidden name beside the file it replaces ("." + prefix + eight random
// letters or digits, created exclusively, never through a link) and keeps
// the replaced file's permissions (a new file: 0666 less the umask). An
// uncommitted replacement is removed when it is destroyed.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement() { Discard(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // False with *error ("<path>: <reason>") when the path is a link the rule
  // refuses, is not a regular file, or no temporary can be created.
  bool Create(const std::string& path, const std::string& prefix, LinkRule rule, std::string* error);
  // The same with the temporary's file name made by `name` (called again
  // when the name is taken), for a writer whose temporaries are known by
  // their form.
  bool Create(const std::string& path, const std::function<std::string()>& name, LinkRule rule,
              std::string* error);
  // The temporary file's descriptor (open for reading and writing).
  int fd() const { return fd_; }
  // The file the commit replaces: the path, or the file a link at it names.
  const std::string& target() const { return target_; }
  // Flushes the bytes to disk, renames the file over its target and flushes
  // the folder's entry; false with *error (and the temporary removed) when
  // that fails.
  bool Commit(std::string* error);
  // The same, with the descriptor (and any lock on it) handed to *fd, open
  // on the file now at the target, instead of closed.
  bool CommitKeepingOpen(int* fd, std::string* error);
  // Removes the temporary file.
  void Discard();

 private:
  bool Flush(std::string* error, int* fd);
  bool RenameIntoPlace(std::string* error);

  int fd_ = -1;
  std::string path_, target_, temporary_;
};

}  // namespace files
