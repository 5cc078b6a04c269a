// GetPlotterData: the port opened for one question and closed again, the
// channel's open port used as it is, and a port that cannot answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tesout/job.h"
#include "platform/ui/scripted_user.h"
#include "support/serial_fixture.h"
#include "transport/com_port.h"
#include "transport/comm_port_table.h"
#include "transport/output_channel.h"

namespace {

const char* kDevice =
    "[Setup]\nplottername=Test\nGeneric=1\npage=10000,10000,1000\n"
    "[Port Setup]\nPort=0\ncommset=9600,n,8,1\n"
    "[Interrogation]\nHardClip=OH;,2000,40,13,%d,%d,%d,%d\n";

TEST(PlotterData, OpensThePortForTheQuestionAndClosesIt) {
  SerialBase base(kDevice);
  base.device().Answer("OH;", "0,0,10300,7650\r");
  Channel().port_index = 0;
  int32_t values[4] = {};
  EXPECT_EQ(GetPlotterData(-1, 1, values), 4);  // the channel's port index: COM1
  EXPECT_EQ(values[3], 7650);
  EXPECT_EQ(transport::FindCommPort(0), nullptr);
  EXPECT_EQ(base.device().Received(), "OH;");
  EXPECT_EQ(ui::script::BoxLog(), std::vector<std::string>{});
}

TEST(PlotterData, UsesTheChannelsOpenPortAndLeavesItOpen) {
  SerialBase base(kDevice);
  base.device().Answer("OH;", "1,2,3,4\r");
  int port = OpenComPort(0, -1, 0, 0, 2048, 512);
  ASSERT_EQ(port, 0);
  Channel().port_id = port;
  int32_t values[4] = {};
  EXPECT_EQ(GetPlotterData(2, 1, values), 4);  // COM3 is not opened: the channel's port answers
  EXPECT_EQ(values[0], 1);
  EXPECT_NE(transport::FindCommPort(0), nullptr);
  EXPECT_EQ(transport::FindCommPort(2), nullptr);
  Channel().port_id = kNoPort;
}

TEST(PlotterData, APortThatCannotAnswerIsNamedAndTried) {
  SerialBase base(kDevice);
  int32_t values[4] = {};
  EXPECT_EQ(GetPlotterData(6, 1, values), 0);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("Interrogating | Cannot receive data from selected port: File"), std::string::npos);
  EXPECT_NE(boxes[1].find("Error Opening Port"), std::string::npos);
}

}  // namespace
