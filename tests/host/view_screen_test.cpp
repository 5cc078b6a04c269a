// The host's view on screen, headless: what the library draws through the
// drawing services becomes the view's paint log at the pixels of the fitted
// picture, between the rulers of the host's settings, painted once per pump
// round and not per polyline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tesout/polyarc_record.h"
#include "host/substitute/substitute_host.h"
#include "host/substitute/view_drawing.h"
#include "host/substitute/view_screen.h"
#include "platform/ui/drawing.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "support/scratch_dir.h"

namespace {

using substitute::ViewPicture;
using substitute::ViewPoint;

class ViewScreen : public ::testing::Test {
 protected:
  void Open(const std::string& view_section) {
    base.Write("tesmira5.ini", "[plottersetup]\nNumberDevices=1\nDevice0=cutter.ini\n" + view_section);
    base.Write("cutter.ini", "[Setup]\nplottername=Cutter\n");
    ASSERT_EQ(TesHostOpen(base.path().c_str()), 1);
    table = substitute::InstalledTable();
  }
  void TearDown() override { TesHostClose(); }
  // One polyline through the drawing services, as the library draws one.
  void Draw(const std::vector<ViewPoint>& points, int style) {
    table.SetCurrentLineStyle(style);
    auto* copy = static_cast<ViewPoint*>(std::malloc(points.size() * sizeof(ViewPoint)));
    std::copy(points.begin(), points.end(), copy);
    table.show_linepath(copy, static_cast<int>(points.size()), 0);
    std::free(copy);
  }
  // One pump round with an empty queue: pending paints are done.
  static void Pump() {
    MSG msg{};
    while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  }
  static std::vector<std::string> Log() { return ui::PaintLog(substitute::ViewWindow()); }
  static long Count(const std::string& prefix) {
    std::vector<std::string> log = Log();
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  // Lines of that colour.
  static long Colour(const std::string& colour) {
    std::vector<std::string> log = Log();
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) {
      return l.rfind("line ", 0) == 0 && l.size() > colour.size() && l.compare(l.size() - colour.size(), colour.size(), colour) == 0;
    });
  }
  static std::string LineAt(const ViewPoint& a, const ViewPoint& b, const char* colour) {
    const ViewPicture& p = substitute::PaintedViewPicture();
    POINT pa = p.PixelOf(a), pb = p.PixelOf(b);
    return "line " + std::to_string(pa.x) + "," + std::to_string(pa.y) + "," + std::to_string(pb.x) + "," +
           std::to_string(pb.y) + " " + colour;
  }
  ScratchDir base;
  TesHostServices table{};
};

TEST(ViewPictureLayout, RulersAtTheirSidesAndTheDesignFittedYUp) {
  struct Case {
    substitute::ViewRulers rulers;
    RECT area, horizontal, vertical;
  } cases[] = {
      {{20, 25, true, true}, {25, 20, 640, 480}, {0, 0, 640, 20}, {0, 0, 25, 480}},
      {{20, 25, false, false}, {0, 0, 615, 460}, {0, 460, 640, 480}, {615, 0, 640, 480}},
      {{0, 30, false, true}, {0, 0, 610, 480}, {0, 0, 0, 0}, {610, 0, 640, 480}},
      {{0, 0, true, true}, {0, 0, 640, 480}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ViewPicture p(RECT{0, 0, 640, 480}, c.rulers, substitute::ViewExtent{0, 0, 10, 5});
    auto same = [](const RECT& a, const RECT& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(p.Area(), c.area)) << c.rulers.horizontal_height << " " << c.rulers.vertical_width;
    EXPECT_TRUE(same(p.HorizontalRuler(), c.horizontal));
    EXPECT_TRUE(same(p.VerticalRuler(), c.vertical));
    // The whole extent lies in the area, the origin at its lower left, y up.
    POINT origin = p.PixelOf({0, 0}), far = p.PixelOf({10, 5});
    EXPECT_GE(origin.x, p.Area().left);
    EXPECT_LT(origin.y, p.Area().bottom);
    EXPECT_LT(far.x, p.Area().right);
    EXPECT_GE(far.y, p.Area().top);
    EXPECT_LT(far.y, origin.y);
    EXPECT_NEAR(far.x - origin.x, 10 * p.PixelsPerCm(), 1);
  }
}

TEST_F(ViewScreen, ADrawingIsPaintedOncePerPumpRoundInItsColours) {
  Open("[View]\nRuler Height=20\nRuler Width=25\nVertical Ruler Left=1\nHorizontal Ruler Top=1\n");
  Pump();
  EXPECT_EQ(Count("fill "), 3);  // the area and the two rulers, before anything is drawn
  EXPECT_GT(Colour("#404040"), 0);  // a tick at the origin at least
  for (int i = 0; i < 100; ++i) Draw({{0, i * 0.05}, {10, i * 0.05}}, 0x000000FF);  // red
  Draw({{0, 0}, {0, 5}}, 0x00FF0000);  // blue
  EXPECT_EQ(ui::QueuedMessageCount(), 0);  // nothing posted per polyline
  Pump();
  std::vector<std::string> log = Log();
  EXPECT_EQ(Count("fill "), 3);  // one picture
  EXPECT_EQ(Colour("#ff0000"), 100);
  EXPECT_EQ(Colour("#0000ff"), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), LineAt({0, 0}, {10, 0}, "#ff0000")), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), LineAt({0, 0}, {0, 5}, "#0000ff")), log.end());

  // A polyline inside the picture is added to it; one outside refits it.
  Draw({{1, 1}, {2, 2}}, 0x0000FF00);
  Pump();
  EXPECT_EQ(Count("fill "), 3);
  EXPECT_EQ(Log().back(), LineAt({1, 1}, {2, 2}, "#00ff00"));
  Draw({{0, 0}, {30, 12}}, 0);
  Pump();
  EXPECT_EQ(Count("fill "), 3);  // a new picture replaced the old one
  EXPECT_GE(substitute::PaintedViewPicture().Extent().right, 30);
  log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), LineAt({0, 0}, {30, 12}, "#000000")), log.end());

  // Cleared: the view shows its rulers on white again.
  substitute::ClearViewDrawing();
  Pump();
  EXPECT_EQ(Count("fill "), 3);
  EXPECT_EQ(Colour("#ff0000"), 0);
  EXPECT_GT(Colour("#404040"), 0);
}

