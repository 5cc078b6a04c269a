// The spool file locks between open files of one real file: the lowest
// write lock a reader meets, whichever open file holds it and in whatever
// order the locks were taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/channel_base.h"
#include "transport/spool_lock.h"

namespace {

struct Range {
  int64_t start, length;
};

TEST(SpoolLock, ReaderFindsTheLowestWriteLockAtOrAfterItsPosition) {
  struct Case {
    std::vector<Range> locks;  // each held by an open file of its own, taken in this order
    int64_t from;
    int64_t lowest;            // -1: none
  } cases[] = {
      {{}, 0, -1},
      {{{0, 5120}}, 0, 0},
      {{{0, 5120}}, 300, 300},         // the reader stands inside the lock
      {{{7000, 5120}}, 255, 7000},
      {{{7000, 5120}}, 20000, -1},     // behind the reader
      {{{12200, 5120}, {7000, 5120}}, 255, 7000},  // the moment of a slide: both held
      {{{7000, 5120}, {12200, 5120}}, 255, 7000},
      {{{7000, 5120}, {12200, 5120}}, 12119, 12119},
      {{{7000, 5120}, {12200, 5120}}, 12150, 12200},
      {{{7000, 10}, {9000, 10}, {8000, 10}}, 7010, 8000},
  };
  ChannelBase base("");
  const std::string path = base.Path("SPL0000.TMP");
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + ", " + std::to_string(c.locks.size()) + " locks");
    WriteWholeFile(path, std::string(20000, 'x'));
    std::vector<int> writers;
    for (const Range& r : c.locks) {
      int fd = open(path.c_str(), O_WRONLY);
      ASSERT_TRUE(transport::LockSpoolRange(fd, r.start, r.length, true));
      writers.push_back(fd);
    }
    int reader = open(path.c_str(), O_RDONLY);
    EXPECT_EQ(transport::FindSpoolWriteLock(reader, c.from), c.lowest);
    // A read lock below the lowest lock is granted, one on it is not.
    if (c.lowest > c.from) {
      EXPECT_TRUE(transport::LockSpoolRange(reader, c.from, c.lowest - c.from, false));
    }
    if (c.lowest >= 0) {
      EXPECT_FALSE(transport::LockSpoolRange(reader, c.lowest, 1, false));
    }
    close(reader);
    for (int fd : writers) close(fd);
  }
}

TEST(SpoolLock, ClosingTheLastDescriptorReleasesTheLock) {
  ChannelBase base("");
  const std::string path = base.Path("SPL0001.TMP");
  WriteWholeFile(path, "data");
  int writer = open(path.c_str(), O_WRONLY);
  int duplicate = dup(writer);
  ASSERT_TRUE(transport::LockSpoolRange(writer, 0, 5120, true));
  int reader = open(path.c_str(), O_RDONLY);
  close(writer);
  EXPECT_EQ(transport::FindSpoolWriteLock(reader, 0), 0) << "the open file still has a descriptor";
  close(duplicate);
  EXPECT_EQ(transport::FindSpoolWriteLock(reader, 0), transport::kNoSpoolLock);
  close(reader);
}

}  // namespace
