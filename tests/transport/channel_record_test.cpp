// The output channel in recording mode: every string sent becomes one NC
// command record appended to simfile.sim in the base directory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstring>
#include <string>
#include <vector>

#include "transport/current_record.h"
#include "transport/recording_file.h"
#include "tesout/nc_record.h"
#include "platform/ui/scripted_user.h"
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
    CurrentRecord() = NcCommandRecord{};
    SetRecordingMode(true);
  }
  ~ChannelRecord() override { SetRecordingMode(false); }
  std::string SimFile() const { return base_.Path("simfile.sim"); }
  ChannelBase base_;
};

TEST_F(ChannelRecord, EachStringClosesOneRecord) {
  WriteWholeFile(SimFile(), std::string(1000, 'x'));  // a previous job's file is replaced
  OutputJobRecord job{};
  CurrentRecord().Kind = kNcLine;
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  EXPECT_EQ(CurrentRecord().Kind, kNcPlain);

  NcCommandRecord& current = CurrentRecord();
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
    std::strcpy(CurrentRecord().Label, c.label.c_str());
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

// Records reach the file a block at a time. A block that does not
// fit under a file size limit of 500 bytes (in a forked child) is reported
// once, when it is written, and recording goes on: the next block is
// reported again, and what fitted stays in the file.
// The recording that could not be written whole does not replace the
// last one.
TEST_F(ChannelRecord, ShortBlockWriteIsReportedAndRecordingGoesOn) {
  OutputJobRecord job{};
  const std::string last(720, 'L');
  WriteWholeFile(SimFile(), last);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {500, 500};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (StartPrinter(nullptr, 0, &job) != 1) _exit(10);
    int code = 0;
    for (std::size_t i = 0; i + 1 < transport::kRecordingBlockRecords; ++i) {
      if (sendstr("PU;") != 360) code |= 1;  // collected
    }
    if (!ui::script::BoxLog().empty()) code |= 2;
    if (sendstr("PD;") != 1) code |= 4;  // the block is full: the OK of the box
    if (ui::script::BoxLog().size() != 1 || ui::script::BoxLog()[0].find("Read Error | Read Error") ==
                                                 std::string::npos) {
      code |= 8;
    }
    if (CurrentRecord().Text[0] != '\0') code |= 16;
    if (sendstr("PA;") != 360) code |= 32;       // recording goes on
    if (EndPrinter(nullptr) != 0) code |= 64;     // the job itself was not aborted
    if (ui::script::BoxLog().size() != 2) code |= 128;  // the last block, written at the end
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadWholeFile(SimFile()), last);
}

}  // namespace
