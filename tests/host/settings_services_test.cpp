// The substitute host's settings, device selection, units and memory,
// reached the way the library reaches them: through host/host.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/substitute/substitute_host.h"
#include "support/scratch_dir.h"

namespace {

// Each test gets its own directory with an application ini and three device files, and an open
// host on top of it. Tests may rewrite files or change the selection freely, since nothing carries
// over to the next one.
class SubstituteHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // NumberDevices=3 makes 0 to 2 the valid numbers. Device2 has an empty path and Device3 lies
    // just past the count, so both must be refused although they are listed. Only device 1 has a
    // DeviceName entry.
    base.Write("tesmira5.ini",
               "; application settings\n"
               "[plottersetup]\n"
               "NumberDevices=3\n"
               "DeviceUsed=1\n"
               "Device0=devices/cutter.ini\n"
               "Device1=plotter.ini\n"
               "DeviceName1=Big Plotter\n"
               "Device2=\n"
               "Device3=beyond.ini\n"
               "[Preferences]\n"
               "Units=300\n");
    base.Write("devices/cutter.ini", "[Setup]\nplottername=Cutter\ndriver=\nSpeed=12\n");
    base.Write("plotter.ini", "[Setup]\nplottername=\"Plotter\"\nSpeed=40\n");
    base.Write("beyond.ini", "[Setup]\nplottername=Beyond\n");
    // The files must exist before this call, because opening already selects the device named by
    // DeviceUsed. The added '/' lets a test check that the base directory is reported without it.
    ASSERT_EQ(TesHostOpen((base.path() + "/").c_str()), 1);
  }
  void TearDown() override { TesHostClose(); }

  // Turns the getters that fill a caller's buffer into ones that return a string. The local buffer
  // hides the fixture's member, so what a test holds there is left alone.
  std::string Text(void (*get)(char*, int)) {
    char buffer[TES_MAX_PATH];
    get(buffer, sizeof buffer);
    return buffer;
  }

  ScratchDir base;
  char buffer[TES_MAX_PATH];
};

TEST_F(SubstituteHost, OpenRefusesWhatIsNotADirectory) {
  // SetUp has already opened a host; closing it first means Installed() at the end speaks for the
  // failed opens alone.
  TesHostClose();
  EXPECT_EQ(TesHostOpen(nullptr), 0);
  EXPECT_EQ(TesHostOpen(""), 0);
  EXPECT_EQ(TesHostOpen(base.File("tesmira5.ini").c_str()), 0);
  EXPECT_EQ(TesHostOpen(base.File("missing").c_str()), 0);
  EXPECT_FALSE(host::Installed());
}

TEST_F(SubstituteHost, BaseDirectoryAndNames) {
  EXPECT_EQ(Text(host::LoadBaseDir), base.path());  // no trailing '/'
  EXPECT_EQ(substitute::BaseDir(), base.path());
  EXPECT_EQ(Text(host::GetApplicationName), "Tesmira");
  EXPECT_EQ(substitute::ApplicationIniPath(), base.File("tesmira5.ini"));
}

// No device is chosen here, so 40 can only come from plotter.ini, picked by DeviceUsed=1 at
// opening. The name comes from DeviceName1, not from the file's own plottername.
TEST_F(SubstituteHost, OpensWithTheDeviceInUseSelected) {
  EXPECT_EQ(substitute::SelectedDevice(), 1);
  EXPECT_EQ(host::GetIntDevice("setup", "speed", 0), 40);
  EXPECT_EQ(Text(host::GetDeviceName), "Big Plotter");
}

// The rows depend on their order, because a refused number keeps the earlier selection: after
// device 0 the speed stays 12 through 2, 3 and -1, and after device 1 it stays 40 for 7. Device 0
// has no DeviceName entry and shows "cutter", spelled like its file and not like its plottername
// "Cutter".
TEST_F(SubstituteHost, DeviceSelection) {
  struct Case {
    int device;
    int found;
    const char* path;         // relative to the base; "" none
    int speed;                // [Setup] "Speed" afterwards
    const char* device_name;  // GetDeviceName afterwards
  } cases[] = {
      {0, 1, "devices/cutter.ini", 12, "cutter"},
      {2, 0, "", 12, "cutter"},   // listed without a path: selection unchanged
      {3, 0, "", 12, "cutter"},   // at NumberDevices: not installed
      {-1, 0, "", 12, "cutter"},
      {1, 1, "plotter.ini", 40, "Big Plotter"},
      {7, 0, "", 40, "Big Plotter"},
  };
  for (const Case& c : cases) {
    // With the buffer full of 'x', a refused call passes only if it writes the empty string
    // itself.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(host::GGetPathDeviceInI(buffer, sizeof buffer, c.device), c.found) << c.device;
    EXPECT_EQ(std::string(buffer), *c.path ? base.File(c.path) : "") << c.device;
    EXPECT_EQ(host::GetIntDevice("Setup", "Speed", -1), c.speed) << c.device;
    EXPECT_EQ(Text(host::GetDeviceName), c.device_name) << c.device;
  }
}

