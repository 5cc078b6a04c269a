// What an --output PATH names, decided before the job: the kind of
// destination, the file a rename replaces, or why it cannot take output.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "pipeline/output_path.h"
#include "support/e2e_process.h"

namespace {

TEST(OutputPath, KindTargetOrReason) {
  TempDir dir;
  WriteWholeFile(dir / "file", "x");
  mkfifo((dir / "fifo").c_str(), 0600);
  symlink("file", (dir / "to-file").c_str());
  symlink("fifo", (dir / "to-fifo").c_str());
  symlink("missing", (dir / "dangling").c_str());
  mkdir((dir / "folder").c_str(), 0700);
  int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, (dir / "sock").c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    OutputKind kind;
    std::string target;  // or the error when it starts with "!"
  } cases[] = {
      {"-", OutputKind::StandardOutput, "-"},
      {"/dev/null", OutputKind::Device, "/dev/null"},
      {dir / "fifo", OutputKind::Device, dir / "fifo"},
      {dir / "to-fifo", OutputKind::Device, dir / "to-fifo"},
      {dir / "sock", OutputKind::Socket, dir / "sock"},
      {dir / "file", OutputKind::RegularFile, dir / "file"},
      {dir / "new", OutputKind::RegularFile, dir / "new"},
      {"relative-new", OutputKind::RegularFile, "relative-new"},
      {dir / "to-file", OutputKind::RegularFile, dir / "file"},
      {dir / "folder", OutputKind::RegularFile, "!" + (dir / "folder") + ": is a directory"},
      {dir / "dangling", OutputKind::RegularFile,
       "!" + (dir / "dangling") + ": cannot create output file: it is a link to a file that does not exist"},
      {dir / "gone/new", OutputKind::RegularFile,
       "!" + (dir / "gone/new") + ": cannot create output file: the folder " + (dir / "gone") + " does not exist"},
      {"/dev/ttyUSB-not-there", OutputKind::Device, "!/dev/ttyUSB-not-there: no such device: is it connected?"},
      {dir / "gone/", OutputKind::RegularFile,
       "!" + (dir / "gone/") + ": cannot create output file: the folder " + (dir / "gone/") + " does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OutputPath out;
    std::string error;
    bool ok = ClassifyOutputPath(c.path, &out, &error);
    if (c.target[0] == '!') {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.target.substr(1));
      continue;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.target, c.target);
  }
  close(server);
}

}  // namespace
