// A cutter on another host: the workstation's server forwards its queue
// over IPP on loopback to a second server standing for the cutter's host,
// whose queue writes to its device file. The bytes that arrive there are
// the job's; while the cutter's host is down the job waits at the
// workstation and is delivered once that host is back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/channel_base.h"
#include "support/private_cupsd.h"
#include "support/sha256.h"
#include "transport/output_channel.h"

namespace {

constexpr int kJobTimeoutMs = 90000;
constexpr int kJobPending = 3;
constexpr int kJobCanceled = 7;
constexpr int kJobCompleted = 9;

std::string Pattern(std::size_t size, unsigned seed) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * seed + (i >> 7)) & 0xFF);
  return data;
}

// Sends data as one job on the channel's printer device; true when the job
// was handed over.
bool SendJob(const std::string& data) {
  OutputJobRecord job = JobFor("sign.tsd");
  if (StartPrinter(nullptr, 0, &job) != 1) return false;
  for (std::size_t at = 0; at < data.size(); at += 1000) {
    std::size_t n = std::min<std::size_t>(1000, data.size() - at);
    bsendstr(data.data() + at, static_cast<int32_t>(n));
  }
  return EndPrinter(nullptr) == 0;
}

TEST(PrinterForward, JobReachesTheCutterHostAndWaitsWhileThatHostIsDown) {
  if (!PrivateCupsd::Installed()) GTEST_SKIP() << "cupsd is not installed (scripts/deps.sh installs it)";
  PrivateCupsd cutter_host;
  PrivateCupsd workstation;
  std::string error;
  ASSERT_TRUE(cutter_host.Start(&error)) << error;
  ASSERT_TRUE(workstation.Start(&error)) << error;
  ASSERT_TRUE(cutter_host.AddFileQueue("cutter", &error)) << error;
  std::string uri = "ipp://127.0.0.1:" + std::to_string(cutter_host.port()) + "/printers/cutter";
  ASSERT_TRUE(workstation.AddForwardQueue("shop_cutter", uri, &error)) << error;
  CupsServerScope scope(workstation.server());
  ChannelBase base("[Port Setup]\nPort=7\nOutputDriver=Shop Cutter\n", "[devices]\nShop Cutter=cups:shop_cutter,LPT1:\n");
  const std::string device = cutter_host.DeviceFile("cutter");

  const std::string first = Pattern(200 * 1024, 37);
  ASSERT_TRUE(SendJob(first));
  int first_id = workstation.LastJobId();
  ASSERT_EQ(workstation.WaitForJobEnd(first_id, kJobTimeoutMs), kJobCompleted) << workstation.Log();
  ASSERT_EQ(cutter_host.WaitForJobEnd(cutter_host.LastJobId(), kJobTimeoutMs), kJobCompleted) << cutter_host.Log();
  EXPECT_EQ(Sha256Hex(ReadWholeFile(device)), Sha256Hex(first));

  // The cutter's host goes down: the workstation holds the job.
  cutter_host.Stop();
  std::remove(device.c_str());
  const std::string second = Pattern(64 * 1024, 101);
  ASSERT_TRUE(SendJob(second));
  int second_id = workstation.LastJobId();
  ASSERT_GT(second_id, first_id);
  ASSERT_TRUE(workstation.WaitForProcessingWithMessage(second_id, "shop_cutter", kJobTimeoutMs)) << workstation.Log();
  int waiting = workstation.JobState(second_id);  // neither ended nor lost
  EXPECT_GE(waiting, kJobPending);
  EXPECT_LT(waiting, kJobCanceled);
  EXPECT_FALSE(FileExists(device));

  // Back again: the held job is delivered whole.
  ASSERT_TRUE(cutter_host.Start(&error)) << error;
  ASSERT_EQ(workstation.WaitForJobEnd(second_id, kJobTimeoutMs), kJobCompleted) << workstation.Log();
  ASSERT_EQ(cutter_host.WaitForJobEnd(cutter_host.LastJobId(), kJobTimeoutMs), kJobCompleted) << cutter_host.Log();
  EXPECT_EQ(Sha256Hex(ReadWholeFile(device)), Sha256Hex(second));
}

}  // namespace
