// Hostile designs in every format: each is refused with one line naming the
// file, or read, within bounded memory; nothing reaches a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "pipeline/design_bounds.h"
#include "pipeline/design_source.h"
#include "support/scratch_dir.h"

namespace {

// Generates a design text per case, writes it to a file of its own, opens it as a source, makes
// that current and scans it by path. The scan must either fail with the expected text right after
// the path, or, when that text is empty, succeed with at least min_commands commands. Memory is
// measured around the reading alone, so building the text is not counted. The bytes come from a
// function, so a 100 MB text exists only while its own case writes it.
struct HostileCase {
  const char* name;
  const char* extension;
  std::function<std::string()> bytes;
  std::string error;   // what the error starts with after "<file>"; empty: the design is read
  long min_commands;   // when read
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::string Svg(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' viewBox='0 0 100 100'>" + body +
         "</svg>";
}

// Reserving the full size first avoids regrowing and copying results of 100 MB. The count must not
// be negative, since the product would become a huge unsigned size; zero gives an empty string.
std::string Repeat(const std::string& s, long n) {
  std::string out;
  out.reserve(s.size() * n);
  for (long i = 0; i < n; ++i) out += s;
  return out;
}

// Attributes of distinct names of another vocabulary (x:a0='>' ...), each
// value holding a '>'.
std::string AttributeRun(long count) {
  std::string out = " xmlns:x='urn:x'";
  for (long i = 0; i < count; ++i) out += " x:a" + std::to_string(i) + "='>'";
  return out;
}

std::string DxfLines(const std::string& entities) {
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

const long kMillion = 1000000;
const long kHundredMegabytes = 100L << 20;

const HostileCase kCases[] = {
    // SVG
    {"SvgNaN", "svg", [] { return Svg("<path d='M 0 0 L nan 5' stroke='black'/>"); }, ":1: SVG error", 0},
    // Values the parser reads are ASCII by their grammar; elsewhere any text stands.
    {"SvgNonAsciiStyleColour", "svg",
     [] { return Svg("<g style='fill:none;stroke:\xdd\x9b" "f0000'><path d='M0 0 L1 1'/></g>"); },
     ":1: SVG error: the style (stroke) value holds a character outside ASCII", 0},
    {"SvgNonAsciiStroke", "svg", [] { return Svg("<path d='M0 0 L1 1' stroke='r\xc3\xa9" "d'/>"); },
     ":1: SVG error: the stroke value holds a character outside ASCII", 0},
    {"SvgNonAsciiNamesAndFonts", "svg",
     [] { return Svg("<g id='caf\xc3\xa9' style='font-family:D\xc3\xa9j\xc3\xa0;stroke:red'><path d='M0 0 L1 1'/></g>"); },
     "", 2},
    {"SvgHugeCoordinate", "svg", [] { return Svg("<path d='M 0 0 L 1e30 0' stroke='black'/>"); },
     ": length 1e+29 cm is beyond the 100 m", 0},
    {"SvgMillionPointPath", "svg",
     [] { return Svg("<path stroke='black' d='M0 0" + Repeat(" L1 0 L0 0", kMillion / 2) + "'/>"); }, "", kMillion},
    {"Svg100MegabyteFile", "svg",
     [] { return Svg(Repeat("<path d='M0 0 L1 1' stroke='black'/>", kHundredMegabytes / 36)); },
     ": the SVG design has more than 200000 elements", 0},
    {"SvgOverTheSizeCap", "svg",
     [] { return Svg(Repeat("<path stroke='black' d='M0 0" + Repeat(" L1 0 L0 0", 1000) + "'/>", 7000)); },
     ": the SVG design is larger than 64 MiB", 0},
    {"SvgHugeComment", "svg",
     [] { return Svg("<path d='M0 0 L1 1' stroke='black'/><!--" + std::string(kHundredMegabytes, 'x') + "-->"); },
     ":1: not well-formed XML: Comment too big", 0},
    {"SvgEntityBomb", "svg",
     [] {
       std::string dtd = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a0 'lol'>";
       for (int i = 1; i < 10; ++i) {
         dtd += "<!ENTITY a" + std::to_string(i) + " '" + Repeat("&a" + std::to_string(i - 1) + ";", 10) + "'>";
       }
       return dtd + "]>" + Svg("<text>&a9;</text><path d='M0 0 L1 1' stroke='black'/>");
     },
     ":1: the document declares an entity; entity declarations are refused", 0},
    {"SvgExternalEntity", "svg",
     [] { return "<!DOCTYPE svg [<!ENTITY e SYSTEM '/etc/passwd'>]>" + Svg("<text>&e;</text>"); },
     ":1: the document declares an entity", 0},
    {"SvgExternalDtdIsNotLoaded", "svg",
     [] { return "<!DOCTYPE svg SYSTEM 'http://127.0.0.1:9/none.dtd'>" + Svg("<line x2='10' stroke='red'/>"); }, "",
     3},
    {"SvgDeeplyNestedGroups", "svg",
     [] { return Svg(Repeat("<g>", 100000) + "<line x2='1' stroke='red'/>" + Repeat("</g>", 100000)); },
     ":1: not well-formed XML: Excessive depth in document", 0},
    {"SvgNestedWithinTheDepth", "svg",
     [] { return Svg(Repeat("<g transform='translate(0.001)'>", 200) + "<line x2='1' stroke='red'/>" +
                     Repeat("</g>", 200)); },
     "", 3},
    {"SvgNotWellFormed", "svg", [] { return std::string("<svg>\n<g>\n</svg>\n"); }, ":3: not well-formed XML:", 0},
    {"SvgNotUtf8", "svg", [] { return Svg("<text>\xff\xfe</text>"); }, ":1: not well-formed XML: Input is not proper UTF-8", 0},
    {"SvgNotAnImage", "svg", [] { return std::string("<html/>"); }, ": the document is not an SVG image", 0},
    {"SvgArcOfOverflowingRadii", "svg", [] { return Svg("<path d='M0 0 A1e307,1e308 0 0 1 10 10' stroke='black'/>"); },
     ": length", 0},
    // libxml2 checks an element's attribute names in quadratic time: an
    // absurd count is refused before it parses, a stray quote in a comment
    // does not hide it, and many attributes within the cap are read.
    {"SvgHundredThousandAttributes", "svg",
     [] { return Svg("<path d='M0 0 L1 1' stroke='black'" + AttributeRun(100000) + "/>"); },
     ":1: an element has more than 1024 attributes", 0},
    {"SvgAttributesAfterAStrayQuote", "svg",
     [] { return Svg("<!-- <a \" -->\n<path d='M0 0 L1 1' stroke='black' " + AttributeRun(5000) + "/>"); },
     ":2: an element has more than 1024 attributes", 0},
    {"SvgAThousandAttributes", "svg", [] { return Svg("<path d='M0 0 L1 1' stroke='black' " + AttributeRun(1000) + "/>"); },
     "", 2},
    {"SvgEmpty", "svg", [] { return Svg(""); }, ": the design draws nothing", 0},
    // Text
    {"TextByteOrderMarkOnly", "tsd", [] { return std::string("\xEF\xBB\xBF"); }, ": the design draws nothing", 0},
    {"TextMovesAndCommentsOnly", "tsd", [] { return std::string("\xEF\xBB\xBF# nothing\nmove 1 1\npen 2\n"); },
     ": the design draws nothing", 0},
    // HPGL
    {"HpglNaN", "plt", [] { return std::string("IN;PDnan,0;"); }, ":1: \"n\" is not a two-letter instruction", 0},
    {"HpglHugeCoordinate", "plt", [] { return std::string("IN;PD1e9,0;"); }, ":1: \"e\" is not a two-letter", 0},
    {"HpglHugeNumber", "plt", [] { return std::string("IN;PD4000000000000,0;"); }, ":1: X 1e+10 cm is beyond", 0},
    {"HpglMillionPoints", "plt", [] { return "IN;PD" + Repeat("1,0,0,0,", kMillion / 2) + "0,0;"; }, "", kMillion},
    {"Hpgl100MegabyteFile", "plt", [] { return "IN;PD10,10;" + std::string(kHundredMegabytes, '\n') + "PU;"; }, "",
     1},
    {"HpglBinaryGarbage", "plt", [] { return std::string("\x7f" "ELF\x02\x01"); }, ":1: byte 0x7f where", 0},
    // DXF
    {"DxfNaN", "dxf", [] { return DxfLines("0\nLINE\n8\n0\n10\nnan\n20\n0\n11\n1\n21\n0\n"); },
     ":10: the value \"nan\" of group 10 is not a number", 0},
    // Counts dxflib allocates for at once: one that wraps 4 x count, one
    // beyond memory, one far beyond what the file holds.
    {"DxfPolylineCountThatWraps", "dxf", [] { return DxfLines("0\nLWPOLYLINE\n8\n0\n90\n1073741824\n70\n0\n10\n0\n20\n0\n"); },
     ":10: the count \"1073741824\" of group 90 of the LWPOLYLINE is more than the drawing can hold", 0},
    {"DxfPolylineCountBeyondMemory", "dxf", [] { return DxfLines("0\nLWPOLYLINE\n8\n0\n90\n2000000000\n10\n0\n20\n0\n"); },
     ":10: the count \"2000000000\" of group 90", 0},
    {"DxfPolylineCountBeyondTheFile", "dxf", [] { return DxfLines("0\nLWPOLYLINE\n8\n0\n90\n100000000\n10\n0\n20\n0\n"); },
     ":10: the count \"100000000\" of group 90 of the LWPOLYLINE is more than", 0},
    {"DxfPolylineNegativeCount", "dxf", [] { return DxfLines("0\nLWPOLYLINE\n8\n0\n90\n-4\n10\n0\n20\n0\n"); },
     ":10: the count \"-4\" of group 90 of the LWPOLYLINE is not a count", 0},
    {"DxfSplineKnotCount", "dxf", [] { return DxfLines("0\nSPLINE\n8\n0\n71\n3\n72\n1073741824\n"); },
     ":12: the count \"1073741824\" of group 72 of the SPLINE", 0},
    {"DxfSplineControlPointCount", "dxf", [] { return DxfLines("0\nSPLINE\n8\n0\n71\n3\n73\n99999999999\n"); },
     ":12: the count \"99999999999\" of group 73 of the SPLINE", 0},
    {"DxfSplineFitPointCount", "dxf", [] { return DxfLines("0\nSPLINE\n8\n0\n71\n3\n74\n715827883\n"); },
     ":12: the count \"715827883\" of group 74 of the SPLINE", 0},
    {"DxfLeaderVertexCount", "dxf", [] { return DxfLines("0\nLEADER\n8\n0\n76\n1431655766\n"); },
     ":10: the count \"1431655766\" of group 76 of the LEADER", 0},
    // dxflib reads lines of at most 1023 characters: a longer text value is
    // cut (the drawing is read), a longer number is refused.
    {"DxfTextValueLongerThanTheParserReads", "dxf",
     [] {
       return DxfLines("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n1\n" + std::string(1100, 'x') +
                       "\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n");
     },
     "", 2},
    {"DxfLayerNameAtTheParserLimit", "dxf",
     [] { return DxfLines("0\nLINE\n8\n" + std::string(1023, 'L') + "\n10\n0\n20\n0\n11\n1\n21\n0\n"); }, "", 2},
    {"DxfCommentOfCarriageReturnLines", "dxf",
     [] { return DxfLines("999\r\n" + std::string(1023, 'c') + "\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n0\r\n"); },
     "", 2},
    {"DxfNumberLongerThanTheParserReads", "dxf",
     [] { return DxfLines("0\nLINE\n8\n0\n10\n0." + std::string(1100, '0') + "\n20\n0\n11\n1\n21\n0\n"); },
     ":10: the value of group 10 is longer than 1023 characters", 0},
    // Radii that overflow once scaled.
    {"DxfEllipseOfHugeRatio", "dxf",
     [] { return DxfLines("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n40\n1e300\n41\n0\n42\n6.283185307179586\n"); },
     ":5: length", 0},
    {"DxfMillionPointPolyline", "dxf",
     [] { return DxfLines("0\nLWPOLYLINE\n8\n0\n90\n1000000\n70\n0\n" + Repeat("10\n1\n20\n0\n10\n0\n20\n0\n", kMillion / 2)); },
     "", kMillion},
    {"Dxf100MegabyteFile", "dxf",
     [] { return DxfLines("999\n" + Repeat(std::string(1000, 'x') + "\n999\n", kHundredMegabytes / 1004) + "x\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"); },
     "", 2},
    {"DxfInsertsWithinInserts", "dxf",
     [] {
       std::string blocks = "0\nSECTION\n2\nBLOCKS\n";
       // Each block inserts the one before ten times: 10^12 lines if expanded.
       blocks += "0\nBLOCK\n8\n0\n2\nb0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
       for (int i = 1; i <= 12; ++i) {
         blocks += "0\nBLOCK\n8\n0\n2\nb" + std::to_string(i) + "\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nb" +
                   std::to_string(i - 1) + "\n10\n0\n20\n0\n70\n10\n71\n1\n44\n1\n0\nENDBLK\n";
       }
       blocks += "0\nENDSEC\n";
       return blocks + DxfLines("0\nINSERT\n8\n0\n2\nb12\n10\n0\n20\n0\n");
     },
     ":15: the design has more than 4000000 commands", 0},
    {"DxfInsertsOfEmptyBlocks", "dxf",
     [] {
       std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nb0\n10\n0\n20\n0\n0\nENDBLK\n";
       // 1000 copies of 1000 copies of ... of a block that draws nothing.
       for (int i = 1; i <= 8; ++i) {
         blocks += "0\nBLOCK\n8\n0\n2\nb" + std::to_string(i) + "\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nb" +
                   std::to_string(i - 1) + "\n10\n0\n20\n0\n70\n1000\n71\n1\n44\n1\n0\nENDBLK\n";
       }
       blocks += "0\nENDSEC\n";
       return blocks + DxfLines("0\nINSERT\n8\n0\n2\nb8\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n");
     },
     ":27: the drawing's inserts give more than 20000000 entities", 0},
    {"DxfSplineOfManyControlPoints", "dxf",
     [] {
       const int n = 200000;
       std::string spline = "0\nSPLINE\n8\n0\n71\n3\n72\n" + std::to_string(n + 4) + "\n73\n" + std::to_string(n) + "\n";
       for (int i = 0; i < n + 4; ++i) spline += "40\n" + std::to_string(std::clamp(i - 3, 0, n - 3)) + "\n";
       for (int i = 0; i < n; ++i) spline += "10\n" + std::to_string(i % 7) + "\n20\n" + std::to_string(i % 5) + "\n";
       return DxfLines(spline);
     },
     "", 100000},
};

// A line of /proc/self/status in MiB (VmRSS, VmHWM); -1 when unknown.
double StatusMegabytes(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  double kib = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    // The key includes its colon, and the extra one skips the tab after it; atof then stops at the
    // unit. Without a matching line kib stays negative, which the test's check for resident > 0
    // turns down.
    if (std::strncmp(line, key, std::strlen(key)) == 0) kib = std::atof(line + std::strlen(key) + 1);
  }
  std::fclose(f);
  return kib / 1024;
}

// Starts the high-water mark of resident memory again from what is resident.
bool ResetPeak() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (f == nullptr) return false;
  bool ok = std::fputs("5", f) >= 0;
  // The text may sit in the stdio buffer until fclose writes it, so a refusal by the kernel can
  // show up only here. fclose stands first so that it runs even when fputs failed.
  return std::fclose(f) == 0 && ok;
}

class HostileDesign : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileDesign, IsRefusedOrReadWithinBounds) {
  const HostileCase& c = GetParam();
  ScratchDir dir;
  const std::string path = dir / (std::string("design.") + c.extension);
  ASSERT_TRUE(WriteWholeFile(path, c.bytes()));
  bool peak_reset = ResetPeak();
  double resident = StatusMegabytes("VmRSS:");
  DesignSource source;
  std::string error;
  ASSERT_TRUE(source.Open(path, &error)) << error;
  source.MakeCurrent();
  DesignBounds bounds;
  bool ok = ScanDesign(path, &bounds, &error);
  if (c.error.empty()) {
    EXPECT_TRUE(ok) << error;
    EXPECT_GE(bounds.commands, c.min_commands);
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.substr(0, path.size() + c.error.size()), path + c.error);
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
  // Every case, the million-point ones included, needs well under half a
  // GiB more than was resident before it (not measured under the address
  // sanitizer, which keeps freed memory aside).
#ifndef __SANITIZE_ADDRESS__
  if (peak_reset && resident > 0) {
    EXPECT_LT(StatusMegabytes("VmHWM:") - resident, 512) << "MiB";
  }
#else
  (void)peak_reset;
  (void)resident;
#endif
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, HostileDesign, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
