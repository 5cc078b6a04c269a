// The host's windows, dialogs, boxes and sibling services, driven by the
// scripted user of the headless window system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/substitute/substitute_host.h"
#include "host/substitute/view_drawing.h"
#include "platform/ui/dialog.h"
#include "platform/ui/drawing.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"
#include "platform/ui/resources/string_table.h"
#include "support/scratch_dir.h"

namespace {

using resources::ControlKind;
using ui::script::Action;

// The marker "(*v*)" asks for translation. Cancel has the marker but no catalogue entry, and
// "Unmarked" has neither, so the two ways a text can stay in English are both covered.
constexpr resources::ControlTemplate kHostTestControls[] = {
    {100, ControlKind::Static, "(*v*)Speed", 7, 7, 60, 10},
    {101, ControlKind::Edit, "", 70, 7, 40, 12},
    {102, ControlKind::Static, "Unmarked", 7, 22, 60, 10},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 20, 40, 40, 14},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 70, 40, 40, 14},
};
constexpr resources::DialogTemplate kHostTestDialog{"HOSTTEST", "(*v*)Settings", 0, 0, 120, 60, kHostTestControls};
// A namespace-scope object, so the dialog is registered during static initialization and the tests
// can open it by the name "HOSTTEST".
const resources::DialogRegistrar kHostTestRegistrar(kHostTestDialog);

// 4064 has a marker and a catalogue entry; 4065 is plain text that must come through as it stands.
constexpr resources::StringEntry kHostTestStrings[] = {{4064, "(*v*)Port busy"}, {4065, "Plain resource"}};
const resources::StringTableRegistrar kHostTestStringsRegistrar(kHostTestStrings);

// Its own address identifies the module, so the instance is that of the binary holding the dialog
// and strings above.
HINSTANCE TestInstance() { return resources::InstanceOf(reinterpret_cast<const void*>(&TestInstance)); }

// Opens a host on a fresh base folder for each test. The files must be written before TesHostOpen,
// which reads them, and the folder is a member, so it outlives the close in TearDown. Resetting
// the script on both sides keeps queued actions and logged boxes from reaching another test.
class HostWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::script::Reset();
    base.Write("tesmira5.ini",
               "[plottersetup]\nNumberDevices=1\nDevice0=cutter.ini\n"
               "[Preferences]\nLanguage=Deutsch\n");
    base.Write("cutter.ini", "[Setup]\nplottername=Cutter\n");
    // Each catalogue line is the source text without its marker, a tab and the translation.
    // Language=Deutsch above selects this file by name.
    base.Write("lang/Deutsch.cat",
               "Speed\tGeschwindigkeit\nSettings\tEinstellungen\nOK\tJa gut\nPort busy\tAnschluss belegt\n"
               "Warning\tWarnung\n");
    ASSERT_EQ(TesHostOpen(base.path().c_str()), 1);
  }
  void TearDown() override {
    TesHostClose();
    ui::script::Reset();
  }
  ScratchDir base;
};

// Handle 1 is the main window and handle 2 the current view, which PushHandles replaces and
// PopHandles brings back. An index such as 0 gives null. The test closes the host itself to see
// the windows go, so the close in TearDown is a second one and must do no harm.
TEST_F(HostWindows, MainWindowAndView) {
  HWND main = host::GetWindowHandle(1);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(ui::FindWindow("KelvaneWClass", nullptr), main);
  EXPECT_EQ(host::ParentWindow(), main);
  HWND view = host::GetWindowHandle(2);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view, main);
  EXPECT_EQ(host::CurrentWindow(), view);
  HWND other = ui::CreateTopLevelWindow("Preview", "preview");
  host::PushHandles(other, 0);
  EXPECT_EQ(host::GetWindowHandle(2), other);
  host::PopHandles(1);
  EXPECT_EQ(host::GetWindowHandle(2), view);
  host::PopHandles(1);  // more pops than pushes are harmless
  EXPECT_EQ(host::GetWindowHandle(2), view);
  EXPECT_EQ(host::GetWindowHandle(0), nullptr);
  ui::DestroyWindow(other);
  TesHostClose();
  EXPECT_FALSE(ui::IsWindow(main));
  EXPECT_EQ(ui::FindWindow("KelvaneWClass", nullptr), nullptr);
}

