// The Plotter Setup dialog driven by the scripted user: each control's state
// from the device ini, the values stored after OK, the limits refused with
// their message, Cancel writing nothing, the picker, the editor.
#include <fcntl.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/ini_editor.h"
#include "resources/setupdlg.h"
#include "setup/device_ini_editor.h"
#include "setup/material_picker.h"
#include "setup/port_labels.h"
#include "tesout/dialogs.h"
#include "support/scratch_dir.h"
#include "support/serial_simulator.h"
#include "support/temp_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// Scripts are queued before RunSetup, which blocks until a step closes the dialog. Inner dialogs
// such as the folder browser need steps queued for their own templates, placed between these.
void Do(Action action) { ui::script::Queue(action.In(kSetupTemplate)); }
// The lambda is kept by copy until the dialog is up, so a test's lambda may capture its locals by
// reference as long as RunSetup is called in the same scope.
void InDialog(std::function<void(HWND)> fn) { Do(Action::Call([fn] { fn(ui::ActiveModalDialog()); })); }

// The pointer reaches the dialog as its init parameter and receives the number of the chosen
// device. Null is accepted by the dialog and means that the caller does not want it.
intptr_t RunSetup(int32_t* device_out = nullptr) {
  return ui::DialogBoxParam(LibraryInstance(), kSetupTemplate, nullptr, SetupDlg, reinterpret_cast<LPARAM>(device_out));
}

