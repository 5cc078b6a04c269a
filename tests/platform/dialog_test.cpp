// Modal dialogs from templates, driven by the scripted user.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/resources/module_instance.h"
#include "support/test_dialogs.h"

namespace {

using namespace testdlg;
using ui::script::Action;

// What the form's procedure saw; filled on OK from the controls.
struct Seen {
  std::string name;
  unsigned automatic = 0;
  // Stays 0 if no radio button of the group is checked.
  int radio = 0;
  std::string list_item;
  std::string combo_text;
  int bar = 0;
  LPARAM init_parameter = 0;
  std::vector<std::string> events;  // "command 102 0", "vscroll 5 40", "killfocus 101"
};
// Global because the dialog procedure is a plain function, and because the controls are gone by
// the time DialogBoxParam returns. Reset it before a run whose events are compared.
Seen g_seen;

// Fills the controls on WM_INITDIALOG, records notifications while the dialog runs and copies the
// controls' final state into g_seen on OK. OK ends the dialog with 7 and Cancel with 0, so callers
// can tell the two apart, and both from the -1 of a missing template.
intptr_t FormProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      g_seen.init_parameter = lparam;
      for (const char* item : {"pear", "Apple", "fig"}) ui::SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      for (const char* item : {"one", "two"}) ui::SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      // A new bar's range is 0..0; without this the position 40 set later would be held to 0.
      ui::SetScrollRange(ui::GetDlgItem(dialog, kBar), SB_CTL, 0, 100, false);
      // Returning 1 leaves the initial focus to the dialog, which gives it to the name field. That
      // is why the first action to move the focus records "killfocus 101".
      return 1;
    }
    case WM_VSCROLL:
      g_seen.events.push_back("vscroll " + std::to_string(LOWORD(wparam)) + " " + std::to_string(HIWORD(wparam)));
      // The procedure has to set the final position itself when the thumb is released. The
      // tracking messages before that are only recorded.
      if (LOWORD(wparam) == SB_THUMBPOSITION) ui::SetScrollPos(reinterpret_cast<HWND>(lparam), SB_CTL, HIWORD(wparam), true);
      return 0;
    case WM_COMMAND: {
      // WM_COMMAND packs the control's id in the low word and the notification code in the high
      // word.
      int id = LOWORD(wparam);
      int code = HIWORD(wparam);
      if (code == EN_KILLFOCUS) g_seen.events.push_back("killfocus " + std::to_string(id));
      if (code == BN_CLICKED && id != IDOK && id != IDCANCEL) g_seen.events.push_back("clicked " + std::to_string(id));
      if (code == LBN_SELCHANGE && id == kList) g_seen.events.push_back("selchange " + std::to_string(id));
      if (id == IDOK && code == BN_CLICKED) {
        // The controls are read before EndDialog.
        g_seen.name = ui::DlgItemText(dialog, kName);
        g_seen.automatic = ui::IsDlgButtonChecked(dialog, kAuto);
        // Relies on the ids from kRadioA to kRadioC being consecutive.
        for (int r = kRadioA; r <= kRadioC; ++r) {
          if (ui::IsDlgButtonChecked(dialog, r) == BST_CHECKED) g_seen.radio = r;
        }
        HWND list = ui::GetDlgItem(dialog, kList);
        g_seen.list_item = ui::ListItemText(list, static_cast<int>(ui::SendMessage(list, LB_GETCURSEL, 0, 0)));
        g_seen.combo_text = ui::DlgItemText(dialog, kCombo);
        g_seen.bar = ui::GetScrollPos(ui::GetDlgItem(dialog, kBar), SB_CTL);
        ui::EndDialog(dialog, 7);
      }
      if (id == IDCANCEL) ui::EndDialog(dialog, 0);
      return 0;
    }
  }
  return 0;
}

class Dialogs : public Fixture {
 protected:
  // Clears what an earlier test recorded, as g_seen outlives the fixture.
  void SetUp() override {
    Fixture::SetUp();
    g_seen = Seen{};
  }
  // Blocks until the dialog has ended, so the script must be queued before the call.
  intptr_t RunForm(LPARAM parameter = 0) { return ui::DialogBoxParam(Instance(), "TESTDLG", nullptr, FormProc, parameter); }
};

