// The preview's layers carry the design's own colours: an SVG's strokes and
// a DXF's layer colours (written and mapped to RGB by python3-ezdxf, an
// independent DXF library), read by either DXF reader; the preview records
// what the player hands the job.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "pipeline/design_bounds.h"
#include "pipeline/design_player.h"
#include "pipeline/formats/dxf_reader.h"
#include "pipeline/job_preview.h"
#include "support/e2e_process.h"

namespace {

// The colour of each layer the preview cuts in (-1: none given).
std::map<int, int32_t> ColoursOfPreview(const std::string& design) {
  std::map<int, int32_t> colours;
  DesignBounds bounds;
  std::string error;
  EXPECT_TRUE(ScanDesign(design, &bounds, &error)) << error;
  JobPreview preview;
  PreviewRecorder recorder(&preview);
  SetPlayTarget(&recorder);
  PlayStats stats;
  EXPECT_TRUE(PlayDesign(design, bounds, Placement{}, &stats, &error)) << error;
  SetPlayTarget(nullptr);
  for (const PreviewPath& p : preview.paths) {
    if (!p.down) continue;
    auto [at, added] = colours.emplace(p.layer, p.rgb);
    EXPECT_EQ(at->second, p.rgb) << "layer " << p.layer << " changed colour";
  }
  return colours;
}

TEST(LayerColours, TheSignsLayersHaveItsStrokeColours) {
  std::map<int, int32_t> colours = ColoursOfPreview(SourcePath("examples/base/designs/sign.svg"));
  // The frame, the letters and the dot (red), the flourish.
  std::map<int, int32_t> expected{{1, 0x0000ff}, {2, 0xff0000}, {3, 0x008000}};
  EXPECT_EQ(colours, expected);
}

// Two layers of the LAYER table in colours 1 and 30 with lines on them;
// prints the RGB ezdxf gives each colour.
const char kEzdxfScript[] =
    "import sys, ezdxf\n"
    "from ezdxf.colors import aci2rgb\n"
    "doc = ezdxf.new('R2000')\n"
    "doc.layers.add('CUT', color=1)\n"
    "doc.layers.add('SCORE', color=30)\n"
    "msp = doc.modelspace()\n"
    "msp.add_line((0, 0), (50, 0), dxfattribs={'layer': 'CUT'})\n"
    "msp.add_line((0, 10), (50, 10), dxfattribs={'layer': 'SCORE'})\n"
    "msp.add_line((0, 20), (50, 20), dxfattribs={'layer': 'CUT'})\n"
    "doc.saveas(sys.argv[1])\n"
    "for aci in (1, 30):\n"
    "    r, g, b = aci2rgb(aci)\n"
    "    print('%06x' % (r << 16 | g << 8 | b))\n";

TEST(LayerColours, ADxfsLayersHaveTheRgbOfTheirColourIndex) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 is missing";
  TempDir dir;
  const std::string drawing = dir / "layers.dxf", script = dir / "write.py";
  WriteWholeFile(script, kEzdxfScript);
  ProcessResult r = RunProcess("/usr/bin/python3", {script, drawing});
  if (r.exited && r.status != 0 && r.err.find("No module named 'ezdxf'") != std::string::npos) {
    GTEST_SKIP() << "python3-ezdxf is missing (scripts/deps.sh installs it)";
  }
  ASSERT_TRUE(r.exited && r.status == 0) << r.err;
  unsigned cut = 0, score = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "%x %x", &cut, &score), 2) << r.out;
  std::map<int, int32_t> expected{{1, static_cast<int32_t>(cut)}, {2, static_cast<int32_t>(score)}};
  for (bool dxflib : {false, true}) {
    DxfReader::ReadWithDxflib(dxflib);
    EXPECT_EQ(ColoursOfPreview(drawing), expected) << (dxflib ? "dxflib" : "our group reader");
  }
  DxfReader::ReadWithDxflib(false);
}

// A design without colours (the text format's layers) keeps the palette.
TEST(LayerColours, TextLayersHaveNoColourOfTheirOwn) {
  TempDir dir;
  WriteWholeFile(dir / "d.tsd", "units mm\nlayer 1\nmove 0 0\nline 10 0\nlayer 2\nline 10 10\n");
  std::map<int, int32_t> expected{{1, -1}, {2, -1}};
  EXPECT_EQ(ColoursOfPreview(dir / "d.tsd"), expected);
}

}  // namespace
