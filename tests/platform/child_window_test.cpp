// Child windows that are not controls (the host's view inside its frame):
// placed in the parent's client area, shown and destroyed with it, painted
// through their own procedure, and never found as top-level windows.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_dialogs.h"

namespace {

using testdlg::Fixture;

class ChildWindows : public Fixture {
 protected:
  static LRESULT Procedure(HWND window, uint32_t message, WPARAM, LPARAM) {
    heard().push_back({window, message});
    return 0;
  }
  struct Heard {
    HWND window;
    uint32_t message;
  };
  static std::vector<Heard>& heard() {
    static std::vector<Heard> list;
    return list;
  }
  static int Count(HWND window, uint32_t message) {
    int n = 0;
    for (const Heard& h : heard()) n += h.window == window && h.message == message ? 1 : 0;
    return n;
  }
  // Pump rounds until the queue stays empty.
  static void Pump() {
    MSG msg{};
    while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  }
  void SetUp() override {
    Fixture::SetUp();
    heard().clear();
  }
};

TEST_F(ChildWindows, LieInTheirParentsClientAreaAndAreNoTopLevelWindows) {
  HWND frame = ui::CreateTopLevelWindow("Frame", "frame", Procedure);
  ui::MoveWindow(frame, 100, 50, 900, 600, false);
  HWND child = ui::CreateChildWindow(frame, "Inner", Procedure, RECT{10, 20, 610, 520});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ui::CreateChildWindow(nullptr, "Inner", Procedure, RECT{0, 0, 1, 1}), nullptr);
  RECT r{};
  ASSERT_TRUE(ui::GetWindowRect(child, &r));
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  EXPECT_EQ(r.right, 710);
  EXPECT_EQ(r.bottom, 570);
  ASSERT_TRUE(ui::GetClientRect(child, &r));
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 500);
  EXPECT_EQ(ui::GetParent(child), frame);
  EXPECT_EQ(ui::ChildWindows(frame), std::vector<HWND>{child});
  EXPECT_EQ(ui::ClassName(child), "Inner");
  EXPECT_EQ(ui::FindWindow("Inner", nullptr), nullptr);
  EXPECT_EQ(ui::FindWindow(nullptr, nullptr), frame);

  // The parent moves: the child moves with it, keeping its place inside.
  ui::MoveWindow(frame, 0, 0, 900, 600, false);
  ui::GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);

  // Hidden and shown with its parent.
  EXPECT_TRUE(ui::IsWindowVisible(child));
  ui::ShowWindow(frame, SW_HIDE);
  EXPECT_FALSE(ui::IsWindowVisible(child));
  ui::ShowWindow(frame, SW_SHOW);
  EXPECT_TRUE(ui::IsWindowVisible(child));
}

TEST_F(ChildWindows, AreDestroyedWithTheirParent) {
  HWND frame = ui::CreateTopLevelWindow("Frame", "frame", Procedure);
  HWND child = ui::CreateChildWindow(frame, "Inner", Procedure, RECT{0, 0, 100, 100});
  HWND inner = ui::CreateChildWindow(child, "Innermost", Procedure, RECT{5, 5, 50, 50});
  ASSERT_TRUE(ui::DestroyWindow(frame));
  EXPECT_FALSE(ui::IsWindow(child));
  EXPECT_FALSE(ui::IsWindow(inner));
  EXPECT_EQ(Count(frame, WM_DESTROY), 1);
  EXPECT_EQ(Count(child, WM_DESTROY), 1);
  EXPECT_EQ(Count(inner, WM_DESTROY), 1);

  // A child destroyed on its own leaves its parent's family.
  HWND again = ui::CreateTopLevelWindow("Frame", "frame");
  HWND gone = ui::CreateChildWindow(again, "Inner", Procedure, RECT{0, 0, 10, 10});
  ui::DestroyWindow(gone);
  EXPECT_TRUE(ui::ChildWindows(again).empty());
  EXPECT_TRUE(ui::IsWindow(again));
}

// The child with a procedure hears WM_PAINT when invalidated or moved with
// repaint, once the pump finds the queue empty; not while its parent is
// hidden.
TEST_F(ChildWindows, HearWmPaintThroughTheirProcedure) {
  HWND frame = ui::CreateTopLevelWindow("Frame", "frame");
  HWND child = ui::CreateChildWindow(frame, "Inner", Procedure, RECT{0, 0, 300, 200});
  Pump();
  EXPECT_EQ(Count(child, WM_PAINT), 0);
  ui::InvalidateRect(child, nullptr, false);
  Pump();
  EXPECT_EQ(Count(child, WM_PAINT), 1);
  ui::MoveWindow(child, 0, 0, 200, 200, true);
  ui::UpdateWindow(frame);  // at once, through its parent
  EXPECT_EQ(Count(child, WM_PAINT), 2);
  ui::MoveWindow(child, 0, 0, 150, 200, false);
  Pump();
  EXPECT_EQ(Count(child, WM_PAINT), 2);
  ui::ShowWindow(frame, SW_HIDE);
  ui::InvalidateRect(child, nullptr, false);
  Pump();
  EXPECT_EQ(Count(child, WM_PAINT), 2);
  ui::ShowWindow(frame, SW_SHOW);
  Pump();
  EXPECT_EQ(Count(child, WM_PAINT), 3);
}

}  // namespace
