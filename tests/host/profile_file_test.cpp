// Profile text semantics: reads, integer parsing, truncation and edits that
// keep the rest of the file.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "host/substitute/profile_file.h"

namespace {

using substitute::CopyToBuffer;
using substitute::ProfileFile;

// The trailing blanks after "Test Cutter", the tab before "Indented" and the repeated names are
// all part of what is tested. "Dup" comes twice in one section and [setup] comes back at the end,
// so moving either pair changes which one counts as the first.
const char* const kSample =
    "; settings of a test device\n"
    "[Setup]\n"
    "plottername = Test Cutter  \n"
    "Quoted=\"  padded  \"\n"
    "HalfQuoted=\"open\n"
    "Empty=\n"
    "Template=PU%d,%d;PD;\n"
    "Equals=a=b\n"
    "Dup=first\n"
    "dup=second\n"
    "\n"
    "[generic]\n"
    "\tIndented = yes\n"
    "; Commented=1\n"
    "Number=12abc\n"
    "Minus= -5\n"
    "Plus= +7\n"
    "Word=abc\n"
    "Huge=99999999999\n"
    "QuotedNumber=\"42\"\n"
    "[ Spaced ]\n"
    "k=v\n"
    "[setup]\n"
    "Later=second section of the same name\n";

// All rows read the same parsed file, so the lookups must give these answers in any order. A null
// expected text means Find must report nothing, which differs from "Empty", where the key exists
// and its value is "".
TEST(ProfileRead, StringsFollowTheProfileRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // nullptr: missing
  } cases[] = {
      {"Setup", "plottername", "Test Cutter"},
      {"SETUP", "PLOTTERNAME", "Test Cutter"},  // names ignore case
      {"setup", "PlotterName", "Test Cutter"},
      {"Setup", "Quoted", "  padded  "},        // quotes keep inner blanks
      {"Setup", "HalfQuoted", "\"open"},        // only a pair is removed
      {"Setup", "Empty", ""},
      {"Setup", "Template", "PU%d,%d;PD;"},     // ';' in a value is not a comment
      {"Setup", "Equals", "a=b"},
      {"Setup", "Dup", "first"},                // first key of a name wins
      {"Setup", "Later", nullptr},              // first section of a name wins
      {"Generic", "Indented", "yes"},
      {"Generic", "Commented", nullptr},
      {"Spaced", "k", "v"},
      {"Setup", "Missing", nullptr},
      {"NoSuchSection", "plottername", nullptr},
      {"Setup", "", nullptr},
  };
  ProfileFile file(kSample);
  for (const Case& c : cases) {
    std::optional<std::string> value = file.Find(c.section, c.key);
    if (c.expected == nullptr) {
      EXPECT_FALSE(value.has_value()) << c.section << "/" << c.key;
    } else {
      // value_or turns an absent value into a visible mismatch; reading an empty optional directly
      // would be undefined.
      EXPECT_EQ(value.value_or("<missing>"), c.expected) << c.section << "/" << c.key;
    }
  }
  EXPECT_EQ(file.GetString("Setup", "Missing", "fallback"), "fallback");
}

// Parsing stops at the first character that is not part of the number, so "12abc" gives 12. "abc"
// has no leading digits and gives 0, not the default. 99999999999 does not fit an int and is held
// at 2147483647.
TEST(ProfileRead, IntegersTakeTheLeadingSignedNumber) {
  struct Case {
    const char* key;
    int expected;
  } cases[] = {
      {"Number", 12},           {"Minus", -5},       {"Plus", 7},
      {"Word", 0},              {"Huge", 2147483647}, {"QuotedNumber", 42},
      {"Missing", 31},          // missing: the default
  };
  ProfileFile file(kSample);
  // The default of 31 equals no value stored in the sample, so it can only show up when GetInt
  // really fell back to it.
  for (const Case& c : cases) EXPECT_EQ(file.GetInt("generic", c.key, 31), c.expected) << c.key;
  EXPECT_EQ(file.GetInt("Setup", "Empty", 31), 31);  // an empty value reads as the default
}

// The size counts the terminating NUL: with size 5, four characters "Test" and the NUL fit, and
// the return value is 4. Size 1 leaves room for the NUL alone.
TEST(ProfileRead, CopiesAtMostSizeMinusOneCharacters) {
  struct Case {
    int size;
    const char* expected;
    int copied;
  } cases[] = {{12, "Test Cutter", 11}, {5, "Test", 4}, {1, "", 0}, {200, "Test Cutter", 11}};
  for (const Case& c : cases) {
    char buffer[256];
    // Filling with 'x' makes any stray write visible. The array is larger than the greatest size
    // in the table, 200, so buffer[c.size] below stays inside it.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(CopyToBuffer("Test Cutter", buffer, c.size), c.copied);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer of " << c.size;
  }
  char untouched = 'x';
  // With size 0 there is no room even for the NUL, so the byte must stay as it was.
  EXPECT_EQ(CopyToBuffer("text", &untouched, 0), 0);
  EXPECT_EQ(untouched, 'x');
}

