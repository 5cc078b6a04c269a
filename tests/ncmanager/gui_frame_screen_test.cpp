// The manager's windows shown by the GUI backend on Qt's offscreen
// platform over the host's frame: the list window's widget is visible
// inside the frame's widget, beside the drawing view's, and the frame's
// picture shows the list and the view each where they lie.
#include <gtest/gtest.h>

#include <string>

#include "host/substitute/substitute_host.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/nc_manager.h"
#include "tesout/nc.h"
#include "platform/ui/backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "support/nc_base.h"
#include "support/screen.h"

namespace {

class GuiFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    gui_ = screen::OffscreenGui(&why);
    if (gui_ == nullptr) GTEST_SKIP() << why;
    ui::SetBackend(gui_);
  }
  void TearDown() override {
    CloseManager(false);
    ui::SetBackend(nullptr);
  }
  void Pump() {
    MSG msg{};
    while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  }
  ui::WidgetInfo Shown(HWND window) {
    ui::WidgetInfo info;
    EXPECT_TRUE(gui_->Describe(window, &info));
    return info;
  }
  ui::Backend* gui_ = nullptr;
  NcBase base_;
};

TEST_F(GuiFrame, TheListWindowShowsInsideTheFrameBesideTheView) {
  base_.WriteRecords({PlainRecord("G90\n"), LineRecord(0, 0, 1000, 0, 0), LineRecord(1000, 0, 1000, 2000, 1),
                      PlainRecord("M30\n")});
  std::string error;
  ASSERT_TRUE(OpenManagerOnRecording(&error)) << error;
  HWND frame = substitute::MainWindow(), view = substitute::ViewWindow();
  ASSERT_EQ(TesNcShowWindows(frame), 1);
  Pump();

  // Geometry relative to the parent's widget: the window system's places
  // in the frame, so both widgets lie in the frame's.
  HWND list_window = NcState().list_window;
  RECT list{}, shrunk{}, origin{};
  ui::GetWindowRect(frame, &origin);
  ui::GetWindowRect(list_window, &list);
  ui::GetWindowRect(view, &shrunk);
  ui::WidgetInfo list_shown = Shown(list_window), view_shown = Shown(view), frame_shown = Shown(frame);
  EXPECT_TRUE(list_shown.visible);
  EXPECT_TRUE(view_shown.visible);
  EXPECT_EQ(view_shown.widget_class, "CanvasWidget");
  EXPECT_EQ(list_shown.rect.left, list.left - origin.left);
  EXPECT_EQ(list_shown.rect.top, list.top - origin.top);
  EXPECT_EQ(view_shown.rect.left, 0);
  EXPECT_EQ(view_shown.rect.right, shrunk.right - shrunk.left);
  EXPECT_GE(list_shown.rect.left, view_shown.rect.right);
  EXPECT_LE(list_shown.rect.right, frame_shown.rect.right - frame_shown.rect.left);

  // The frame's picture holds each window's own picture at its place.
  ui::WindowImage whole, own_list, own_view;
  ASSERT_TRUE(gui_->Snapshot(frame, &whole));
  ASSERT_TRUE(gui_->Snapshot(list_window, &own_list));
  ASSERT_TRUE(gui_->Snapshot(view, &own_view));
  ASSERT_GT(own_list.width, 0);  // nothing shows of a widget outside its parent
  auto differing = [&](const ui::WindowImage& part, int left, int top) {
    int n = 0;
    for (int y = 0; y < part.height; ++y) {
      for (int x = 0; x < part.width; ++x) n += (whole.At(left + x, top + y) & 0xFFFFFF) != (part.At(x, y) & 0xFFFFFF);
    }
    return n;
  };
  EXPECT_EQ(differing(own_list, list_shown.rect.left, list_shown.rect.top), 0);
  EXPECT_EQ(differing(own_view, view_shown.rect.left, view_shown.rect.top), 0);
  // The list shows its lines: its picture is not one colour.
  int colours_differ = 0;
  for (uint32_t p : own_list.pixels) colours_differ += (p & 0xFFFFFF) != (own_list.pixels[0] & 0xFFFFFF);
  EXPECT_GT(colours_differ, 0);
}

}  // namespace
