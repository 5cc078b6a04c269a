// Display forms of texts: the marker, the language's catalog, and the
// refusal of translations whose printf conversions differ from the source.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "host/substitute/catalog.h"
#include "host/substitute/printf_check.h"
#include "host/substitute/substitute_host.h"
#include "support/scratch_dir.h"

namespace {

using substitute::Catalog;
using substitute::ConversionKinds;
using substitute::SameConversions;

// The list names the arguments a format consumes, in order. "%%" consumes none, while '*' takes an
// int of its own, so "%*d" gives two. An empty list means no conversions; nullopt means the text
// has one that is not accepted.
TEST(PrintfCheck, ConversionKinds) {
  using Kinds = std::vector<std::string>;
  struct Case {
    const char* text;
    std::optional<Kinds> kinds;
  } cases[] = {
      {"no conversions", Kinds{}},
      {"100%% done", Kinds{}},
      {"Error Opening Port: %d", Kinds{"int"}},
      {"%-8.3f mm and %s", Kinds{"double", "string"}},
      {"%*d", Kinds{"int", "int"}},
      {"%.*s", Kinds{"int", "string"}},
      {"%ld %lu %c %x %i", Kinds{"l int", "l unsigned", "char", "unsigned", "int"}},
      {"%n", std::nullopt},
      {"%1$d", std::nullopt},
      {"ends in %", std::nullopt},
      {"%y", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ConversionKinds(c.text), c.kinds) << c.text;
}

// printf takes its arguments by position, so a translation must consume the same kinds in the same
// order. Both "%d" and "%i" take an int and may replace each other.
TEST(PrintfCheck, SameConversions) {
  struct Case {
    const char* source;
    const char* translation;
    bool same;
  } cases[] = {
      {"Port %d", "Anschluss %d", true},
      {"Port %d", "Anschluss %5d", true},        // width does not change the argument
      {"Port %d", "Anschluss %i", true},
      {"Port %d", "Anschluss %s", false},         // would read an int as a pointer
      {"Port %d", "Anschluss", false},
      {"Port", "Anschluss %d", false},
      {"%s at %d", "%d bei %s", false},           // order matters
      {"100%% done", "100%% fertig", true},
      {"Port %d", "Anschluss %d %n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameConversions(c.source, c.translation), c.same) << c.translation;
}

TEST(CatalogText, EntriesAndEscapes) {
  Catalog catalog(
      "# a comment\tis not an entry\n"
      "Paused\tAngehalten\n"
      "Two\\nlines\tZwei\\nZeilen\\tmit Tab\r\n"
      "Back\\\\slash\tRück\\\\strich\n"
      "no tab here\n"
      "\n"
      "Paused\tsecond entry loses\n"
      "Unknown \\q escape\tbleibt \\q\n");
  // The four are "Paused", "Two\nlines", "Back\slash" and the one with the unknown escape, which
  // keeps its backslash. The comment has a tab but does not count, and neither do the line without
  // a tab, the empty line and the repeated key.
  EXPECT_EQ(catalog.size(), 4u);
  EXPECT_EQ(catalog.Find("Paused").value_or(""), "Angehalten");
  EXPECT_EQ(catalog.Find("Two\nlines").value_or(""), "Zwei\nZeilen\tmit Tab");
  EXPECT_EQ(catalog.Find("Back\\slash").value_or(""), "Rück\\strich");
  EXPECT_EQ(catalog.Find("Unknown \\q escape").value_or(""), "bleibt \\q");
  EXPECT_FALSE(catalog.Find("no tab here"));
}

// The German entry for "Port %d busy" uses %s on purpose, to give the lookup a translation it must
// turn down.
class Translation : public ::testing::Test {
 protected:
  void SetUp() override {
    base.Write("tesmira5.ini", "[Preferences]\nLanguage=Deutsch\n");
    base.Write("lang/Deutsch.cat",
               "Paused\tAngehalten\n"
               "Error Opening Port: %d\tFehler beim Öffnen des Anschlusses: %d\n"
               "Port %d busy\tAnschluss %s belegt\n"
               "Cut\tSchneiden\n");
    base.Write("lang/Francais.cat", "Paused\tEn pause\n");
    ASSERT_EQ(TesHostOpen(base.path().c_str()), 1);
  }
  void TearDown() override { TesHostClose(); }

  // The result is copied into a std::string before the local buffer goes out of scope.
  std::string Shown(const char* text) {
    char buffer[256];
    return host::TString(text, buffer, sizeof buffer);
  }

  ScratchDir base;
};

// The marker counts only at the very start of a text, and it is removed even when no translation
// is found.
TEST_F(Translation, MarkedTextsAreLookedUp) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"(*v*)Paused", "Angehalten"},
      {"Paused", "Paused"},  // unmarked texts stand
      {"(*v*)Error Opening Port: %d", "Fehler beim Öffnen des Anschlusses: %d"},
      {"(*v*)Port %d busy", "Port %d busy"},  // conversions differ: the source is used
      {"(*v*)Not in the catalog", "Not in the catalog"},
      {"(*v*)", ""},
      {"x(*v*)Paused", "x(*v*)Paused"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.text), c.shown) << c.text;
  char ini[64];
  host::TStringforINI("(*v*)Cut", ini, sizeof ini);
  EXPECT_STREQ(ini, "Schneiden");
  // Six bytes hold five characters and the NUL, hence "Angeh".
  char small[6];
  EXPECT_STREQ(host::TString("(*v*)Paused", small, sizeof small), "Angeh");
}

TEST_F(Translation, TheLanguageSettingAndCatalogChangesApply) {
  host::WriteStringHarlund("Preferences", "Language", "Francais");
  EXPECT_EQ(Shown("(*v*)Paused"), "En pause");
  // Both French texts take 8 bytes in UTF-8, so the file keeps its size and the change must be
  // noticed in another way.
  base.Write("lang/Francais.cat", "Paused\tArrêté\n");
  EXPECT_EQ(Shown("(*v*)Paused"), "Arrêté");
  // "../lang/Deutsch" would lead to a catalog that exists, so getting the source text back shows
  // the name itself is refused.
  const char* unusable[] = {"", "../lang/Deutsch", "Missing", ".hidden"};
  for (const char* language : unusable) {
    host::WriteStringHarlund("Preferences", "Language", language);
    EXPECT_EQ(Shown("(*v*)Paused"), "Paused") << language;
  }
}

}  // namespace
