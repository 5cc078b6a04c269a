// tesout gui: the desktop window driven headless by a TESOUT_SCRIPT cuts
// what tesout plot cuts with the same options, and its canvas (drawn on
// Qt's offscreen platform by --png) shows the design where librsvg draws
// the same SVG at the same scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e_process.h"
#include "support/e2e_raster.h"
#include "support/png_raster.h"

namespace {

class Desktop : public ::testing::Test {
 protected:
  Desktop() { CopyTree(ExampleBase(), base()); }
  std::string base() const { return dir_ / "base"; }
  // tesout with the script (headless).
  ProcessResult Scripted(const std::string& script, std::vector<std::string> args) {
    std::string path = dir_ / "script.txt";
    WriteWholeFile(path, script);
    setenv("TESOUT_SCRIPT", path.c_str(), 1);
    ProcessResult r = RunTesout(args, 60000);
    unsetenv("TESOUT_SCRIPT");
    return r;
  }
  TempDir dir_;
};

// Opens the sign through the Open dialog, picks the router, sets an X
// offset of 2 mm in Plot options and cuts; tesout plot with the router and
// the same Plot dialog answers must send the same bytes.
TEST_F(Desktop, TheScriptedUsersCutIsThePlotOfTheSameOptions) {
  const std::string sign = SourcePath("examples/base/designs/sign.svg");
  const std::string from_window = dir_ / "window.nc", from_plot = dir_ / "plot.nc";
  const std::string script =
      "# the band: the device list, then Open\n"
      "select 1003 1\n"
      "click 1001\n"
      "type 1152 " + sign + "\n"
      "click 1\n"
      "# Plot options: the Plot dialog on the window's record\n"
      "click 1005\n"
      "type 353 2\n"
      "click 1\n"
      "click 1006\n";
  ProcessResult window = Scripted(script, {"gui", "--ui", "headless", "--base", base(), "--output", from_window});
  ASSERT_FALSE(window.timed_out);
  ASSERT_EQ(window.status, 0) << window.err;
  ProcessResult plot = Scripted("type 353 2\nclick 1\n", {"plot", "--ui", "headless", "--base", base(), "--device", "1",
                                                          "--dialog", "--output", from_plot, sign});
  ASSERT_EQ(plot.status, 0) << plot.err;
  std::string cut = ReadWholeFile(from_window), plotted = ReadWholeFile(from_plot);
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut, plotted);
  // The offset reached the job: the stream differs from one without it.
  ProcessResult plain = Scripted("", {"plot", "--ui", "headless", "--base", base(), "--device", "1", "--output",
                                      dir_ / "plain.nc", sign});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(ReadWholeFile(dir_ / "plain.nc"), cut);
}

// Headless with nothing to drive it, the window would close at once: it
// refuses instead, as nc show does.
TEST_F(Desktop, HeadlessWithoutAScriptIsRefused) {
  unsetenv("TESOUT_SCRIPT");
  ProcessResult r = RunTesout({"gui", "--ui", "headless", "--base", base()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("gui needs a display (--ui gui) or a TESOUT_SCRIPT"), std::string::npos) << r.err;
}

std::string Program(const char* name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    std::string path = std::string(dir) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// The canvas picture against librsvg's rendering of the sign at the scale
// the window printed: every design pixel of the canvas lies within 2 px of
// one librsvg drew, once both pictures' drawings share their top left corner.
TEST_F(Desktop, TheCanvasShowsTheSignWhereLibrsvgDrawsIt) {
  const std::string rsvg = Program("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert is missing (scripts/deps.sh installs it)";
  // An offset of one inch keeps the page's edges and the origin's mark clear of the sign.
  ASSERT_TRUE(ReplaceLineStarting(base() + "/devices/vinyl_cutter.ini", "cut=",
                                  "cut=1,0,0,0,1000,1000,1,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0"));
  const std::string sign = SourcePath("examples/base/designs/sign.svg");
  const std::string picture = dir_ / "window.png";
  ProcessResult r = RunTesout({"gui", sign, "--base", base(), "--device", "0", "--png", picture, "--size", "1000x700"},
                              60000);
  if (r.status != 0 && r.err.find("libtesout_ui_qt") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  double scale = 0;
  int origin_x = 0, origin_y = 0, start_x = 0, start_y = 0;
  std::size_t colon = r.out.rfind(": ");
  ASSERT_NE(colon, std::string::npos) << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + colon + 2, "%lf px/cm, origin at %d,%d, start at %d,%d", &scale, &origin_x,
                        &origin_y, &start_x, &start_y),
            5)
      << r.out;

  Raster shown, drawn;
  std::string error;
  ASSERT_TRUE(ReadPngRaster(picture, 64, 140, &shown, &error)) << error;
  // Only what lies on the sign's place with half an inch around it: no
  // ruler, page edge or mark (the sign is 24 x 12 cm); nor the start
  // point's mark.
  auto px = [&](double cm) { return static_cast<int>(cm * scale); };
  Raster design(shown.width(), shown.height());
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      bool near = x > origin_x + px(1.27) && x < origin_x + px(2.54 + 24 + 1.27) && y < origin_y - px(1.27) &&
                  y > origin_y - px(2.54 + 12 + 1.27);
      bool start_mark = std::abs(x - start_x) <= 4 && std::abs(y - start_y) <= 4;
      if (shown.At(x, y) && near && !start_mark) design.Set(x, y);
    }
  }
  // librsvg at the same scale (the sign is 240 mm wide), its strokes black
  // and a pixel wide, no fills.
  const std::string css = dir_ / "strokes.css", rendered = dir_ / "rsvg.png";
  WriteWholeFile(css, "* { stroke: #000000 !important; stroke-width: " + std::to_string(10 / scale) +
                          " !important; fill: none !important; }\n");
  ProcessResult render = RunProcess(rsvg, {"-w", std::to_string(static_cast<int>(24.0 * scale + 0.5)), "-s", css,
                                           "-o", rendered, sign});
  ASSERT_TRUE(render.exited && render.status == 0) << render.err;
  ASSERT_TRUE(ReadPngRaster(rendered, 64, 200, &drawn, &error)) << error;

  int ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
  ASSERT_TRUE(design.Extent(&ax0, &ay0, &ax1, &ay1));
  ASSERT_TRUE(drawn.Extent(&bx0, &by0, &bx1, &by1));
  EXPECT_NEAR(ax1 - ax0, bx1 - bx0, 3);
  EXPECT_NEAR(ay1 - ay0, by1 - by0, 3);
  // The sign starts one inch from the origin.
  EXPECT_NEAR(ax0 - origin_x, 2.54 * scale, 3);
  EXPECT_NEAR(origin_y - ay1, 2.54 * scale, 3);
  Raster moved(design.width(), design.height());
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.At(x, y)) moved.Set(x - bx0 + ax0, y - by0 + ay0);
    }
  }
  EXPECT_EQ(UnmatchedPixels(design, moved, 2), 0) << "of " << design.Count();
}

}  // namespace