bool BoxShown(const std::string& text) {
  for (const std::string& line : ui::script::BoxLog())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Searching with the newline in front keeps "Port" from matching the end of a longer key, but a
// key on the very first line is not found. Sections are ignored, so the first match in the file
// counts. The 2 skips the newline and the equals sign: for "\nPort=6\n" found at 0, the value
// starts at 0 + 4 + 2 = 6.
std::string Value(const std::string& ini, const std::string& key) {
  size_t at = ini.find("\n" + key + "=");
  if (at == std::string::npos) return "<missing>";
  at += key.size() + 2;
  return ini.substr(at, ini.find('\n', at) - at);
}

bool Visible(HWND d, int id) { return ui::IsWindowVisible(ui::GetDlgItem(d, id)); }
bool Enabled(HWND d, int id) { return ui::IsWindowEnabled(ui::GetDlgItem(d, id)); }

// A serial cutter that answers page-size and identity queries; setup: more
// [Setup] lines.
std::string Cutter(const std::string& setup = "") {
  // The extra lines land inside [Setup], between the limits and the next section, so they must end
  // with a newline.
  return "[Setup]\nplottername=Test Cutter\npage=40000,20000,1016\nDeviceLimits=40000,20000,0\n" + setup +
         "[Interrogation]\nHardClip=OH;\nPlotterID=OI;\n";
}

// The page-size and identity buttons need a serial port: COM1 shows them, while LPT1, File and the
// Windows driver do not. Set Path belongs to File. The remote spool box is enabled just in the
// case that loads spool mode 2.
TEST(SetupDialog, PortLocationDecidesWhichControlsShow) {
  struct Case {
    const char* port_setup;
    int choose_port;  // -1: as loaded
    bool page_size, plotter_id, set_path, dos, spool, remote_enabled;
  } cases[] = {
      {"Port=0\n", -1, true, true, false, true, true, false},
      {"Port=0\nSpool=2\n", -1, true, true, false, true, true, true},
      {"Port=0\n", 6, false, false, true, false, true, false},  // File
      {"Port=0\nSpool=1\n", 7, false, false, false, false, false, false},  // Windows Drv: spool mode 0
      {"Port=4\n", -1, false, false, false, true, true, false},  // LPT1: no queries
  };
  for (const Case& c : cases) {
    TempBase base(Cutter() + "[Port Setup]\n" + c.port_setup);
    Case seen{};
    // The port is selected ahead of the read so that the read sees the controls after the change.
    if (c.choose_port >= 0) Do(Action::Select(kSetupPort, c.choose_port));
    InDialog([&](HWND d) {
      seen.page_size = Visible(d, kSetupGetPageSize);
      seen.plotter_id = Visible(d, kSetupPlotterId);
      seen.set_path = Visible(d, kSetupSetPath);
      seen.dos = Visible(d, kSetupDos);
      seen.spool = Visible(d, kSetupSpool);
      seen.remote_enabled = Enabled(d, kSetupRemoteSpool);
    });
    Do(Action::Click(IDOK));
    EXPECT_EQ(RunSetup(), 1) << c.port_setup;
    EXPECT_EQ(seen.page_size, c.page_size) << c.port_setup << c.choose_port;
    EXPECT_EQ(seen.plotter_id, c.plotter_id) << c.port_setup << c.choose_port;
    EXPECT_EQ(seen.set_path, c.set_path) << c.port_setup << c.choose_port;
    EXPECT_EQ(seen.dos, c.dos) << c.port_setup << c.choose_port;
    EXPECT_EQ(seen.spool, c.spool) << c.port_setup << c.choose_port;
    EXPECT_EQ(seen.remote_enabled, c.remote_enabled) << c.port_setup << c.choose_port;
    if (c.choose_port == 7) {
      // The ini starts with Spool=1 here; choosing the Windows driver and OK turns it into 0.
      EXPECT_EQ(Value(base.ReadDeviceIni(), "Spool"), "0");
    }
  }
}

// The sign of a stored speed is its send option: positive is checked, negative unchecked, and 0
// disables the box because there is no sign to flip. The two clicks therefore turn -3 into 3 and 4
// into -4, and the values that were not clicked keep their numbers and signs.
TEST(SetupDialog, SendOptionsFollowTheirSignAndOkFlipsTheChangedOnes) {
  TempBase base(Cutter() + "[MoveControl]\nDwell=0\nZSpeed=2\nXYSpeed=-3\nWSpeed=4\nTurret=-5\n");
  bool dwell_enabled = true, feed_enabled = false, feed_checked = true, plunge_checked = false;
  InDialog([&](HWND d) {
    dwell_enabled = Enabled(d, kSetupSendDwell);
    feed_enabled = Enabled(d, kSetupSendFeed);
    feed_checked = ui::IsDlgButtonChecked(d, kSetupSendFeed);
    plunge_checked = ui::IsDlgButtonChecked(d, kSetupSendPlunge);
  });
  Do(Action::Click(kSetupSendFeed));
  Do(Action::Click(kSetupSendSpindle));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunSetup(), 1);
  EXPECT_FALSE(dwell_enabled);
  EXPECT_TRUE(feed_enabled);
  EXPECT_FALSE(feed_checked);
  EXPECT_TRUE(plunge_checked);
  std::string ini = base.ReadDeviceIni();
  EXPECT_EQ(Value(ini, "XYSpeed"), "3");
  EXPECT_EQ(Value(ini, "WSpeed"), "-4");
  EXPECT_EQ(Value(ini, "ZSpeed"), "2");
  EXPECT_EQ(Value(ini, "Turret"), "-5");
  EXPECT_EQ(Value(ini, "Dwell"), "0");
}

