// SVG designs drawn two independent ways: by the library (its HPGL drawn by
// hp2xx) and by librsvg's renderer (rsvg-convert) with every stroke thin and
// no fill. Every drawn pixel of each lies within 2 pixels of one of the
// other. The example sign, and small files written the way the vector
// editors sign makers use save them: their namespaces, editor attributes,
// style sheets, accessibility attributes, symbols and uses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>

#include "pipeline/design_bounds.h"
#include "support/e2e_process.h"
#include "support/e2e_raster.h"
#include "support/png_raster.h"

namespace {

constexpr double kUnitsPerCm = 400.0;  // 1016 plotter units per inch
constexpr double kMarginCm = 1.0;
constexpr int kDpi = 50;               // both pictures: about 0.5 mm per pixel
constexpr int kTolerancePixels = 2;

struct RsvgCase {
  const char* name;
  const char* design;     // below the source tree
  double page_height_cm;  // the SVG's height
  double stroke_width;    // user units of about 0.4 mm, for rsvg's thin strokes
  long min_pixels;        // rsvg draws at least this many
};

void PrintTo(const RsvgCase& c, std::ostream* os) { *os << c.name; }

const RsvgCase kCases[] = {
    {"ExampleSign", "examples/base/designs/sign.svg", 12.0, 0.4, 1000},
    // Text turned into paths (aria-label), paint-order and the other style
    // properties of a recent editor, a clone as a <use>.
    {"InkscapeStyle", "tests/apps/data/editors/inkscape_open.svg", 6.0, 0.4, 400},
    // data-name, a class style sheet, a <symbol> drawn twice, role and focusable.
    {"IllustratorStyle", "tests/apps/data/editors/illustrator_sale.svg", 5.0, 1.13, 400},
    // A DOCTYPE, xml:space, a CDATA style sheet, a large viewBox, a <use> of <defs>.
    {"CorelDrawStyle", "tests/apps/data/editors/coreldraw_frame.svg", 4.0, 40, 400},
};

std::string Program(const char* name) {
  for (std::string dir : {"/usr/bin/", "/usr/local/bin/"}) {
    if (access((dir + name).c_str(), X_OK) == 0) return dir + name;
  }
  return "";
}

// The plotter-unit range of the hp2xx picture and the pixels of its corners.
struct Frame {
  double x0, y0, x1, y1;
  double col0 = 0, row0 = 0, col1 = 0, row1 = 0;
  double Col(double x) const { return col0 + (x - x0) * (col1 - col0) / (x1 - x0); }
  double Row(double y) const { return row0 + (y1 - y) * (row1 - row0) / (y1 - y0); }
};

bool DrawHpgl(const std::string& hp2xx, const std::string& hpgl, const Frame& f, const TempDir& dir, Raster* out) {
  const std::string pbm = dir / "picture.pbm";
  std::remove(pbm.c_str());
  auto number = [](double v) { return std::to_string(static_cast<long>(v)); };
  ProcessResult r = RunProcess(hp2xx, {"-m", "pbm", "-f", pbm, "-d", std::to_string(kDpi), "-p", "1", "-x",
                                       number(f.x0), "-X", number(f.x1), "-y", number(f.y0), "-Y", number(f.y1), "-w",
                                       std::to_string((f.x1 - f.x0) / 40), "-h", std::to_string((f.y1 - f.y0) / 40),
                                       hpgl});
  std::string error;
  bool ok = r.exited && r.status == 0 && ReadPbm(pbm, out, &error);
  EXPECT_TRUE(ok) << r.err << error;
  return ok;
}

class SvgRenderers : public ::testing::TestWithParam<RsvgCase> {};

TEST_P(SvgRenderers, LibraryAndRsvgDrawTheSame) {
  const RsvgCase& c = GetParam();
  const std::string hp2xx = Program("hp2xx"), rsvg = Program("rsvg-convert");
  if (hp2xx.empty() || rsvg.empty()) GTEST_SKIP() << "hp2xx or rsvg-convert is missing (scripts/deps.sh installs them)";
  TempDir dir;
  const std::string design = SourcePath(c.design);
  const std::string hpgl = dir / "sign.plt";
  ProcessResult run = RunTesout({"plot", "--base", ExampleBase(), "--device", "3", "--output", hpgl, design});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The library's picture, as the hp2xx test of the text format draws it.
  DesignBounds bounds;
  std::string error;
  ASSERT_TRUE(ScanDesign(design, &bounds, &error)) << error;
  Frame f{-kMarginCm * kUnitsPerCm, -kMarginCm * kUnitsPerCm, (bounds.width() + kMarginCm) * kUnitsPerCm,
          (bounds.height() + kMarginCm) * kUnitsPerCm};
  const std::string border = dir / "border.plt";
  WriteWholeFile(border, "IN;SP1;PU" + std::to_string(long(f.x0)) + "," + std::to_string(long(f.y0)) + ";PD" +
                             std::to_string(long(f.x1)) + "," + std::to_string(long(f.y0)) + "," +
                             std::to_string(long(f.x1)) + "," + std::to_string(long(f.y1)) + "," +
                             std::to_string(long(f.x0)) + "," + std::to_string(long(f.y1)) + "," +
                             std::to_string(long(f.x0)) + "," + std::to_string(long(f.y0)) + ";PU;SP0;\n");
  Raster calibration, drawn;
  ASSERT_TRUE(DrawHpgl(hp2xx, border, f, dir, &calibration));
  int c0, r0, c1, r1;
  ASSERT_TRUE(calibration.Extent(&c0, &r0, &c1, &r1));
  f.col0 = c0;
  f.row0 = r0;
  f.col1 = c1;
  f.row1 = r1;
  ASSERT_TRUE(DrawHpgl(hp2xx, hpgl, f, dir, &drawn));

  // librsvg's picture: thin black strokes, no fills, on a transparent page.
  const std::string css = dir / "thin.css", png = dir / "sign.png";
  WriteWholeFile(css, "* { stroke: #000000 !important; stroke-width: " + std::to_string(c.stroke_width) +
                          " !important; fill: none !important; }\n");
  ProcessResult render = RunProcess(rsvg, {"-d", std::to_string(kDpi), "-p", std::to_string(kDpi), "-s", css, "-o",
                                           png, design});
  ASSERT_TRUE(render.exited && render.status == 0) << render.err;
  Raster page;
  ASSERT_TRUE(ReadPngRaster(png, 64, 160, &page, &error)) << error;

  // Each page pixel's centre in the design's cm (y up), then in hp2xx's frame.
  Raster rendered(drawn.width(), drawn.height());
  const double cm_per_pixel = 2.54 / kDpi;
  for (int row = 0; row < page.height(); ++row) {
    for (int col = 0; col < page.width(); ++col) {
      if (!page.At(col, row)) continue;
      double x = (col + 0.5) * cm_per_pixel, y = c.page_height_cm - (row + 0.5) * cm_per_pixel;
      rendered.Set(static_cast<int>(std::lround(f.Col((x - bounds.min_x) * kUnitsPerCm))),
                   static_cast<int>(std::lround(f.Row((y - bounds.min_y) * kUnitsPerCm))));
    }
  }
  ASSERT_GT(rendered.Count(), c.min_pixels);
  EXPECT_GT(drawn.Count(), rendered.Count() / 2);
  EXPECT_EQ(UnmatchedPixels(rendered, drawn, kTolerancePixels), 0) << "rsvg drew pixels the library did not";
  EXPECT_EQ(UnmatchedPixels(drawn, rendered, kTolerancePixels), 0) << "the library drew pixels rsvg did not";
}

INSTANTIATE_TEST_SUITE_P(Editors, SvgRenderers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RsvgCase>& info) { return info.param.name; });

}  // namespace