// The frame's status bar shows what the library last reported, painted
// when the pump comes round; the view and the bar share the frame.
TEST_F(HostWindows, TheStatusBarShowsTheLastReport) {
  HWND bar = substitute::StatusBarWindow();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ui::GetParent(bar), substitute::MainWindow());
  RECT frame{}, view{}, strip{};
  ui::GetClientRect(substitute::MainWindow(), &frame);
  ui::GetWindowRect(substitute::ViewWindow(), &view);
  ui::GetWindowRect(bar, &strip);
  // A client rectangle starts at 0, so its bottom is its height: view and bar together fill the
  // frame with no gap or overlap.
  EXPECT_EQ((view.bottom - view.top) + (strip.bottom - strip.top), frame.bottom);  // [Status] "On Top" 1: above the view
  EXPECT_LT(strip.top, view.top);
  ui::ShowWindow(substitute::MainWindow(), SW_SHOW);
  // The order matters: code 0 stands for no report yet and must come first, as the later rows
  // leave a report behind. 4117 has a label, while 4001 is shown by its number.
  const struct {
    int code;
    double value;
    const char* shown;
  } reports[] = {{0, 0, "Ready"}, {4117, 0.3175, "Depth: 0.3175"}, {4001, 2.5, "4001: 2.5"}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.shown);
    if (r.code != 0) host::UpdateStatusBar(r.code, r.value);
    // Clearing the log and forcing a paint leaves just this round's entries in it.
    ui::ClearPaintLog(bar);
    ui::InvalidateRect(bar, nullptr, true);
    ui::UpdateWindow(bar);
    std::vector<std::string> log = ui::PaintLog(bar);
    ASSERT_EQ(log.size(), 2u);
    // rfind from position 0 tests the start of the entry, so the rectangle after " in " is not
    // compared.
    EXPECT_EQ(log[1].rfind(std::string("text \"") + r.shown + "\" in ", 0), 0u) << log[1];
  }
}

// Records the translated texts at WM_INITDIALOG and ends with the edit's
// number when OK is clicked.
std::string g_seen;
// Returns 1 for messages it has handled and 0 for the rest. The lparam of WM_INITDIALOG is the
// caller's parameter, recorded last in g_seen to show that it arrived.
intptr_t HostTestProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    host::TranslateDialog(dialog);
    g_seen = ui::WindowText(dialog) + "|" + ui::DlgItemText(dialog, 100) + "|" + ui::DlgItemText(dialog, 102) +
             "|" + ui::DlgItemText(dialog, IDOK) + "|" + ui::DlgItemText(dialog, IDCANCEL) + "|" +
             std::to_string(lparam);
    return 1;
  }
  // The low 16 bits of wparam hold the control's id; the high bits carry the notification code.
  if (message == WM_COMMAND && (wparam & 0xFFFF) == IDOK) {
    ui::EndDialog(dialog, static_cast<intptr_t>(ui::GetDlgItemInt(dialog, 101, nullptr, false)));
    return 1;
  }
  if (message == WM_COMMAND && (wparam & 0xFFFF) == IDCANCEL) {
    ui::EndDialog(dialog, 0);
    return 1;
  }
  return 0;
}

// The actions are queued before the call because a modal dialog returns only once it has ended.
// Typing 42 and clicking OK makes 42 the result, Cancel gives 0, and an unknown template gives -1,
// which a caller can tell from a cancel.
TEST_F(HostWindows, ModalDialogsRunTranslated) {
  ui::script::Queue(Action::Type(101, "42"));
  ui::script::Queue(Action::Click(IDOK));
  EXPECT_EQ(host::AdjDialogBoxParam(TestInstance(), "HOSTTEST", host::GetWindowHandle(1), HostTestProcedure, 7), 42);
  EXPECT_EQ(g_seen, "Einstellungen|Geschwindigkeit|Unmarked|Ja gut|Cancel|7");
  ui::script::Queue(Action::Click(IDCANCEL));
  EXPECT_EQ(host::AdjDialogBox(TestInstance(), "HOSTTEST", nullptr, HostTestProcedure), 0);
  EXPECT_EQ(host::AdjDialogBox(TestInstance(), "NOSUCHDIALOG", nullptr, HostTestProcedure), -1);
}

// Registration goes by name: ending "other" leaves the count at 1, and the name used to register
// brings it to 0. Ending it is separate from the window, which the test destroys itself.
TEST_F(HostWindows, ModelessDialogsAreRegistered) {
  HWND dialog = host::AdjCreateDialog(TestInstance(), "HOSTTEST", host::GetWindowHandle(1), HostTestProcedure);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ui::IsDialog(dialog));
  host::AdjModelessDialogParam(dialog, "");
  EXPECT_EQ(substitute::Record().modeless_count, 1);
  host::EndModelessDialogParam("other");
  EXPECT_EQ(substitute::Record().modeless_count, 1);
  host::EndModelessDialogParam("");
  EXPECT_EQ(substitute::Record().modeless_count, 0);
  ui::DestroyWindow(dialog);
  EXPECT_EQ(host::AdjCreateDialog(TestInstance(), "NOSUCHDIALOG", nullptr, HostTestProcedure), nullptr);
}