// The page limits are 48000 by 24000, so a length of 50 becomes 48000. Depth is cut to 48000 as
// well, and a negative width becomes 0. The corrected numbers are not stored until the user has
// seen them and pressed OK again.
TEST(SetupDialog, LengthsBeyondThePageLimitsAreCorrectedAndNeedASecondOk) {
  struct Case {
    const char* length;
    const char* width;
    const char* depth;
    bool warned;
    const char* page;
    const char* limits;
  } cases[] = {
      {"50", "20", "30", true, "48000,20000,1016", "48000,20000,30000"},
      {"40", "20", "50", true, "40000,20000,1016", "40000,20000,48000"},
      {"40", "-2", "0", true, "40000,0,1016", "40000,0,0"},
      {"12.5", "6.25", "1", false, "12500,6250,1016", "12500,6250,1000"},
  };
  for (const Case& c : cases) {
    TempBase base(Cutter("pagelimit=48000,24000,\nDeviceType=4\n"));
    std::string before = base.ReadDeviceIni(), after_first;
    Do(Action::Type(kSetupPageLength, c.length));
    Do(Action::Type(kSetupPageWidth, c.width));
    Do(Action::Type(kSetupDepth, c.depth));
    Do(Action::Click(IDOK));
    if (c.warned) {
      // Runs between the two OK clicks and reads the file, which must still be unchanged after the
      // first.
      InDialog([&](HWND) { after_first = base.ReadDeviceIni(); });
      Do(Action::Click(IDOK));
    }
    // Drops boxes left by earlier cases, so the unwarned case really tests that no message came.
    ui::script::ClearLog();
    EXPECT_EQ(RunSetup(), 1);
    EXPECT_EQ(BoxShown("Page Size Too Large"), c.warned) << c.length << " " << c.depth;
    if (c.warned) {
      EXPECT_EQ(after_first, before);
    }
    std::string ini = base.ReadDeviceIni();
    // The page line ends with the resolution, which the dialog leaves at 1016, and the limits line
    // ends with the depth.
    EXPECT_EQ(Value(ini, "page"), c.page) << c.length << " " << c.depth;
    EXPECT_EQ(Value(ini, "DeviceLimits"), c.limits) << c.length << " " << c.depth;
  }
}

TEST(SetupDialog, WithoutPageLimitAnyLengthUpToTenMillionIsKept) {
  TempBase base(Cutter());
  // In thousandths this is 9999000, just below ten million, and it is stored without a correction.
  Do(Action::Type(kSetupPageLength, "9999"));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunSetup(), 1);
  EXPECT_EQ(Value(base.ReadDeviceIni(), "page"), "9999000,20000,1016");
}

TEST(SetupDialog, SpinsStepALengthWithinItsLimit) {
  TempBase base(Cutter("pagelimit=48000,24000,\n"));
  std::string length, width;
  // Half a unit short of the limit, so a whole step up would give 48.5 and is cut to 48.000. The
  // width works the same way at the lower end: 0.5 minus 1 stops at 0.000.
  Do(Action::Type(kSetupPageLength, "47.5"));
  Do(Action::Scroll(kSetupLengthSpin, SB_LINEUP));
  Do(Action::Type(kSetupPageWidth, "0.5"));
  Do(Action::Scroll(kSetupWidthSpin, SB_LINEDOWN));
  InDialog([&](HWND d) {
    length = ui::DlgItemText(d, kSetupPageLength);
    width = ui::DlgItemText(d, kSetupPageWidth);
  });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunSetup(), 1);
  EXPECT_EQ(length, "48.000");
  EXPECT_EQ(width, "0.000");
  EXPECT_EQ(Value(base.ReadDeviceIni(), "page"), "48000,0,1016");
}

// Touches a length, the port, a send option, the end point and spooling, so a setting written as
// soon as its control changes would show in one of the two files.
TEST(SetupDialog, CancelWritesNothing) {
  TempBase base(Cutter() + "[Port Setup]\nPort=0\n[MoveControl]\nXYSpeed=-3\n");
  std::string device = base.ReadDeviceIni(), application = base.Read("tesmira5.ini");
  Do(Action::Type(kSetupPageLength, "1"));
  Do(Action::Select(kSetupPort, 6));
  Do(Action::Click(kSetupSendFeed));
  Do(Action::Click(kSetupEndOrigin));
  Do(Action::Click(kSetupSpool));
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunSetup(), 0);
  EXPECT_EQ(base.ReadDeviceIni(), device);
  EXPECT_EQ(base.Read("tesmira5.ini"), application);
}

