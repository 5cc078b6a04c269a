// tesout plot on designs from other programs (SVG, DXF, HPGL), run as a
// separate process: whole outputs against reviewed golden files, the format
// chosen by extension, content or --format, and bad designs refused before
// anything is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"

namespace {

// Plots designs in SVG, DXF, HPGL and the program's own text format through a separate tesout
// process and checks status, messages and output bytes. The example drawings go through a table of
// these cases, each compared with a stored golden file. The other tests write small designs into a
// temporary directory, either to compare the outputs of different formats or to see what is
// refused or skipped. A bad design ends with status 1 and no output, a wrong option with status 2.
struct FormatGoldenCase {
  const char* name;
  const char* design;  // below the source tree
  int device;
  const char* golden;
  std::vector<std::string> must_hold;  // whatever the golden says
};

// Shows the case name in GoogleTest's failure messages.
void PrintTo(const FormatGoldenCase& c, std::ostream* os) { *os << c.name; }

// Each drawing runs on two devices, so a fault in reading it tends to show in both outputs and a
// fault in a device's output in just one.
const FormatGoldenCase kGoldenCases[] = {
    {"SignSvgOnCutter", "examples/base/designs/sign.svg", 0, "sign_svg_cutter.plt", {"IN;", "FS80;", "PD"}},
    {"SignSvgOnPenPlotter", "examples/base/designs/sign.svg", 3, "sign_svg_pen_plotter.plt", {"SP1;\nPD;\n"}},
    // The router gets the circles' and bulges' arcs as arcs.
    {"PlaqueDxfOnRouter", "examples/base/designs/plaque.dxf", 1, "plaque_dxf_router.nc", {"G3 X", "M30"}},
    {"PlaqueDxfOnCutter", "examples/base/designs/plaque.dxf", 0, "plaque_dxf_cutter.plt", {"IN;", "PD"}},
};

class FormatGolden : public ::testing::TestWithParam<FormatGoldenCase> {};

TEST_P(FormatGolden, WholeOutputMatches) {
  const FormatGoldenCase& c = GetParam();
  TempDir dir;
  const std::string output = dir / "out";
  ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--output", output, "--device",
                               std::to_string(c.device), SourcePath(c.design)});
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  // The list must match as a whole, so a notice about skipped parts would fail the test too.
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: output written to " + output});
  const std::string bytes = ReadWholeFile(output);
  // Checked apart from the golden file, so that a golden renewed from a wrong output still fails
  // when one of these texts is gone.
  for (const std::string& text : c.must_hold) EXPECT_NE(bytes.find(text), std::string::npos) << text;
  EXPECT_TRUE(MatchesGolden(c.golden, bytes));
}

INSTANTIATE_TEST_SUITE_P(ExampleBase, FormatGolden, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<FormatGoldenCase>& info) { return info.param.name; });