TEST_F(ViewScreen, ResizingRefitsAndUpdateWindowPaintsAtOnce) {
  Open("");
  Draw({{0, 0}, {4, 4}}, 0);
  ui::UpdateWindow(substitute::ViewWindow());
  EXPECT_EQ(Log().back(), LineAt({0, 0}, {4, 4}, "#000000"));
  double before = substitute::PaintedViewPicture().PixelsPerCm();
  ui::MoveWindow(substitute::ViewWindow(), 0, 0, 320, 240, false);
  Draw({{1, 1}, {2, 1}}, 0);
  Pump();
  EXPECT_LT(substitute::PaintedViewPicture().PixelsPerCm(), before);
  EXPECT_EQ(Count("fill "), 1);  // no rulers: the area alone
  EXPECT_EQ(Count("line "), 2);
}

TEST_F(ViewScreen, BigDrawingsAreThinnedAndCapped) {
  Open("");
  // 100000 points along one millimetre fall on a handful of pixels.
  std::vector<ViewPoint> dense;
  for (int i = 0; i < 100000; ++i) dense.push_back({5 + i * 1e-6, 5 + i * 1e-6});
  Draw({{0, 0}, {10, 10}}, 0);
  Draw(dense, 0);
  Pump();
  EXPECT_LT(Count("line "), 100);
  // A zigzag of more lines than a picture holds.
  substitute::ClearViewDrawing();
  std::vector<ViewPoint> zigzag;
  for (std::size_t i = 0; i <= substitute::kMostViewLines + 1000; ++i) {
    zigzag.push_back({static_cast<double>(i % 600) / 60, i % 2 == 0 ? 0.0 : 7.0});
  }
  Draw(zigzag, 0);
  Pump();
  EXPECT_EQ(static_cast<std::size_t>(Count("line ")), substitute::kMostViewLines);
}

TEST_F(ViewScreen, FarAndBrokenPointsKeepThePictureBounded) {
  Open("[View]\nRuler Height=20\nRuler Width=25\n");
  double nan = std::nan("");
  Draw({{0, 0}, {1e250, -1e250}}, 0);
  Draw({{nan, 1}, {2, nan}, {3, 3}}, 0);
  Pump();
  EXPECT_LT(Log().size(), 400u);  // the background, rulers with ticks that fit, two lines
  EXPECT_EQ(Count("fill "), 3);
}

}  // namespace

namespace {

// The NC output manager's arcs reach the view as arcs: flatten_polyarc
// gives points along the arc through the vertex's bulge (the arc's height
// over the chord, on the chord's left for a positive one), not the chord.
TEST(ViewDrawingArcs, APolyarcIsFlattenedAlongItsArc) {
  TesHostServices table{};
  substitute::FillViewDrawing(table);
  struct Case {
    double bulge;       // cm
    double centre_y;    // of the circle through both ends and the middle
    double radius;
    double middle_y;    // the arc's point half-way
  } cases[] = {
      {-1, 0, 1, -1},                  // a half circle below the chord (seen from the first vertex: to the right)
      {0.5, -0.75, 1.25, 0.5},         // a flat arc above it
      {3, 4.0 / 3, 5.0 / 3, 3},          // more than half a circle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bulge);
    PolyarcVertex vertices[2] = {};
    vertices[0].X = 0;
    vertices[0].Bulge = c.bulge;
    vertices[1].X = 2;
    PolyarcVertexList list{};
    list.Count = 2;
    list.Vertices = vertices;
    PolyarcRecord record{};
    record.List = &list;
    void* points = nullptr;
    int count = table.flatten_polyarc(&record, &points);
    ASSERT_GT(count, 8);
    const auto* p = static_cast<const ViewPoint*>(points);
    EXPECT_DOUBLE_EQ(p[0].x, 0);
    EXPECT_DOUBLE_EQ(p[count - 1].x, 2);
    double lowest = 0, highest = 0;
    for (int i = 0; i < count; ++i) {
      EXPECT_NEAR(std::hypot(p[i].x - 1, p[i].y - c.centre_y), c.radius, 1e-9) << i;
      lowest = std::min(lowest, p[i].y);
      highest = std::max(highest, p[i].y);
    }
    EXPECT_NEAR(c.bulge < 0 ? lowest : highest, c.middle_y, 0.01);
    EXPECT_NEAR(c.bulge < 0 ? highest : lowest, 0, 1e-12);  // never on the other side of the chord
    std::free(points);
  }
}

}  // namespace