TEST(SetupDialog, MalformedSettingsOpenWithDefaultsAndANotice) {
  TempBase base("[Setup]\nplottername=Odd\npage=12x\nDeviceLimits=junk\npagelimit=,\n[Port Setup]\nPort=99\n");
  std::string length, port;
  InDialog([&](HWND d) {
    length = ui::DlgItemText(d, kSetupPageLength);
    port = ui::DlgItemText(d, kSetupPort);
  });
  Do(Action::Click(IDCANCEL));
  ui::script::ClearLog();
  EXPECT_EQ(RunSetup(), 0);
  EXPECT_TRUE(BoxShown("Error Loading Page Size"));
  EXPECT_EQ(port.rfind("COM2 (", 0), 0u) << port;  // a port outside 0..7 loads as 1
  EXPECT_FALSE(length.empty());
}

// Later changes belong to the device chosen last: the port is stored in device1.ini, while the ini
// the dialog opened with still has no Port key.
TEST(SetupDialog, ChoosingAnotherDeviceStoresItAsTheDeviceInUse) {
  TempBase base(Cutter());
  // The missing plotter name leaves the selected driver text empty and brings the "incomplete"
  // box, but OK still succeeds.
  base.Write("device1.ini", "[Setup]\npage=1000,1000,1000\n");  // no plottername
  base.Write("tesmira5.ini",
             "[plottersetup]\nNumberDevices=2\nDeviceUsed=0\nDevice0=device0.ini\nDevice1=device1.ini\n");
  std::string selected;
  Do(Action::Select(kSetupDeviceList, 1));
  // Queued after the device choice, because this port setting is meant for the second device.
  Do(Action::Select(kSetupPort, 6));
  InDialog([&](HWND d) { selected = ui::DlgItemText(d, kSetupSelectedDriver); });
  Do(Action::Click(IDOK));
  ui::script::ClearLog();
  // Starts at -1, so the 1 checked below must have been written by the dialog.
  int32_t device = -1;
  EXPECT_EQ(RunSetup(&device), 1);
  EXPECT_TRUE(BoxShown("incomplete"));  // device 1 has no name
  EXPECT_EQ(device, 1);
  EXPECT_EQ(selected, "");
  EXPECT_EQ(Value(base.Read("tesmira5.ini"), "DeviceUsed"), "1");
  EXPECT_EQ(Value(base.Read("device1.ini"), "Port"), "6");
  EXPECT_EQ(Value(base.ReadDeviceIni(), "Port"), "<missing>");
}

TEST(SetupDialog, CancellingTheRemoteSpoolFolderLeavesSpoolingLocal) {
  TempBase base(Cutter() + "[Port Setup]\nPort=0\nSpool=1\n");
  bool remote_checked = true;
  Do(Action::Click(kSetupRemoteSpool));
  // The click on Remote Spool opens the folder browser, and cancelling that takes the check off
  // again. Spool stays at 1 and no folder key is written.
  ui::script::Queue(Action::Click(IDCANCEL).In("FOLDERDLG"));
  InDialog([&](HWND d) { remote_checked = ui::IsDlgButtonChecked(d, kSetupRemoteSpool); });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunSetup(), 1);
  EXPECT_FALSE(remote_checked);
  EXPECT_EQ(Value(base.ReadDeviceIni(), "Spool"), "1");
  EXPECT_EQ(Value(base.ReadDeviceIni(), "RemoteSpool"), "<missing>");
}

TEST(SetupDialog, ChosenRemoteSpoolFolderIsStoredAtOnce) {
  TempBase base(Cutter() + "[Port Setup]\nPort=0\nSpool=1\n");
  Do(Action::Click(kSetupRemoteSpool));
  // The path field of the folder browser is addressed by its number. The temporary folder is used
  // because it is known to exist.
  ui::script::Queue(Action::Type(101, base.dir()).In("FOLDERDLG"));
  ui::script::Queue(Action::Click(IDOK).In("FOLDERDLG"));
  // Cancel in the outer dialog does not undo the folder, which was stored when the browser was
  // accepted.
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunSetup(), 0);
  EXPECT_EQ(Value(base.ReadDeviceIni(), "RemoteSpool"), base.dir());
}

