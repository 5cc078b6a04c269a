// The port send loop on a line with modem signals and an output queue of
// its own (a pseudo-terminal has neither): the transmit threshold, writes of
// the room a look found, CTS and DSR holds, the stall report before the
// first byte, and an abort that completes the string begun.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "support/serial_fake_line.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

std::string Job(const char* commset, int threshold, int lump) {
  return std::string("[Port Setup]\nPort=0\ncommset=") + commset + "\nTXThreshold=" + std::to_string(threshold) +
         "\nTXLumps=" + std::to_string(lump) + "\n";
}

std::string Text(std::size_t size) {
  std::string s;
  for (std::size_t i = 0; i < size; ++i) s.push_back(static_cast<char>('A' + i % 26));
  return s;
}

// The transmit lump no longer splits a write: what one look at the line
// allows goes out in one write, and what a look allowed and a short string
// left over is used by the next string without a look of its own.
TEST(SerialFakeLine, QueueNeverHoldsMoreThanTheThresholdAndEachLookGivesOneWrite) {
  struct Case {
    int threshold, lump;
    std::size_t rate;
  } cases[] = {{100, 1, 1}, {10, 4, 3}, {16, 16, 1}, {5, 100, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.threshold) + "/" + std::to_string(c.lump));
    SerialBase base(Job("9600,n,8,1", c.threshold, c.lump));
    auto line = std::make_shared<FakeLineState>();
    line->bytes_per_look = c.rate;
    FakeLineOpener opener(line);
    OutputJobRecord job = JobFor("sign.tsd");
    ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
    const std::string data = Text(3000);
    for (std::size_t at = 0; at < data.size(); at += 300) bsendstr(data.data() + at, 300);
    EXPECT_EQ(EndPrinter(MainWindow()), 0);
    EXPECT_EQ(line->on_line, data);
    EXPECT_LE(line->most_queued, static_cast<std::size_t>(c.threshold));
    const std::size_t sends = data.size() / 300;
    EXPECT_LE(line->write_sizes.size(), static_cast<std::size_t>(line->status_reads) + sends);
  }
}

TEST(SerialFakeLine, ModemHoldsStopOutputUntilTheDeviceIsReady) {
  struct Case {
    const char* commset;
    bool cts, dsr;
    const char* waiting;
  } cases[] = {
      {"9600,n,8,1,c", false, true, "Waiting For:CTS "},
      {"9600,n,8,1,d", true, false, "Waiting For:DSR "},
      {"9600,n,8,1,p", false, false, "Waiting For:CTS DSR "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commset);
    SerialBase base(Job(c.commset, 100, 1));
    auto line = std::make_shared<FakeLineState>();
    line->cts = c.cts;
    line->dsr = c.dsr;
    FakeLineOpener opener(line);
    OutputJobRecord job = JobFor("sign.tsd");
    ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
    EXPECT_EQ(ui::DlgItemText(transport::AbortDialogWindow(), 426), c.waiting);
    std::string seen_while_held = "unset";
    ui::script::Queue(ui::script::Action::Call([&] {
                        seen_while_held = line->on_line + std::string(line->queue.begin(), line->queue.end());
                        line->cts = line->dsr = true;
                      }).After(20));
    sendstr("IN;PU0,0;");
    EXPECT_EQ(seen_while_held, "");
    EXPECT_EQ(EndPrinter(MainWindow()), 0);
    EXPECT_EQ(line->on_line, "IN;PU0,0;");
  }
}

// One look at the line is enough for all the room it found, in one write:
// the modem status and queue are not read again before every lump.
TEST(SerialFakeLine, OneLookFillsTheRoomItFound) {
  SerialBase base(Job("9600,n,8,1", 64, 4));
  auto line = std::make_shared<FakeLineState>();
  line->bytes_per_look = 64;
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  const std::string data = Text(3000);
  bsendstr(data.data(), static_cast<int>(data.size()));
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  EXPECT_EQ(line->on_line, data);
  EXPECT_LE(line->most_queued, 64u);
  ASSERT_EQ(line->write_sizes.size(), 47u);  // 3000 bytes in writes of the 64 bytes of room
  for (std::size_t i = 0; i + 1 < line->write_sizes.size(); ++i) EXPECT_EQ(line->write_sizes[i], 64u) << i;
  EXPECT_LE(line->status_reads, 47 + 8);     // a look for every write, give or take
}

