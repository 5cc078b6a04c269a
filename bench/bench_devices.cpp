/*
 * Keeps the constant descriptions of two plotters and builds the ini texts that make a job use
 * them. Each entry states its move commands twice, as templates in the generic text and as
 * separate pieces, so a change to one form needs the same change in the other.
 */
#include "bench/bench_devices.h"

#include <cmath>

namespace {

const BenchDevice kHpgl = {
    "hpgl", "Bench HPGL plotter", 1016, "16500,11700,1016",
    "MoveUp=PU%.0lf,%.0lf;\nMoveDn=PD%.0lf,%.0lf;\nTerm=\\n\n",
    "", 0, 0, "PU", "PD", ",", ";\n", 0,
};

// At 1000 units per inch and three decimals, unit 1234 prints as 1.234. The label fields repeat
// the PreLine settings: numbering starts at 1 and rises by 1.
const BenchDevice kGcode = {
    "gcode", "Bench G-code router", 1000, "48000,96000,1000",
    "PreLine=\"N%d \"\nPrelineStart=1\nPrelineIncrement=1\n"
    "MoveUp=G0 X%.3lf Y%.3lf\nMoveDn=G1 X%.3lf Y%.3lf\nTerm=\\n\n",
    "N%d ", 1, 1, "G0 X", "G1 X", " Y", "\n", 3,
};

const BenchDevice* const kDevices[] = {&kHpgl, &kGcode};

}  // namespace

const BenchDevice& HpglDevice() { return kHpgl; }
const BenchDevice& GcodeDevice() { return kGcode; }

const BenchDevice* const* BenchDevices(int* count) {
  *count = static_cast<int>(sizeof kDevices / sizeof kDevices[0]);
  return kDevices;
}

std::string DeviceIniText(const BenchDevice& device, const std::string& output_dir, const std::string& file_name,
                          const std::string& extension) {
  std::string ini;
  ini += "[Setup]\nplottername=" + std::string(device.plotter_name) + "\nGeneric=1\nSendDouble=0\n";
  ini += "page=" + std::string(device.page) + "\nXYMoveAbs=1\nBufferPenUps=1\nSkipFileDialog=2\n";
  // Move settings of the four tool columns: 27 values each, all 0.
  std::string zeros = "0";
  // One zero is already there, so 26 more make 27.
  for (int r = 1; r < 27; ++r) zeros += ",0";
  for (int c = 1; c <= 4; ++c) ini += "move" + std::to_string(c) + "=" + zeros + "\n";
  ini += "tile=0,0,0,0,0,0,0,0\n";  // no tiling: the bench designs fit the page
  ini += "\n[TOOLS]\nNumber Of Tools=1\nTool 1 Name=Bench\nTool 1 Type=0\n\n";
  ini += "[Port Setup]\nPort=6\nSpool=0\nPath=" + output_dir + "\nFile Name=" + file_name +
         "\nExtension=" + extension + "\n\n";
  ini += "[Generic]\n" + std::string(device.generic);
  return ini;
}

std::string ApplicationIniText(int count) {
  std::string ini = "[plottersetup]\nNumberDevices=" + std::to_string(count) + "\nDeviceUsed=0\n";
  for (int n = 0; n < count; ++n) ini += "Device" + std::to_string(n) + "=device" + std::to_string(n) + ".ini\n";
  return ini;
}

// Rounds to the nearest unit: 2.54 cm at 1016 gives 1015.998, and adding 0.5 before floor yields
// 1016. Floor, unlike a plain cast, treats negatives alike, so -2.54 cm gives -1016.
int PlotterUnits(double cm, int resolution) {
  double scale = resolution * 0.001;
  return static_cast<int>(std::floor(cm * 393.7 * scale + 0.5));
}
