#include "ncmanager/command_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "ncmanager/record_check.h"
#include "platform/files/file_io.h"
#include "transport/recording_file.h"

namespace {

constexpr std::size_t kBlockRecords = 2048;  // records per block read (720 KiB)

// The lock belongs to the open file description, so closing another descriptor of the same file
// does not drop it. A length of 0 covers the file however far it grows, and F_OFD_SETLK fails at
// once instead of waiting.
bool LockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Continues after short reads and interrupted calls; reaching the end of the file before count
// bytes is a failure.
bool ReadAt(int fd, void* data, std::size_t count, off_t at) {
  char* p = static_cast<char*>(data);
  while (count > 0) {
    ssize_t n = pread(fd, p, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAt(int fd, const void* data, std::size_t count, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = pwrite(fd, p, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies count bytes from `from` at `in` to `to` at `out`, in the kernel
// where it can (no buffer of ours), else through a block buffer.
bool CopyRange(int from, off_t in, int to, off_t out, std::size_t count) {
  while (count > 0) {
    // The call advances in and out itself, so if it fails after some progress the buffered loop
    // below carries on from the same place.
    ssize_t n = copy_file_range(from, &in, to, &out, count, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      count -= static_cast<std::size_t>(n);
      continue;
    }
    // Zero means the source ended before count bytes were copied.
    if (n == 0) return false;
    break;  // not supported here: copy through memory
  }
  std::unique_ptr<char[]> buffer(new char[kBlockRecords * kNcRecordSize]);
  while (count > 0) {
    std::size_t part = std::min(count, kBlockRecords * kNcRecordSize);
    if (!ReadAt(from, buffer.get(), part, in) || !WriteAt(to, buffer.get(), part, out)) return false;
    in += static_cast<off_t>(part);
    out += static_cast<off_t>(part);
    count -= part;
  }
  return true;
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrnoText(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

CommandStore::~CommandStore() { Close(); }

void CommandStore::Close() {
  // Closing the descriptor also gives up the lock; a second Close finds -1 and does nothing.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  count_ = 0;
}

bool CommandStore::Open(const std::string& path, StoreOpenReport* report, std::string* error,
                        const RecordVisit& each_kept) {
  Close();
  StoreOpenReport local;
  if (report == nullptr) report = &local;
  *report = StoreOpenReport{};
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (error) *error = ErrnoText(path, "cannot be opened");
    if (fd >= 0) close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    if (error) *error = path + ": not a regular file";
    return false;
  }
  if (!LockWhole(fd)) {
    close(fd);
    if (error) *error = transport::StoreInUseText(path) + " (nc show or the manager's windows): close it first";
    errno = EBUSY;
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  path_ = path;
  fd_ = fd;
  count_ = static_cast<std::size_t>(st.st_size) / kNcRecordSize;
  report->tail_bytes = static_cast<std::size_t>(st.st_size) % kNcRecordSize;
  std::vector<Piece> sound;
  if (!CheckAll(report, &sound, each_kept)) {
    if (error) *error = ErrnoText(path, "cannot be read");
    Close();
    return false;
  }
  report->kept = count_ - report->skipped();
  if (report->damaged() && !Rebuild(sound, {})) {
    if (error) *error = ErrnoText(path, "cannot be rewritten without its damaged records");
    Close();
    return false;
  }
  return true;
}

bool CommandStore::CheckAll(StoreOpenReport* report, std::vector<Piece>* sound, const RecordVisit& each_kept) const {
  std::size_t run_start = 0;
  bool ok = ForEach(0, count_, [&](std::size_t i, const NcCommandRecord& r) {
    RecordFault fault = CheckRecord(r);
    if (fault == RecordFault::kNone) {
      if (each_kept) each_kept(i - report->skipped(), r);  // its index once the damaged ones are left out
      return true;
    }
    if (fault == RecordFault::kUnknownKind) ++report->unknown_kind;
    if (fault == RecordFault::kUnterminated) ++report->unterminated;
    if (fault == RecordFault::kBadNumber) ++report->bad_number;
    if (i > run_start) sound->push_back(Piece{run_start, i});
    run_start = i + 1;
    return true;
  });
  if (count_ > run_start) sound->push_back(Piece{run_start, count_});
  return ok;
}

bool CommandStore::Read(std::size_t i, NcCommandRecord* record) const {
  if (fd_ < 0 || i >= count_ || record == nullptr) return false;
  return ReadAt(fd_, record, kNcRecordSize, static_cast<off_t>(i * kNcRecordSize));
}

// A visitor that returns false ends the walk early, yet the result is still true; false means a
// closed store or a failed read. Starting at or past the end of an open store visits nothing and
// succeeds.
bool CommandStore::ForEach(std::size_t from, std::size_t count,
                           const std::function<bool(std::size_t, const NcCommandRecord&)>& visit) const {
  if (fd_ < 0 || from >= count_) return fd_ >= 0;
  // Comparing with count_ - from avoids overflow in from + count when a caller passes a huge count
  // for "to the end".
  std::size_t end = count > count_ - from ? count_ : from + count;
  std::unique_ptr<NcCommandRecord[]> block(new NcCommandRecord[kBlockRecords]);
  for (std::size_t i = from; i < end;) {
    std::size_t n = std::min(kBlockRecords, end - i);
    if (!ReadAt(fd_, block.get(), n * kNcRecordSize, static_cast<off_t>(i * kNcRecordSize))) return false;
    for (std::size_t k = 0; k < n; ++k) {
      if (!visit(i + k, block[k])) return true;
    }
    i += n;
  }
  return true;
}

bool CommandStore::WriteInPlace(std::size_t i, const NcCommandRecord& record) {
  if (fd_ < 0 || i >= count_) return false;
  return WriteAt(fd_, &record, kNcRecordSize, static_cast<off_t>(i * kNcRecordSize));
}

bool CommandStore::Truncate(std::size_t n) {
  // A length equal to the present count is refused as well, so this call can shorten the store but
  // not extend it.
  if (fd_ < 0 || n >= count_) return false;
  if (ftruncate(fd_, static_cast<off_t>(n * kNcRecordSize)) != 0) return false;
  count_ = n;
  return true;
}

// Builds the new contents from the part before the edit, the inserted records and the part after
// the removed ones. With 10 records, at 4, remove 2 and one insert, the pieces are [0, 4), the new
// record and [6, 10), giving 9 records. A remove count past the end is cut to what is there.
bool CommandStore::Apply(const StoreEdit& edit) {
  if (fd_ < 0 || edit.at > count_) return false;
  std::size_t removed = std::min(edit.remove, count_ - edit.at);
  std::vector<Piece> pieces;
  if (edit.at > 0) pieces.push_back(Piece{0, edit.at});
  if (!edit.insert.empty()) pieces.push_back(Piece{0, edit.insert.size(), &edit.insert});
  if (edit.at + removed < count_) pieces.push_back(Piece{edit.at + removed, count_});
  return Rebuild(pieces, edit.patches);
}

bool CommandStore::Rebuild(const std::vector<Piece>& pieces,
                           const std::vector<std::pair<std::size_t, NcCommandRecord>>& patches) {
  const std::string replacement = ReplacementPath(path_);
  // The store's lock makes this manager the only writer of the replacement:
  // what a killed writer left there is stale.
  unlink(replacement.c_str());
  files::Replacement file;
  std::string reason;
  const std::string name = BaseNameOf(replacement);
  if (!file.Create(path_, [&name] { return name; }, files::LinkRule::kRefuse, &reason)) return false;
  const int out = file.fd();
  bool ok = LockWhole(out);
  std::size_t written = 0;
  for (const Piece& piece : pieces) {
    if (!ok) break;
    std::size_t n = piece.end - piece.begin;
    off_t at = static_cast<off_t>(written * kNcRecordSize);
    ok = piece.fresh != nullptr
             ? WriteAt(out, piece.fresh->data() + piece.begin, n * kNcRecordSize, at)
             : CopyRange(fd_, static_cast<off_t>(piece.begin * kNcRecordSize), out, at, n * kNcRecordSize);
    written += n;
  }
  for (const auto& [index, record] : patches) {
    if (!ok) break;
    if (index < written) ok = WriteAt(out, &record, kNcRecordSize, static_cast<off_t>(index * kNcRecordSize));
  }
  ok = ok && ftruncate(out, static_cast<off_t>(written * kNcRecordSize)) == 0;
  // The new store stays open and locked across the rename: no other manager
  // can take it between.
  int kept = -1;
  if (!ok || !file.CommitKeepingOpen(&kept, &reason)) {
    int saved = errno;
    file.Discard();
    errno = saved;
    return false;
  }
  close(fd_);
  fd_ = kept;
  count_ = written;
  return true;
}
