// Profile files on disk: the cache follows outside changes, writes are atomic
// and keep the file's mode, and a writer killed mid-way leaves a whole file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/time.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/substitute/atomic_file.h"
#include "host/substitute/host_profile.h"
#include "support/scratch_dir.h"

namespace {

using substitute::HostProfile;

// A missing file reads as an empty profile. CopyString still copies the default over the old
// "junk" but returns 0, so the result does not count a default as a value found.
TEST(HostProfile, MissingFileReadsEmptyAndWriteCreatesIt) {
  ScratchDir dir;
  HostProfile ini(dir.File("new.ini"));
  EXPECT_EQ(ini.GetInt("A", "k", 7), 7);
  char buffer[8] = "junk";
  EXPECT_EQ(ini.CopyString("A", "k", "def", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "def");
  ASSERT_TRUE(ini.WriteInt("A", "k", -12));
  EXPECT_EQ(dir.Read("new.ini"), "[A]\nk=-12\n");
  // Section and key names match whatever their case, and the object that wrote the value reads it
  // back.
  EXPECT_EQ(ini.GetInt("a", "K", 7), -12);
}

// The file changes in a different way at each step, so a cached copy has to be noticed as stale by
// size, by inode and after a write through a second HostProfile on the same path.
TEST(HostProfile, ReadsFollowChangesMadeOutside) {
  ScratchDir dir;
  dir.Write("app.ini", "[A]\nk=1\n");
  HostProfile ini(dir.File("app.ini"));
  EXPECT_EQ(ini.GetInt("A", "k", 0), 1);
  dir.Write("app.ini", "[A]\nk=22\n");  // same inode, new size
  EXPECT_EQ(ini.GetInt("A", "k", 0), 22);
  ASSERT_TRUE(substitute::WriteFileAtomically(dir.File("app.ini"), "[A]\nk=33\n"));  // same size, new inode
  EXPECT_EQ(ini.GetInt("A", "k", 0), 33);
  ASSERT_TRUE(HostProfile(dir.File("app.ini")).WriteString("A", "k", "44"));
  EXPECT_EQ(ini.GetInt("A", "k", 0), 44);
}

// The link target is relative to the link's own folder. A write that renamed its new file over the
// link would turn the link into a plain file; lstat looks at the link itself and stat at its
// target to tell the two apart.
TEST(HostProfile, WriteKeepsModeAndFollowsLinks) {
  ScratchDir dir;
  dir.Write("real.ini", "; keep\n[A]\nk=1\n");
  ASSERT_EQ(chmod(dir.File("real.ini").c_str(), 0600), 0);
  ASSERT_EQ(symlink("real.ini", dir.File("link.ini").c_str()), 0);
  ASSERT_TRUE(HostProfile(dir.File("link.ini")).WriteString("A", "k", "2"));
  struct stat st;
  ASSERT_EQ(lstat(dir.File("link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(dir.File("real.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.Read("real.ini"), "; keep\n[A]\nk=2\n");
}

// The parent folders do not exist, so both writes have to report failure through their result.
TEST(HostProfile, WriteToAnUnwritablePlaceFailsAndChangesNothing) {
  ScratchDir dir;
  HostProfile ini(dir.File("no/such/folder/app.ini"));
  EXPECT_FALSE(ini.WriteString("A", "k", "v"));
  EXPECT_FALSE(ini.WriteString("A", "k", "two\nlines"));
}

// The killed writer's profile: many keys, and one large value that each
// write replaces with a run of one letter, so a cut-off file or a mix of two
// versions is detected.
constexpr int kKeys = 4000;
// Every payload written has this length, because ExpectWholeFile swaps exactly this many
// characters when it rebuilds the expected text.
constexpr std::size_t kPayload = 300000;

// The payload comes first and [End] last, so a file cut off anywhere loses at least its closing
// key.
std::string InitialProfile() {
  std::string text = "; large profile\n[Big]\nPayload=" + std::string(kPayload, 'A') + "\n";
  for (int k = 0; k < kKeys; ++k) text += "Key" + std::to_string(k) + "=value of key " + std::to_string(k) + "\n";
  return text + "[End]\nLast=end\n";
}

// Accepts any complete version. The payload found may be a run of any one letter; it is put into
// the initial text after "Payload=" (8 characters) and the result must equal the file byte for
// byte. The size is checked first, so payload[0] exists. A failed ASSERT leaves this helper but
// not the calling loop.
void ExpectWholeFile(const std::string& path) {
  HostProfile ini(path);
  std::string payload = ini.GetString("Big", "Payload", "");
  ASSERT_EQ(payload.size(), kPayload);
  ASSERT_EQ(payload.find_first_not_of(payload[0]), std::string::npos) << "two versions mixed";
  ASSERT_EQ(ini.GetString("End", "Last", ""), "end") << "the file lost its end";
  std::string expected = InitialProfile();
  expected.replace(expected.find("Payload=") + 8, kPayload, payload);
  ASSERT_EQ(ini.Load()->Serialize(), expected);
}

TEST(HostProfile, AWriterKilledMidWayLeavesAWholeFile) {
  ScratchDir dir;
  std::string path = dir.File("big.ini");
  ASSERT_TRUE(substitute::WriteFileAtomically(path, InitialProfile()));
  // A fixed seed repeats the same delays from run to run, though the point where the kill lands
  // still depends on scheduling.
  std::mt19937 random(12345);
  for (int round = 0; round < 50; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HostProfile ini(path);
      // The loop has no exit, so the child cannot run on into the parent's checks. The letter
      // changes with every write: n=1 gives 'B', n=25 'Z', n=26 'A' again.
      for (int n = 1;; ++n) ini.WriteString("Big", "Payload", std::string(kPayload, static_cast<char>('A' + n % 26)));
    }
    // Waits 0 to 19999 microseconds, so the kill can land before the first write or inside a later
    // one.
    usleep(static_cast<useconds_t>(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first makes sure no writer is still at work when the file is checked.
    waitpid(child, &status, 0);
    ExpectWholeFile(path);
  }
}

// The names in dir, sorted.
std::vector<std::string> Listing(const std::string& dir) {
  // Directory order is unspecified, so the names are sorted to compare with a fixed list. Names
  // starting with a dot are listed too, which is how the lock file and leftovers show up.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HostProfile, KilledWritersLeaveNoTemporariesAfterTheNextWrite) {
  ScratchDir dir;
  std::string path = dir.File("big.ini");
  ASSERT_TRUE(substitute::WriteFileAtomically(path, InitialProfile()));
  std::mt19937 random(54321);
  for (int round = 0; round < 30; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HostProfile ini(path);
      for (int n = 1;; ++n) ini.WriteString("Big", "Payload", std::string(kPayload, static_cast<char>('A' + n % 26)));
    }
    usleep(static_cast<useconds_t>(random() % 20000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ExpectWholeFile(path);
  }
  // The kills may leave temporaries behind; this one write that runs to its end must clear them.
  // The lock file is expected to stay.
  ASSERT_TRUE(HostProfile(path).WriteString("Big", "Payload", std::string(kPayload, 'Z')));
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".big.ini.lock", "big.ini"}));
  ExpectWholeFile(path);
}

// A pid that no process has now: a child that has ended and been reaped.
pid_t GonePid() {
  // _exit skips the exit handlers and stream flushing the child inherited. Once waitpid has reaped
  // it, the pid is free until the system hands it out again.
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// The names removed have the form ".big.ini~", a pid, a dot and six characters. The others miss
// one part each: another file's name, a short suffix, a pid with a letter in it, or a dot in place
// of the tilde.
TEST(HostProfile, AWriteRemovesOnlyTheLeftoversOfWritersThatAreGone) {
  ScratchDir dir;
  dir.Write("big.ini", "[A]\nk=1\n");
  std::string gone = std::to_string(GonePid()), live = std::to_string(getpid());
  struct Case {
    std::string name;
    bool old;  // last changed two hours ago
    bool removed;
  } cases[] = {
      {".big.ini~" + gone + ".a1b2c3", false, true},    // its writer was killed
      {".big.ini~" + live + ".a1b2c3", false, false},   // a live writer's
      {".big.ini~" + live + ".d4e5f6", true, true},     // a live pid, but far older than any write
      {".other.ini~" + gone + ".a1b2c3", false, false},  // another file's
      {".big.ini~" + gone + ".abc", false, false},      // not a temporary name
      {".big.ini~12x.a1b2c3", false, false},
      {".big.ini." + gone + ".a1b2c3", false, false},
  };
  for (const Case& c : cases) {
    dir.Write(c.name, "partial");
    if (!c.old) continue;
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    // 7200 seconds back, for both the access and the modification time, makes the two hours.
    times[0].tv_sec -= 7200;
    times[1] = times[0];
    ASSERT_EQ(utimes(dir.File(c.name).c_str(), times), 0);
  }
  ASSERT_TRUE(HostProfile(dir.File("big.ini")).WriteString("A", "k", "2"));
  // access fails once the name is gone, so a nonzero result means removed.
  for (const Case& c : cases) EXPECT_EQ(access(dir.File(c.name).c_str(), F_OK) != 0, c.removed) << c.name;
  EXPECT_EQ(dir.Read("big.ini"), "[A]\nk=2\n");
}

// Writers in several processes, each setting keys of its own in one file,
// all at once: with the read-modify-write unlocked, updates get lost.
TEST(HostProfile, ConcurrentWritersOfDifferentKeysLoseNothing) {
  // 8 writers with 40 keys each make 320 updates. Odd writers all add to [Shared], even ones
  // create a section of their own, so both kinds of change compete.
  constexpr int kWriters = 8;
  constexpr int kKeysEach = 40;
  ScratchDir dir;
  std::string path = dir.File("app.ini");
  dir.Write("app.ini", "; shared\n[Shared]\nkeep=1\n");
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each child must drop its copy of the write end, or the read below would not see end of
      // file and all would wait forever.
      close(start[1]);
      char byte;
      (void)!read(start[0], &byte, 1);  // returns when the parent closes its end: all start together
      HostProfile ini(path);
      bool ok = true;
      for (int k = 0; k < kKeysEach; ++k) {
        std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
        // The write stands before "&& ok", so the remaining keys are still written after one
        // failure.
        ok = ini.WriteString(w % 2 ? "Shared" : "Writer" + std::to_string(w), key, std::to_string(k)) && ok;
      }
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
  }
  substitute::ForgetCachedProfiles();
  HostProfile ini(path);
  int missing = 0;
  for (int w = 0; w < kWriters; ++w) {
    for (int k = 0; k < kKeysEach; ++k) {
      std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
      // Adds 1 for each mismatch. The default -1 lies outside the written values 0 to 39, so a
      // lost key counts as well.
      missing += ini.GetInt(w % 2 ? "Shared" : "Writer" + std::to_string(w), key, -1) != k;
    }
  }
  EXPECT_EQ(missing, 0) << "updates lost";
  EXPECT_EQ(ini.GetInt("Shared", "keep", 0), 1);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".app.ini.lock", "app.ini"}));
}

}  // namespace