// A cutter on a simulated serial line that answers its page-size, factor
// and identity questions.
std::string QueriedCutter(const std::string& interrogation) {
  // The interrogation lines come last, so they fall into their own section, and port 0 makes COM1
  // the line to ask.
  return "[Setup]\nplottername=Test Cutter\nGeneric=1\npage=1000,1000,1000\n[Port Setup]\nPort=0\ncommset=9600,n,8,1\n"
         "[Interrogation]\n" + interrogation;
}

TEST(SetupDialog, GetPageSizeAndPlotterIdAskTheDevice) {
  // Created before the base, since the [Ports] setting needs the path of its port.
  SerialSimulator device;
  TempBase base(QueriedCutter("HardClip=OH;,2000,40,13,%d,%d\nFactors=OF;,2000,40,13,%d,%d\n"
                              "PlotterID=OI;,2000,60,13,%s\n"),
                "[Ports]\nCOM1=" + device.port_path() + "\n");
  device.Answer("OF;", "40,40\r");        // 40 steps per millimetre: 1016 per inch
  device.Answer("OH;", "40640,20320\r");  // steps
  device.Answer("OI;", "CUTTER-7\r");
  std::string length;
  Do(Action::Click(kSetupGetPageSize));
  InDialog([&](HWND d) { length = ui::DlgItemText(d, kSetupPageLength); });
  Do(Action::Click(kSetupPlotterId));
  Do(Action::Click(IDOK));
  ui::script::ClearLog();
  EXPECT_EQ(RunSetup(), 1);
  // The page is the step count divided by the steps per inch: 40640 / 1016 = 40, and 20320 / 1016
  // = 20, which are stored as 40000 and 20000.
  EXPECT_EQ(length, "40.000");
  EXPECT_EQ(Value(base.ReadDeviceIni(), "page"), "40000,20000,1016");
  EXPECT_TRUE(BoxShown("PlotterID | CUTTER-7"));
  EXPECT_EQ(ui::script::BoxLog().size(), 1u);  // the identity only: every answer was understood
}

TEST(SetupDialog, AFailedQueryLeavesThePageSize) {
  // With no answer the query gives up, the dialog stays usable and OK stores the page it was
  // opened with.
  SerialSimulator device;  // answers nothing
  TempBase base(QueriedCutter("HardClip=OH;,100,40,13,%d,%d\n"), "[Ports]\nCOM1=" + device.port_path() + "\n");
  Do(Action::Click(kSetupGetPageSize));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunSetup(), 1);
  EXPECT_EQ(Value(base.ReadDeviceIni(), "page"), "1000,1000,1000");
}

TEST(SetupDialog, NotesAreShownWithTheirEscapesExpanded) {
  // The doubled backslash puts a backslash and an n into the ini as two characters, since a real
  // line break would end the key. The dialog turns them into a break when it shows the notes.
  TempBase base(Cutter("notes=Line one\\nLine two\n"));
  Do(Action::Click(kSetupNotes));
  Do(Action::Click(IDCANCEL));
  ui::script::ClearLog();
  RunSetup();
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("Plotter Notes | Line one"), std::string::npos);
}

