// A job recorded by the output channel: the movement defaults describe each
// move in the NC command record before sending it, with the NC position as
// its start, so the records chain from point to point.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tesout/job.h"
#include "tesout/nc_record.h"
#include "support/job_bench.h"
#include "transport/output_channel.h"

namespace {

// Takes the whole file as raw NcCommandRecord memory, so the writer must use the same struct
// layout. The integer division drops an incomplete record at the end, and a file that cannot be
// opened gives an empty vector, which the size check in the test then reports.
std::vector<NcCommandRecord> ReadRecords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<NcCommandRecord> records(bytes.size() / sizeof(NcCommandRecord));
  std::memcpy(records.data(), bytes.data(), records.size() * sizeof(NcCommandRecord));
  return records;
}

class Recording : public ::testing::TestWithParam<Variant> {};

TEST_P(Recording, MovesChainFromTheNcPosition) {
  BenchDevice device{"XYMoveAbs=0\n", "PenUp=PU;\nPenDn=PD;\nMoveUp=M%.0lf,%.0lf\nMoveDn=D%.0lf,%.0lf\n"};
  device.variant = GetParam();
  JobBench bench(device);
  TsSetPort(nullptr, 0);
  SetRecordingMode(true);
  OutputJobRecord job{};
  ASSERT_EQ(StartPrinter(nullptr, 1, &job), 1);
  DEV_Initial(BenchJob(0));
  Moves m{GetParam()};
  m.Down(10, 20);
  m.Up(5, 0);
  // A pen-down with no displacement adds only the "PD;\n" record; no kNcLine record is written for
  // it.
  m.Down(0, 0);
  // The last "PU;\n" record is made here, so recording has to stay on until the job has ended.
  EndPrinter(nullptr);
  SetRecordingMode(false);

  // The text is the command template, not the formatted bytes; the numbers are in the coordinates.
  // Up(5, 0) from (10, 20) therefore gives start (10, 20) and end (15, 20).
  struct Expected {
    int32_t kind;
    double sx, sy, ex, ey;
    int32_t pen;
    const char* text;
  } expected[] = {
      {kNcPlain, 0, 0, 0, 0, 0, "PD;\n"},
      {kNcLine, 0, 0, 10, 20, 1, "D%.0lf,%.0lf\n"},
      {kNcPlain, 0, 0, 0, 0, 0, "PU;\n"},
      {kNcLine, 10, 20, 15, 20, 0, "M%.0lf,%.0lf\n"},
      {kNcPlain, 0, 0, 0, 0, 0, "PD;\n"},
      {kNcPlain, 0, 0, 0, 0, 0, "PU;\n"},  // the job's end lifts the pen
  };
  std::vector<NcCommandRecord> records = ReadRecords(bench.dir() + "/simfile.sim");
  // A wrong count has to end the test, since the loop indexes expected by the number of records.
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const NcCommandRecord& r = records[i];
    const Expected& e = expected[i];
    EXPECT_EQ(r.Kind, e.kind) << i;
    EXPECT_STREQ(r.Text, e.text) << i;
    if (e.kind != kNcLine) continue;
    EXPECT_EQ(r.PenState, e.pen) << i;
    EXPECT_DOUBLE_EQ(r.StartX, e.sx) << i;
    EXPECT_DOUBLE_EQ(r.StartY, e.sy) << i;
    EXPECT_DOUBLE_EQ(r.EndX, e.ex) << i;
    EXPECT_DOUBLE_EQ(r.EndY, e.ey) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Recording, ::testing::Values(Variant::kLong, Variant::kDouble),
                         [](const auto& info) { return info.param == Variant::kLong ? "long" : "double"; });

}  // namespace
