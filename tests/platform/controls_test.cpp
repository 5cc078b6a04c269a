// Control state and the messages dialogs use on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/toolbar.h"
#include "support/test_dialogs.h"

namespace {

using namespace testdlg;
using ui::script::Action;

// Answers 0 to each message, so what the tests on the fixture's dialog see is the controls' own
// behaviour, with no help from a procedure.
intptr_t Quiet(HWND, uint32_t, WPARAM, LPARAM) { return 0; }

// Gives each test its own modeless dialog, made from the same template, and two helpers that
// address its controls by id.
class Controls : public Fixture {
 protected:
  // The base class is set up before the dialog is created. A failed ASSERT here keeps gtest from
  // running the test body, so the tests use dialog_ without checking it.
  void SetUp() override {
    Fixture::SetUp();
    dialog_ = ui::CreateDialogParam(Instance(), "TESTDLG", nullptr, Quiet, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  LRESULT Send(int id, uint32_t message, WPARAM w = 0, LPARAM l = 0) { return ui::SendDlgItemMessage(dialog_, id, message, w, l); }
  // The text pointer travels in LPARAM and WPARAM stays 0. Adding ignores that 0, but
  // CB_INSERTSTRING reads it as the index to insert at.
  LRESULT Add(int id, uint32_t message, const char* text) { return Send(id, message, 0, reinterpret_cast<LPARAM>(text)); }
  HWND dialog_ = nullptr;
};

TEST_F(Controls, ListBoxItemsSelectionAndSearch) {
  // Added out of order on purpose: the list sorts them, and the indexes used below count in the
  // sorted order.
  for (const char* t : {"pear", "Apple", "fig", "apricot"}) Add(kList, LB_ADDSTRING, t);
  HWND list = ui::GetDlgItem(dialog_, kList);
  std::vector<std::string> items;
  for (int i = 0; i < Send(kList, LB_GETCOUNT); ++i) items.push_back(ui::ListItemText(list, i));
  EXPECT_EQ(items, (std::vector<std::string>{"Apple", "apricot", "fig", "pear"}));

  // The search starts after the item given (-1: from the first) and goes round.
  EXPECT_EQ(Send(kList, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("AP")), 0);
  // Starting after item 0, "apricot" at 1 is the first match. Starting after 1, the search passes
  // "fig" and "pear", goes round and finds "Apple" at 0.
  EXPECT_EQ(Send(kList, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("ap")), 1);
  EXPECT_EQ(Send(kList, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("ap")), 0);
  EXPECT_EQ(Send(kList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FIG")), 2);
  // "fi" begins "fig" but is not the whole text, so the exact search fails where the prefix search
  // would succeed.
  EXPECT_EQ(Send(kList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), LB_ERR);

  // Selects "pear". Deleting "apricot" at 1 moves "pear" from 3 to 2, and the selection has to
  // move with it; deleting item 2 then removes the selected item itself.
  EXPECT_EQ(Send(kList, LB_SETCURSEL, 3), 3);
  EXPECT_EQ(Send(kList, LB_DELETESTRING, 1), 3);  // remaining count
  EXPECT_EQ(Send(kList, LB_GETCURSEL), 2);        // the selection follows its item
  EXPECT_EQ(Send(kList, LB_DELETESTRING, 2), 2);
  EXPECT_EQ(Send(kList, LB_GETCURSEL), LB_ERR);   // and goes with it
  EXPECT_EQ(Send(kList, LB_SETCURSEL, 7), LB_ERR);
  // Index -1 clears the selection, and LB_ERR is its normal answer, not a sign of failure.
  EXPECT_EQ(Send(kList, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);

  // Only "Apple" and "fig" are left, so item 1 is "fig" from here on.
  EXPECT_EQ(Send(kList, LB_SETITEMDATA, 1, 77), 0);
  EXPECT_EQ(Send(kList, LB_GETITEMDATA, 1), 77);
  EXPECT_EQ(Send(kList, LB_GETTEXTLEN, 1), 3);
  // LB_GETTEXT is given no buffer size, so the caller must leave room for the text and its
  // terminator: "fig" needs 4 of these 8 bytes.
  char buffer[8];
  EXPECT_EQ(Send(kList, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "fig");
  EXPECT_EQ(Send(kList, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
  // The answer counts the items already there: 2 present and 100 asked for make 102.
  EXPECT_EQ(Send(kList, LB_INITSTORAGE, 100, 1000), 102);
  // The cast comes before the shift because shifting a plain int by 40 bits is undefined. A
  // request this large must be refused, not attempted.
  EXPECT_EQ(Send(kList, LB_INITSTORAGE, static_cast<WPARAM>(1) << 40, 0), LB_ERRSPACE);
  EXPECT_EQ(Send(kList, LB_RESETCONTENT), 0);
  EXPECT_EQ(Send(kList, LB_GETCOUNT), 0);
}

TEST_F(Controls, ComboBoxShowsItsSelection) {
  Add(kCombo, CB_ADDSTRING, "COM1");
  Add(kCombo, CB_ADDSTRING, "File");
  // The combo box keeps the order given, so the items are now LPT1, COM1, File, and index 1 below
  // means "COM1".
  EXPECT_EQ(Add(kCombo, CB_INSERTSTRING, "LPT1"), 0);  // at index 0
  EXPECT_EQ(Send(kCombo, CB_SETCURSEL, 1), 1);
  EXPECT_EQ(ui::DlgItemText(dialog_, kCombo), "COM1");
  // WPARAM 0 starts the search after item 0. "fi" matches "File" at 2 without regard to case, and
  // the match becomes both the selection and the text shown.
  EXPECT_EQ(Add(kCombo, CB_SELECTSTRING, "fi"), 2);
  EXPECT_EQ(ui::DlgItemText(dialog_, kCombo), "File");
  char buffer[8];
  EXPECT_EQ(Send(kCombo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 4);
  EXPECT_STREQ(buffer, "LPT1");
}

// The cases sit on the edges of the 32-bit ranges. Unsigned, 4294967295 fits and 4294967296 does
// not; signed, -2147483648 fits and 2147483648 does not. Blanks around a number are accepted,
// letters after it are not, and a failure gives the value 0.
TEST_F(Controls, DialogItemNumbers) {
  struct Case {
    const char* text;
    bool is_signed;
    // Results come back unsigned even for signed reads, so -17 is expected as 4294967279.
    unsigned value;
    BOOL ok;
  } cases[] = {
      {"42", false, 42, TRUE},       {"  -17 ", true, static_cast<unsigned>(-17), TRUE},
      {"-17", false, 0, FALSE},      {"12ab", false, 0, FALSE},
      {"", false, 0, FALSE},         {"4294967295", false, 4294967295u, TRUE},
      {"4294967296", false, 0, FALSE}, {"2147483648", true, 0, FALSE},
      {"-2147483648", true, 0x80000000u, TRUE},
  };
  for (const Case& c : cases) {
    ui::SetDlgItemText(dialog_, kName, c.text);
    // 2 is neither TRUE nor FALSE, so a call that forgets to write the flag fails the check below.
    BOOL ok = 2;
    EXPECT_EQ(ui::GetDlgItemInt(dialog_, kName, &ok, c.is_signed), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // The value is passed as 4294967291; the signed flag is what makes it show as "-5".
  ui::SetDlgItemInt(dialog_, kName, static_cast<unsigned>(-5), true);
  EXPECT_EQ(ui::DlgItemText(dialog_, kName), "-5");
  EXPECT_EQ(ui::GetDlgItemInt(dialog_, 999, nullptr, true), 0u);
}

TEST_F(Controls, TextIsCopiedWithinTheBuffer) {
  ui::SetDlgItemText(dialog_, kName, "abcdef");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // Four bytes hold three characters and the terminator. The result counts the characters copied,
  // not the 6 the field holds.
  EXPECT_EQ(ui::GetDlgItemText(dialog_, kName, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(ui::GetWindowTextLength(ui::GetDlgItem(dialog_, kName)), 6);
  // The buffer still holds "abc" here, so the empty string checked next proves that a missing
  // control also writes the terminator.
  EXPECT_EQ(ui::GetDlgItemText(dialog_, 999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(Controls, TypingStopsAtTheEditLimit) {
  Send(kName, EM_LIMITTEXT, 8);
  // Ten characters against a limit of eight: the last two are dropped and the first eight stay.
  ui::script::Queue(Action::Type(kName, "0123456789"));
  MSG msg;
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::IsDialogMessage(dialog_, &msg);
  EXPECT_EQ(ui::DlgItemText(dialog_, kName), "01234567");
  EXPECT_EQ(Send(kName, EM_GETMODIFY), TRUE);
  EXPECT_EQ(ui::GetFocus(), ui::GetDlgItem(dialog_, kName));
  // Code may set longer texts.
  ui::SetDlgItemText(dialog_, kName, "0123456789");
  EXPECT_EQ(ui::DlgItemText(dialog_, kName), "0123456789");
  // Text set by code counts as unmodified, so the flag that typing raised is cleared again.
  EXPECT_EQ(Send(kName, EM_GETMODIFY), FALSE);
}

TEST_F(Controls, ButtonsScrollBarsAndProgress) {
  ui::CheckRadioButton(dialog_, kRadioA, kRadioC, kRadioB);
  EXPECT_EQ(ui::IsDlgButtonChecked(dialog_, kRadioA), 0u);
  EXPECT_EQ(ui::IsDlgButtonChecked(dialog_, kRadioB), 1u);
  // A plain check box leaves its state to the procedure.
  Send(kPlain, BM_CLICK);
  EXPECT_EQ(ui::IsDlgButtonChecked(dialog_, kPlain), 0u);
  Send(kAuto, BM_CLICK);
  EXPECT_EQ(ui::IsDlgButtonChecked(dialog_, kAuto), 1u);

  HWND bar = ui::GetDlgItem(dialog_, kBar);
  // The result is the previous position, not the new one; the 5 asked for is held to 0.
  EXPECT_EQ(ui::SetScrollPos(bar, SB_CTL, 5, true), 0);  // a new bar's range is 0..0
  EXPECT_EQ(ui::GetScrollPos(bar, SB_CTL), 0);
  ui::SetScrollRange(bar, SB_CTL, 0, 500, true);
  ui::SetScrollPos(bar, SB_CTL, 900, true);
  EXPECT_EQ(ui::GetScrollPos(bar, SB_CTL), 500);
  // Narrowing the range pulls a position outside it to the nearest end, here from 500 to 150.
  ui::SetScrollRange(bar, SB_CTL, 0, 150, true);
  EXPECT_EQ(ui::GetScrollPos(bar, SB_CTL), 150);
  EXPECT_FALSE(ui::SetScrollRange(ui::GetDlgItem(dialog_, kName), SB_CTL, 0, 1, true));

  HWND progress = ui::CreateControl(dialog_, resources::ControlKind::ProgressBar, 1062, "", RECT{0, 0, 100, 10});
  ui::SendMessage(progress, PBM_SETRANGE32, 0, 25);
  ui::SendMessage(progress, PBM_SETSTEP, 10, 0);
  std::vector<LRESULT> positions;
  // The range is 0 to 25 and the step 10. The third step would reach 30, so the bar returns to 0,
  // not to a remainder such as 5.
  for (int i = 0; i < 4; ++i) {
    ui::SendMessage(progress, PBM_STEPIT, 0, 0);
    positions.push_back(ui::SendMessage(progress, PBM_GETPOS, 0, 0));
  }
  EXPECT_EQ(positions, (std::vector<LRESULT>{10, 20, 0, 10}));  // past the end it starts over
}

TEST_F(Controls, EnabledVisibleAndFocus) {
  HWND name = ui::GetDlgItem(dialog_, kName);
  EXPECT_FALSE(ui::EnableWindow(name, false));  // it was not disabled before
  EXPECT_FALSE(ui::IsWindowEnabled(name));
  // The result tells whether the window was disabled before the call, not whether the call worked.
  EXPECT_TRUE(ui::EnableWindow(name, true));
  ui::SetFocus(name);
  ui::ShowWindow(name, SW_HIDE);
  EXPECT_EQ(ui::GetFocus(), nullptr);  // hiding takes the focus away
  EXPECT_FALSE(ui::IsWindowVisible(name));
  ui::ShowWindow(name, SW_SHOW);
  EXPECT_TRUE(ui::IsWindowVisible(name));
  ui::ShowWindow(dialog_, SW_HIDE);
  EXPECT_FALSE(ui::IsWindowVisible(name));  // a control shows only with its dialog
}

TEST_F(Controls, DialogUnitsBecomePixels) {
  RECT r{};
  // Window rectangles are in screen coordinates, so the dialog's own corner is subtracted below to
  // get the place inside it.
  ASSERT_TRUE(ui::GetWindowRect(ui::GetDlgItem(dialog_, IDOK), &r));
  RECT d{};
  ui::GetWindowRect(dialog_, &d);
  EXPECT_EQ(r.left - d.left, 60);   // 40 du * 6/4
  EXPECT_EQ(r.top - d.top, 195);    // 120 du * 13/8
  EXPECT_EQ(r.right - r.left, 75);  // 50 du
  EXPECT_EQ(r.bottom - r.top, 23);  // 14 du, rounded
  // MoveWindow takes pixels, not dialog units, so the height of 225 must come back unchanged.
  ui::MoveWindow(ui::GetDlgItem(dialog_, kList), 7, 80, 120, 225, true);
  ui::GetClientRect(ui::GetDlgItem(dialog_, kList), &r);
  EXPECT_EQ(r.bottom, 225);
}

// Owner-drawn controls: the dialog is asked to draw when they are dirty and
// the pump comes round; what it draws goes to the paint log.
TEST_F(Controls, OwnerDrawnButtonsAreDrawnByTheirDialog) {
  // Static because a lambda used as a plain function pointer can capture nothing. It outlives the
  // test body, hence the clear() before use.
  static std::vector<unsigned> states;
  auto painter = [](HWND, uint32_t m, WPARAM, LPARAM l) -> intptr_t {
    if (m != WM_DRAWITEM) return 0;
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    states.push_back(draw->itemState);
    ui::DrawIcon(draw->hDC, 2, 2, (draw->itemState & ODS_SELECTED) ? "DIR1" : "DIR0");
    return 1;
  };
  states.clear();
  HWND dialog = ui::CreateDialogParam(Instance(), "TESTDLG", nullptr, painter, 0);
  HWND picture = ui::GetDlgItem(dialog, kPicture);
  MSG msg;
  ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);  // the first paint
  ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);  // nothing dirty
  // Pressing the button makes it dirty, and UpdateWindow draws it without waiting for the pump.
  // With the first paint that makes two drawings; a redraw of the clean button in between would
  // make three.
  ui::SendMessage(picture, BM_SETSTATE, 1, 0);
  ui::UpdateWindow(dialog);
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(ui::PaintLog(picture), (std::vector<std::string>{"icon DIR0 at 2,2", "icon DIR1 at 2,2"}));
  ui::ShowWindow(picture, SW_HIDE);
  ui::InvalidateRect(picture, nullptr, true);
  ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
  EXPECT_EQ(states.size(), 2u);  // hidden controls are not drawn
}

TEST_F(Controls, ToolbarButtonsAndTooltips) {
  static std::vector<int> commands;
  auto owner = [](HWND, uint32_t m, WPARAM w, LPARAM l) -> intptr_t {
    if (m == WM_COMMAND) commands.push_back(LOWORD(w));
    if (m == WM_NOTIFY) {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(l);
      // The owner may answer in two ways, and both must reach ToolTipText: pointing lpszText at a
      // string that outlives the call, or filling the szText buffer as for 104.
      if (info->hdr.code == TTN_GETDISPINFOA && info->hdr.idFrom == 103) info->lpszText = const_cast<char*>("Play");
      if (info->hdr.code == TTN_GETDISPINFOA && info->hdr.idFrom == 104) std::snprintf(info->szText, sizeof info->szText, "Pause");
    }
    return 0;
  };
  commands.clear();
  HWND window = ui::CreateDialogParam(Instance(), "TESTSMALL", nullptr, owner, 0);
  HWND bar = ui::CreateControl(window, resources::ControlKind::Toolbar, 101, "", RECT{3, 3, 323, 38});
  // Zeroed, so button 104 lacks TBSTATE_ENABLED and starts disabled; its queued click must produce
  // no command.
  TBBUTTON buttons[3] = {};
  buttons[0].idCommand = 103;
  buttons[0].fsState = TBSTATE_ENABLED;
  // A separator takes a place in the bar, so it is included in the count of 3.
  buttons[1].fsStyle = TBSTYLE_SEP;
  buttons[2].idCommand = 104;
  ui::SendMessage(bar, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons));
  EXPECT_EQ(ui::SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 3);
  ui::script::Queue(Action::Click(104));  // disabled
  ui::script::Queue(Action::Click(103));
  MSG msg;
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::IsDialogMessage(window, &msg);
  EXPECT_EQ(commands, std::vector<int>{103});
  // The low word of LPARAM carries the new state: 1 enables, 0 disables.
  ui::SendMessage(bar, TB_ENABLEBUTTON, 104, MAKELPARAM(1, 0));
  EXPECT_EQ(ui::SendMessage(bar, TB_ISBUTTONENABLED, 104, 0), TRUE);
  EXPECT_EQ(ui::ToolTipText(bar, 103), "Play");
  EXPECT_EQ(ui::ToolTipText(bar, 104), "Pause");
  EXPECT_EQ(ui::ToolTipText(bar, 105), "");
}

}  // namespace