TEST_F(Dialogs, ScriptedUserFillsTheFormAndPressesOk) {
  ui::script::Queue(Action::Type(kName, "Banner 2"));
  ui::script::Queue(Action::Click(kAuto));
  ui::script::Queue(Action::Click(kRadioB));
  ui::script::Queue(Action::Click(kRadioC));
  ui::script::Queue(Action::Select(kList, 0));
  ui::script::Queue(Action::Select(kCombo, 1));
  ui::script::Queue(Action::DragThumb(kBar, 40));
  // The template is named "TESTDLG": dialog names in scripts match without regard to case.
  ui::script::Queue(Action::Click(IDOK).In("testdlg"));
  EXPECT_EQ(RunForm(1234), 7);
  EXPECT_EQ(g_seen.init_parameter, 1234);
  EXPECT_EQ(g_seen.name, "Banner 2");
  EXPECT_EQ(g_seen.automatic, static_cast<unsigned>(BST_CHECKED));
  EXPECT_EQ(g_seen.radio, kRadioC);  // the group keeps one checked
  EXPECT_EQ(g_seen.list_item, "Apple");  // sorted without regard to case
  EXPECT_EQ(g_seen.combo_text, "two");
  EXPECT_EQ(g_seen.bar, 40);
  // The name field loses the focus once, to the first click. One drag gives three scroll messages:
  // tracking (5) and release (4) at 40, then the end of scrolling (8) at 0. The combo box is
  // absent because FormProc records selection changes for kList alone.
  std::vector<std::string> expected = {"killfocus 101", "clicked 102", "clicked 104", "clicked 105",
                                       "selchange 106", "vscroll 5 40", "vscroll 4 40", "vscroll 8 0"};
  EXPECT_EQ(g_seen.events, expected);
  EXPECT_EQ(ui::script::PendingActions(), 0u);
}

TEST_F(Dialogs, WithNothingScriptedTheDialogIsCancelled) {
  // The cancel arrives as an ordinary IDCANCEL command, so the 0 comes from FormProc's own
  // EndDialog call.
  EXPECT_EQ(RunForm(), 0);
  ASSERT_FALSE(ui::script::Log().empty());
  EXPECT_EQ(ui::script::Log().back(), "dialog TESTDLG: nothing scripted left, cancelled");
}

TEST_F(Dialogs, AProcedureThatIgnoresCancelIsEndedWithIdCancel) {
  // Never calls EndDialog, so without the fallback the modal loop would have no way to finish.
  auto deaf = [](HWND, uint32_t, WPARAM, LPARAM) -> intptr_t { return 0; };
  EXPECT_EQ(ui::DialogBoxParam(Instance(), "TESTSMALL", nullptr, deaf, 0), IDCANCEL);
}

TEST_F(Dialogs, MissingTemplatesAndModules) {
  EXPECT_EQ(ui::DialogBoxParam(Instance(), "NOSUCH", nullptr, FormProc, 0), -1);
  // The test's templates live in the test program's module, not the window system's.
  HINSTANCE window_system = resources::InstanceOf(reinterpret_cast<const void*>(&ui::DialogBoxParam));
  EXPECT_NE(Instance(), window_system);
  EXPECT_EQ(ui::DialogBoxParam(window_system, "TESTDLG", nullptr, FormProc, 0), -1);
  // Creating a modeless dialog reports a missing template with a null handle, where the modal call
  // gives -1.
  EXPECT_EQ(ui::CreateDialogParam(Instance(), "nosuch", nullptr, FormProc, 0), nullptr);
  // Looks the template up in another case than "TESTDLG", which must still find it.
  EXPECT_NE(resources::FindDialogTemplate(Instance(), "TestDlg"), nullptr);
}

