// tesout tools on a copy of the example base: the listing and the answers
// against a reviewed golden file, adding and removing tools through the
// store, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"

namespace {

// The value of the first line of text that starts with key=, without the
// blanks before it ("" when there is none).
std::string IniValue(const std::string& text, const std::string& key) {
  // The leading newline and the '=' make the key match whole, so T1 does not find T10. A key on
  // the very first line of the text has no newline before it and counts as missing.
  std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  // The 2 counts the newline and the '='. An empty value starts on its own line end and comes back
  // as "". On a last line without a newline, substr cuts the oversized count at the end of the
  // text.
  std::size_t start = text.find_first_not_of(' ', at + key.size() + 2);
  return text.substr(start, text.find('\n', start) - start);
}

// Runs tesout tools with --base dir and the words.
ProcessResult Tools(const std::string& dir, std::vector<std::string> words) {
  std::vector<std::string> args = {"tools", "--base", dir};
  args.insert(args.end(), words.begin(), words.end());
  return RunTesout(args);
}

// Works on the example base itself, not on a copy, so the list may hold only commands that leave
// the base unchanged.
TEST(GoldenTools, ListShowWidthAndPassesOfTheExampleLibrary) {
  const std::vector<std::vector<std::string>> runs = {
      {"list"}, {"show", "2"}, {"width", "2", "0"}, {"width", "2", "3.175"}, {"width", "2", "20"},
      {"width", "3", "1"}, {"passes", "1", "10"}, {"passes", "2", "10"}, {"passes", "2", "6.35"},
  };
  std::string all;
  for (const auto& words : runs) {
    ProcessResult r = Tools(ExampleBase(), words);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The heading, such as "$ tesout tools width 2 3.175", leaves out the base directory, so the
    // golden file does not depend on where the base lies.
    std::string line = "$ tesout tools";
    for (const std::string& w : words) line += " " + w;
    all += line + "\n" + r.out;
  }
  EXPECT_TRUE(MatchesGolden("tools.txt", all));
}

TEST(ToolsCommand, AddAndRemoveGoThroughTheStore) {
  TempDir dir;
  CopyTree(ExampleBase(), dir.path());
  // Lengths are given in mm and stored in cm: 3, 2 and 0.2 become 0.3, 0.2 and 0.02. The 60 is an
  // angle in degrees and stays as it is; the turret number becomes the third field.
  ProcessResult add = Tools(dir.path(), {"add", "Engraver 30", "17", "3", "2", "0.2", "60", "--turret", "4"});
  ASSERT_EQ(add.status, 0) << add.err;
  EXPECT_EQ(add.out, "added tool 4\n");
  std::string ini = ReadWholeFile(dir / "tesmira5.ini");
  EXPECT_EQ(IniValue(ini, "Tools"), "4");
  EXPECT_EQ(IniValue(ini, "T4"), "0 17 4  0.3 0.2 0.02 60,Engraver 30");
  // An end mill has no D2 or H2: they are stored as 0 whatever is given.
  ASSERT_EQ(Tools(dir.path(), {"add", "Mill", "10", "3", "12", "5", "5"}).status, 0);
  EXPECT_EQ(IniValue(ReadWholeFile(dir / "tesmira5.ini"), "T5"), "0 10 0  0.3 1.2 0 0,Mill");

  // The later tools move down by one: T2 becomes T1, and Mill goes from T5 to T4. The count drops
  // from 5 to 4 and no T5 line may remain.
  ProcessResult remove = Tools(dir.path(), {"remove", "1"});
  ASSERT_EQ(remove.status, 0) << remove.err;
  ini = ReadWholeFile(dir / "tesmira5.ini");
  EXPECT_EQ(IniValue(ini, "Tools"), "4");
  EXPECT_EQ(IniValue(ini, "T1"), "0 11 2  1.27 0.635 0 90,V-Bit 90 1/2");
  EXPECT_EQ(IniValue(ini, "T4"), "0 10 0  0.3 1.2 0 0,Mill");
  EXPECT_EQ(ini.find("\nT5="), std::string::npos);
  EXPECT_EQ(IniValue(ini, "CurrentTool"), "0");  // the current tool was removed
  ProcessResult list = Tools(dir.path(), {"list"});
  EXPECT_NE(list.out.find("   4  End Mill"), std::string::npos) << list.out;
}

TEST(ToolsCommand, RefusalsSayWhyAndChangeNothing) {
  TempDir dir;
  CopyTree(ExampleBase(), dir.path());
  const std::string before = ReadWholeFile(dir / "tesmira5.ini");
  // Status 1 stands for a tool the library does not have, 2 for words or values that are not
  // accepted. As a depth, -1 must reach the DEPTH check and not be taken for an option. nan needs
  // its own refusal because every ordered comparison with it is false.
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* message;
  } cases[] = {
      {{"show", "4"}, 1, "tesout: no tool 4 in the library (3 tools)"},
      {{"show", "x"}, 1, "tesout: no tool x in the library (3 tools)"},
      {{"remove", "0"}, 1, "tesout: no tool 0 in the library (3 tools)"},
      {{"width", "1", "deep"}, 2, "tesout: DEPTH must be a number from 0 to 1000.00 mm"},
      {{"passes", "1", "-1"}, 2, "tesout: DEPTH must be a number from 0 to 1000.00 mm"},
      {{"add", "A", "9", "1", "1", "0", "0"}, 2, "tesout: TYPE must be 10 to 17"},
      {{"add", "A", "11", "1", "1", "0", "200"}, 2, "tesout: H2 must be 5 to 160 degrees"},
      {{"add", "A", "10", "0", "1", "0", "0"}, 2, "tesout: D1 must be from 0.01 mm to 100.00 mm"},
      {{"add", "A", "10", "nan", "1", "0", "0"}, 2, "tesout: D1 is not a number"},
      {{"add", "A", "10", "1", "1", "0", "0", "--turret", "-1"}, 2, "tesout: --turret needs a number from 0 to 32000"},
      {{"cut"}, 2, "tesout: unknown tools command cut"},
      {{"list", "extra"}, 2, "tesout: tools list takes 0 operands"},
  };
  for (const Case& c : cases) {
    ProcessResult r = Tools(dir.path(), c.words);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, c.status) << c.message;
    std::vector<std::string> lines = MessageLines(r.err);
    ASSERT_FALSE(lines.empty()) << c.message;
    EXPECT_EQ(lines[0], c.message);
  }
  // Compared once after the loop, so a write by any of the refused commands shows here.
  EXPECT_EQ(ReadWholeFile(dir / "tesmira5.ini"), before);
  ProcessResult none = RunTesout({"tools", "--base", dir / "missing", "list"});
  EXPECT_EQ(none.status, 1);
}

TEST(ToolsCommand, AMalformedLibraryIsListedWithOneNoticeEach) {
  TempDir dir;
  CopyTree(ExampleBase(), dir.path());
  // The nan makes the entry malformed. The name carries the terminal sequence that clears the
  // screen, which the listing must print as visible text.
  ASSERT_TRUE(ReplaceLineStarting(dir / "tesmira5.ini", "T2=", "T2=  0 11 2  nan 0.635 0 90,Broken\x1b[2J"));
  ProcessResult r = Tools(dir.path(), {"list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"Broken\\x1b[2J\"  (malformed)"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("entry T2 is malformed"), std::string::npos) << r.err;
  // Listing gets past the bad entry with status 0, but a command that needs the tool's dimensions
  // fails.
  EXPECT_EQ(Tools(dir.path(), {"width", "2", "1"}).status, 1);
}

}  // namespace
