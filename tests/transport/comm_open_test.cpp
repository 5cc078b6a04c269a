// Opening and closing comm ports: names, ids, a port in use, and what every
// call does on a port that is not open.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/comm/parallel_device.h"
#include "platform/ui/scripted_user.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "tesout/output.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"
#include "transport/output_channel.h"

namespace {

// Matching is exact: lower case, a missing number, numbers outside the range and trailing
// characters all give -1. A serial id is the port number less one, so COM1 gives 0, while parallel
// ids start at 128, so LPT2 gives 129.
TEST(CommOpen, NamesGiveTheirPortIds) {
  SerialBase base("", "LPT2=@BASE@/printer\nCOM3=@BASE@/missing-device\n");
  WriteWholeFile(base.dir() + "/printer", "");
  struct Case {
    const char* name;
    int result;
  } cases[] = {
      {"PRN", -1}, {"com1", -1}, {"COM", -1}, {"COM0", -1}, {"COM5", -1}, {"COM1x", -1},
      {"COM3", -1},  // configured to a device that does not exist
      {"LPT2", 129}, {"COM1", 0},
  };
  // The loop leaves LPT2 and COM1 open on purpose: the -2 for a second COM1 and the two successful
  // closes below depend on it.
  for (const Case& c : cases) EXPECT_EQ(OpenComm(c.name, 512, 2048), c.result) << c.name;
  EXPECT_EQ(OpenComm("COM1", 512, 2048), -2);  // this program holds it already
  EXPECT_EQ(CloseComm(0), 0);
  EXPECT_EQ(CloseComm(129), 0);
  EXPECT_EQ(CloseComm(129), -1);
}

TEST(CommOpen, PortHeldByAnotherProgramIsInUse) {
  SerialBase base("");
  // Two pipes set the order: the child reports on `ready` once it has tried the lock, then blocks
  // on `release`, so it still holds the port during both open attempts of the parent.
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another program opening the port the way this layer does.
    int fd = open(base.device().port_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // 'y' needs both the open and the lock; otherwise the parent stops at its assertion instead of
    // testing against a free port.
    char c = (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // Leaves without running the destructors and test code inherited through fork; the exit also
    // drops the lock.
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(OpenComm("COM1", 512, 2048), -2);
  EXPECT_EQ(OpenComPort(0, -1, 0, 0, 2048, 512), -2);
  std::vector<std::string> boxes = ui::script::BoxLog();
  // Both opens failed, yet there is one box: OpenComm only returns its code, while OpenComPort
  // also tells the user.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box: Error Opening Port | Port already open. Check other applications using port. | "
                      "OK Cancel -> OK");
  EXPECT_EQ(GetAbortFlag(), 0);
  (void)!write(release[1], "x", 1);
  int status = 0;
  // The lock is sure to be gone only once the child has ended, so the wait must come before the
  // port is opened again.
  waitpid(child, &status, 0);
  EXPECT_EQ(OpenComm("COM1", 512, 2048), 0);  // free again
  CloseComm(0);
}

TEST(CommOpen, CancelInTheOpenErrorBoxAborts) {
  SerialBase base("", "COM2=@BASE@/missing-device\n");
  // Queued before the call because the box is answered inside OpenComPort.
  ui::script::QueueAnswer("Cancel");
  EXPECT_EQ(OpenComPort(1, -1, 0, 0, 2048, 512), -1);
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("| Port not available. |"), std::string::npos);
  EXPECT_EQ(GetAbortFlag(), 1);
  EXPECT_EQ(Channel().settings_mode, -1);
  EXPECT_EQ(OpenComPort(7, -1, 0, 0, 2048, 512), -1);  // not a port: no message
  EXPECT_EQ(ui::script::BoxLog().size(), 1u);
}

// A mask of 0 selects the default of the port kind, 0x801E for serial and 0x9C00 for parallel.
// Given masks keep their low 16 bits: 0x30001 becomes 0x0001, and the event mask 0x10018 becomes
// 0x0018.
TEST(CommOpen, PortsOpenWithTheirDefaultMasksUnlessTheCallerGivesOne) {
  SerialBase base("[Port Setup]\nPort=0\n", "LPT1=@BASE@/printer\n");
  WriteWholeFile(base.dir() + "/printer", "");
  struct Case {
    int index;
    int mask;
    uint16_t expected;
  } cases[] = {{0, 0, 0x801E}, {4, 0, 0x9C00}, {0, 0x30001, 0x0001}, {-1, 0, 0x801E}};
  for (const Case& c : cases) {
    int id = OpenComPort(c.index, -1, c.mask, 0x10018, 2048, 512);
    ASSERT_GE(id, 0) << c.index;
    EXPECT_EQ(Channel().error_report_mask, c.expected) << c.index;
    EXPECT_EQ(transport::FindCommPort(id)->event_mask(), 0x0018u);
    if (c.index == 4) {
      EXPECT_EQ(transport::GetCommTimeouts(id).write_constant, 100u);
    }
    // Index 0 comes up twice, and a port still open would answer -2 the second time.
    EXPECT_EQ(CloseComPort(id), 0);
  }
}

TEST(CommOpen, CallsOnAPortThatIsNotOpenTouchNothing) {
  SerialBase base("");
  char buffer[8] = "x";
  comm::LineStatus status;
  // A marker value: finding 7 afterwards shows that GetCommError left the caller's structure
  // alone.
  status.out_queue = 7;
  comm::LineState state;
  for (int id : {-1, 0, 3, 128, 4000}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ReadComm(id, buffer, 4), 0);
    EXPECT_EQ(WriteComm(id, "abc", 3), 0);
    EXPECT_EQ(FlushComm(id, 0), -1);
    EXPECT_EQ(FlushComm(id, 1), -1);
    EXPECT_EQ(CloseComm(id), -1);
    EXPECT_EQ(transport::GetCommError(id, &status), 0u);
    EXPECT_EQ(status.out_queue, 7u);
    EXPECT_EQ(transport::SetCommLineState(id, state), -1);
    EXPECT_EQ(transport::SendCommImmediate(id, 'a'), -1);
    for (int f = 1; f <= 6; ++f) EXPECT_EQ(transport::EscapeComm(id, f), -1);
    EXPECT_EQ(transport::EscapeComm(id, 7), 0);
    EXPECT_EQ(transport::EscapeComm(id, 10), -1);
  }
  EXPECT_EQ(transport::CommPortSlotCount() <= 4, true);  // no slot was made for ids never opened
}