// An XOFF while short strings go out in blocks: after the write that
// brought it, the port gets at most the room the last look found before the
// next look sees the hold, and nothing while the hold lasts.
TEST(SerialFakeLine, AnXoffStopsTheWritesAtTheNextLook) {
  SerialBase base(Job("9600,n,8,1,x", 100, 1));
  auto line = std::make_shared<FakeLineState>();
  line->bytes_per_look = 7;
  line->xoff_after_bytes = 1000;
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  const std::string data = Text(4000);
  for (std::size_t at = 0; at < data.size(); at += 13) {
    bsendstr(data.data() + at, static_cast<int32_t>(std::min<std::size_t>(13, data.size() - at)));
  }
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  EXPECT_EQ(line->on_line, data);
  ASSERT_TRUE(line->hold_seen);
  EXPECT_LE(line->written_before_hold_seen, 100u);
  EXPECT_EQ(line->written_after_hold_seen, 0u) << "bytes reached the port while it was held";
  EXPECT_GT(line->held_looks, 3);  // the hold was looked at until the XON
  EXPECT_LE(line->most_queued, 100u);
}

TEST(SerialFakeLine, StallBeforeTheFirstByteReportsAllButQueueFullAndPrinterTimeout) {
  SerialBase base(Job("9600,n,8,1,c", 100, 1));
  auto line = std::make_shared<FakeLineState>();
  line->cts = false;
  line->sticky_errors = 0x0020 | 0x0100 | 0x0200;  // CTS time-out, queue full, printer time-out
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  EXPECT_TRUE(ui::script::BoxLog().empty());  // none of them is in the COM port's mask
  ui::script::QueueAnswer("Cancel");
  EXPECT_EQ(sendstr("IN;"), 0);  // aborted before the first byte: the byte counter
  EXPECT_EQ(line->write_sizes.size(), 0u);
  EXPECT_EQ(EndPrinter(MainWindow()), 1);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box: COM Port Error | CTS Timeout - Is plotter online? | Retry Cancel -> Cancel");
}

TEST(SerialFakeLine, AbortWritesTheRestOfTheStringInOnePiece) {
  SerialBase base(Job("9600,n,8,1", 8, 2) + "[Setup]\nAbortNoDialog=1\n");
  auto line = std::make_shared<FakeLineState>();
  line->bytes_per_look = 1;
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  sendstr("IN;");
  // The line stops taking bytes as the command starts; Cancel (no question
  // asked) while it stalls.
  ui::script::Queue(ui::script::Action::Call([&] { line->bytes_per_look = 0; }));
  ui::script::Queue(ui::script::Action::Click(IDCANCEL).In("ABORTDLG").After(5));
  const std::string command = Text(500);
  bsendstr(command.data(), static_cast<int32_t>(command.size()));
  EXPECT_EQ(GetAbortFlag(), 1);
  std::string all = line->on_line + std::string(line->queue.begin(), line->queue.end());
  EXPECT_EQ(all, "IN;" + command);
  ASSERT_FALSE(line->write_sizes.empty());
  EXPECT_GT(line->write_sizes.back(), 2u);  // the rest, past the lump and the threshold
  EXPECT_EQ(sendstr("PU;"), 1);
  EXPECT_EQ(EndPrinter(MainWindow()), 1);
  EXPECT_TRUE(line->queue.empty());  // an aborted close does not wait for a stuck line
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

TEST(SerialFakeLine, ClosingWaitsForTheQueueAndSaysSo) {
  SerialBase base(Job("9600,n,8,1", 50, 10));
  auto line = std::make_shared<FakeLineState>();
  line->bytes_per_look = 1;
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  const std::string data = Text(40);
  sendstr(data.c_str());
  EXPECT_GT(line->queue.size(), 20u);
  std::string status_line;
  ui::script::Queue(ui::script::Action::Call([&] {
                      status_line = ui::DlgItemText(transport::AbortDialogWindow(), 426);
                    }).After(2));
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  EXPECT_EQ(status_line, "Closing Port. Please Wait.");
  EXPECT_EQ(line->on_line, data);
}

}  // namespace
