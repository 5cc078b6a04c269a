// The host's view shown by the GUI backend on Qt's offscreen platform: a
// design drawn through the drawing services appears in its lines' colours
// at the pixels of the fitted picture, with the rulers of the host's
// settings at their sides, ticked each centimetre or each inch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/substitute/substitute_host.h"
#include "host/substitute/view_drawing.h"
#include "host/substitute/view_screen.h"
#include "platform/ui/backend.h"
#include "platform/ui/message_queue.h"
#include "support/scratch_dir.h"
#include "support/screen.h"

namespace {

using substitute::ViewPicture;
using substitute::ViewPoint;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kRulerFace = 0xE0E0E0, kTick = 0x404040;

class GuiView : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    gui_ = screen::OffscreenGui(&why);
    if (gui_ == nullptr) GTEST_SKIP() << why;
    ui::SetBackend(gui_);
  }
  void TearDown() override {
    TesHostClose();
    ui::SetBackend(nullptr);
  }
  void Open(const std::string& settings) {
    base_.Write("tesmira5.ini", "[plottersetup]\nNumberDevices=1\nDevice0=cutter.ini\n" + settings);
    base_.Write("cutter.ini", "[Setup]\nplottername=Cutter\n");
    ASSERT_EQ(TesHostOpen(base_.path().c_str()), 1);
    table_ = substitute::InstalledTable();
  }
  void Draw(ViewPoint a, ViewPoint b, int style) {
    table_.SetCurrentLineStyle(style);
    void* points = nullptr;
    int n = table_.flatten_line(a.x, a.y, b.x, b.y, &points);
    table_.show_linepath(points, n, 0);
    std::free(points);
  }
  ui::WindowImage Shown() {
    MSG msg{};
    while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
    ui::WindowImage image;
    EXPECT_TRUE(gui_->Snapshot(substitute::ViewWindow(), &image));
    return image;
  }
  ui::Backend* gui_ = nullptr;
  ScratchDir base_;
  TesHostServices table_{};
};

TEST_F(GuiView, ADesignInItsColoursBetweenTheRulers) {
  struct Case {
    const char* settings;
    bool top, left;
    double tick_cm, no_tick_cm;  // a tick stands at the first, none at the second
  } cases[] = {
      {"[View]\nRuler Height=20\nRuler Width=25\nVertical Ruler Left=1\nHorizontal Ruler Top=1\n"
       "[Preferences]\nUnits=300\n",
       true, true, 2.54, 1.0},
      {"[View]\nRuler Height=18\nRuler Width=30\n[Preferences]\nUnits=301\n", false, false, 1.0, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Open(c.settings);
    Draw({0, 1}, {10, 1}, 0x000000FF);  // red
    Draw({5, 0}, {5, 5}, 0x00FF0000);   // blue
    ui::WindowImage image = Shown();
    ASSERT_EQ(image.width, 900);
    ASSERT_EQ(image.height, 600);
    const ViewPicture& p = substitute::PaintedViewPicture();
    auto at = [&](POINT q) { return image.At(q.x, q.y) & 0xFFFFFF; };
    EXPECT_EQ(at(p.PixelOf({2, 1})), kRed);
    EXPECT_EQ(at(p.PixelOf({9, 1})), kRed);
    EXPECT_EQ(at(p.PixelOf({5, 3})), kBlue);
    EXPECT_EQ(at(p.PixelOf({2, 3})), kWhite);

    // The horizontal ruler: its outer edge on the configured side, white
    // drawing area on the other; ticks from its inner edge.
    const RECT& h = p.HorizontalRuler();
    ASSERT_GT(h.bottom, h.top);
    EXPECT_EQ(h.top == 0, c.top);
    int outer = c.top ? 0 : 599, opposite = c.top ? 599 : 0;
    int inner = c.top ? h.bottom - 1 : h.top;
    EXPECT_EQ(at({p.Column(2), outer}), kRulerFace);
    EXPECT_EQ(at({p.Column(2), opposite}), kWhite);
    EXPECT_EQ(at({p.Column(c.tick_cm), inner}), kTick);
    EXPECT_EQ(at({p.Column(c.no_tick_cm), inner}), kRulerFace);

    // The vertical ruler likewise, across.
    const RECT& v = p.VerticalRuler();
    ASSERT_GT(v.right, v.left);
    EXPECT_EQ(v.left == 0, c.left);
    int v_outer = c.left ? 0 : 899, v_inner = c.left ? v.right - 1 : v.left;
    EXPECT_EQ(at({v_outer, p.Row(2)}), kRulerFace);
    EXPECT_EQ(at({c.left ? 899 : 0, p.Row(2)}), kWhite);
    EXPECT_EQ(at({v_inner, p.Row(c.tick_cm)}), kTick);
    EXPECT_EQ(at({v_inner, p.Row(c.no_tick_cm)}), kRulerFace);

    // Cleared, the lines go and the rulers stay.
    ViewPicture before = p;
    substitute::ClearViewDrawing();
    image = Shown();
    EXPECT_EQ(at(before.PixelOf({2, 1})), kWhite);
    EXPECT_EQ(at(before.PixelOf({5, 3})), kWhite);
    EXPECT_EQ(at({before.Column(2), outer}), kRulerFace);
    TesHostClose();
  }
}

}  // namespace