// A device's own template with the material position picker.
constexpr resources::ControlTemplate kPickerControls[] = {
    {kSetupPickerMode, resources::ControlKind::RadioButton, "Position", 7, 7, 50, 10},
    {kSetupPickerMode + 1, resources::ControlKind::RadioButton, "Origin", 7, 19, 50, 10},
    {kSetupPickerMode + 2, resources::ControlKind::RadioButton, "Material", 7, 31, 50, 10},
    {kSetupPicker + 0, resources::ControlKind::OwnerDrawButton, nullptr, 70, 7, 12, 12},
    {kSetupPicker + 1, resources::ControlKind::OwnerDrawButton, nullptr, 70, 20, 12, 12},
    {kSetupPicker + 2, resources::ControlKind::OwnerDrawButton, nullptr, 70, 33, 12, 12},
    {kSetupPicker + 3, resources::ControlKind::OwnerDrawButton, nullptr, 83, 7, 12, 12},
    {kSetupPicker + 4, resources::ControlKind::OwnerDrawButton, nullptr, 83, 20, 12, 12},
    {kSetupPicker + 5, resources::ControlKind::OwnerDrawButton, nullptr, 83, 33, 12, 12},
    {kSetupPicker + 6, resources::ControlKind::OwnerDrawButton, nullptr, 96, 7, 12, 12},
    {kSetupPicker + 7, resources::ControlKind::OwnerDrawButton, nullptr, 96, 20, 12, 12},
    {kSetupPicker + 8, resources::ControlKind::OwnerDrawButton, nullptr, 96, 33, 12, 12},
    {kSetupPageLength, resources::ControlKind::Edit, "", 7, 50, 40, 12},
    {kSetupPageWidth, resources::ControlKind::Edit, "", 50, 50, 40, 12},
    {IDOK, resources::ControlKind::DefPushButton, "OK", 120, 7, 40, 14},
    {IDCANCEL, resources::ControlKind::PushButton, "Cancel", 120, 24, 40, 14},
};
// Uses the same template id as the built-in Setup dialog, so the steps queued by Do reach it as
// well.
constexpr resources::DialogTemplate kPickerDialog{kSetupTemplate, "Setup", 0, 0, 170, 70, kPickerControls};

TEST(SetupDialog, ThePickerStoresTheMaterialPositionAndOrientation) {
  TempBase base(Cutter());
  // The address of this static serves as a handle that no other module has. The three statics also
  // keep the registration to one time per process, even if the test is repeated.
  static int device_module = 0;  // stands for the device library's image
  static const HINSTANCE instance = reinterpret_cast<HINSTANCE>(&device_module);
  static const bool registered = resources::RegisterDialogTemplate(instance, &kPickerDialog);
  ASSERT_TRUE(registered);
  Do(Action::Click(kSetupPickerMode + 2));    // material mode: position 7, orientation 0
  // Cells are numbered from 0 down each column, so cell 4 is the centre. Moving there from the
  // corner advances the orientation from 0 to 1, and pressing the same cell again advances it to
  // 2.
  Do(Action::Click(kSetupPicker + 4));        // the centre, 5: orientation 1
  Do(Action::Click(kSetupPicker + 4));        // 2
  Do(Action::Click(IDOK));
  // Calls the dialog directly because RunSetup takes its template from the shared library's
  // instance, not from this module.
  EXPECT_EQ(ui::DialogBoxParam(instance, kSetupTemplate, nullptr, SetupDlg, 0), 1);
  std::string ini = base.ReadDeviceIni();
  EXPECT_EQ(Value(ini, "MaterialPosition"), "5");
  EXPECT_EQ(Value(ini, "MaterialOrientation"), "2");
}

