// The command store: the recording file "simfile.sim" as a sequence of NC
// command records (record i at byte 360 x i), held open for reading and
// writing and not shared (the whole file's write lock) while the manager
// works on it.
//
// Changes that move records are crash-safe: the changed store is written
// beside the file ("<path>.new"), flushed and renamed over it, and the
// handle is reopened on the new file, so a crash at any moment leaves the
// old or the new store, never a mix. A single record rewritten in its place
// is one write of 360 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tesout/nc_record.h"

inline constexpr std::size_t kNcRecordSize = sizeof(NcCommandRecord);

// What opening a store found damaged and left out.
struct StoreOpenReport {
  std::size_t kept = 0;            // sound records, now the store
  std::size_t unknown_kind = 0;    // records left out, by fault
  std::size_t unterminated = 0;
  std::size_t bad_number = 0;
  std::size_t tail_bytes = 0;      // bytes of an incomplete last record
  std::size_t skipped() const { return unknown_kind + unterminated + bad_number; }
  bool damaged() const { return skipped() != 0 || tail_bytes != 0; }
};

// A change of the store in one crash-safe step: `remove` records from `at`
// are dropped, `insert` put in their place, and then the records of
// `patches` (indexes of the changed store) replaced.
struct StoreEdit {
  std::size_t at = 0;
  std::size_t remove = 0;
  std::vector<NcCommandRecord> insert;
  std::vector<std::pair<std::size_t, NcCommandRecord>> patches;
};

// Called for each record in order with its index in the store.
using RecordVisit = std::function<void(std::size_t, const NcCommandRecord&)>;

class CommandStore {
 public:
  CommandStore() = default;
  ~CommandStore();
  CommandStore(const CommandStore&) = delete;
  CommandStore& operator=(const CommandStore&) = delete;

  // Opens an existing store. Every record is checked; when any is damaged,
  // or the size is not a multiple of 360, the sound records become the
  // store (a crash-safe rewrite) and *report says what was left out. False
  // with *error (and errno) when the file cannot be opened, is not a
  // regular file, is held by another manager or cannot be rewritten.
  // each_kept (may be empty) sees every record the store keeps, with its
  // index in the store, during the same read: what a caller learns of the
  // whole store costs no pass of its own.
  bool Open(const std::string& path, StoreOpenReport* report, std::string* error, const RecordVisit& each_kept = {});
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Number of records.
  std::size_t Count() const { return count_; }
  // Reads record i; false past the end or when the read fails.
  bool Read(std::size_t i, NcCommandRecord* record) const;
  // Calls visit(i, record) for records from..from+count-1 (to the end at
  // most), reading in large blocks; stops early when visit returns false.
  // False when a read fails.
  bool ForEach(std::size_t from, std::size_t count,
               const std::function<bool(std::size_t, const NcCommandRecord&)>& visit) const;
  // Rewrites record i in its place (one write); false past the end or on failure.
  bool WriteInPlace(std::size_t i, const NcCommandRecord& record);
  // Cuts the store to its first n records (one truncation, itself
  // crash-safe); false on failure or when n is not below the count.
  bool Truncate(std::size_t n);
  // Applies edit crash-safely (see above); false with the old store intact
  // on failure, and then the store stays open on the old file.
  bool Apply(const StoreEdit& edit);

  // The name of the file a change is written into before the rename.
  static std::string ReplacementPath(const std::string& path) { return path + ".new"; }

 private:
  // A piece of a changed store: old records begin..end-1, or fresh records.
  struct Piece {
    std::size_t begin = 0, end = 0;
    const std::vector<NcCommandRecord>* fresh = nullptr;
  };
  bool CheckAll(StoreOpenReport* report, std::vector<Piece>* sound, const RecordVisit& each_kept) const;
  bool Rebuild(const std::vector<Piece>& pieces, const std::vector<std::pair<std::size_t, NcCommandRecord>>& patches);

  std::string path_;
  int fd_ = -1;
  std::size_t count_ = 0;
};
