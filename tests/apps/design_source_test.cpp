// One design for every pass of a job: a pipe is read once into a private
// copy, a regular file is kept open, and a pass never reads bytes the first
// pass did not see.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "pipeline/design_reader.h"
#include "pipeline/design_source.h"
#include "support/e2e_process.h"

namespace {

// Lines enough for several blocks of the source.
std::string ManyLines(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i % 50) + " " + std::to_string(i % 30) + "\n";
  return text;
}

// Reads the whole source once more; returns the commands read and the error.
long Pass(DesignSource* source, std::string* error) {
  DesignReader reader;
  reader.Open(source);
  DesignCommand c;
  long commands = 0;
  while (reader.Next(&c)) ++commands;
  *error = reader.error();
  return commands;
}

TEST(DesignSource, PassesOfAnUnchangedFileAgree) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "d.tsd", ManyLines(20000)));
  DesignSource source;
  std::string error;
  ASSERT_TRUE(source.Open(dir / "d.tsd", &error)) << error;
  EXPECT_EQ(Pass(&source, &error), 20000);
  EXPECT_EQ(error, "");
  // A file renamed over the design is not what the job reads.
  ASSERT_TRUE(WriteWholeFile(dir / "other.tsd", "line 9 9\n"));
  ASSERT_EQ(std::rename((dir / "other.tsd").c_str(), (dir / "d.tsd").c_str()), 0);
  EXPECT_TRUE(source.Unchanged(&error));
  EXPECT_EQ(Pass(&source, &error), 20000);
  EXPECT_EQ(error, "");
}

// A file written to between the passes: the job is stopped before it sends
// (Unchanged) and a pass stops at the first block that differs.
TEST(DesignSource, AChangeBetweenPassesIsFoundBeforeItIsSent) {
  struct Case {
    const char* name;
    void (*change)(const std::string& path);
  } cases[] = {
      {"byte changed in place",
       [](const std::string& path) {
         int fd = open(path.c_str(), O_WRONLY);
         ASSERT_EQ(pwrite(fd, "9", 1, 3 * 65536 + 100), 1);
         close(fd);
       }},
      {"lines appended",
       [](const std::string& path) {
         int fd = open(path.c_str(), O_WRONLY | O_APPEND);
         ASSERT_EQ(write(fd, "line 1 1\n", 9), 9);
         close(fd);
       }},
      {"cut short", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 2 * 65536 + 7), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "d.tsd", ManyLines(40000)));
    // An old modification time, so that the change surely gives a new one.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "d.tsd").c_str(), old_times, 0), 0);
    DesignSource source;
    std::string error;
    ASSERT_TRUE(source.Open(dir / "d.tsd", &error)) << error;
    ASSERT_EQ(Pass(&source, &error), 40000);
    c.change(dir / "d.tsd");
    EXPECT_FALSE(source.Unchanged(&error));
    EXPECT_EQ(error, (dir / "d.tsd") + ": the design changed after it was checked; nothing was sent");
    long commands = Pass(&source, &error);
    EXPECT_EQ(error, (dir / "d.tsd") + ": the design changed while the job was running; the job was stopped");
    EXPECT_LT(commands, 40000);
  }
}

TEST(DesignSource, APipeIsReadOnceIntoAPrivateCopy) {
  TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = ManyLines(30000);
  std::thread writer([&] {
    int fd = open(fifo.c_str(), O_WRONLY);
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fd);
  });
  DesignSource source;
  std::string error;
  bool opened = source.Open(fifo, &error);
  writer.join();
  ASSERT_TRUE(opened) << error;
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(Pass(&source, &error), 30000);
    EXPECT_EQ(error, "");
  }
  EXPECT_TRUE(source.Unchanged(&error));
}

TEST(DesignSource, StreamsNoDesignCanBeAreRefusedWhileCopied) {
  struct Case {
    const char* path;
    std::string error;
  } cases[] = {
      {"/dev/zero", "/dev/zero:1: line contains a NUL byte"},
      {"/dev/null", ""},  // empty: a design that draws nothing
      {"/tmp", "/tmp: is a directory"},
      {"/nonexistent/d.tsd", "/nonexistent/d.tsd: cannot open design: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DesignSource source;
    std::string error;
    EXPECT_EQ(source.Open(c.path, &error), c.error.empty());
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