// Orientation 0 points right, 1 up, 2 left and 3 down. A press moves to the next direction that
// stays on the grid and wraps to 0, or to the first one that fits. The top left cell can point
// only right or down, so it goes from 0 to 3 and back; the bottom left one alternates between 0
// and 1.
TEST(MaterialPicker, OrientationsStayInsideTheGrid) {
  // Pressing the centre four times from 0 cycles 1, 2, 3, 0.
  int o = 0;
  // The assignment sits inside the check, so each result becomes the input of the next press; the
  // macro evaluates it once.
  for (int expected : {1, 2, 3, 0}) EXPECT_EQ(o = PickerNextOrientation(4, o), expected);
  struct Case {
    int index, from, to;
  } cases[] = {
      {0, 0, 3}, {0, 3, 0}, {1, 0, 1}, {1, 2, 3}, {1, 3, 0}, {2, 0, 1}, {2, 1, 0}, {3, 0, 2}, {3, 2, 3},
      {3, 1, 0}, {5, 1, 2}, {5, 3, 0}, {6, 0, 2}, {6, 2, 3}, {7, 0, 1}, {7, 2, 3}, {8, 1, 2}, {8, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PickerNextOrientation(c.index, c.from), c.to) << c.index << " " << c.from;
  // From position 7 (top left) to the right: 7, 8, 9 are on the line.
  EXPECT_TRUE(PickerOnLine(0, 7, 0));
  // Cell 6 is the top of the third column, position 9, so it lies on the top row. Cell 1 is
  // position 4, directly below the start, and a line to the right does not reach it.
  EXPECT_TRUE(PickerOnLine(6, 7, 0));
  EXPECT_FALSE(PickerOnLine(1, 7, 0));
  // From 4 upward: 4 and 7.
  EXPECT_TRUE(PickerOnLine(0, 4, 1));
  EXPECT_FALSE(PickerOnLine(2, 4, 1));
}

TEST(DeviceIniEditor, TheEditorSettingBecomesAnArgumentVector) {
  using V = std::vector<std::string>;
  EXPECT_EQ(EditorCommand("emacs -nw", "nano", "/a b/x.ini"), (V{"emacs", "-nw", "/a b/x.ini"}));
  EXPECT_EQ(EditorCommand("", "nano", "x.ini"), (V{"nano", "x.ini"}));
  EXPECT_EQ(EditorCommand(nullptr, nullptr, "x.ini"), (V{"xdg-open", "x.ini"}));
  EXPECT_EQ(EditorCommand("vim; rm -rf /", nullptr, "x"), (V{"vim;", "rm", "-rf", "/", "x"}));
}

// The port list names the ports behind the locations: the device paths of
// [Ports], the USB adapter's name the system gives the same device, the
// printer device's CUPS queue; the device ini keeps the index.
TEST(SetupDialog, ThePortListNamesTheMachinesPorts) {
  ScratchDir dir;
  dir.Write("ttyUSB7", "");
  const std::string by_id = dir.File("by-id");
  ASSERT_EQ(mkdir(by_id.c_str(), 0700), 0);
  ASSERT_EQ(symlink("../ttyUSB7", (by_id + "/usb-Test_Adapter_X1-if00-port0").c_str()), 0);
  TempBase base(Cutter(), "[Ports]\nCOM1=/dev/ttyS9\nCOM2=" + dir.File("ttyUSB7") + "\n");
  EXPECT_EQ(PortLabel(0, "COM1", by_id), "COM1 (/dev/ttyS9)");
  EXPECT_EQ(PortLabel(1, "COM2", by_id), "COM2 (" + dir.File("ttyUSB7") + ", usb-Test_Adapter_X1-if00-port0)");
  EXPECT_EQ(PortLabel(4, "LPT1", by_id), "LPT1 (/dev/lp0)");
  EXPECT_EQ(PortLabel(6, "File", by_id), "File");
  EXPECT_EQ(PortLabel(7, "Windows Drv", by_id), "Windows Drv (CUPS queue Tesmira_Output_Driver)");
  // In the dialog: the names with COM1's path, the choice stored as the index.
  std::vector<std::string> shown;
  InDialog([&shown](HWND dialog) {
    int count = static_cast<int>(ui::SendDlgItemMessage(dialog, kSetupPort, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[512] = "";
      ui::SendDlgItemMessage(dialog, kSetupPort, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      shown.push_back(text);
    }
  });
  Do(Action::Select(kSetupPort, 1));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunSetup(), 1);
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0], "COM1 (/dev/ttyS9)");
  EXPECT_EQ(shown[1].rfind("COM2 (" + dir.File("ttyUSB7"), 0), 0u) << shown[1];
  EXPECT_EQ(shown[6], "File");
  EXPECT_EQ(Value(base.ReadDeviceIni(), "Port"), "1");
}

