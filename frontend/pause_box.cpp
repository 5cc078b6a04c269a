// The "Paused" box: what the operator is told at a pause, in the display unit.
#include <cstring>

#include "host/number_fields.h"
#include "frontend/tool_change.h"
#include "base/safe_format.h"
#include "host/host.h"
#include "frontend/pause.h"
#include "platform/ui/message_box.h"
#include "transport/output_channel.h"

namespace {

constexpr int kUnitTextBytes = 10;
constexpr int kFormatBytes = 100;
constexpr std::size_t kBoxTextBytes = 600;

// Factors from plotter units (lengths) and cm (depths) to the display unit.
struct DisplayUnit {
  double length_factor;
  double depth_factor;
  char text[kUnitTextBytes];
};

DisplayUnit CurrentDisplayUnit() {
  DisplayUnit u{};
  bool mm = host::GetUnits() == kUnitMillimetres;
  u.length_factor = mm ? 0.0254 : 0.001;
  u.depth_factor = mm ? 10.0 : 0.39370078740157477;
  host::TString(mm ? "(*v*)mm" : "inches", u.text, sizeof u.text);
  return u;
}

// A translated format filled with the values. A translation that would not
// take these values as the original does is not used: the original's
// display form is shown instead.
template <std::size_t N>
std::string FillTranslated(const char* format, const FormatArgs<N>& args) {
  char translated[kFormatBytes];
  host::TString(format, translated, sizeof translated);
  const char* use = translated;
  if (!IsFormatValid(translated, args.data(), args.size())) {
    use = std::strncmp(format, "(*v*)", 5) == 0 ? format + 5 : format;
  }
  char out[kBoxTextBytes];
  SafeFormat(out, sizeof out, use, args);
  return out;
}

std::string TileText(intptr_t data, const DisplayUnit& u) {
  TilePauseRecord tile{};
  if (data) std::memcpy(&tile, reinterpret_cast<const void*>(data), sizeof tile);
  unsigned vertical = static_cast<uint32_t>(tile.numbers) >> 16;
  unsigned horizontal = static_cast<uint32_t>(tile.numbers) & 0xFFFF;
  FormatArgs<6> args;
  args.Int(vertical).Int(horizontal).Double(tile.width * u.length_factor).Text(u.text);
  args.Double(tile.height * u.length_factor).Text(u.text);
  std::string text = FillTranslated(
      "(*v*)Vertical tile #%d\r\nHorizontal tile #%d\r\n\r\nWidth: %.3f %s\r\nHeight: %.3f %s", args);
  if (tile.depth != 0) {
    FormatArgs<2> depth;
    depth.Double(tile.depth * u.length_factor).Text(u.text);
    text += FillTranslated("(*v*)\r\nDepth: %.3f %s", depth);
  }
  return text;
}

template <typename... Args>
std::string Fill(const char* format, Args... values) {
  FormatArgs<sizeof...(Args)> args;
  (args.Add(values), ...);
  return FillTranslated(format, args);
}

}  // namespace

std::string BoundedName(intptr_t address, std::size_t field_bytes) {
  if (!address) return "";
  const char* name = reinterpret_cast<const char*>(address);
  return std::string(name, strnlen(name, field_bytes));
}

std::string PauseBoxText(int32_t kind, intptr_t data) {
  DisplayUnit u = CurrentDisplayUnit();
  int32_t number = static_cast<int32_t>(data);
  if (kind & kPauseDepth) {
    double cm = data ? *reinterpret_cast<const double*>(data) : 0.0;
    return Fill("(*v*)New depth is %.3lf %s", FormatArg::Double(cm * u.depth_factor), FormatArg::Text(u.text));
  }
  if (kind & kPauseTool) {
    std::string name = BoundedName(data, kPauseNameBytes);
    return Fill("(*v*)New tool is: %s", FormatArg::Text(name.c_str()));
  }
  if (kind & kPauseMaterial) {
    std::string name = BoundedName(data, kMaterialNameBytes);
    return Fill("(*v*)New material is: %s", FormatArg::Text(name.c_str()));
  }
  if (kind & kPausePage) return Fill("(*v*)Starting page #%d", FormatArg::Int(number));
  if (kind & kPauseCopy) return Fill("(*v*)Starting copy #%d", FormatArg::Int(static_cast<long long>(number) + 1));
  if (kind & kPausePen) return Fill("(*v*)Pen change to #%d", FormatArg::Int(number));
  if (kind & kPauseTile) return TileText(data, u);
  return "";
}

int ShowPauseBox(int32_t kind, intptr_t data) {
  if (InRecordingMode()) return 0;
  std::string text = PauseBoxText(kind, data);
  if (text.empty()) return 0;
  ui::MessageBeep(MB_OK);
  char caption[kFormatBytes];
  host::TString("Paused", caption, sizeof caption);
  return host::TMessageBox(host::GetWindowHandle(1), text.c_str(), caption, MB_ICONINFORMATION | MB_OK);
}
