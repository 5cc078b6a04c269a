// The output channel in recording mode: every string sent becomes one NC
// command record appended to simfile.sim in the base directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/driver_state.h"
#include "ncmanager/nc_record.h"
#include "support/channel_base.h"
#include "transport/output_channel.h"

namespace {

std::vector<NcCommandRecord> ReadRecords(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  EXPECT_EQ(bytes.size() % sizeof(NcCommandRecord), 0u);
  std::vector<NcCommandRecord> records(bytes.size() / sizeof(NcCommandRecord));
  if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(NcCommandRecord));
  return records;
}

class ChannelRecord : public ::testing::Test {
 protected:
  ChannelRecord() : base_("[Port Setup]\nPort=6\n") {
    State().nc_record = NcCommandRecord{};
    SetRecordingMode(true);
  }
  ~ChannelRecord() override { SetRecordingMode(false); }
  std::string SimFile() const { return base_.Path("simfile.sim"); }
  ChannelBase base_;
};

TEST_F(ChannelRecord, EachStringClosesOneRecord) {
  WriteWholeFile(SimFile(), std::string(1000, 'x'));  // a previous job's file is replaced
  OutputJobRecord job{};
  State().nc_record.Kind = kNcLine;
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  EXPECT_EQ(State().nc_record.Kind, kNcPlain);

  NcCommandRecord& current = State().nc_record;
  std::strcpy(current.Label, "N10 ");
  EXPECT_EQ(sendstr("PU;"), 360);
  current.Kind = kNcLine;
  current.EndX = 12.5;
  std::strcpy(current.Text, "PD%d,%d;");  // a template placed by the command driver stays
  EXPECT_EQ(sendstr("PD1,2;"), 360);
  EXPECT_EQ(current.Kind, kNcPlain);
  EXPECT_EQ(current.Text[0], '\0');
  EXPECT_STREQ(current.Label, "N10 ");  // left for the following records
  current.Label[0] = '\0';
  EXPECT_EQ(sendstr(""), 0);  // neither label nor text: no record
  EXPECT_EQ(Channel().byte_counter, 0);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(Channel().recording_file, -1);

  std::vector<NcCommandRecord> records = ReadRecords(SimFile());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Kind, kNcPlain);
  EXPECT_STREQ(records[0].Text, "PU;");
  EXPECT_STREQ(records[0].Label, "N10 ");
  EXPECT_EQ(records[1].Kind, kNcLine);
  EXPECT_EQ(records[1].EndX, 12.5);
  EXPECT_STREQ(records[1].Text, "PD%d,%d;");
}

TEST_F(ChannelRecord, TextIsCutTo79OnlyWhenLabelAndTextExceed80) {
  struct Case {
    std::string label;
    std::size_t text_length;
    std::size_t recorded;
  } cases[] = {
      {"", 80, 80},        {"", 81, 79},       {"N", 79, 79}, {"N", 80, 79},
      {"N123456", 73, 73}, {"N123456", 79, 79}, {"N", 0, 0},
  };
  OutputJobRecord job{};
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  for (const Case& c : cases) {
    std::strcpy(State().nc_record.Label, c.label.c_str());
    std::string text(c.text_length, 'A');
    EXPECT_EQ(sendstr(text.c_str()), 360) << c.label << " + " << c.text_length;
  }
  EndPrinter(nullptr);
  std::vector<NcCommandRecord> records = ReadRecords(SimFile());
  ASSERT_EQ(records.size(), std::size(cases));
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(std::strlen(records[i].Text), cases[i].recorded) << cases[i].label << " + " << cases[i].text_length;
  }
}

TEST_F(ChannelRecord, UncreatableRecordingFileFailsTheStart) {
  ASSERT_EQ(mkdir(SimFile().c_str(), 0755), 0);  // a directory stands where the file would go
  OutputJobRecord job{};
  EXPECT_EQ(StartPrinter(nullptr, 0, &job), 0);
  EXPECT_EQ(Channel().recording_file, -1);
  rmdir(SimFile().c_str());
}

}  // namespace
