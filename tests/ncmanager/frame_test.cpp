// The manager's windows over the substitute host's frame, which holds the
// drawing view: the list window lies inside the frame's client area, right
// of the shrunk view and clear of it, whatever side the rulers, status bar
// and palette are on; closing the Output Control window gives the view the
// whole frame again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tesout/job.h"
#include "host/host.h"
#include "host/substitute/substitute_host.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/nc_manager.h"
#include "tesout/nc.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "support/nc_base.h"

namespace {

// The window's rectangle in the frame's client area.
RECT InFrame(HWND window) {
  RECT frame{}, r{};
  ui::GetWindowRect(substitute::MainWindow(), &frame);
  ui::GetWindowRect(window, &r);
  return RECT{r.left - frame.left, r.top - frame.top, r.right - frame.left, r.bottom - frame.top};
}

int Width(const RECT& r) { return r.right - r.left; }

class Frame : public ::testing::Test {
 protected:
  void OpenOnRecording() {
    base_.WriteRecords({PlainRecord("G90\n"), LineRecord(0, 0, 1000, 0, 0), LineRecord(1000, 0, 1000, 2000, 1),
                        PlainRecord("M30\n")});
    std::string error;
    ASSERT_NE(DEV_Load(), 0);  // closing the manager unloads the driver
    ASSERT_TRUE(OpenManagerOnRecording(&error)) << error;
  }
  NcBase base_;
};

TEST_F(Frame, TheListWindowLiesInsideTheFrameBesideTheShrunkView) {
  struct Case {
    const char* name;
    int ruler_left, ruler_top, status_top, palette_top;
  } cases[] = {
      {"RulersRightAndBottom", 0, 0, 1, 0},
      {"RulersLeftAndTop", 1, 1, 1, 0},
      {"StatusBelowPaletteAbove", 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::WriteIntHarlund("View", "Ruler Height", 20);
    host::WriteIntHarlund("View", "Ruler Width", 25);
    host::WriteIntHarlund("View", "Vertical Ruler Left", c.ruler_left);
    host::WriteIntHarlund("View", "Horizontal Ruler Top", c.ruler_top);
    host::WriteIntHarlund("Status", "On Top", c.status_top);
    host::WriteIntHarlund("Palette", "On Top", c.palette_top);
    // The host lays its frame out again for the new settings.
    ui::SendMessage(substitute::MainWindow(), WM_SIZE, 0, 0);
    OpenOnRecording();
    HWND frame = substitute::MainWindow();
    HWND view = substitute::ViewWindow();
    ASSERT_EQ(host::GetWindowHandle(2), view);
    ASSERT_EQ(TesNcShowWindows(frame), 1);
    EXPECT_EQ(TesNcShowWindows(frame), 0);  // open already

    RECT client{};
    ui::GetClientRect(frame, &client);
    // The status bar runs along the side [Status] "On Top" names.
    RECT bar = InFrame(substitute::StatusBarWindow());
    EXPECT_GT(bar.bottom - bar.top, 0);
    EXPECT_EQ(Width(bar), Width(client));
    EXPECT_EQ(c.status_top != 0 ? bar.top : bar.bottom, c.status_top != 0 ? 0 : client.bottom);
    RECT v = InFrame(view), list = InFrame(NcState().list_window);
    EXPECT_EQ(Width(v), 2 * Width(client) / 3);
    EXPECT_GT(Width(list), 0);
    EXPECT_GT(list.bottom - list.top, 0);
    EXPECT_GE(list.left, v.right);  // beside the view, not over it
    EXPECT_GE(list.top, c.status_top != 0 ? bar.bottom : 0);  // nor over the status bar
    EXPECT_LE(list.right, client.right);
    EXPECT_LE(list.bottom, c.status_top != 0 ? client.bottom : bar.top);
    // The frame, whose client area holds it, is its parent: inside the view
    // it would lie past the view's right edge, clipped away.
    EXPECT_EQ(ui::GetParent(NcState().list_window), frame);
    EXPECT_TRUE(ui::IsWindowVisible(NcState().list_window));

    // Closed from its Output Control window, the manager leaves the frame
    // to the view (and the status bar) again.
    ui::SendMessage(NcState().control_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(IsOutputManagerActive(), 0);
    v = InFrame(view);
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.top, c.status_top != 0 ? bar.bottom : 0);
    EXPECT_EQ(v.right, client.right);
    EXPECT_EQ(v.bottom, c.status_top != 0 ? client.bottom : bar.top);
  }
}

TEST_F(Frame, WindowsNeedAnOpenManagerAndAWindow) {
  EXPECT_EQ(TesNcShowWindows(substitute::MainWindow()), 0);  // no manager
  OpenOnRecording();
  EXPECT_EQ(TesNcShowWindows(reinterpret_cast<HWND>(0x7)), 0);
  EXPECT_EQ(NcState().list_window, nullptr);
  ASSERT_EQ(TesNcShowWindows(substitute::MainWindow()), 1);
  EXPECT_EQ(substitute::Record().hide_ui_count, 1);
  TesNcClose();
  EXPECT_EQ(IsOutputManagerActive(), 0);
  EXPECT_FALSE(ui::IsWindow(NcState().list_window));
  EXPECT_EQ(substitute::Record().show_ui_count, 1);
}

}  // namespace