// A command's --device: the library reads that device as the one in use,
// the application ini keeps the stored choice, and a choice the session
// stores itself (the Plotter Setup dialog's OK) wins from then on.
TEST_F(SubstituteHost, ADeviceForTheCommandIsUsedWithoutBeingStored) {
  const std::string stored = base.Read("tesmira5.ini");
  EXPECT_FALSE(substitute::UseDeviceForCommand(2));  // listed without a path
  EXPECT_FALSE(substitute::UseDeviceForCommand(3));  // beyond NumberDevices
  EXPECT_EQ(host::GetIntHarlund("plottersetup", "DeviceUsed", -1), 1);
  ASSERT_TRUE(substitute::UseDeviceForCommand(0));
  EXPECT_EQ(host::GetIntHarlund("PlotterSetup", "deviceused", -1), 0);
  EXPECT_EQ(substitute::SelectedDevice(), 0);
  EXPECT_EQ(host::GetIntDevice("Setup", "Speed", -1), 12);
  EXPECT_EQ(base.Read("tesmira5.ini"), stored);
  ASSERT_EQ(host::WriteStringHarlund("plottersetup", "DeviceUsed", "2"), 1);
  EXPECT_EQ(host::GetIntHarlund("plottersetup", "DeviceUsed", -1), 2);
  ASSERT_TRUE(substitute::UseDeviceForCommand(1));
  TesHostClose();  // the command's device ends with the session
  ASSERT_EQ(TesHostOpen(base.path().c_str()), 1);
  EXPECT_EQ(host::GetIntHarlund("plottersetup", "DeviceUsed", -1), 2);
}

TEST_F(SubstituteHost, StringReadsReportFoundAndMissing) {
  // Device 0 must be selected first, or the device reads below would go to plotter.ini.
  host::GGetPathDeviceInI(buffer, sizeof buffer, 0);
  // The result tells a key that is present but empty, like "driver", from a missing one; the text
  // is "" for both. A value cut to fit still counts as found: size 4 gives "Cut" and 1.
  struct Case {
    int (*read)(const char*, const char*, char*, int);
    const char* section;
    const char* key;
    int size;
    int found;
    const char* text;
  } cases[] = {
      {host::GetStringDevice, "SETUP", "PlotterName", 200, 1, "Cutter"},
      {host::GetStringDevice, "Setup", "plottername", 4, 1, "Cut"},
      {host::GetStringDevice, "Setup", "driver", 10, 1, ""},  // found, empty
      {host::GetStringDevice, "Setup", "missing", 10, 0, ""},
      {host::GetStringDeviceNull, "Setup", "missing", 10, 0, ""},
      {host::GetStringDeviceNull, "Setup", "plottername", 10, 1, "Cutter"},
      {host::GetStringHarlund, "PlotterSetup", "device1", 200, 1, "plotter.ini"},
      {host::GetStringHarlund, "plottersetup", "nothing", 200, 0, ""},
  };
  for (const Case& c : cases) {
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(c.read(c.section, c.key, buffer, c.size), c.found) << c.key;
    EXPECT_STREQ(buffer, c.text) << c.key;
  }
}

// Device writes go to the selected device's file, here devices/cutter.ini, and the Harlund ones to
// tesmira5.ini. "setup" matches the existing [Setup], so the key is added there and no second
// section appears.
TEST_F(SubstituteHost, WritesReachTheRightFileAndKeepIt) {
  host::GGetPathDeviceInI(buffer, sizeof buffer, 0);
  EXPECT_EQ(host::WriteStringDevice("setup", "cut", "1,2,3"), 1);
  EXPECT_EQ(base.Read("devices/cutter.ini"), "[Setup]\nplottername=Cutter\ndriver=\nSpeed=12\ncut=1,2,3\n");
  EXPECT_EQ(host::WriteIntHarlund("plottersetup", "DeviceUsed", 0), 1);
  EXPECT_EQ(host::WriteStringHarlund("TextCompose", "SmartCut", "5"), 1);
  EXPECT_EQ(host::GetIntHarlund("plottersetup", "deviceused", 9), 0);
  std::string app = base.Read("tesmira5.ini");
  // rfind with position 0 can match only at the start, so this is a prefix test: the comment and
  // the order of the first keys must survive.
  EXPECT_EQ(app.rfind("; application settings\n[plottersetup]\nNumberDevices=3\nDeviceUsed=0\n", 0), 0u) << app;
  EXPECT_NE(app.find("\n[TextCompose]\nSmartCut=5\n"), std::string::npos) << app;
  // The line break would add a second [plottersetup] section, so the write returns 0 and the
  // earlier 5 stays.
  EXPECT_EQ(host::WriteStringHarlund("TextCompose", "SmartCut", "a\n[plottersetup]"), 0);
  EXPECT_EQ(host::GetIntHarlund("TextCompose", "SmartCut", 0), 5);
}