// The same drawing in three formats gives the same output.
TEST(DesignFormats, SameSquareInEveryFormatGivesTheSameCommands) {
  TempDir dir;
  struct Design {
    std::string name, bytes;
    std::vector<std::string> options;
  } designs[] = {
      {"square.tsd", "units mm\nmove 0 0\nline 100 0\nline 100 100\nline 0 100\nline 0 0\n", {}},
      {"square.svg",
       "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' viewBox='0 0 100 100'>"
       "<rect width='100' height='100' fill='none' stroke='black'/></svg>",
       {}},
      {"square.plt", "IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;", {}},
      {"square-hpgl.txt", "IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;", {"--format", "hpgl"}},
      {"square.dxf",
       "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n"
       "20\n10\n0\nENDSEC\n0\nEOF\n",
       {"--units", "cm"}},
  };
  std::string first;
  for (const Design& d : designs) {
    SCOPED_TRACE(d.name);
    WriteWholeFile(dir / d.name, d.bytes);
    std::vector<std::string> args{"plot", "--base", ExampleBase(), "--device", "3", "--output", dir / "out"};
    args.insert(args.end(), d.options.begin(), d.options.end());
    args.push_back(dir / d.name);
    ProcessResult r = RunTesout(args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bytes = ReadWholeFile(dir / "out");
    // The first entry sets the reference for the rest, so the text design has to stay at the top
    // of the table; the SVG could not take its place, as it starts from another corner.
    if (first.empty()) first = bytes;
    // The SVG's y turns up: its square is drawn from another corner.
    if (d.name != "square.svg") {
      EXPECT_EQ(bytes, first);
    }
    // The corner at 100 mm, in units of 0.025 mm. It is on the square whatever the starting
    // corner, so this holds for the SVG too.
    EXPECT_NE(bytes.find("PA4000,4000;"), std::string::npos) << bytes;
  }
}

// An SVG longer than the cutter's media goes out in tiles like any design.
TEST(DesignFormats, LongSvgGoesOutInTiles) {
  TempDir dir;
  const std::string path = dir / "banner.svg";
  WriteWholeFile(path, "<svg xmlns='http://www.w3.org/2000/svg' width='150cm' height='10cm' viewBox='0 0 150 10'>"
                       "<rect width='150' height='10' fill='none' stroke='black'/></svg>");
  ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--device", "0", "--output", dir / "out", path});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = ReadWholeFile(dir / "out");
  std::size_t advances = 0;
  // Counts the page advances; the search goes on one character after each hit, so none is counted
  // twice.
  for (std::size_t at = bytes.find("PG;"); at != std::string::npos; at = bytes.find("PG;", at + 1)) ++advances;
  EXPECT_GE(advances, 2u) << bytes;
}

TEST(DesignFormats, BadDesignsAreRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  struct Case {
    std::string name, bytes;
    std::vector<std::string> options;
    std::string message;  // after "tesout: <path>"
  } cases[] = {
      {"bad.svg", "<svg>\n<g>\n</svg>\n", {}, ":3: not well-formed XML: "},
      {"bomb.svg", "<!DOCTYPE svg [<!ENTITY a 'aaaa'>]><svg xmlns='http://www.w3.org/2000/svg'>&a;</svg>", {},
       ":1: the document declares an entity; entity declarations are refused"},
      {"empty.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", {}, ": the design draws nothing"},
      {"text.svg", "<svg xmlns='http://www.w3.org/2000/svg'><text x='5' y='20'>SALE</text></svg>", {},
       ": the design draws nothing (it holds only text, images, clip paths or uses of no element, which are not cut: "
       "convert text to paths first)"},
      {"bad.dxf", "0\nSECTION\nx\n", {}, ":3: \"x\" is not a DXF group code"},
      {"bad.plt", "IN;PD1,*;", {}, ":1: byte 0x2a in the parameters of PD (byte 7)"},
      {"svg-as-hpgl.svg", "<svg/>", {"--format", "hpgl"}, ":1: byte 0x3c where an instruction was expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    WriteWholeFile(path, c.bytes);
    std::vector<std::string> args{"plot", "--base", ExampleBase(), "--output", dir / "out"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(path);
    ProcessResult r = RunTesout(args);
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines = MessageLines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].substr(0, 8 + path.size() + c.message.size()), "tesout: " + path + c.message);
    EXPECT_FALSE(FileExists(dir / "out"));
  }
}

// Two text elements give one notice with a count, printed before the line about the output. The
// red line keeps the design from drawing nothing, which would be refused.
TEST(DesignFormats, SkippedPartsAreNamedInOneNotice) {
  TempDir dir;
  const std::string path = dir / "with-text.svg";
  WriteWholeFile(path, "<svg xmlns='http://www.w3.org/2000/svg' width='10mm' height='10mm' viewBox='0 0 10 10'>"
                       "<text>SALE</text><text>NOW</text><line x2='10' stroke='red'/></svg>");
  ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--output", dir / "out", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(MessageLines(r.err),
            (std::vector<std::string>{"tesout: " + path +
                                          ": skipped 2 text, image, clip path or use elements (convert text to paths first)",
                                      "tesout: output written to " + (dir / "out")}));
}

// The design "x" need not exist: status 2 and not 1 shows that the option values are judged before
// the design is opened.
TEST(DesignFormats, UsageErrorsOfTheFormatOptions) {
  for (std::vector<std::string> args : {std::vector<std::string>{"plot", "--format", "pdf", "x"},
                                        std::vector<std::string>{"plot", "--units", "furlong", "x"},
                                        std::vector<std::string>{"plot", "--hpgl-units", "0", "x"}}) {
    ProcessResult r = RunTesout(args);
    EXPECT_EQ(r.status, 2) << args[1];
  }
}

}  // namespace
