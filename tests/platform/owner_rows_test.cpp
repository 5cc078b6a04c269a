// A list box whose rows its owner supplies (LB_SETCOUNT): it holds a count
// only, asks its dialog for a row's text when that row is needed, and
// keeps its selection as rows come and go; the scripted user and the GUI
// backend see the rows as they see held items, the GUI asking only for
// the rows it shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/dialog_items.h"
#include "support/screen.h"
#include "support/test_dialogs.h"

namespace {

using namespace testdlg;
using ui::script::Action;

std::set<int> g_asked;  // rows the list asked its dialog for

intptr_t RowsOwner(HWND, uint32_t message, WPARAM, LPARAM lparam) {
  if (message != WM_NOTIFY) return 0;
  auto* info = reinterpret_cast<NMLBDISPINFOA*>(lparam);
  if (info->hdr.code != LBN_GETDISPINFOA || info->hdr.idFrom != static_cast<uintptr_t>(kList)) return 0;
  g_asked.insert(info->row);
  std::snprintf(info->szText, sizeof info->szText, "row %d", info->row);
  return 1;
}

class OwnerRows : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    g_asked.clear();
    dialog_ = ui::CreateDialogParam(Instance(), "TESTDLG", nullptr, RowsOwner, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  LRESULT Send(uint32_t message, WPARAM w = 0, LPARAM l = 0) {
    return ui::SendDlgItemMessage(dialog_, kList, message, w, l);
  }
  std::string Text(int row) { return ui::ListItemText(ui::GetDlgItem(dialog_, kList), row); }
  HWND dialog_ = nullptr;
};

TEST_F(OwnerRows, AMillionRowsCostNothingUntilOneIsRead) {
  EXPECT_EQ(Send(LB_SETCOUNT, 1000000), 0);
  EXPECT_EQ(Send(LB_GETCOUNT), 1000000);
  EXPECT_TRUE(g_asked.empty());
  char buffer[256];
  EXPECT_EQ(Send(LB_GETTEXT, 999999, reinterpret_cast<LPARAM>(buffer)), 10);
  EXPECT_STREQ(buffer, "row 999999");
  EXPECT_EQ(Send(LB_GETTEXTLEN, 7), 5);
  EXPECT_EQ(g_asked, (std::set<int>{7, 999999}));
  EXPECT_EQ(Send(LB_GETTEXT, 1000000, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
  EXPECT_EQ(Send(LB_SETITEMDATA, 3, 77), LB_ERR);  // rows carry no data of the list's
  EXPECT_EQ(Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ROW 2")), 2);
}

TEST_F(OwnerRows, TheSelectionFollowsRowsInsertedAndRemoved) {
  Send(LB_SETCOUNT, 10);
  EXPECT_EQ(Send(LB_SETCURSEL, 5), 5);
  EXPECT_EQ(Send(LB_INSERTSTRING, 2, reinterpret_cast<LPARAM>("")), 2);
  EXPECT_EQ(Send(LB_GETCOUNT), 11);
  EXPECT_EQ(Send(LB_GETCURSEL), 6);
  EXPECT_EQ(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("")), 11);  // appended: the owner orders its rows
  EXPECT_EQ(Send(LB_DELETESTRING, 0), 11);
  EXPECT_EQ(Send(LB_GETCURSEL), 5);
  EXPECT_EQ(Send(LB_DELETESTRING, 5), 10);
  EXPECT_EQ(Send(LB_GETCURSEL), LB_ERR);
  Send(LB_SETCURSEL, 9);
  EXPECT_EQ(Send(LB_SETCOUNT, 4), 0);  // the rows changed: a selection past them goes
  EXPECT_EQ(Send(LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(Text(3), "row 3");
  EXPECT_EQ(Text(4), "");
  EXPECT_EQ(Send(LB_INITSTORAGE, 100, 0), 104);
  EXPECT_EQ(Send(LB_SETCOUNT, std::size_t{1} << 24), 0);  // more than a list holds items: rows cost nothing
  EXPECT_EQ(Send(LB_SETCOUNT, std::size_t{1} << 40), LB_ERRSPACE);  // as many as an index reaches
  EXPECT_EQ(Send(LB_GETCOUNT), 2147483647);
}

TEST_F(OwnerRows, AListWithItemsOfItsOwnRefusesACount) {
  Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("pear"));
  EXPECT_EQ(Send(LB_SETCOUNT, 5), LB_ERR);
  EXPECT_EQ(Send(LB_GETCOUNT), 1);
  EXPECT_EQ(Text(0), "pear");
  EXPECT_TRUE(g_asked.empty());
}

TEST_F(OwnerRows, TheScriptedUserSelectsAndDoubleClicksRows) {
  Send(LB_SETCOUNT, 500000);
  ui::script::Queue(Action::Select(kList, 499999).In("TESTDLG"));
  ui::script::Queue(Action::Select(kList, 500000).In("TESTDLG"));
  MSG msg{};
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  EXPECT_EQ(Send(LB_GETCURSEL), 499999);
  bool refused = false;
  for (const std::string& line : ui::script::Log()) refused = refused || line.find("no such item") != std::string::npos;
  EXPECT_TRUE(refused);
}

TEST_F(OwnerRows, TheGuiAsksOnlyForTheRowsItShows) {
  std::string why;
  ui::Backend* gui = screen::OffscreenGui(&why);
  if (gui == nullptr) GTEST_SKIP() << why;
  ui::SetBackend(gui);
  HWND dialog = ui::CreateDialogParam(Instance(), "TESTDLG", nullptr, RowsOwner, 0);
  ASSERT_NE(dialog, nullptr);
  ui::ShowWindow(dialog, SW_SHOW);
  ui::SendDlgItemMessage(dialog, kList, LB_SETCOUNT, 1000000, 0);
  ui::SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 600000, 0);
  MSG msg{};
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  ui::WindowImage image;
  ASSERT_TRUE(gui->Snapshot(dialog, &image));
  EXPECT_FALSE(g_asked.empty());
  EXPECT_LT(g_asked.size(), 200u);
  EXPECT_EQ(g_asked.count(600000), 1u);  // the selected row is scrolled into view
  ui::SetBackend(nullptr);
}

}  // namespace
