// tesout nc on a copy of the example base: the routed plaque recorded,
// listed and saved (the saved stream is the direct job's output byte for
// byte), lines removed, output sent from a line with the preamble
// replayed, and the toolpath drawn into a PNG.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"
#include "support/rs274_canon.h"

namespace {

// Each test gets its own fixture, and so a fresh base. The nc commands run as separate processes
// and share nothing but that base: record leaves simfile.sim in it, and the later commands read or
// change that file.
class GoldenNc : public ::testing::Test {
 protected:
  GoldenNc() { CopyTree(ExampleBase(), base()); }
  std::string base() const { return dir_ / "base"; }
  ProcessResult Nc(std::vector<std::string> args) {
    // Puts the common options behind the subcommand: {"list", "--count", "6"} becomes nc list
    // --base B --device 1 --count 6. The caller must pass at least the subcommand, since the
    // second insert goes in at index 2.
    args.insert(args.begin(), "nc");
    args.insert(args.begin() + 2, {"--base", base(), "--device", "1"});
    return RunTesout(args);
  }
  // Returns void because the ASSERT macros leave the function without a value. The plaque gives 70
  // commands, and the line numbers and sizes in the tests below build on that count.
  void Record() {
    ProcessResult r = Nc({"record", SourcePath("examples/base/designs/plaque.tsd")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out, "70\n");
  }
  TempDir dir_;
};

TEST_F(GoldenNc, GoldenRecordListAndSaveOfThePlaque) {
  Record();
  // A recorded command takes 360 bytes, so the file size shows the number of commands: 70 × 360 =
  // 25200.
  EXPECT_EQ(ReadWholeFile(base() + "/simfile.sim").size(), 70u * 360);
  ProcessResult list = Nc({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(MatchesGolden("plaque_router_nc_list.txt", list.out));
  // Lines count from 0. The feed F59 is a command of its own, with a list line but no N number.
  ProcessResult part = Nc({"list", "--from", "12", "--count", "2"});
  EXPECT_EQ(part.out, "12\tN110 G1 X7.5984 Y0.5118 \n13\tF59\n");
  ProcessResult save = Nc({"save", dir_ / "plaque.nc"});
  ASSERT_EQ(save.status, 0) << save.err;
  // Compared with the golden file of the direct plot job, so recording and saving must lose or
  // change nothing.
  EXPECT_TRUE(SameBytes("saved", ReadWholeFile(GoldenPath("plaque_router.nc")), ReadWholeFile(dir_ / "plaque.nc")));
  EXPECT_TRUE(TemporaryOutputs(dir_.path()).empty());
}

// A link to a file stays and the file it names is replaced whole, keeping
// its permissions; a link to a folder is refused and the folder left alone.
TEST_F(GoldenNc, SaveThroughALinkReplacesTheFileItNames) {
  Record();
  ASSERT_TRUE(WriteWholeFile(dir_ / "old.nc", std::string(100000, 'x')));
  ASSERT_EQ(chmod((dir_ / "old.nc").c_str(), 0640), 0);
  ASSERT_EQ(symlink("old.nc", (dir_ / "job.nc").c_str()), 0);
  ProcessResult save = Nc({"save", dir_ / "job.nc"});
  ASSERT_EQ(save.status, 0) << save.err;
  struct stat st {};
  ASSERT_EQ(lstat((dir_ / "job.nc").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(SameBytes("saved", ReadWholeFile(GoldenPath("plaque_router.nc")), ReadWholeFile(dir_ / "old.nc")));
  ASSERT_EQ(stat((dir_ / "old.nc").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(mkdir((dir_ / "folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("folder", (dir_ / "dir.nc").c_str()), 0);
  ProcessResult refused = Nc({"save", dir_ / "dir.nc"});
  EXPECT_EQ(refused.status, 1);
  ASSERT_FALSE(MessageLines(refused.err).empty());
  EXPECT_EQ(MessageLines(refused.err)[0], "tesout: " + (dir_ / "dir.nc") + ": is not a regular file");
  EXPECT_TRUE(TemporaryOutputs(dir_.path()).empty());
}

TEST_F(GoldenNc, DeleteRenumbersAndReconnects) {
  Record();
  ASSERT_EQ(Nc({"delete", "12"}).status, 0);
  ProcessResult list = Nc({"list", "--from", "11", "--count", "3"});
  EXPECT_EQ(list.out, "11\tF23\n12\tF59\n13\tN110 G1 X7.5984 Y3.6614 \n");
  EXPECT_EQ(ReadWholeFile(base() + "/simfile.sim").size(), 69u * 360);
  // With 69 commands left the last line is 68, so 69 is the first number refused for a delete and
  // 70 lies further out.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } refused[] = {
      {{"delete", "69"}, 1, "tesout: there is no line 69: the recording holds 69"},
      {{"delete", "x"}, 1, "tesout: nc delete needs a line number, not x"},
      {{"save", "--from", "70", dir_ / "x.nc"}, 1, "tesout: there is no line 70: the recording holds 69"},
      {{"list", "extra"}, 2, "tesout: nc list takes no argument"},
      {{"frobnicate"}, 2, "tesout: unknown nc command frobnicate"},
  };
  for (const Case& c : refused) {
    ProcessResult r = Nc(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    ASSERT_FALSE(MessageLines(r.err).empty()) << c.message;
    EXPECT_EQ(MessageLines(r.err)[0], c.message);
  }
  // The refused save must not leave a file behind.
  EXPECT_FALSE(FileExists(dir_ / "x.nc"));
}

// Values in the numbers the router's commands show (inches, absolute); a
// new cut ends its line as the job's cuts do, with the cut feed.
TEST_F(GoldenNc, GoldenInsertAndEditThenSave) {
  Record();
  struct Step {
    std::vector<std::string> args;
    const char* printed;  // the changed command's list line
  } steps[] = {
      {{"insert", "12", "line", "1", "2"}, "12\tN110 G1 X1.0000 Y2.0000 F59\n"},
      {{"insert", "13", "line", "1.5", "2", "--up"}, "13\tN120 G0 X1.5000 Y2.0000\n"},
      {{"insert", "14", "text", "M7"}, "14\tN130 M7\n"},
      {{"insert", "15", "arc", "2.5", "2", "-90"}, "15\tN140 G2 X2.5000 Y2.0000 I0.5000 J-0.5000 F59\n"},
      {{"edit", "12", "1.25", "2.125"}, "12\tN110 G1 X1.2500 Y2.1250 F59\n"},
  };
  for (const Step& step : steps) {
    ProcessResult r = Nc(step.args);
    ASSERT_EQ(r.status, 0) << step.args[0] << " " << step.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, step.printed);
  }
  ProcessResult list = Nc({"list", "--from", "16", "--count", "1"});
  EXPECT_EQ(list.out, "16\tN150 G1 X7.5984 Y0.5118 \n");  // renumbered after the four new ones
  ProcessResult save = Nc({"save", dir_ / "edited.nc"});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_TRUE(MatchesGolden("plaque_router_edited.nc", ReadWholeFile(dir_ / "edited.nc")));
  EXPECT_EQ(ReadWholeFile(base() + "/simfile.sim").size(), 74u * 360);

  const char* kNothing = "tesout: nothing was inserted: the dialog refused the values or was cancelled";
  struct Case {
    std::vector<std::string> args;
    const char* message;  // the first message line
    const char* box;      // what the dialog said (null: nothing)
  } refused[] = {
      {{"insert", "12", "line", "abc", "2"}, kNothing, "box: Add Command | Please enter a number. | OK -> OK"},
      {{"insert", "12", "arc", "1", "2", "360"}, kNothing, "box: Add Command | Not an arc"},
      {{"insert", "12", "line", "3e12", "2"}, kNothing, "box: Add Command | Resetting value to range limit."},
      {{"insert", "12", "text", std::string(100, 'M')}, kNothing, "box: Add Command | The command is too long"},
      {{"insert", "12", "line3d", "1", "2", "-0.1"}, kNothing, "| The device has no command for this kind of line."},
      {{"insert", "75", "text", "M7"}, "tesout: there is no line 75: the recording holds 74", nullptr},
      {{"insert", "12", "circle", "1", "2"}, "tesout: nc insert N takes line X Y [Z] [--up]", nullptr},
      {{"edit", "0", "1", "2"}, "tesout: line 0 is neither a line nor an arc", nullptr},
      {{"edit", "12", "1"}, "tesout: nc edit N takes X Y", nullptr},
  };
  for (const Case& c : refused) {
    ProcessResult r = Nc(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    ASSERT_FALSE(MessageLines(r.err).empty()) << c.message;
    EXPECT_EQ(MessageLines(r.err)[0].substr(0, std::strlen(c.message)), c.message);
    if (c.box != nullptr) {
      EXPECT_NE(r.err.find(c.box), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(ReadWholeFile(base() + "/simfile.sim").size(), 74u * 360);
}

// A cut inserted at every line of the sign's router recording, a feed word
// that ends a device line included: the saved program has the new cut on
// a line of its own with the cut feed, and rs274 reads it.
TEST_F(GoldenNc, ACutInsertedAtEveryLineKeepsTheProgramWhole) {
  if (Rs274Path().empty()) GTEST_SKIP() << "rs274 is not installed (scripts/deps.sh)";
  ASSERT_EQ(Nc({"record", SourcePath("examples/base/designs/sign.tsd")}).status, 0);
  const std::string recorded = ReadWholeFile(base() + "/simfile.sim");
  const std::size_t count = recorded.size() / 360;
  for (std::size_t w = 0; w <= count; ++w) {
    SCOPED_TRACE("insert " + std::to_string(w));
    ASSERT_TRUE(WriteWholeFile(base() + "/simfile.sim", recorded));
    ProcessResult inserted = Nc({"insert", std::to_string(w), "line", "1", "2"});
    ASSERT_EQ(inserted.status, 0) << inserted.err;
    ASSERT_EQ(Nc({"save", dir_ / "inserted.nc"}).status, 0);
    const std::string program = ReadWholeFile(dir_ / "inserted.nc");
    std::size_t at = program.find(" G1 X1.0000 Y2.0000 F60\n");
    ASSERT_NE(at, std::string::npos) << program;
    std::size_t line = program.rfind('\n', at);
    EXPECT_EQ(program[line == std::string::npos ? 0 : line + 1], 'N') << program.substr(0, at);
    Rs274Run run = RunRs274(Rs274Path(), dir_ / "inserted.nc", dir_.path());
    ASSERT_TRUE(run.errors.empty()) << run.errors[0] << "\n" << program;
  }
}

TEST_F(GoldenNc, SendFromALineRebuildsTheMachineState) {
  Record();
  ProcessResult r = Nc({"send", "--from", "12", "--output", dir_ / "sent.nc"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string sent = ReadWholeFile(dir_ / "sent.nc");
  // The commands that do not move, unnumbered, the lift in place of the
  // first move, one travel to where line 12 starts and the plunge to its depth.
  const std::string preamble =
      "G20 G90 G17 G94\nM3 S18000\nG90\nG1 Z0.2500 F20\nM5\nM0\nM3 S18000\n"
      "G0 X0.5118 Y0.5118\nG1 Z-0.0315 F23\n";
  EXPECT_EQ(sent.substr(0, preamble.size()), preamble);
  EXPECT_EQ(sent.substr(preamble.size(), 28), "N110 G1 X7.5984 Y0.5118 F59\n");
  const std::string whole = ReadWholeFile(GoldenPath("plaque_router.nc"));
  EXPECT_EQ(sent.substr(sent.size() - 40), whole.substr(whole.size() - 40));
  ProcessResult all = Nc({"send", "--from", "0", "--output", dir_ / "all.nc"});
  EXPECT_TRUE(SameBytes("from line 0", whole, ReadWholeFile(dir_ / "all.nc")));
  // Line 13 is the feed word that ends line 12's device line: the same output.
  ProcessResult feed = Nc({"send", "--from", "13", "--output", dir_ / "feed.nc"});
  ASSERT_EQ(feed.status, 0) << feed.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "feed.nc"), sent);
}

TEST_F(GoldenNc, PictureIsAPng) {
  Record();
  ProcessResult r = Nc({"picture", "--upto", "12", dir_ / "plaque.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = ReadWholeFile(dir_ / "plaque.png");
  ASSERT_GT(png.size(), 1000u);
  // The eight bytes that open every PNG file. The drawing itself is not compared, only that it is
  // a PNG of some size.
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// cairo and the print service's library are opened when used: the
// dynamic loader's list of files shows cairo coming in for the picture
// only, and a plain plot and a listing loading neither.
TEST_F(GoldenNc, CairoAndCupsAreLoadedOnlyWhenUsed) {
  Record();
  auto loads = [](const ProcessResult& r, const char* library) {
    return r.err.find(std::string("file=") + library) != std::string::npos;
  };
  std::vector<std::string> nc = {"--base", base(), "--device", "1"};
  ProcessResult picture =
      RunTesoutWithEnvironment({"LD_DEBUG=files"}, {"nc", "picture", nc[0], nc[1], nc[2], nc[3], dir_ / "p.png"});
  ASSERT_EQ(picture.status, 0) << picture.err;
  EXPECT_TRUE(loads(picture, "libcairo"));
  EXPECT_FALSE(loads(picture, "libcups"));
  ProcessResult list = RunTesoutWithEnvironment({"LD_DEBUG=files"}, {"nc", "list", nc[0], nc[1], nc[2], nc[3]});
  ASSERT_EQ(list.status, 0);
  ProcessResult plot =
      RunTesoutWithEnvironment({"LD_DEBUG=files"}, {"plot", "--base", base(), "--device", "1", "--output",
                                                    dir_ / "plaque.out", SourcePath("examples/base/designs/plaque.tsd")});
  ASSERT_EQ(plot.status, 0) << plot.err;
  for (const ProcessResult* r : {&list, &plot}) {
    EXPECT_FALSE(loads(*r, "libcairo"));
    EXPECT_FALSE(loads(*r, "libcups"));
  }
}

// The picture is written under a hidden name of its own and renamed: a
// link planted where a temporary might be is never written through, and a
// link to a picture keeps pointing at it, the picture replaced.
TEST_F(GoldenNc, PictureNeverWritesThroughAPlantedLink) {
  Record();
  const std::string victim = dir_ / "victim.txt";
  ASSERT_TRUE(WriteWholeFile(victim, "keep me\n"));
  const std::string real = dir_ / "real.png";
  ASSERT_TRUE(WriteWholeFile(real, "old"));
  const std::string link = dir_ / "link.png";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), (link + ".tesout-part").c_str()), 0);
  ProcessResult r = Nc({"picture", "--upto", "12", link});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(victim), "keep me\n");
  EXPECT_EQ(ReadWholeFile(real).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A good recording is made first, so that there is one the failed attempt could destroy.
TEST_F(GoldenNc, AFaultyDesignIsNotRecorded) {
  Record();
  const std::string design = dir_ / "bad.tsd";
  // The second line gives a single coordinate, and the message must point at that line.
  WriteWholeFile(design, "units cm\nline 1\n");
  ProcessResult r = Nc({"record", design});
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(MessageLines(r.err).empty());
  EXPECT_NE(MessageLines(r.err)[0].find("bad.tsd:2:"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(base() + "/simfile.sim").size(), 70u * 360);  // the last recording stays
}

// tesout nc record killed at moments spread over the job: the store is the
// last recording or the new one whole, never a part of the new one.
TEST_F(GoldenNc, AKilledRecordingLeavesTheOldOrTheNewStore) {
  std::string design = "units cm\n";
  for (int i = 0; i < 20000; ++i) design += "line " + std::to_string(i % 50) + " " + std::to_string(i / 50 % 40) + "\n";
  WriteWholeFile(dir_ / "big.tsd", design);
  ASSERT_EQ(Nc({"record", dir_ / "big.tsd"}).status, 0);
  const std::string whole_new = ReadWholeFile(base() + "/simfile.sim");
  Record();
  const std::string old = ReadWholeFile(base() + "/simfile.sim");
  const std::vector<std::string> args = {TesoutPath(), "nc", "record", "--base", base(), "--device", "1", dir_ / "big.tsd"};
  int replaced = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    usleep(static_cast<useconds_t>(round * 2000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string now = ReadWholeFile(base() + "/simfile.sim");
    ASSERT_TRUE(now == old || now == whole_new) << "round " << round << ": a store of " << now.size() << " bytes";
    if (now == whole_new) {
      ++replaced;
      Record();
    }
  }
  ProcessResult sent = Nc({"send", "--output", dir_ / "sent.nc"});
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_TRUE(SameBytes("after the kills", ReadWholeFile(GoldenPath("plaque_router.nc")), ReadWholeFile(dir_ / "sent.nc")));
}

TEST_F(GoldenNc, ADamagedRecordingIsListedAsFarAsItIsWhole) {
  Record();
  std::string sim = ReadWholeFile(base() + "/simfile.sim");
  sim[5 * 360] = 99;                   // record 5: a kind outside the table
  sim += std::string(17, '\x7f');      // and an incomplete record at the end
  ASSERT_TRUE(WriteWholeFile(base() + "/simfile.sim", sim));
  ProcessResult r = Nc({"list", "--count", "6"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("1 command(s) of an unknown kind"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("17 byte(s) of an incomplete command"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.substr(r.out.rfind("5\t")), "5\tN50 M5\n");  // old line 6 moved up, renumbered
  EXPECT_EQ(ReadWholeFile(base() + "/simfile.sim").size(), 69u * 360);
  // Listed in the read that repaired the store as from the sound store.
  EXPECT_EQ(Nc({"list", "--count", "6"}).out, r.out);
}

// A part of the list is those lines of the whole list, numbered alike (the
// lines come from the open's own read of the store).
TEST_F(GoldenNc, APartOfTheListIsThoseLinesOfTheWhole) {
  Record();
  ProcessResult whole = Nc({"list"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = whole.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(whole.out.substr(at, end + 1 - at));
  }
  ASSERT_EQ(lines.size(), 70u);
  struct Slice {
    int from, count;  // -1: not given
  } slices[] = {{0, 1}, {1, 5}, {12, 2}, {13, -1}, {69, -1}, {68, 10}, {70, -1}, {200, 3}, {-1, 0}, {-1, 4}};
  for (const Slice& c : slices) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.count));
    std::vector<std::string> args = {"list"};
    if (c.from >= 0) args.insert(args.end(), {"--from", std::to_string(c.from)});
    if (c.count >= 0) args.insert(args.end(), {"--count", std::to_string(c.count)});
    std::size_t first = std::min<std::size_t>(c.from < 0 ? 0 : c.from, lines.size());
    std::size_t last = c.count < 0 ? lines.size() : std::min(lines.size(), first + c.count);
    std::string expected;
    for (std::size_t i = first; i < last; ++i) expected += lines[i];
    ProcessResult part = Nc(args);
    EXPECT_EQ(part.status, 0) << part.err;
    EXPECT_EQ(part.out, expected);
  }
}

// Recorded on the router, the recording is the router's: without --device
// the commands use it, a --device naming another one is refused, and so is
// a device number that now names another device ini.
TEST_F(GoldenNc, ARecordingRemembersItsDevice) {
  Record();
  auto plain = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "nc");
    args.insert(args.begin() + 2, {"--base", base()});
    return RunTesout(args);
  };
  ProcessResult save = plain({"save", dir_ / "plaque.nc"});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_TRUE(SameBytes("saved", ReadWholeFile(GoldenPath("plaque_router.nc")), ReadWholeFile(dir_ / "plaque.nc")));
  ProcessResult sent = plain({"send", "--output", dir_ / "sent.nc"});
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "sent.nc"), ReadWholeFile(dir_ / "plaque.nc"));
  const std::string refused = "tesout: the recording was made for device 1 (devices/gcode_router.ini), not for device 0";
  for (const char* command : {"list", "save", "send", "picture"}) {
    std::vector<std::string> args = {command, "--device", "0"};
    if (std::string(command) == "save") args.push_back(dir_ / "x.nc");
    if (std::string(command) == "picture") args.push_back(dir_ / "x.png");
    ProcessResult r = plain(args);
    EXPECT_EQ(r.status, 1) << command;
    ASSERT_FALSE(MessageLines(r.err).empty()) << command;
    EXPECT_EQ(MessageLines(r.err)[0].substr(0, refused.size()), refused) << command;
  }
  EXPECT_FALSE(FileExists(dir_ / "x.nc"));
  ASSERT_TRUE(ReplaceLineStarting(base() + "/tesmira5.ini", "Device1=", "Device1=devices/engraver3d.ini"));
  ProcessResult moved = plain({"list"});
  EXPECT_EQ(moved.status, 1);
  ASSERT_FALSE(MessageLines(moved.err).empty());
  EXPECT_NE(MessageLines(moved.err)[0].find("device 1 is now devices/engraver3d.ini"), std::string::npos) << moved.err;
}

// A recorded and saved job is the job's direct output byte for byte, a job
// in tiles included (the recorded positions start again at each tile's
// origin, as the device's do), for every example design on every example
// device.
TEST(NcSavedJob, IsTheDirectOutputOfEveryExampleDesignOnEveryDevice) {
  const char* designs[] = {"banner.tsd", "nameplate.tsd", "plaque.dxf", "plaque.tsd", "sign.svg", "sign.tsd"};
  for (int device = 0; device < 4; ++device) {
    for (const char* design : designs) {
      SCOPED_TRACE("device " + std::to_string(device) + ", " + design);
      TempDir dir;
      const std::string base = dir / "base";
      CopyTree(ExampleBase(), base);
      const std::string path = SourcePath(std::string("examples/base/designs/") + design);
      const std::string d = std::to_string(device);
      ProcessResult direct = RunTesout({"plot", "--base", base, "--device", d, "--output", dir / "direct.out", path});
      ASSERT_EQ(direct.status, 0) << direct.err;
      ProcessResult recorded = RunTesout({"nc", "record", "--base", base, "--device", d, path});
      ASSERT_EQ(recorded.status, 0) << recorded.err;
      ProcessResult saved = RunTesout({"nc", "save", "--base", base, "--device", d, dir / "saved.out"});
      ASSERT_EQ(saved.status, 0) << saved.err;
      EXPECT_TRUE(SameBytes("saved", ReadWholeFile(dir / "direct.out"), ReadWholeFile(dir / "saved.out")));
    }
  }
}

TEST_F(GoldenNc, NoRecordingIsAnError) {
  ProcessResult r = Nc({"list"});
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(MessageLines(r.err).empty());
  EXPECT_NE(MessageLines(r.err)[0].find("simfile.sim"), std::string::npos) << r.err;
  EXPECT_NE(MessageLines(r.err)[0].find("(record a job first"), std::string::npos) << r.err;
}

// The store held by another manager (its whole-file lock, as nc show or
// the manager's windows hold it): said so, without the advice to record.
TEST_F(GoldenNc, AStoreOpenInAnotherWindowIsSaidSo) {
  Record();
  int fd = open((base() + "/simfile.sim").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  for (const char* command : {"list", "save"}) {
    std::vector<std::string> args = {command};
    if (std::string(command) == "save") args.push_back(dir_ / "x.nc");
    ProcessResult r = Nc(args);
    EXPECT_EQ(r.status, 1) << command;
    ASSERT_FALSE(MessageLines(r.err).empty()) << command;
    EXPECT_NE(MessageLines(r.err)[0].find("simfile.sim: in use by another NC manager"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("record a job first"), std::string::npos) << r.err;
  }
  ProcessResult again = Nc({"record", SourcePath("examples/base/designs/plaque.tsd")});
  EXPECT_EQ(again.status, 1);  // the open store is not replaced under the other window
  ASSERT_FALSE(MessageLines(again.err).empty());
  EXPECT_NE(MessageLines(again.err).back().find("simfile.sim: in use by another NC manager"), std::string::npos)
      << again.err;
  close(fd);
  EXPECT_EQ(ReadWholeFile(base() + "/simfile.sim").size(), 70u * 360);
  // A lock of a process (rather than of an open file) names it.
  fd = open((base() + "/simfile.sim").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  ProcessResult held = Nc({"list"});
  close(fd);
  EXPECT_EQ(held.status, 1);
  EXPECT_NE(held.err.find("in use by another NC manager (pid " + std::to_string(getpid()) + ")"), std::string::npos)
      << held.err;
}

}  // namespace
