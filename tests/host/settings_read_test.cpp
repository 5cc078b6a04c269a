// Settings files are read only when they are regular files of bounded size:
// whatever a path in the settings names (a device, a FIFO, a directory, a
// huge file) gives a clear refusal instead of a read without end, a blocked
// open or the file overwritten, and the host says so once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/substitute/catalog.h"
#include "host/substitute/host_notices.h"
#include "host/substitute/host_profile.h"
#include "host/substitute/settings_read.h"
#include "support/scratch_dir.h"

namespace {

using substitute::HostProfile;
using substitute::kMaxSettingsFileBytes;
using substitute::ReadSettingsFile;
using substitute::SettingsRead;

// Places something of each kind in dir under name.
enum class Kind { kRegular, kLinkToRegular, kMissing, kDirectory, kFifo, kDevZero, kLinkToDevZero, kAtLimit, kOverLimit };

std::string BaseName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

void Make(const ScratchDir& dir, const std::string& name, Kind kind) {
  std::string path = dir.File(name);
  switch (kind) {
    case Kind::kRegular: dir.Write(name, "[A]\nk=1\n"); break;
    case Kind::kLinkToRegular:
      dir.Write(name + "-real", "[A]\nk=1\n");
      ASSERT_EQ(symlink(BaseName(name + "-real").c_str(), path.c_str()), 0);
      break;
    case Kind::kMissing: break;
    case Kind::kDirectory: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
    case Kind::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;  // no writer: a plain open would block
    case Kind::kDevZero: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
    case Kind::kLinkToDevZero:
      ASSERT_EQ(symlink("/dev/zero", (path + "-zero").c_str()), 0);
      ASSERT_EQ(symlink(BaseName(name + "-zero").c_str(), path.c_str()), 0);
      break;
    case Kind::kAtLimit: dir.Write(name, "[A]\nk=1\n;" + std::string(kMaxSettingsFileBytes - 10, 'x') + "\n"); break;
    case Kind::kOverLimit: dir.Write(name, "[A]\nk=1\n;" + std::string(kMaxSettingsFileBytes - 9, 'x') + "\n"); break;
  }
}

struct Case {
  const char* name;
  Kind kind;
  SettingsRead::Status status;
  const char* problem;  // the text after "<path>: ", "" none
};

const Case kCases[] = {
    {"regular file", Kind::kRegular, SettingsRead::kRead, ""},
    {"link to a regular file", Kind::kLinkToRegular, SettingsRead::kRead, ""},
    {"missing", Kind::kMissing, SettingsRead::kMissing, ""},
    {"directory", Kind::kDirectory, SettingsRead::kNotRegular, "is not a regular file"},
    {"FIFO", Kind::kFifo, SettingsRead::kNotRegular, "is not a regular file"},
    {"/dev/zero", Kind::kDevZero, SettingsRead::kNotRegular, "is not a regular file"},
    {"link to a link to /dev/zero", Kind::kLinkToDevZero, SettingsRead::kNotRegular, "is not a regular file"},
    {"exactly 4 MiB", Kind::kAtLimit, SettingsRead::kRead, ""},
    {"one byte over 4 MiB", Kind::kOverLimit, SettingsRead::kTooLarge, "is larger than 4 MiB"},
};

TEST(SettingsRead, OnlyRegularFilesOfBoundedSizeAreRead) {
  for (const Case& c : kCases) {
    ScratchDir dir;
    Make(dir, "app.ini", c.kind);
    std::string path = dir.File("app.ini");
    SettingsRead read = ReadSettingsFile(path);
    EXPECT_EQ(read.status, c.status) << c.name;
    EXPECT_EQ(substitute::DescribeSettingsRead(path, read), *c.problem ? path + ": " + c.problem : "") << c.name;
    if (c.status == SettingsRead::kRead) EXPECT_EQ(read.text.compare(0, 8, "[A]\nk=1\n"), 0) << c.name;
  }
}

// Through the host's profile: a refused file reads as empty, with one notice
// however often it is read, and a write leaves it as it is.
TEST(SettingsRead, TheHostReadsRefusedFilesAsEmptyAndNeverWritesThem) {
  for (const Case& c : kCases) {
    ScratchDir dir;
    Make(dir, "app.ini", c.kind);
    std::string path = dir.File("app.ini");
    substitute::ForgetCachedProfiles();
    substitute::TakeHostNotices();
    HostProfile ini(path);
    bool refused = *c.problem != '\0';
    for (int n = 0; n < 3; ++n) EXPECT_EQ(ini.GetInt("A", "k", 0), c.status == SettingsRead::kRead ? 1 : 0) << c.name;
    EXPECT_EQ(ini.Usable(), !refused) << c.name;
    std::vector<std::string> notices = substitute::TakeHostNotices();
    EXPECT_EQ(notices, refused ? std::vector<std::string>{path + ": " + c.problem} : std::vector<std::string>{})
        << c.name;

    struct stat before, after;
    ASSERT_EQ(lstat(path.c_str(), &before) == 0, c.kind != Kind::kMissing) << c.name;
    EXPECT_EQ(ini.WriteString("A", "other", "2"), !refused) << c.name;
    if (!refused) continue;
    ASSERT_EQ(lstat(path.c_str(), &after), 0) << c.name;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name << ": replaced";
    EXPECT_EQ(after.st_size, before.st_size) << c.name << ": changed";
  }
  substitute::TakeHostNotices();
}

// A catalog is a settings file too: a refused one leaves texts untranslated.
TEST(SettingsRead, RefusedCatalogsTranslateNothing) {
  for (const Case& c : kCases) {
    if (c.status == SettingsRead::kRead || c.status == SettingsRead::kMissing) continue;
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.File("lang").c_str(), 0755), 0);
    Make(dir, "lang/x.cat", c.kind);
    substitute::TakeHostNotices();
    for (int n = 0; n < 2; ++n) {
      std::shared_ptr<const substitute::Catalog> catalog = substitute::LoadCatalog(dir.path(), "x");
      EXPECT_TRUE(catalog == nullptr || catalog->size() == 0) << c.name;
    }
    EXPECT_EQ(substitute::TakeHostNotices(), std::vector<std::string>{dir.File("lang/x.cat") + ": " + c.problem})
        << c.name;
  }
}

// A notice is queued for the program and written to the debug log (stderr
// under TESOUT_DEBUG=1), both with control characters escaped.
TEST(SettingsRead, NoticesGoToTheQueueAndTheDebugLogEscaped) {
  ScratchDir dir;
  substitute::TakeHostNotices();
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int log = open(dir.File("debug.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(log, 0);
  dup2(log, STDERR_FILENO);
  setenv("TESOUT_DEBUG", "1", 1);
  substitute::HostNotice("dir/\x1b[2Jname\n: is not a regular file");
  unsetenv("TESOUT_DEBUG");
  substitute::HostNotice("not logged without TESOUT_DEBUG");
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(log);
  const std::string shown = "dir/\\x1b[2Jname\\x0a: is not a regular file";
  EXPECT_EQ(dir.Read("debug.log"), "<<< " + shown + " >>>\r\n");
  EXPECT_EQ(substitute::TakeHostNotices(), (std::vector<std::string>{shown, "not logged without TESOUT_DEBUG"}));
  EXPECT_TRUE(substitute::TakeHostNotices().empty());
}

}  // namespace
