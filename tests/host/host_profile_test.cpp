// Profile files on disk: the cache follows outside changes, writes are atomic
// and keep the file's mode, and a writer killed mid-way leaves a whole file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "host/substitute/atomic_file.h"
#include "host/substitute/host_profile.h"
#include "support/scratch_dir.h"

namespace {

using substitute::HostProfile;

TEST(HostProfile, MissingFileReadsEmptyAndWriteCreatesIt) {
  ScratchDir dir;
  HostProfile ini(dir.File("new.ini"));
  EXPECT_EQ(ini.GetInt("A", "k", 7), 7);
  char buffer[8] = "junk";
  EXPECT_EQ(ini.CopyString("A", "k", "def", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "def");
  ASSERT_TRUE(ini.WriteInt("A", "k", -12));
  EXPECT_EQ(dir.Read("new.ini"), "[A]\nk=-12\n");
  EXPECT_EQ(ini.GetInt("a", "K", 7), -12);
}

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
constexpr std::size_t kPayload = 300000;

std::string InitialProfile() {
  std::string text = "; large profile\n[Big]\nPayload=" + std::string(kPayload, 'A') + "\n";
  for (int k = 0; k < kKeys; ++k) text += "Key" + std::to_string(k) + "=value of key " + std::to_string(k) + "\n";
  return text + "[End]\nLast=end\n";
}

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
  std::mt19937 random(12345);
  for (int round = 0; round < 50; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HostProfile ini(path);
      for (int n = 1;; ++n) ini.WriteString("Big", "Payload", std::string(kPayload, static_cast<char>('A' + n % 26)));
    }
    usleep(static_cast<useconds_t>(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ExpectWholeFile(path);
  }
}

}  // namespace
