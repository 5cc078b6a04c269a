// The device in use is one choice for the whole job: the substitute host, the
// driver load and the pen data all take [plottersetup] "DeviceUsed", and
// device 0 when the key is missing.
#include <gtest/gtest.h>

#include <string>

#include "tesout/job.h"
#include "generic/default_handlers.h"
#include "tesout/job_record.h"
#include "host/substitute/substitute_host.h"
#include "support/scratch_dir.h"

namespace {

struct DeviceInUseCase {
  const char* name;
  const char* device_used_line;  // the [plottersetup] line, "" for none
  int device;                    // the device every reader selects
};

class DeviceInUseTest : public ::testing::TestWithParam<DeviceInUseCase> {};

// Two devices that differ in every setting the job reads first.
void WriteTwoDeviceBase(const ScratchDir& dir, const std::string& device_used_line) {
  dir.Write("tesmira5.ini", "[plottersetup]\nNumberDevices=2\n" + device_used_line +
                                "Device0=cutter.ini\nDevice1=router.ini\n");
  dir.Write("cutter.ini", "[Setup]\nplottername=Cutter\nGeneric=1\npage=24000,12000,1000\n");
  dir.Write("router.ini", "[Setup]\nplottername=Router\nGeneric=1\npage=48000,30000,2540\n");
}

TEST_P(DeviceInUseTest, HostDriverLoadAndPenDataAgree) {
  const DeviceInUseCase& c = GetParam();
  ScratchDir dir;
  WriteTwoDeviceBase(dir, c.device_used_line);
  ASSERT_EQ(TesHostOpen(dir.path().c_str()), 1);
  EXPECT_EQ(substitute::SelectedDevice(), c.device) << "host";
  ASSERT_GT(DEV_Load(), 0);
  EXPECT_EQ(substitute::SelectedDevice(), c.device) << "driver load";
  PenDataBlock block{};
  DEV_DefLoadPenData(&block);
  EXPECT_EQ(substitute::SelectedDevice(), c.device) << "pen data";
  EXPECT_EQ(block.page_length, c.device == 0 ? 24000 : 48000);
  EXPECT_EQ(block.resolution, c.device == 0 ? 1000 : 2540);
  DEV_Unload();
  TesHostClose();
}

const DeviceInUseCase kDeviceInUseCases[] = {
    {"KeyMissing", "", 0},
    {"DeviceZero", "DeviceUsed=0\n", 0},
    {"DeviceOne", "DeviceUsed=1\n", 1},
};

INSTANTIATE_TEST_SUITE_P(Devices, DeviceInUseTest, ::testing::ValuesIn(kDeviceInUseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
