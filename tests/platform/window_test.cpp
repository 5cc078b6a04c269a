// Windows, handles and the registry of top-level windows; the message queue.
#include <gtest/gtest.h>

#include "platform/ui/resources/module_instance.h"
#include "platform/ui/resources/string_table.h"
#include "support/test_dialogs.h"

namespace {

using testdlg::Fixture;

// Adds nothing to Fixture; it only gives the tests below their suite name.
class Windows : public Fixture {};

TEST_F(Windows, FoundByClassAndTitle) {
  HWND main = ui::CreateTopLevelWindow("KelvaneWClass", "Tesmira - sign.tsd");
  HWND other = ui::CreateTopLevelWindow("SpoolerWClass", "Spooler");
  // Class names match without regard to case, and a null argument leaves that criterion open.
  EXPECT_EQ(ui::FindWindow("kelvanewclass", nullptr), main);
  EXPECT_EQ(ui::FindWindow(nullptr, "Spooler"), other);
  // Both criteria must hold for one window. Here the class belongs to main and the title to other,
  // so nothing is found.
  EXPECT_EQ(ui::FindWindow("KelvaneWClass", "Spooler"), nullptr);
  ui::DestroyWindow(main);
  EXPECT_FALSE(ui::IsWindow(main));
  EXPECT_EQ(ui::FindWindow("KelvaneWClass", nullptr), nullptr);
  // Handles are not reused.
  HWND again = ui::CreateTopLevelWindow("KelvaneWClass", "Tesmira");
  // If the old value came back, the stale handle on the next line would destroy the new window.
  EXPECT_NE(again, main);
  EXPECT_FALSE(ui::DestroyWindow(main));
}

TEST_F(Windows, PostedMessagesArriveInOrderAndGoWithTheirWindow) {
  // The procedure is passed as a plain function, so its lambda can't capture; it needs a static,
  // which outlives the test body and is therefore cleared first.
  static std::vector<uint32_t> got;
  got.clear();
  auto proc = [](HWND, uint32_t m, WPARAM, LPARAM) -> LRESULT {
    got.push_back(m);
    return 0;
  };
  HWND a = ui::CreateTopLevelWindow("A", "a", proc);
  HWND b = ui::CreateTopLevelWindow("B", "b", proc);
  ui::PostMessage(a, WM_USER + 1, 0, 0);
  ui::PostMessage(b, WM_USER + 2, 0, 0);
  ui::PostMessage(a, WM_USER + 3, 0, 0);
  ui::PostMessage(nullptr, WM_USER + 4, 0, 0);
  // The message posted to no window counts along with the three that have one.
  EXPECT_EQ(ui::QueuedMessageCount(), 4);
  // Takes WM_USER + 2 out of the queue with the window, which is why the order checked below lacks
  // it.
  ui::DestroyWindow(b);
  got.clear();
  MSG msg;
  // A window filter and a number range.
  ASSERT_TRUE(ui::PeekMessage(&msg, a, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  // The filter reaches past WM_USER + 1, which was posted earlier and stays queued for the loop
  // below.
  EXPECT_EQ(msg.message, WM_USER + 3u);
  std::vector<uint32_t> order;
  // A null window with the range 0, 0 filters nothing, so the loop drains the queue, the thread
  // message included.
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    ui::DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 4}));
  EXPECT_EQ(got, std::vector<uint32_t>{WM_USER + 1});  // the thread message reaches no window
}

TEST_F(Windows, GetMessageEndsWhenNothingIsLeftToWaitFor) {
  MSG msg;
  ui::PostMessage(nullptr, WM_USER, 1, 2);
  EXPECT_EQ(ui::GetMessage(&msg, nullptr, 0, 0), 1);
  // An empty queue with nothing pending ends the loop with 0 and a log line instead of blocking
  // the test forever.
  EXPECT_EQ(ui::GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(ui::script::Log().back(), "pump: nothing left to wait for");
  ui::PostQuitMessage(3);
  EXPECT_EQ(ui::GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Windows, OwnDataWords) {
  HWND w = ui::CreateTopLevelWindow("A", "a");
  // The setter returns the previous value, which is 0 for a word not yet set.
  EXPECT_EQ(ui::SetWindowLongPtr(w, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(ui::SetWindowLongPtr(w, GWLP_USERDATA, 43), 42);
  EXPECT_EQ(ui::GetWindowLongPtr(w, GWLP_USERDATA), 43);
  EXPECT_EQ(ui::GetWindowLongPtr(w, -999), 0);
}

TEST_F(Windows, StringResourcesByModule) {
  // Only the address matters: it lies in the test's own module, and InstanceOf turns it into that
  // module's instance.
  static const char kOwn = 0;
  HINSTANCE test_module = resources::InstanceOf(&kOwn);
  resources::RegisterString(test_module, 81, "(*v*)V-Bit");
  EXPECT_STREQ(resources::FindString(test_module, 81), "(*v*)V-Bit");
  // Registering an id again replaces its string.
  resources::RegisterString(test_module, 81, "Ball");
  EXPECT_STREQ(resources::FindString(test_module, 81), "Ball");
  EXPECT_EQ(resources::FindString(test_module, 82), nullptr);
  EXPECT_EQ(resources::FindString(nullptr, 81), nullptr);  // a null instance names no module
}

}  // namespace

namespace {

// An invalidated top-level window with a procedure is sent WM_PAINT once,
// when the pump finds the queue empty (or at once by UpdateWindow); hidden,
// it waits until it is shown and the pump comes round again.
TEST_F(Windows, InvalidatedTopLevelWindowsHearOnePaint) {
  static int paints;
  paints = 0;
  auto proc = [](HWND, uint32_t m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_PAINT) ++paints;
    return 0;
  };
  HWND window = ui::CreateTopLevelWindow("Painted", "painted", proc);
  MSG msg{};
  EXPECT_FALSE(ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(paints, 0);  // never invalidated
  // Two invalidations before the pump runs merge into one paint.
  ui::InvalidateRect(window, nullptr, true);
  ui::InvalidateRect(window, nullptr, false);
  ui::PostMessage(window, WM_USER, 0, 0);
  EXPECT_TRUE(ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(paints, 0);  // not while a message waits
  // This call finds the queue empty and sends the paint, yet returns false because no message was
  // retrieved. The next one shows that the window is not painted again.
  EXPECT_FALSE(ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(paints, 1);
  ui::InvalidateRect(window, nullptr, false);
  ui::UpdateWindow(window);
  EXPECT_EQ(paints, 2);
  ui::ShowWindow(window, SW_HIDE);
  ui::InvalidateRect(window, nullptr, false);
  EXPECT_FALSE(ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(paints, 2);
  ui::ShowWindow(window, SW_SHOW);
  EXPECT_FALSE(ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(paints, 3);
}

}  // namespace
