// The DXF reader's own group reader against dxflib's: every example and
// test drawing, drawings with dxflib's quirks, and a few hundred damaged
// copies of them give the same commands, notice and error from both, field
// for field (so the same job output).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pipeline/formats/dxf_reader.h"
#include "support/e2e_process.h"

namespace {

// What a reading gives, as text that differs when any bit of it does.
std::string Reading(const std::string& path, bool dxflib) {
  DxfReader::ReadWithDxflib(dxflib);
  DxfReader reader;
  std::string out = reader.Open(path) ? "" : "refused: ";
  DesignCommand c;
  while (reader.Next(&c)) {
    double v[] = {c.x, c.y, c.z, c.cx, c.cy, c.start_x, c.start_y};
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d:", static_cast<int>(c.op), c.clockwise ? 1 : 0, c.number);
    out += text;
    for (double d : v) {
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      out += " " + std::to_string(bits);
    }
    out += "\n";
  }
  DxfReader::ReadWithDxflib(false);
  return out + "error: " + reader.error() + "\nnotice: " + reader.notice() + "\n";
}

void ExpectSameReading(const std::string& path, const std::string& what) {
  const std::string ours = Reading(path, false), theirs = Reading(path, true);
  EXPECT_EQ(ours, theirs) << what;
}

std::vector<std::string> DrawingFiles() {
  std::vector<std::string> files;
  for (const char* dir : {"examples/base/designs", "tests/apps/fuzz/dxf_corpus"}) {
    for (const auto& e : std::filesystem::directory_iterator(SourcePath(dir))) {
      if (e.path().extension() == ".dxf") files.push_back(e.path().string());
    }
  }
  return files;
}

// Group code and value lines from "code value" pairs separated by '|'.
std::string Groups(const std::string& pairs) {
  std::string out;
  std::size_t at = 0;
  while (at <= pairs.size()) {
    std::size_t end = pairs.find('|', at);
    std::string pair = pairs.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::size_t space = pair.find(' ');
    out += pair.substr(0, space) + "\n" + (space == std::string::npos ? "" : pair.substr(space + 1)) + "\n";
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

}  // namespace

TEST(DxfGroupReader, ReadsTheExampleAndTestDrawingsAsDxflib) {
  const std::vector<std::string> files = DrawingFiles();
  ASSERT_GE(files.size(), 5u);
  for (const std::string& file : files) ExpectSameReading(file, file);
}

// dxflib's ways, each in a drawing of its own.
TEST(DxfGroupReader, KeepsDxflibsWays) {
  const std::string head = "0 SECTION|2 HEADER|9 $INSUNITS|70   4  |9 $NAME|1   a b  |0 ENDSEC|0 SECTION|2 ENTITIES|";
  const char* const cases[] = {
      // Values keep their blanks (a layer "  L1 "), only the line end goes;
      // "  LINE" is no entity; group 9 starts one as group 0 does.
      "0 LINE|8   L1 |10   1.5 |20 2|11 3|21 4|0   LINE|8 L2|10 1|0 LINE |9 LINE|8 Q| 10 |3|11 4|21 4",
      // LWPOLYLINE without a count, with more vertices than its count, a
      // bulge before the count, and one that fills the arrays of the last.
      "0 LWPOLYLINE|10 1|20 1|10 2|20 2|0 LWPOLYLINE|90 2|10 5|20 5|10 6|20 6|42 0.5|10 7|20 8|"
      "0 LWPOLYLINE|42 0.3|90 3|42 0.7|10 7|20 7|10 9|20 1|0 LWPOLYLINE|70 1|10 4|20 4|10 9|20 9",
      // SPLINE with knots, weights and fit points; then one without counts.
      "0 SPLINE|71 2|72 6|73 3|74 1|40 0|40 0|40 0|40 1|40 1|40 1|10 1|20 2|10 3|20 4|41 0.5|10 5|20 1|11 9|21 9|"
      "0 SPLINE|71 3|10 2|20 2|40 4|0 SPLINE|74 3|11 0|21 0|11 5|21 5|11 10|21 0",
      // Old-style POLYLINE with a mesh face vertex, ended by SEQEND and by
      // another entity.
      "0 POLYLINE|70 1|0 VERTEX|10 1|20 2|42 0.5|0 VERTEX|70 128|10 9|0 VERTEX|10 5|20 5|0 SEQEND|"
      "0 POLYLINE|0 VERTEX|10 0|20 0|0 VERTEX|10 3|20 0|0 CIRCLE|10 1|20 1|40 1",
      // Entities not drawn, dimensions of every type, extended data, comments.
      "0 TEXT|0 MTEXT|0 ARCALIGNEDTEXT|0 ATTRIB|0 ATTDEF|0 HATCH|91 1|92 2|72 1|0 IMAGE|0 SOLID|0 TRACE|0 3DFACE|"
      "0 LEADER|76 2|10 0|20 0|0 POINT|0 XLINE|0 RAY|0 VIEWPORT|0 DIMENSION|70 0|0 DIMENSION|70 2|0 DIMENSION|70 7|"
      "0 DIMENSION|70 33|0 ARC|999 a comment|10 1|20 1|40 2|50 10|51 80|1001 APP|1000 x|1040 2|0 ELLIPSE|10 0|20 0|"
      "11 3|21 0|40 0.5",
      // Blocks, inserts with and without their defaults, a block without a
      // name, mirrored extrusions.
      "0 BLOCK|2 B|10 1|20 1|0 LINE|10 1|20 1|11 2|21 1|0 ENDBLK|0 BLOCK|0 LINE|10 5|20 5|11 6|21 6|0 ENDBLK|"
      "0 INSERT|2 B|10 10|20 0|0 INSERT|2 B|10 0|20 10|41 2|42 -1|50 30|70 2|71 3|44 5|45 4|0 INSERT|10 3|"
      "0 ARC|10 5|20 5|40 1|50 0|51 90|210 0|220 0|230 -1|0 CIRCLE|10 2|20 2|40 1|230 -1|0 LWPOLYLINE|90 2|"
      "10 0|20 0|10 3|20 1|230 -1",
      // A setting whose first group is not its number.
      "0 LINE|10 0|20 0|11 1|21 1|9 $INSUNITS|71 1|0 LINE|10 0|20 0|11 1|21 1",
  };
  TempDir dir;
  int n = 0;
  for (const char* c : cases) {
    const std::string path = dir / ("case" + std::to_string(n++) + ".dxf");
    WriteWholeFile(path, Groups(head + c + "|0 ENDSEC|0 EOF"));
    ExpectSameReading(path, c);
  }
  // Line ends of two bytes, and a drawing cut off after a group code.
  std::string crlf = Groups(head + "0 LINE|8 A|10 0|20 0|11 4|21 3|0 ENDSEC|0 EOF");
  for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
  WriteWholeFile(dir / "crlf.dxf", crlf);
  ExpectSameReading(dir / "crlf.dxf", "CR LF");
  WriteWholeFile(dir / "cut.dxf", Groups(head + "0 LINE|10 0|20 0|11 4|21 3|0").substr(0, Groups(head).size() + 24));
  ExpectSameReading(dir / "cut.dxf", "cut off");
}

// Damaged copies: bytes changed, lines dropped or repeated, at places from
// a fixed sequence.
TEST(DxfGroupReader, ReadsDamagedDrawingsAsDxflib) {
  TempDir dir;
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  const char kBytes[] = "0123456789-.+ \n\rAEX$,";
  for (const std::string& file : DrawingFiles()) {
    const std::string original = ReadWholeFile(file);
    for (int round = 0; round < 60; ++round) {
      std::string damaged = original;
      for (int k = 0; k < 1 + round % 4; ++k) {
        std::size_t at = next() % damaged.size();
        switch (next() % 3) {
          case 0: damaged[at] = kBytes[next() % (sizeof kBytes - 1)]; break;
          case 1: damaged.erase(at, damaged.find('\n', at) - at + 1); break;
          default: {
            std::size_t start = damaged.rfind('\n', at);
            start = start == std::string::npos ? 0 : start + 1;
            std::size_t end = damaged.find('\n', at);
            if (end != std::string::npos) damaged.insert(start, damaged.substr(start, end - start + 1));
          }
        }
        if (damaged.empty()) damaged = "0\n";
      }
      const std::string path = dir / "damaged.dxf";
      WriteWholeFile(path, damaged);
      ExpectSameReading(path, file + " round " + std::to_string(round));
      if (HasFailure()) return;
    }
  }
}
