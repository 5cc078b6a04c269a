// The writer's side of spooling: the spool file's header, the body with its
// escaped carets and control records, the 5120-byte write lock as another
// open file sees it, the completion mark, and the failures of the way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/ui/scripted_user.h"
#include "support/channel_base.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "tesout/output.h"
#include "transport/output_channel.h"
#include "transport/spool_file.h"
#include "transport/spool_header.h"
#include "transport/spool_lock.h"

namespace {

using transport::kSpoolHeaderSize;

// A device on COM1 that spools into the base directory.
std::string RemoteSpoolIni(const std::string& extra = "") {
  // The extra lines land directly after commset, so a key given there belongs to the [Port Setup]
  // section.
  return "[Setup]\nplottername=Test Cutter\n[Port Setup]\nPort=0\nSpool=2\nRemoteSpool=@BASE@\ncommset=9600,n,8,1,x\n" +
         extra;
}

// Counts the logged boxes that contain the text; a box counts once even if the text occurs in it
// twice.
int CountBoxes(const std::string& text) {
  int n = 0;
  for (const std::string& line : ui::script::BoxLog()) n += line.find(text) != std::string::npos;
  return n;
}

// Skips the fixed-size header and keeps the bytes as stored, escapes included. substr throws when
// the file is shorter than the header.
std::string Body(const std::string& path) { return ReadWholeFile(path).substr(kSpoolHeaderSize); }

// Also works on a file still being written: the header parses before the completion mark is there.
// A failed parse is recorded as a test failure but does not stop the test, so the caller then
// compares whatever the header holds.
transport::SpoolHeader HeaderOf(const std::string& path) {
  std::string file = ReadWholeFile(path);
  transport::SpoolHeader header;
  EXPECT_TRUE(transport::ParseSpoolHeader(reinterpret_cast<const unsigned char*>(file.data()), file.size(), &header));
  return header;
}

// Another open file of the spool file, as a spooler holds it.
class Reader {
 public:
  // The path must be opened anew: locks belong to the open file, so a duplicate of the writer's
  // descriptor would not meet the writer's lock. Read-only access is enough, since this class only
  // asks for read locks.
  explicit Reader(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Reader() {
    if (fd_ >= 0) close(fd_);
  }
  // Searches from offset 0, so the result is the lowest write lock in the file, or -1 when there
  // is none.
  int64_t LockStart() const { return transport::FindSpoolWriteLock(fd_, 0); }
  int64_t Size() const {
    struct stat st;
    return fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  }
  // Takes the lock only to learn whether it is granted and gives it back at once. A read lock left
  // behind would stand in the way of the writer's next write lock on that range.
  bool CanReadLock(int64_t start, int64_t length) const {
    if (!transport::LockSpoolRange(fd_, start, length, false)) return false;
    transport::UnlockSpoolRange(fd_, start, length);
    return true;
  }
  // Returns fewer bytes than asked at the end of the file and an empty string on error, so a
  // comparison with the expected text fails in both cases. The length must not be negative.
  std::string Read(int64_t start, int64_t length) const {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ssize_t n = pread(fd_, bytes.data(), bytes.size(), start);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
  }

 private:
  int fd_;
};

// Calls the spool file functions directly, without StartPrinter, so nothing fills in the port or
// the device name and the record's fields stay zero.
TEST(SpoolWriter, HeaderOfAZeroJobRecordIsTheMagicTextThenZeros) {
  ChannelBase base("");
  OutputJobRecord job{};
  std::strncpy(job.spool_directory, base.dir().c_str(), sizeof job.spool_directory - 1);
  ASSERT_EQ(transport::OpenSpoolFile(job), 1);
  const std::string path = transport::Spool().path;
  transport::CloseSpoolFile();
  std::string file = ReadWholeFile(path);
  ASSERT_EQ(file.size(), kSpoolHeaderSize);
  EXPECT_EQ(file.substr(0, 23), "Tesmira Spoolfile 1.0  ");
  // 23 bytes of text plus 181 zeros reach offset 204, where the completion mark begins.
  EXPECT_EQ(file.substr(23, 181), std::string(181, '\0'));
  // Completed with an empty body: the mark, then zeros again.
  EXPECT_EQ(file.substr(204, 4), "DONE");
  EXPECT_EQ(file.substr(208, 8), std::string(8, '\0'));
  // Offsets 216 to 223 are not compared. From 224, 29 zeros lead to 253, and the line break there
  // ends the 255-byte header.
  EXPECT_EQ(file.substr(224, 29), std::string(29, '\0'));
  EXPECT_EQ(file.substr(253), "\r\n");
  EXPECT_EQ(std::filesystem::path(path).filename().string().substr(0, 3), "SPL");
}

TEST(SpoolWriter, HeaderCarriesTheJobRecordAndThePort) {
  ChannelBase base(RemoteSpoolIni());
  OutputJobRecord job = JobFor("designs/sign.tsd");
  job.copies = 3;
  // The values show byte order and sign in the file: 0x11223344 must appear as 44 33 22 11, and -2
  // as FE FF FF FF.
  job.spool_field1 = 0x11223344;
  job.spool_field2 = 7;
  job.spool_field3 = -2;
  std::memcpy(job.spool_field4, "twelve bytes", 12);
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  const std::string path = transport::Spool().path;
  EXPECT_EQ(std::filesystem::path(path).parent_path().string(), base.dir());
  // StartPrinter writes the port text and the record mode back into the caller's job record.
  EXPECT_EQ(std::string(job.port_text), "COM1:9600,n,8,1,x");
  EXPECT_EQ(job.spool_record_mode, 2);
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr) << "a spooled job has no abort dialog";
  EXPECT_EQ(EndPrinter(nullptr), 0);
  std::string file = ReadWholeFile(path);
  ASSERT_GE(file.size(), kSpoolHeaderSize);
  // The fields follow each other without gaps from offset 23 to the mark at 204; for example 23 +
  // 20 = 43 and 43 + 40 = 83. Strings with zero bytes need an explicit length, or they would end
  // at the first zero.
  struct Field {
    std::size_t offset;
    std::string bytes;
  } fields[] = {
      {23, std::string("COM1:9600,n,8,1,x\0\0\0", 20)},
      {43, std::string("Test Cutter") + std::string(29, '\0')},
      {83, std::string("designs/sign.tsd") + std::string(64, '\0')},
      {163, std::string("test") + std::string(5, '\0')},
      {172, std::string("\xFE\xFF\xFF\xFF", 4)},
      {176, "twelve bytes"},
      {188, std::string("\x07\0\0\0", 4)},
      {192, std::string("\x03\0\0\0", 4)},
      {196, "\x44\x33\x22\x11"},
      {200, std::string("\x02\0\0\0", 4)},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE("offset " + std::to_string(f.offset));
    EXPECT_EQ(file.substr(f.offset, f.bytes.size()), f.bytes);
  }
  transport::SpoolHeader header = HeaderOf(path);
  EXPECT_TRUE(header.completed);
  EXPECT_EQ(header.port_text, "COM1:9600,n,8,1,x");
  EXPECT_EQ(header.body_bytes, file.size() - kSpoolHeaderSize);
}

// A caret becomes a three-byte record: caret, caret, and a copy of the byte after it, or zero if
// the caret ends the data. The following byte is then handled as usual. So "a^b" gives a, ^^b, b,
// and "^^" gives ^^^ and then ^^ with a zero.
TEST(SpoolWriter, CaretsAreEscapedAndControlCharWritesARecord) {
  struct Case {
    std::string data;
    std::string body;
  } cases[] = {
      {"PU0,0;PD10,10;", "PU0,0;PD10,10;"},
      {"a^b", "a^^bb"},
      {"ab^", std::string("ab^^\0", 5)},
      {"^^", std::string("^^^^^\0", 6)},
      {"x^^y", "x^^^^^yy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    ChannelBase base(RemoteSpoolIni());
    OutputJobRecord job = JobFor("design");
    ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
    const std::string path = transport::Spool().path;
    bsendstr(c.data.data(), static_cast<int32_t>(c.data.size()));
    // The counter holds the bytes after escaping, without the header: the three bytes of "a^b"
    // count as 5.
    EXPECT_EQ(Channel().byte_counter, static_cast<int64_t>(c.body.size()));
    EXPECT_EQ(ControlChar('C', 5), 0);
    EXPECT_EQ(EndPrinter(nullptr), 0);
    // ControlChar's record has the same three-byte shape: a caret, the code C and the parameter 5.
    // It is not escaped itself.
    EXPECT_EQ(Body(path), c.body + "\x5E\x43\x05");
  }
}

// StartPrinter writes the record itself, ahead of the job's first data, in the same form as
// ControlChar('C', 5).
TEST(SpoolWriter, CommFunctionBecomesTheFirstControlRecord) {
  ChannelBase base(RemoteSpoolIni("CommFunction=5\n"));
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  const std::string path = transport::Spool().path;
  sendstr("IN;");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(Body(path), "\x5E\x43\x05IN;");
}

// A job shorter than the lock is locked whole, header included, until the
// channel closes; the completion mark appears only then.
TEST(SpoolWriter, ShortJobStaysLockedWholeUntilEndPrinter) {
  ChannelBase base(RemoteSpoolIni());
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  const std::string path = transport::Spool().path;
  Reader reader(path);
  const std::string line(100, 'x');
  for (int i = 0; i < 40; ++i) {
    sendstr(line.c_str());
    ASSERT_EQ(reader.LockStart(), 0) << "after " << (i + 1) * 100 << " bytes";
    ASSERT_FALSE(reader.CanReadLock(0, 1));
  }
  EXPECT_FALSE(HeaderOf(path).completed);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(reader.LockStart(), transport::kNoSpoolLock);
  transport::SpoolHeader header = HeaderOf(path);
  EXPECT_TRUE(header.completed);
  EXPECT_EQ(header.body_bytes, 4000u);
}

// A longer job can be read while it is written: everything below the lock
// start is in the file and free, and the lock covers the last byte in the
// file and begins at most 5120 bytes behind its end.
TEST(SpoolWriter, LongJobIsReadableBelowTheSlidingLock) {
  ChannelBase base(RemoteSpoolIni());
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  const std::string path = transport::Spool().path;
  Reader reader(path);
  std::string sent;
  int64_t readable = 0;
  for (int i = 0; i < 250; ++i) {
    std::string line = "PD" + std::to_string(i) + "," + std::to_string(i * 7) + ";" + std::string(80, 'a' + i % 26);
    sendstr(line.c_str());
    sent += line;
    const int64_t end = reader.Size();
    const int64_t start = reader.LockStart();
    ASSERT_GE(start, 0);
    ASSERT_LT(start, end);
    ASSERT_LE(end - start, transport::kSpoolLockBytes);
    ASSERT_FALSE(reader.CanReadLock(start, 1));
    ASSERT_GE(start, readable) << "the lock went back";
    if (start > 0) {
      ASSERT_TRUE(reader.CanReadLock(0, start));
      ASSERT_EQ(reader.Read(kSpoolHeaderSize, start - static_cast<int64_t>(kSpoolHeaderSize)),
                sent.substr(0, static_cast<std::size_t>(start) - kSpoolHeaderSize));
    }
    readable = start;
  }
  EXPECT_GT(sent.size(), 20000u);
  EXPECT_GT(readable, 10000) << "too little of a 20000-byte job was readable while it was written";
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(reader.LockStart(), transport::kNoSpoolLock);
  EXPECT_EQ(Body(path), sent);
}

TEST(SpoolWriter, HoldSpoolLockKeepsTheFirstBytesLockedToTheEnd) {
  ChannelBase base(RemoteSpoolIni());
  OutputJobRecord job = JobFor("design");
  job.hold_spool_lock = 1;
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  Reader reader(transport::Spool().path);
  const std::string line(1000, 'y');
  for (int i = 0; i < 20; ++i) sendstr(line.c_str());
  EXPECT_EQ(reader.LockStart(), 0);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(reader.LockStart(), transport::kNoSpoolLock);
}

// A spool directory that cannot be written: the system's text, then the
// spool write error on the first send, which aborts the job.
TEST(SpoolWriter, UnwritableSpoolDirectoryShowsTheSystemTextThenTheWriteError) {
  ChannelBase base(RemoteSpoolIni());
  // A plain file used as a directory in the spool path makes opening fail with ENOTDIR.
  WriteWholeFile(base.Path("plain"), "");
  ChannelBase redirected("[Port Setup]\nPort=0\nSpool=2\nRemoteSpool=" + base.Path("plain") + "/spool\n");
  OutputJobRecord job = JobFor("design");
  // StartPrinter still reports success; the failed open ends the job only at the first send.
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  EXPECT_EQ(CountBoxes(std::strerror(ENOTDIR)), 1) << ::testing::PrintToString(ui::script::BoxLog());
  EXPECT_EQ(CountBoxes("Error writing to spool file. Disk may be full."), 0);
  sendstr("IN;");
  EXPECT_EQ(CountBoxes("Error writing to spool file. Disk may be full."), 1);
  EXPECT_NE(GetAbortFlag(), 0);
  EXPECT_EQ(EndPrinter(nullptr), 1);
}

// A full disk in the middle of a job, or at its last write: the write
// error once, the abort, and a file that is never marked complete. The
// limit applies in a forked child.
TEST(SpoolWriter, FullDiskDuringAJobAbortsAndLeavesTheFileUnmarked) {
  // With the header, 200 lines need 20255 bytes and pass the 8000-byte limit while sending. 79
  // lines need 8155, and the excess is still buffered until EndPrinter writes it.
  struct Case {
    int lines;            // of 100 bytes
    bool during_sends;    // the error shows before EndPrinter
  } cases[] = {{200, true}, {79, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    ChannelBase base(RemoteSpoolIni());
    // The child's memory is its own, so it hands the spool file's name to the parent through this
    // file.
    const std::string path_file = base.Path("spool-path");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // By default this signal would kill the child at the limit; ignored, it lets the write fail
      // with an error as on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {8000, 8000};
      setrlimit(RLIMIT_FSIZE, &limit);
      OutputJobRecord job = JobFor("design");
      // Each failed check sets its own bit, so the exit status tells which ones failed; 64 means
      // the job did not start.
      int code = 0;
      if (StartPrinter(nullptr, 0, &job) != 1) _exit(64);
      WriteWholeFile(path_file, transport::Spool().path);
      const std::string line(100, 'z');
      for (int i = 0; i < c.lines && GetAbortFlag() == 0; ++i) sendstr(line.c_str());
      const int shown = CountBoxes("Error writing to spool file. Disk may be full.");
      if (shown != (c.during_sends ? 1 : 0)) code |= 1;
      if ((GetAbortFlag() != 0) != c.during_sends) code |= 2;
      if (EndPrinter(nullptr) != 1) code |= 4;
      // One box in total: EndPrinter must not repeat an error already shown during the sends.
      if (CountBoxes("Error writing to spool file. Disk may be full.") != 1) code |= 8;
      // _exit skips the destructors, so the child does not tear down the base directory the parent
      // still reads.
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string path = ReadWholeFile(path_file);
    // The write that meets the limit still fills the file up to it, and the partial file stays in
    // place.
    EXPECT_EQ(ReadWholeFile(path).size(), 8000u);
    EXPECT_FALSE(HeaderOf(path).completed);
  }
}

}  // namespace