// The result is the length copied without the terminator: "Anschluss belegt" has 16 characters,
// and a buffer of 6 holds "Plain" and its null. An unknown id gives 0 and an empty string.
TEST_F(HostWindows, StringResourcesAreTranslated) {
  char buffer[64];
  EXPECT_EQ(host::TLoadString(TestInstance(), 4064, buffer, sizeof buffer), 16);
  EXPECT_STREQ(buffer, "Anschluss belegt");
  EXPECT_EQ(host::TLoadString(TestInstance(), 4065, buffer, 6), 5);
  EXPECT_STREQ(buffer, "Plain");
  EXPECT_EQ(host::TLoadString(TestInstance(), 4999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(HostWindows, MessageBoxesAreTranslatedAndAnswered) {
  ui::script::QueueAnswer("Cancel");
  EXPECT_EQ(host::TMessageBox(host::GetWindowHandle(1), "(*v*)Port busy", "(*v*)Warning", MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  // The log entry reads caption, text, buttons, then the answer. The button names stay English
  // here although the catalogue translates "OK".
  EXPECT_EQ(ui::script::BoxLog()[0], "box: Warnung | Anschluss belegt | OK Cancel -> Cancel");
}

// The result is 2 only when the flag is 1, the box is shown and "No" is answered. With flag 0 the
// box still appears but the result is 1; a silenced warning gives 1 with no box, even with "No"
// queued.
TEST_F(HostWindows, GenericWarningsAskUnlessSilenced) {
  struct Case {
    int flag;
    const char* answer;  // nullptr: none queued (the default button)
    bool silenced;
    int result;
    std::size_t boxes;
  } cases[] = {
      {1, "No", false, 2, 1}, {1, "Yes", false, 1, 1}, {1, nullptr, false, 1, 1},
      {0, nullptr, false, 1, 1}, {1, "No", true, 1, 0}, {0, nullptr, true, 1, 0},
  };
  for (const Case& c : cases) {
    // Each round needs an empty log to count its boxes, and a silenced case leaves its queued
    // answer unused.
    ui::script::Reset();
    ASSERT_TRUE(substitute::SilenceWarning("Hide_NCM_DeleteCommand", c.silenced));
    if (c.answer != nullptr) ui::script::QueueAnswer(c.answer);
    EXPECT_EQ(host::GenericWarningDialog("(*v*)Delete Command?", "(*v*)Warning", 0, c.flag, "Hide_NCM_DeleteCommand", 0),
              c.result)
        << c.flag << " " << (c.answer ? c.answer : "-") << " " << c.silenced;
    EXPECT_EQ(ui::script::BoxLog().size(), c.boxes);
  }
  // The last case silences the warning, so its key must stand at 1 in the base's ini.
  EXPECT_NE(base.Read("tesmira5.ini").find("[Warnings]\nHide_NCM_DeleteCommand=1\n"), std::string::npos);
}

// Without a design, cut returns 0 after telling the user. The reinstall notice names the device
// and the full path of its ini. No answers are queued, so both boxes close with their default
// button.
TEST_F(HostWindows, JobWithoutADesignAndTheReinstallNotice) {
  EXPECT_EQ(host::cut(host::GetWindowHandle(2), nullptr, 0, 0), 0);
  host::WarnToReInstallDriver(0);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "box: Tesmira | No design is loaded. | OK -> OK");
  EXPECT_NE(boxes[1].find("device 0"), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[1].find(base.File("cutter.ini")), std::string::npos) << boxes[1];
}

TEST_F(HostWindows, SiblingServicesAreRecorded) {
  host::Orrin_HideUI();
  host::Orrin_HideUI();
  host::Orrin_ShowUI();
  host::Disable_Windows(1);
  host::UpdateStatusBar(4117, 0.25);
  // This is a copy, so the state after the second Disable_Windows call has to be fetched anew.
  substitute::HostRecord record = substitute::Record();
  EXPECT_EQ(record.hide_ui_count, 2);
  EXPECT_EQ(record.show_ui_count, 1);
  EXPECT_EQ(record.windows_disabled, 1);
  EXPECT_EQ(record.status_code, 4117);
  EXPECT_EQ(record.status_value, 0.25);
  EXPECT_EQ(record.status_updates, 1);
  host::Disable_Windows(0);
  EXPECT_EQ(substitute::Record().windows_disabled, 0);
}

// The host has no design: its layer and palette services report nothing;
// what the library draws goes into the host's view.
TEST_F(HostWindows, DesignServicesReportNothingAndDrawingsGoToTheView) {
  const TesHostServices& table = host::Services();
  ASSERT_NE(table.Get_Used_Palette, nullptr);
  EXPECT_EQ(table.GetPaletteSize(), 0);
  EXPECT_EQ(table.Get_Used_Palette()[0], 0);
  unsigned char layer[132];
  // The nonzero fill shows whether the service really clears the layer as far as its last byte,
  // index 131.
  std::memset(layer, 0xAB, sizeof layer);
  table.GetTheLayerData(layer, 3);
  EXPECT_EQ(layer[131], 0);
  int32_t box[4] = {1, 2, 3, 4};
  EXPECT_EQ(table.Find_Objects_BBox(0, box), 0);
  EXPECT_EQ(box[3], 0);
  void* points = nullptr;
  // The service allocates the points and the caller frees them. The view is read after the free,
  // so the host must hold its own copy of what was drawn.
  ASSERT_EQ(table.flatten_line(0, 0, 1, 1, &points), 2);
  table.show_linepath(points, 2, 0);
  std::free(points);
  ASSERT_EQ(substitute::ViewDrawing().size(), 1u);
  EXPECT_EQ(substitute::ViewDrawing()[0].points[1].x, 1.0);
  ASSERT_NE(table.thickline_off, nullptr);
  HDC dc = host::XGetDC(host::GetWindowHandle(2));
  host::XReleaseDC(host::GetWindowHandle(2), dc);
}

}  // namespace