// Standard input off the terminal for a test's time, as in a desktop
// session (the test may run from one).
class NoTerminal {
 public:
  NoTerminal() : saved_(dup(STDIN_FILENO)) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(null);
  }
  ~NoTerminal() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

// Without a terminal Edit opens the editor window, never $VISUAL (which
// here would change the file on its own): Save writes what the user typed,
// Cancel leaves the file as it was.
TEST(SetupDialog, EditWithoutATerminalOpensTheEditorWindow) {
  NoTerminal no_terminal;
  setenv("VISUAL", "sed -i s/Test/Edited/", 1);
  struct Case {
    int button;
    bool saved;
  } cases[] = {{IDOK, true}, {IDCANCEL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TempBase base(Cutter());
    const std::string before = base.ReadDeviceIni();
    std::string shown;
    Do(Action::Click(kSetupEdit));
    ui::script::Queue(Action::Call([&shown] {
      shown = ui::DlgItemText(ui::ActiveModalDialog(), kIniEditorTextId);
    }).In(kIniEditorTemplate));
    ui::script::Queue(Action::Type(kIniEditorTextId, "[Setup]\nplottername=Typed Cutter\n").In(kIniEditorTemplate));
    ui::script::Queue(Action::Click(c.button).In(kIniEditorTemplate));
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(base.ReadDeviceIni(), c.saved ? "[Setup]\nplottername=Typed Cutter\n" : before);
  }
  unsetenv("VISUAL");
}

// Standard input and output on a pseudo-terminal for a test's time, as
// when tesout runs from a shell.
class OnTerminal {
 public:
  OnTerminal() : saved_in_(dup(STDIN_FILENO)), saved_out_(dup(STDOUT_FILENO)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      close(slave);
    }
  }
  ~OnTerminal() {
    fflush(stdout);
    dup2(saved_in_, STDIN_FILENO);
    dup2(saved_out_, STDOUT_FILENO);
    close(saved_in_);
    close(saved_out_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

 private:
  int saved_in_, saved_out_, master_ = -1;
};

// On a terminal Edit runs the user's editor on the file; an editor that is
// not installed gives the editor window instead of a failure.
TEST(SetupDialog, EditOnATerminalRunsTheUsersEditorOrTheWindowWhenItIsMissing) {
  struct Case {
    const char* visual;
    bool window;           // the editor window opens
    std::string expected;  // what the ini holds afterwards
  } cases[] = {
      {"sed -i s/plottername=Test/plottername=Edited/", false, ""},
      {"tesout-no-such-editor", true, "[Setup]\nplottername=Typed Cutter\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visual);
    TempBase base(Cutter());
    std::string expected = c.expected;
    if (expected.empty()) {
      expected = base.ReadDeviceIni();
      std::size_t at = expected.find("plottername=Test");
      ASSERT_NE(at, std::string::npos) << expected;
      expected.replace(at, 16, "plottername=Edited");
    }
    setenv("VISUAL", c.visual, 1);
    bool on_terminal = false;
    {
      // gtest reports on standard output: nothing is asserted while it is the terminal.
      OnTerminal terminal;
      on_terminal = terminal.ok();
      Do(Action::Click(kSetupEdit));
      if (c.window) {
        ui::script::Queue(Action::Type(kIniEditorTextId, "[Setup]\nplottername=Typed Cutter\n").In(kIniEditorTemplate));
        ui::script::Queue(Action::Click(IDOK).In(kIniEditorTemplate));
      }
      RunSetup();
    }
    unsetenv("VISUAL");
    ASSERT_TRUE(on_terminal);
    EXPECT_EQ(ui::script::PendingActions(), 0u);
    EXPECT_EQ(base.ReadDeviceIni(), expected);
  }
}

}  // namespace