TEST(CommOpen, SerialPortsAreCountedFromCom1UpToTheFirstMissing) {
  // Declared before `base`, which needs its path for the COM2 entry, and therefore destroyed after
  // it.
  SerialSimulator second;
  SerialBase base("", "COM2=" + second.port_path() + "\nCOM3=@BASE@/missing\n");
  EXPECT_EQ(transport::EscapeComm(-1, transport::kEscapeCountSerial), 2);
  ASSERT_EQ(OpenComm("COM1", 0, 0), 0);
  EXPECT_EQ(transport::EscapeComm(-1, transport::kEscapeCountSerial), 2);  // an open port counts
  CloseComm(0);
}

TEST(CommOpen, CloseReportsItsFailures) {
  SerialBase base("");
  EXPECT_EQ(CloseComPort(2), -1);
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("CloseComm invalid ID."), std::string::npos);
}

TEST(CommOpen, PrinterStatusForbidsWritingOnEveryFault) {
  struct Case {
    int status;
    bool forbidden;
  } cases[] = {
      {0x98, false},  // not busy, selected, no error
      {0xD8, false},  // acknowledge as well
      {0xB8, true},   // out of paper
      {0x88, true},   // not selected: off line
      {0x18, true},   // busy
      {0x90, true},   // error line low: powered off or not connected
  };
  // Writing needs 0x80, 0x10 and 0x08 set and 0x20 clear; 0x40 makes no difference. Each forbidden
  // case differs from 0x98 in one bit, for example 0xB8 adds 0x20 and 0x90 lacks 0x08.
  for (const Case& c : cases) EXPECT_EQ(comm::PrinterStatusForbidsWriting(c.status), c.forbidden) << c.status;
}

}  // namespace
