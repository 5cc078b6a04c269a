// The user's own base directory: made from the shipped example base by the
// first command that needs one (one line says so), or by tesout init; what
// the user changes goes there and never into the shipped copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_process.h"

namespace {

std::string Created(const std::string& dir) {
  return "tesout: created the base directory " + dir + " from the example base " + ExampleBase();
}

// Every regular file below root with its contents, by relative path.
std::vector<std::pair<std::string, std::string>> Files(const std::string& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) files.emplace_back(std::filesystem::relative(e.path(), root).string(), ReadWholeFile(e.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(UserBase, FirstCommandWithoutABaseMakesTheUsersOwnAndSaysSoOnce) {
  TempDir config;
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config.path()};
  const std::string user = config / "tesout";
  const auto shipped = Files(ExampleBase());
  ProcessResult listed = RunTesout({"devices", "--base", ExampleBase()});

  ProcessResult first = RunTesoutWithEnvironment(env, {"devices"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(MessageLines(first.err), std::vector<std::string>{Created(user)});
  EXPECT_EQ(first.out, listed.out);
  EXPECT_EQ(Files(user), shipped);

  // What the user adds goes into the own base; the shipped one stays as it was.
  ProcessResult add = RunTesoutWithEnvironment(env, {"tools", "add", "Mill", "10", "3", "12", "5", "5"});
  ASSERT_EQ(add.status, 0) << add.err;
  EXPECT_EQ(add.err, "");  // the base is there now: nothing more is said
  EXPECT_NE(ReadWholeFile(user + "/tesmira5.ini"), ReadWholeFile(ExampleBase() + "/tesmira5.ini"));
  EXPECT_EQ(Files(ExampleBase()), shipped);
}

TEST(UserBase, HomeConfigWhenXdgConfigHomeIsUnsetOrRelative) {
  for (const char* xdg : {"", "relative/config"}) {
    SCOPED_TRACE(xdg);
    TempDir home;
    std::vector<std::string> env = {"HOME=" + home.path()};
    if (*xdg == '\0') {
      env.insert(env.begin(), {"-u", "XDG_CONFIG_HOME"});
    } else {
      env.push_back(std::string("XDG_CONFIG_HOME=") + xdg);
    }
    ProcessResult r = RunTesoutWithEnvironment(env, {"check-device"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(MessageLines(r.err).at(0), Created(home / ".config/tesout"));
    EXPECT_TRUE(FileExists(home / ".config/tesout/devices/vinyl_cutter.ini"));
  }
}

TEST(UserBase, NamedBaseOrHelpMakesNothing) {
  TempDir config;
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config.path()};
  for (std::vector<std::string> args : {std::vector<std::string>{"devices", "--base", ExampleBase()},
                                        {"plot", "--help"}, {"tools", "--help"}, {"--help"}, {"frobnicate"}}) {
    ProcessResult r = RunTesoutWithEnvironment(env, args);
    EXPECT_TRUE(r.exited);
    EXPECT_FALSE(FileExists(config / "tesout")) << args[0];
  }
}

TEST(UserBase, InitMakesABaseAndLeavesOneThatIsThere) {
  TempDir dir;
  const std::string base = dir / "shop/base";
  ProcessResult made = RunTesout({"init", base});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(MessageLines(made.err), std::vector<std::string>{Created(base)});
  EXPECT_EQ(Files(base), Files(ExampleBase()));

  WriteWholeFile(base + "/tesmira5.ini", "[plottersetup]\nNumberDevices=0\n");
  ProcessResult again = RunTesout({"init", base});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(MessageLines(again.err), std::vector<std::string>{
                                         "tesout: " + base + " holds a base directory already (tesmira5.ini): nothing was changed"});
  EXPECT_EQ(ReadWholeFile(base + "/tesmira5.ini"), "[plottersetup]\nNumberDevices=0\n");

  // A folder with files of its own keeps them; the missing ones are added.
  const std::string mine = dir / "mine";
  std::filesystem::create_directories(mine + "/devices");
  WriteWholeFile(mine + "/notes.txt", "mine");
  WriteWholeFile(mine + "/devices/vinyl_cutter.ini", "[Setup]\nplottername=My Cutter\n");
  ASSERT_EQ(RunTesout({"init", mine}).status, 0);
  EXPECT_EQ(ReadWholeFile(mine + "/notes.txt"), "mine");
  EXPECT_EQ(ReadWholeFile(mine + "/devices/vinyl_cutter.ini"), "[Setup]\nplottername=My Cutter\n");
  EXPECT_EQ(ReadWholeFile(mine + "/tesmira5.ini"), ReadWholeFile(ExampleBase() + "/tesmira5.ini"));

  EXPECT_EQ(RunTesout({"init", "a", "b"}).status, 2);
  EXPECT_EQ(RunTesout({"init", "--force"}).status, 2);
}

}  // namespace
