// "Temporary file, then rename" (platform/files/file_io.h) on real files: a
// replacement kept open after its commit is the file now at the name, with
// its lock; a taken temporary name is drawn again; a rename that fails
// leaves the old file and no temporary.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_io.h"
#include "support/scratch_dir.h"

namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool LockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

TEST(FileReplacement, KeptOpenItIsTheFileAtTheNameWithItsLock) {
  ScratchDir dir;
  dir.Write("store", "old");
  files::Replacement file;
  std::string error;
  ASSERT_TRUE(file.Create(dir / "store", [] { return std::string("store.new"); }, files::LinkRule::kRefuse, &error))
      << error;
  ASSERT_TRUE(LockWhole(file.fd()));
  ASSERT_TRUE(files::WriteAll(file.fd(), "new", 3));
  int kept = -1;
  ASSERT_TRUE(file.CommitKeepingOpen(&kept, &error)) << error;
  ASSERT_GE(kept, 0);
  struct stat open_file {}, named {};
  ASSERT_EQ(fstat(kept, &open_file), 0);
  ASSERT_EQ(stat((dir / "store").c_str(), &named), 0);
  EXPECT_EQ(open_file.st_ino, named.st_ino);
  EXPECT_EQ(dir.Read("store"), "new");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"store"});
  int other = open((dir / "store").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_FALSE(LockWhole(other));  // still held by the kept descriptor
  char first = 0;
  EXPECT_EQ(files::ReadAt(kept, &first, 1, 0), 1);  // open for reading too
  EXPECT_EQ(first, 'n');
  close(other);
  close(kept);
}

TEST(FileReplacement, ATakenNameIsDrawnAgainAndAFailedRenameLeavesNoTemporary) {
  ScratchDir dir;
  dir.Write(".taken", "someone's");
  std::vector<std::string> names = {".taken", ".free"};
  std::size_t drawn = 0;
  files::Replacement file;
  std::string error;
  ASSERT_TRUE(file.Create(dir / "out", [&] { return names[drawn++ % names.size()]; }, files::LinkRule::kRefuse,
                          &error))
      << error;
  EXPECT_EQ(drawn, 2u);
  EXPECT_EQ(dir.Read(".taken"), "someone's");
  // A folder in the way of the rename: the commit fails and says why.
  std::filesystem::create_directory(dir / "out");
  dir.Write("out/inside", "x");
  EXPECT_FALSE(file.Commit(&error));
  EXPECT_EQ(error.rfind(dir / "out" + ": cannot rename the file into place: ", 0), 0u) << error;
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{".taken", "out"}));
}

}  // namespace
