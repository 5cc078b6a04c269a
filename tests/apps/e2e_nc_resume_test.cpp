// tesout nc send --from N for every line N of the example router's and
// engraver's recordings: the resumed program is read back (rs274 for the
// router's G-code, the tests' reader of the engraver's dialect), travels
// only above the material, and from line N on moves exactly as the whole
// job moves from line N on: same segments at the same depths and feeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_process.h"
#include "support/engraver_reader.h"
#include "support/rs274_canon.h"

namespace {

using Moves = std::vector<MachineMove>;

bool IsMotion(const MachineMove& m) {
  return m.kind == MachineMove::kTraverse || m.kind == MachineMove::kFeed || m.kind == MachineMove::kArc;
}

// The line number rs274 prints before a canonical call ("   25 N110  ..."),
// -1 for a call of no numbered line.
long CanonLineNumber(const MachineMove& m) {
  std::stringstream words(m.source);
  std::string counter, number;
  words >> counter >> number;
  if (number.size() < 2 || number[0] != 'N' || number[1] == '.') return -1;
  return std::strtol(number.c_str() + 1, nullptr, 10);
}

std::string Describe(const MachineMove& m) {
  char text[200];
  std::snprintf(text, sizeof text, "kind %d %.4f,%.4f,%.4f > %.4f,%.4f,%.4f F%.1f (%s)", m.kind, m.from.x, m.from.y,
                m.from.z, m.to.x, m.to.y, m.to.z, m.feed, m.source.c_str());
  return text;
}

bool SameMove(const MachineMove& a, const MachineMove& b) {
  auto near = [](double p, double q) { return std::fabs(p - q) < 1e-9; };
  return a.kind == b.kind && near(a.from.x, b.from.x) && near(a.from.y, b.from.y) && near(a.from.z, b.from.z) &&
         near(a.to.x, b.to.x) && near(a.to.y, b.to.y) && near(a.to.z, b.to.z) && near(a.cx, b.cx) &&
         near(a.cy, b.cy) && a.clockwise == b.clockwise && (a.kind == MachineMove::kTraverse || near(a.feed, b.feed));
}

struct Job {
  const char* name;
  int device;
  const char* design;
  bool gcode;  // read by rs274, else by the engraver reader
};

class NcResume : public ::testing::TestWithParam<Job> {
 protected:
  NcResume() { CopyTree(ExampleBase(), base()); }
  std::string base() const { return dir_ / "base"; }
  ProcessResult Nc(std::vector<std::string> args) {
    args.insert(args.begin(), "nc");
    args.insert(args.begin() + 2, {"--base", base(), "--device", std::to_string(GetParam().device)});
    return RunTesout(args);
  }
  // The motions of a program into *motions; false with *error when the
  // reader refuses it.
  bool Read(const std::string& program, Moves* motions, std::string* error) {
    Moves moves;
    if (GetParam().gcode) {
      WriteWholeFile(dir_ / "program.nc", program);
      Rs274Run run = RunRs274(Rs274Path(), dir_ / "program.nc", dir_.path());
      if (!run.errors.empty()) *error = run.errors[0];
      moves = run.moves;
    } else if (!ReadEngraverCommands(program, &moves, error)) {
      return false;
    }
    motions->clear();
    for (const MachineMove& m : moves) {
      if (IsMotion(m)) motions->push_back(m);
    }
    return error->empty();
  }
  TempDir dir_;
};

// Where each list line lies in the whole job's saved stream (the list
// shows the lines without their line end).
std::vector<std::size_t> LineOffsets(const std::string& list, const std::string& whole) {
  std::vector<std::size_t> offsets;
  std::stringstream lines(list);
  std::size_t at = 0;
  for (std::string line; std::getline(lines, line);) {
    std::string text = line.substr(line.find('\t') + 1);
    EXPECT_EQ(whole.compare(at, text.size(), text), 0) << line;
    offsets.push_back(at);
    at += text.size();
    if (whole.compare(at, 2, "\r\n") == 0) at += 2;
    else if (whole.compare(at, 1, "\n") == 0) at += 1;
  }
  EXPECT_EQ(at, whole.size());
  return offsets;
}

TEST_P(NcResume, EveryLineResumesAboveTheMaterialAtItsDepth) {
  if (GetParam().gcode && Rs274Path().empty()) GTEST_SKIP() << "rs274 is not installed (scripts/deps.sh)";
  ProcessResult recorded = Nc({"record", SourcePath(GetParam().design)});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  ASSERT_EQ(Nc({"save", dir_ / "whole.out"}).status, 0);
  const std::string whole = ReadWholeFile(dir_ / "whole.out");
  ProcessResult list = Nc({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  const std::vector<std::size_t> offsets = LineOffsets(list.out, whole);
  Moves whole_moves, moves;
  std::string error;
  ASSERT_TRUE(Read(whole, &whole_moves, &error)) << "the whole job: " << error;
  ASSERT_FALSE(whole_moves.empty());

  for (std::size_t n = 1; n < offsets.size(); ++n) {
    SCOPED_TRACE("--from " + std::to_string(n));
    // A line that continues the device line before it resumes with that line.
    std::size_t start = n;
    while (start > 0 && whole[offsets[start] - 1] != '\n') --start;
    ProcessResult sent = Nc({"send", "--from", std::to_string(n), "--output", dir_ / "resumed.out"});
    ASSERT_EQ(sent.status, 0) << sent.err;
    const std::string resumed = ReadWholeFile(dir_ / "resumed.out");
    const std::string tail = whole.substr(offsets[start]);
    ASSERT_GE(resumed.size(), tail.size());
    ASSERT_EQ(resumed.substr(resumed.size() - tail.size()), tail);

    ASSERT_TRUE(Read(resumed, &moves, &error)) << "the resumed job: " << error << "\n" << resumed;
    for (const MachineMove& m : moves) {
      bool across = std::hypot(m.to.x - m.from.x, m.to.y - m.from.y) > 1e-6;
      if (m.kind == MachineMove::kTraverse && across) {
        EXPECT_TRUE(m.from.z > 0 && m.to.z > 0) << "travel in the material: " << Describe(m);
      }
    }
    // The motions of the lines from the resumed one on, in both jobs.
    std::size_t from_whole = 0, from_resumed = 0;
    if (GetParam().gcode) {
      ASSERT_EQ(whole[offsets[start]], 'N');
      long number = std::strtol(whole.c_str() + offsets[start] + 1, nullptr, 10);
      auto first_at = [&](const Moves& ms) {
        std::size_t k = 0;
        while (k < ms.size() && CanonLineNumber(ms[k]) < number) ++k;
        return k;
      };
      from_whole = first_at(whole_moves);
      from_resumed = first_at(moves);
    } else {
      Moves before;
      ASSERT_TRUE(Read(whole.substr(0, offsets[start]), &before, &error)) << error;
      from_whole = before.size();
      ASSERT_GE(moves.size(), whole_moves.size() - from_whole);
      from_resumed = moves.size() - (whole_moves.size() - from_whole);
    }
    ASSERT_EQ(moves.size() - from_resumed, whole_moves.size() - from_whole);
    for (std::size_t k = 0; from_whole + k < whole_moves.size(); ++k) {
      const MachineMove& expected = whole_moves[from_whole + k];
      const MachineMove& actual = moves[from_resumed + k];
      ASSERT_TRUE(SameMove(expected, actual)) << Describe(expected) << "\n  resumed: " << Describe(actual);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, NcResume,
                         ::testing::Values(Job{"RouterNameplate", 1, "examples/base/designs/nameplate.tsd", true},
                                           Job{"EngraverRelief", 2, "tests/apps/data/relief.tsd", false},
                                           Job{"EngraverSign", 2, "examples/base/designs/sign.tsd", false}),
                         [](const ::testing::TestParamInfo<Job>& info) { return std::string(info.param.name); });

}  // namespace