TEST_F(SubstituteHost, WindowsProfileSectionsLiveInTheApplicationIni) {
  // The file is rewritten while the host is open, so the reads below must notice the new text. The
  // colon is part of the key "COM1:".
  base.Write("tesmira5.ini", base.Read("tesmira5.ini") +
                                 "[ports]\nCOM1:=9600,n,8,1\n[devices]\nTesmira Output Driver=tesout,raw\n");
  host::GetStringHarlund("ports", "COM1:", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "9600,n,8,1");
  host::GetStringHarlund("devices", "Tesmira Output Driver", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "tesout,raw");
}

// The shown number is length * scale / 1000: -500 at 25.4 gives -12.70. Reading goes the other way
// and rounds to the nearest whole: "1" at 25.4 is 39.37, so 39, and "2.0006" at 1.0 becomes 2001.
// The unknown code 317 and an empty setting both act as 300.
TEST_F(SubstituteHost, UnitsAndLengthConversions) {
  struct Case {
    const char* units;  // [Preferences] "Units"
    int code;
    double scale;
    int32_t length;
    const char* text;
    const char* finer;
    const char* typed;
    int32_t read_back;
  } cases[] = {
      {"300", 300, 1.0, 1500, "1.500", "1.5000", "2.0006", 2001},
      {"301", 301, 25.4, 1000, "25.40", "25.400", "25.4", 1000},
      {"301", 301, 25.4, -500, "-12.70", "-12.700", "1", 39},
      {"317", 300, 1.0, 1, "0.001", "0.0010", "abc", 0},
      {"", 300, 1.0, 0, "0.000", "0.0000", " -3", -3000},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(host::WriteStringHarlund("Preferences", "Units", c.units), 1);
    EXPECT_EQ(host::GetUnits(), c.code) << c.units;
    EXPECT_EQ(host::GetUnitScale(), c.scale) << c.units;
    host::LongtoFloatString(c.length, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.text) << c.units;
    host::LongToFloatString2(c.length, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.finer) << c.units;
    EXPECT_EQ(host::FloatStringtoLongString(c.typed), c.read_back) << c.units << " " << c.typed;
    EXPECT_EQ(host::FloatStringToLong(c.typed), c.read_back) << c.units << " " << c.typed;
    // Two decimals are enough at scale 25.4: one step of length is 0.0254, more than twice 0.01,
    // so rounding the text never loses a step.
    EXPECT_EQ(host::FloatStringtoLongString(c.text), c.length) << c.units;
  }
  // The last row left the scale at 1.0, so the full text would be "123.456"; size 4 keeps three
  // characters and the NUL.
  host::LongtoFloatString(123456, buffer, 4);
  EXPECT_STREQ(buffer, "123");
  // A number too big for the result is held at the largest int32_t.
  EXPECT_EQ(host::FloatStringtoLongString("1e300"), INT32_MAX);
}

// A request for 0 bytes must still give a block that can be freed, so callers may treat null as
// failure.
TEST_F(SubstituteHost, SafeMallocGivesUsableBlocks) {
  void* empty = host::SafeMalloc(0);
  EXPECT_NE(empty, nullptr);
  host::SafeFree(empty);
  char* block = static_cast<char*>(host::SafeMalloc(5570));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0, 5570);
  host::SafeFree(block);
}

TEST_F(SubstituteHost, CloseUninstalls) {
  TesHostClose();
  EXPECT_FALSE(host::Installed());
  EXPECT_EQ(host::GetIntDevice("Setup", "Speed", -1), -1);
  EXPECT_EQ(substitute::SelectedDevice(), substitute::kNoDevice);
}

// Negative counts act as 0 and counts above 256 as 256; exactly 256 is allowed and gives no
// notice.
TEST_F(SubstituteHost, TheDeviceCountIsCappedWithOneNotice) {
  struct Case {
    const char* number_devices;
    int installed;
    bool notice;
  } cases[] = {
      {"-5", 0, false},   {"0", 0, false},   {"3", 3, false}, {"99999999999", 256, true},
      {"256", 256, false}, {"257", 256, true}, {"2147483647", 256, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(host::WriteStringHarlund("plottersetup", "NumberDevices", c.number_devices), 1);
    // Emptying the queue first leaves only this row's notices to count. The three reads that
    // follow may add one between them, yet 2147483647 right after 257 must raise a new one.
    substitute::TakeNotices();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(substitute::InstalledDeviceCount(), c.installed) << c.number_devices;
    EXPECT_EQ(substitute::TakeNotices().size(), c.notice ? 1u : 0u) << c.number_devices;
    // The count itself is the first number out of range. With a count of 0 this asks for device 0,
    // which is listed but must give no path.
    EXPECT_EQ(substitute::DeviceIniPath(c.installed), "") << c.number_devices;
  }
}

}  // namespace
