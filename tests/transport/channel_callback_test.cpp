// The output channel with a send callback (TsSetPort): nothing is opened,
// every string goes to the callback as counted blocks; with an output
// stream (TesSetOutputStream) as the bytes themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/channel_base.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

struct Received {
  std::vector<std::string> blocks;  // the bytes of each block after its count
  std::vector<intptr_t> values;
};
Received g_received;

void TES_API Collect(const void* block, intptr_t value) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  std::size_t count = b[0] | (b[1] << 8);
  g_received.blocks.emplace_back(reinterpret_cast<const char*>(b + 2), count);
  g_received.values.push_back(value);
}

TEST(ChannelCallback, OpensNothingSendsBlocksAndIsRemovedAtTheEnd) {
  // A COM port and a file are configured; neither is touched.
  ChannelBase base("[Port Setup]\nPort=0\n");
  g_received = {};
  EXPECT_EQ(TsSetPort(Collect, 77), 1);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  EXPECT_EQ(GetPortID(), -1);
  EXPECT_EQ(GetFileHandle(), -1);

  EXPECT_EQ(sendstr("IN;"), 0);
  EXPECT_EQ(sendstr(""), 0);  // nothing to send: no block
  std::string big(70000, 'z');
  big[65534] = 'a';
  big[65535] = 'b';
  EXPECT_EQ(bsendstr(big.data(), static_cast<int32_t>(big.size())), 0);
  ASSERT_EQ(g_received.blocks.size(), 3u);
  EXPECT_EQ(g_received.blocks[0], "IN;");
  EXPECT_EQ(g_received.blocks[1], big.substr(0, 65535));  // a block counts 16 bits
  EXPECT_EQ(g_received.blocks[2], big.substr(65535));
  EXPECT_EQ(g_received.values, (std::vector<intptr_t>{77, 77, 77}));
  EXPECT_EQ(Channel().byte_counter, 0);

  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(Channel().send_callback, nullptr);
}

TEST(ChannelCallback, AbortedChannelSendsNothing) {
  ChannelBase base("[Port Setup]\nPort=0\n");
  g_received = {};
  TsSetPort(Collect, 1);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  SetAbort(5);
  EXPECT_EQ(sendstr("IN;"), 5);
  EXPECT_TRUE(g_received.blocks.empty());
  EXPECT_EQ(EndPrinter(nullptr), 1);
}

std::vector<std::string> g_streamed;

void TES_API Stream(const char* data, size_t count, intptr_t value) {
  g_streamed.emplace_back(data, count);
  g_received.values.push_back(value);
}

TEST(ChannelStream, OpensNothingSendsTheBytesWholeAndIsRemovedAtTheEnd) {
  ChannelBase base("[Port Setup]\nPort=0\n");
  g_received = {};
  g_streamed.clear();
  TsSetPort(Collect, 1);
  EXPECT_EQ(TesSetOutputStream(Stream, 78), 1);  // in place of the callback
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  EXPECT_EQ(GetPortID(), -1);
  EXPECT_EQ(GetFileHandle(), -1);
  EXPECT_EQ(sendstr("IN;"), 0);
  EXPECT_EQ(sendstr(""), 0);
  std::string big(70000, 'z');
  EXPECT_EQ(bsendstr(big.data(), static_cast<int32_t>(big.size())), 0);
  EXPECT_EQ(g_streamed, (std::vector<std::string>{"IN;", big}));  // no 16-bit blocks
  EXPECT_EQ(g_received.values, (std::vector<intptr_t>{78, 78}));
  EXPECT_TRUE(g_received.blocks.empty());
  SetAbort(5);
  EXPECT_EQ(sendstr("PU;"), 5);
  EXPECT_EQ(g_streamed.size(), 2u);
  EXPECT_EQ(EndPrinter(nullptr), 1);
  EXPECT_EQ(Channel().output_stream, nullptr);

  // A callback installed later replaces the stream.
  SetAbort(0);
  TesSetOutputStream(Stream, 1);
  TsSetPort(Collect, 2);
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("SP1;");
  EXPECT_EQ(g_received.blocks, (std::vector<std::string>{"SP1;"}));
  EXPECT_EQ(g_streamed.size(), 2u);
  EndPrinter(nullptr);
}

}  // namespace