// A user cannot act on what is hidden or disabled: the action is dropped and
// the next one runs.
TEST_F(Dialogs, ActionsOnUnreachableControlsAreDropped) {
  // Pairs one action that cannot be done with the exact log line that gives the reason.
  struct Case {
    Action action;
    const char* log;
  } cases[] = {
      {Action::Click(kOff), "script: click 111 in TESTDLG not done: the control is disabled"},
      {Action::Click(kSecret), "script: click 110 in TESTDLG not done: the control is hidden"},
      {Action::Click(999), "script: click 999 in TESTDLG not done: there is no such control"},
      {Action::Type(kAuto, "x"), "script: type \"x\" into 102 in TESTDLG not done: the control takes no typing"},
      {Action::Select(kList, 9), "script: select item 9 of 106 in TESTDLG not done: there is no such item"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh window system and an empty record, so neither log lines nor
    // events of the case before can satisfy its checks.
    ui::ResetForTesting();
    g_seen = Seen{};
    ui::script::Queue(c.action);
    // Reaching 7 shows that the dropped action did not hold up the script.
    ui::script::Queue(Action::Click(IDOK));
    EXPECT_EQ(RunForm(), 7) << c.log;
    const auto& log = ui::script::Log();
    EXPECT_NE(std::find(log.begin(), log.end(), c.log), log.end()) << c.log;
    // Only the click on OK took the focus from the name field.
    EXPECT_EQ(g_seen.events, std::vector<std::string>{"killfocus 101"}) << c.log;
  }
}

TEST_F(Dialogs, KeysReachTheDefaultButtonCancelAndMnemonics) {
  // Enter presses the default button, OK, which gives 7; Escape below becomes IDCANCEL, which
  // gives 0.
  ui::script::Queue(Action::Key(VK_RETURN));
  EXPECT_EQ(RunForm(), 7);

  ui::script::Queue(Action::Key(VK_ESCAPE));
  EXPECT_EQ(RunForm(), 0);

  // "&9" is hidden but answers its key; "&Auto" by its letter.
  g_seen = Seen{};
  ui::script::Queue(Action::Key('9'));
  ui::script::Queue(Action::Key('a'));
  ui::script::Queue(Action::Key(VK_RETURN));
  EXPECT_EQ(RunForm(), 7);
  // The order matters. The hidden button is clicked first and takes no focus; the letter then
  // moves the focus to the check box, so the name field's loss comes between the two clicks.
  EXPECT_EQ(g_seen.events, (std::vector<std::string>{"clicked 110", "killfocus 101", "clicked 102"}));
  EXPECT_EQ(g_seen.automatic, static_cast<unsigned>(BST_CHECKED));
}

// The inner dialog disables its owner while it runs; actions name the dialog
// they are for.
TEST_F(Dialogs, NestedModalDialogs) {
  // Starts as true, so a false at the end can only have been written by the inner dialog's
  // WM_INITDIALOG.
  static bool owner_enabled_inside = true;
  static intptr_t inner_result = 0;
  auto outer = [](HWND dialog, uint32_t message, WPARAM wparam, LPARAM) -> intptr_t {
    if (message != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return 0;
    if (LOWORD(wparam) == kPlain) {
      auto inner = [](HWND d, uint32_t m, WPARAM w, LPARAM) -> intptr_t {
        if (m == WM_INITDIALOG) owner_enabled_inside = ui::IsWindowEnabled(ui::GetParent(d));
        if (m == WM_COMMAND && LOWORD(w) == IDOK) ui::EndDialog(d, 5);
        return 0;
      };
      // Runs a second modal loop inside the outer dialog's handling of the click. The call returns
      // only after the inner dialog has ended, and the outer loop then goes on with the script.
      inner_result = ui::DialogBoxParam(Instance(), "TESTSMALL", dialog, inner, 0);
    }
    // The result carries the check: 1 if the outer dialog is enabled again after the inner one
    // closed, 2 if it was left disabled.
    if (LOWORD(wparam) == IDOK) ui::EndDialog(dialog, ui::IsWindowEnabled(dialog) ? 1 : 2);
    return 0;
  };
  // Both dialogs have an OK button, so the actions name their dialog to keep a click from landing
  // in the wrong one.
  ui::script::Queue(Action::Click(kPlain).In("TESTDLG"));
  ui::script::Queue(Action::Click(IDOK).In("TESTSMALL"));
  ui::script::Queue(Action::Click(IDOK).In("TESTDLG"));
  EXPECT_EQ(ui::DialogBoxParam(Instance(), "TESTDLG", nullptr, outer, 0), 1);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_EQ(inner_result, 5);
}

// A dialog of a window opens centred on it; one of a window near the
// screen's corner stays on the screen.
TEST_F(Dialogs, ADialogOpensCentredOnItsOwner) {
  struct Case {
    RECT owner;
  } cases[] = {{RECT{100, 50, 1000, 650}}, {RECT{0, 0, 60, 40}}};
  for (const Case& c : cases) {
    HWND owner = ui::CreateTopLevelWindow("Owner", "owner");
    ui::MoveWindow(owner, c.owner.left, c.owner.top, c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, false);
    HWND dialog = ui::CreateDialogParam(Instance(), "TESTSMALL", owner, nullptr, 0);
    RECT r{};
    ASSERT_TRUE(ui::GetWindowRect(dialog, &r));
    int width = r.right - r.left, height = r.bottom - r.top;
    EXPECT_EQ(r.left, std::max<int>(0, (c.owner.left + c.owner.right - width) / 2));
    EXPECT_EQ(r.top, std::max<int>(0, (c.owner.top + c.owner.bottom - height) / 2));
    ui::DestroyWindow(dialog);
    ui::DestroyWindow(owner);
  }
}

TEST_F(Dialogs, TheDialogIsGoneWhenDialogBoxReturns) {
  // Keeps the handle past the end of the dialog, so that the calls below can be tried on a window
  // that no longer exists.
  static HWND seen = nullptr;
  static int destroyed = 0;
  auto proc = [](HWND d, uint32_t m, WPARAM, LPARAM) -> intptr_t {
    if (m == WM_INITDIALOG) seen = d;
    if (m == WM_DESTROY) ++destroyed;
    return 0;
  };
  ui::DialogBoxParam(Instance(), "TESTSMALL", nullptr, proc, 0);
  EXPECT_FALSE(ui::IsWindow(seen));
  EXPECT_EQ(destroyed, 1);
  // A stale handle is harmless everywhere.
  EXPECT_FALSE(ui::SetDlgItemText(seen, IDOK, "x"));
  EXPECT_EQ(ui::SendMessage(seen, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(ui::PostMessage(seen, WM_USER, 0, 0));
}

TEST_F(Dialogs, ModelessDialogsLiveUntilDestroyed) {
  auto proc = [](HWND d, uint32_t m, WPARAM w, LPARAM) -> intptr_t {
    if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) ui::EndDialog(d, 0);
    // The 1 for this one private message lets the test see that SendMessage hands back the
    // procedure's own result.
    return m == WM_USER + 100 ? 1 : 0;
  };
  HWND owner = ui::CreateTopLevelWindow("KelvaneWClass", "Tesmira");
  HWND dialog = ui::CreateDialogParam(Instance(), "TESTMODELESS", owner, proc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ui::IsWindowVisible(dialog));
  EXPECT_EQ(ui::GetParent(dialog), owner);
  EXPECT_EQ(ui::SendMessage(dialog, WM_USER + 100, 0, 9), 1);
  ui::script::Queue(Action::Close());
  MSG msg;
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessage handles the dialog's messages itself; dispatching those as well would
    // deliver them twice.
    if (!ui::IsDialogMessage(dialog, &msg)) ui::DispatchMessage(&msg);
  }
  EXPECT_TRUE(ui::IsWindow(dialog));  // WM_CLOSE gave IDCANCEL, which only hides it
  EXPECT_FALSE(ui::IsWindowVisible(dialog));
  // Shown again, it is the dialog untargeted actions act on.
  ui::ShowWindow(dialog, SW_SHOW);
  ui::script::Queue(Action::Click(IDCANCEL));
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::IsDialogMessage(dialog, &msg);
  EXPECT_FALSE(ui::IsWindowVisible(dialog));
  // Zero pending actions shows that the click was carried out or dropped, not left waiting for a
  // dialog.
  EXPECT_EQ(ui::script::PendingActions(), 0u);
  // Destroying the owner takes its dialogs with it.
  ui::DestroyWindow(owner);
  EXPECT_FALSE(ui::IsWindow(dialog));
}

}  // namespace