// Each row compares the whole text after one edit, so a lost comment, blank line or line end shows
// up. A new key goes after the last entry of its section, before the blank line that separates the
// next one, and takes the line end the file uses.
TEST(ProfileWrite, EditsKeepEveryOtherLine) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"replace keeps comments and order", "; top\n[A]\nx=1\n; note\ny=2\n", "a", "X", "9",
       "; top\n[A]\nx=9\n; note\ny=2\n"},
      {"new key ends its section", "[A]\nx=1\n\n[B]\nz=3\n", "A", "new", "n",
       "[A]\nx=1\nnew=n\n\n[B]\nz=3\n"},
      {"new section at the end", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
      {"into an empty file", "", "A", "k", "v", "[A]\nk=v\n"},
      {"no final newline", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"windows line ends kept", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"windows line ends, no final one", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"mixed line ends kept line by line", "[A]\r\nx=1\n\r\r\ny=1\n", "A", "x", "2", "[A]\r\nx=2\n\r\r\ny=1\n"},
      {"indented key keeps its spelling", "[A]\n  Key = old\n", "A", "KEY", "new", "[A]\n  Key = new\n"},
      {"empty value", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"},
  };
  for (const Case& c : cases) {
    ProfileFile file(c.before);
    ASSERT_TRUE(file.Set(c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(file.Serialize(), c.after) << c.name;
    // Parsing the written text again proves that the new value can be read back, not just that the
    // bytes look right.
    EXPECT_EQ(ProfileFile(file.Serialize()).GetString(c.section, c.key, "<missing>"), c.value) << c.name;
  }
}

// Each text would be read back as something else: a line break starts a new line, ']' closes the
// header early, "k=x" splits at its first '=', and ";k" turns into a comment.
TEST(ProfileWrite, RefusesTextsThatWouldBreakTheFile) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"A", "k", "one\n[Injected]\nx=1"}, {"A", "k", "cr\rvalue"}, {"A]", "k", "v"},
      {"A", "k=x", "v"},                 {"A", ";k", "v"},        {"", "k", "v"},
      {"A", "", "v"},                    {"A\n", "k", "v"},
  };
  for (const Case& c : cases) {
    ProfileFile file("[A]\nk=old\n");
    EXPECT_FALSE(file.Set(c.section, c.key, c.value)) << c.section << "/" << c.key;
    // A refused Set must change nothing, so the old value is still there.
    EXPECT_EQ(file.Serialize(), "[A]\nk=old\n");
  }
}

// "x" and "X" are one name, so Keys lists it once, in the spelling seen first. Removing "y" takes
// out its line only; the comment above it and the duplicate "X=3" stay.
TEST(ProfileWrite, RemoveAndKeys) {
  ProfileFile file("[A]\nx=1\n; c\ny=2\nX=3\n[B]\nz=1\n");
  EXPECT_EQ(file.Keys("a"), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(file.Remove("A", "y"));
  EXPECT_FALSE(file.Remove("A", "missing"));
  EXPECT_EQ(file.Serialize(), "[A]\nx=1\n; c\nX=3\n[B]\nz=1\n");
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  text.reserve(line.size() * static_cast<std::size_t>(times));
  for (int n = 0; n < times; ++n) text += line;
  return text;
}

// A count of 3 gives k0=0, k1=1 and k2=2, so the last key of 100000 is k99999 with the value
// 99999.
std::string DistinctKeys(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) text += "k" + std::to_string(n) + "=" + std::to_string(n) + "\n";
  return text;
}

// Texts a hostile or broken file may hold: each is read as the rules say,
// written back byte for byte, and costs time and memory in proportion to it.
TEST(ProfileRead, HostileTextsReadAsTheRulesSay) {
  using namespace std::string_literals;
  // The fields are std::string because some texts hold NUL bytes, which would end a C string
  // early. The s suffix on those literals keeps the bytes after the NUL.
  struct Case {
    const char* name;
    std::string text;
    std::string section, key;
    std::optional<std::string> expected;
    std::size_t keys;  // Keys(section).size()
  } cases[] = {
      {"a 4 MB line", "[A]\nk=" + std::string(4000000, 'v') + "\n", "A", "k", std::string(4000000, 'v'), 1},
      {"NUL bytes in names and values", "[A\0B]\nk\0=1\nk=v\0w\n"s, "A\0B"s, "k", "v\0w"s, 2},
      {"NUL bytes alone", std::string(100000, '\0') + "\n[A]\nk=1\n", "A", "k", "1", 1},
      {"a key 100000 times", "[A]\n" + Repeated("k=first\n", 1) + Repeated("K=again\n", 100000), "A", "k", "first", 1},
      {"100000 distinct keys", "[A]\n" + DistinctKeys(100000), "A", "k99999", "99999", 100000},
      {"a section 100000 times", Repeated("[A]\nk=1\n", 1) + Repeated("[a]\nk=2\n", 100000), "A", "k", "1", 1},
      {"100000 sections", Repeated("[S]\n", 100000) + "[A]\nk=1\n", "A", "k", "1", 1},
      {"carriage returns only", "[A]\rk=1\r", "A", "k", std::nullopt, 0},
      {"an unclosed header", "[A\nk=1\n", "A", "k", std::nullopt, 0},
      {"1000000 empty lines", std::string(1000000, '\n') + "[A]\nk=1", "A", "k", "1", 1},
  };
  for (const Case& c : cases) {
    ProfileFile file(c.text);
    EXPECT_EQ(file.Find(c.section, c.key), c.expected) << c.name;
    EXPECT_EQ(file.Keys(c.section).size(), c.keys) << c.name;
    // EXPECT_TRUE is used since EXPECT_EQ would print both texts on failure, and these run to
    // megabytes.
    EXPECT_TRUE(file.Serialize() == c.text) << c.name << ": not written back as read";
    // The edit works on a copy. It targets section "A" even where the text has none, as with
    // "A\0B", so Set must then add a section to an odd file and still leave it readable.
    ProfileFile edited = file;
    ASSERT_TRUE(edited.Set("A", "k", "new")) << c.name;
    EXPECT_EQ(ProfileFile(edited.Serialize()).GetString("A", "k", ""), "new") << c.name;
  }
}

}  // namespace
