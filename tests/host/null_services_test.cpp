// Without an installed host every service wrapper gives its "missing" result.
#include <gtest/gtest.h>

#include <cstring>

#include "host/host.h"
#include "host/substitute/substitute_host.h"

namespace {

// Closes any host an earlier test left open, so the wrappers run with no table installed.
class NoHost : public ::testing::Test {
 protected:
  void SetUp() override { TesHostClose(); }
  char buffer[32];
  // Fills the buffer without a terminator, so an empty result proves that the wrapper wrote one.
  void Fill() { std::memset(buffer, 'x', sizeof buffer); }
};

TEST_F(NoHost, SettingsReadDefaultsAndWritesFail) {
  EXPECT_FALSE(host::Installed());
  EXPECT_EQ(host::GetIntDevice("Setup", "k", 17), 17);
  EXPECT_EQ(host::GetIntHarlund("Setup", "k", -3), -3);
  // The three readers share one signature and must all return 0 and an empty string. They take no
  // default, unlike the int readers above.
  int (*reads[])(const char*, const char*, char*, int) = {host::GetStringDevice, host::GetStringHarlund,
                                                            host::GetStringDeviceNull};
  for (auto read : reads) {
    Fill();
    EXPECT_EQ(read("Setup", "k", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
  }
  EXPECT_EQ(host::WriteStringDevice("Setup", "k", "v"), 0);
  EXPECT_EQ(host::WriteStringHarlund("Setup", "k", "v"), 0);
  EXPECT_EQ(host::WriteIntHarlund("Setup", "k", 1), 0);
  Fill();
  EXPECT_EQ(host::GGetPathDeviceInI(buffer, sizeof buffer, 0), 0);
  EXPECT_STREQ(buffer, "");
  Fill();
  host::GetDeviceName(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  host::GetApplicationName(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Tesmira");
  host::LoadBaseDir(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, ".");
  // Returns nothing to check; the call just has to come back without a host.
  host::WarnToReInstallDriver(0);
}

// Numbers are held in thousandths: 1500 prints as "1.500" and "2.25" reads as 2250. "-0.0015" is
// -1.5 thousandths and gives -2, so the value is rounded and not cut off. TStringforINI keeps the
// marker that TString strips.
TEST_F(NoHost, NumbersFallBackToInches) {
  EXPECT_EQ(host::GetUnits(), 300);
  EXPECT_EQ(host::GetUnitScale(), 1.0);
  host::LongtoFloatString(1500, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "1.500");
  host::LongToFloatString2(-1500, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "-1.5000");
  EXPECT_EQ(host::FloatStringtoLongString("2.25"), 2250);
  EXPECT_EQ(host::FloatStringToLong("-0.0015"), -2);
  host::TStringforINI("(*v*)Pen", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "(*v*)Pen");
  EXPECT_EQ(host::SafeMalloc(10), nullptr);
  host::SafeFree(nullptr);
}

// Modal dialogs give -1, as for an unknown template, so a caller cannot take a missing host for a
// cancel, which the dialogs may report as 0.
TEST_F(NoHost, WindowsDialogsAndJobReportNothingDone) {
  EXPECT_EQ(host::GetWindowHandle(1), nullptr);
  EXPECT_EQ(host::ParentWindow(), nullptr);
  EXPECT_EQ(host::CurrentWindow(), nullptr);
  host::PushHandles(nullptr, 0);
  host::PopHandles(1);
  EXPECT_EQ(host::AdjDialogBox(nullptr, "CUT", nullptr, nullptr), -1);
  EXPECT_EQ(host::AdjDialogBoxParam(nullptr, "CUT", nullptr, nullptr, 0), -1);
  EXPECT_EQ(host::AdjCreateDialog(nullptr, "ABORTDLG", nullptr, nullptr), nullptr);
  host::AdjModelessDialogParam(nullptr, "");
  host::EndModelessDialogParam("");
  host::Disable_Windows(1);
  EXPECT_EQ(host::XGetDC(nullptr), nullptr);
  host::XReleaseDC(nullptr, nullptr);
  EXPECT_EQ(host::cut(nullptr, nullptr, 0, 0), 0);
}

TEST_F(NoHost, TranslationStripsTheMarkerOnly) {
  EXPECT_STREQ(host::TString("(*v*)Paused", buffer, sizeof buffer), "Paused");
  EXPECT_STREQ(host::TString("Plain", buffer, sizeof buffer), "Plain");
  EXPECT_STREQ(host::TString(nullptr, buffer, sizeof buffer), "");
  // A size of 8 leaves room for 7 characters and the null, hence "A rathe".
  host::TString("(*v*)A rather long text for the buffer", buffer, 8);
  EXPECT_STREQ(buffer, "A rathe");
  Fill();
  EXPECT_EQ(host::TLoadString(nullptr, 64, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(host::TMessageBox(nullptr, "text", "caption", 0), 0);
  host::TranslateDialog(nullptr);
  host::UpdateStatusBar(4117, 1.0);
  host::Orrin_HideUI();
  host::Orrin_ShowUI();
  // The answer is 1, the same as for "Yes" or a silenced warning, so callers go ahead when nobody
  // can be asked.
  EXPECT_EQ(host::GenericWarningDialog("(*v*)Delete Command?", "(*v*)Delete", 0, 1, "Hide_NCM_DeleteCommand", 0), 1);
}

// The size and version are valid, so the table is accepted although every service in it is null.
// The wrappers therefore have to check the single entry as well as the table.
TEST_F(NoHost, AnEmptyTableBehavesLikeNoTable) {
  TesHostServices empty{};
  empty.size = sizeof empty;
  empty.version = TES_HOST_SERVICES_VERSION;
  ASSERT_EQ(SetHostServices(&empty), 1);
  EXPECT_EQ(host::GetIntDevice("Setup", "k", 5), 5);
  EXPECT_EQ(host::GetUnits(), 300);
  EXPECT_EQ(host::AdjDialogBoxParam(nullptr, "CUT", nullptr, nullptr, 0), -1);
  EXPECT_STREQ(host::TString("(*v*)x", buffer, sizeof buffer), "x");
  // The table is a local, so it is taken out before it goes out of scope.
  SetHostServices(nullptr);
}

}  // namespace
