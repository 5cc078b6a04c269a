// The device's tile commands: through the driver slot table to the driver
// library or to the generic defaults, which send the SetWindow, Tile,
// AbsMove/RelMove and MoveToTile templates.
#include <cstdlib>
#include <limits>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/movement.h"
#include "generic/null_argument.h"
#include "frontend/slot_table.h"
#include "generic/device_settings.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/read_generic_setup.h"
#include "generic/send_command.h"
#include "host/host.h"
#include "jobcontrol/tiling.h"
#include "transport/current_record.h"

namespace {

int32_t lastAdvance = 0;

int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

bool IsEmpty(TemplateId id) { return LoadedTemplate(id)[0] == '\0'; }

// The device runs on the generic driver: no driver library is bound.
bool UsesGenericDriver() { return ChosenBinding().library <= kHighestNonLibraryHandle; }

// The plotter resolution: third value of device ini [Setup] "page" as the
// driver read it; 0 when the text does not hold all three.
int32_t PageResolution(const DeviceSettings& device) { return device.page.fields == 3 ? device.page.resolution : 0; }

int32_t ToPlotterUnits(int32_t mils, int32_t resolution) {
  return Saturate(static_cast<int64_t>(mils) * resolution / 1000);
}

// Back to mils; a resolution of 0 cannot be inverted and keeps the value.
int32_t ToMils(int32_t units, int32_t resolution) {
  if (resolution == 0) return units;
  return Saturate(static_cast<int64_t>(units) * 1000 / resolution);
}

}  // namespace

int32_t LastTileAdvance() { return lastAdvance; }

bool HasMediaAdvance() {
  IntSlot slot = Slots().tile_plotter;
  if (slot == nullptr) return false;
  return slot != DEV_DefTilePlotter || !IsEmpty(TemplateId::Tile);
}

extern "C" int TES_API TesHasMediaAdvance(void) { return HasMediaAdvance() ? 1 : 0; }

int DEV_TileSize(int32_t* sizes) {
  if (NullArgument("DEV_TileSize", {sizes})) return 0;
  const DeviceSettings& device = LoadedDeviceSettings();
  int32_t resolution = PageResolution(device);
  int32_t zResolution = device.z_res.value_or(resolution);
  int32_t resolutions[3] = {resolution, resolution, zResolution};
  int32_t units[3];
  for (int i = 0; i < 3; ++i) units[i] = ToPlotterUnits(sizes[i], resolutions[i]);
  TileSizeSlot slot = Slots().TileSize;
  int result = slot ? slot(units) : 0;
  if (result != 0) {
    for (int i = 0; i < 3; ++i) sizes[i] = ToMils(units[i], resolutions[i]);
  }
  return result;
}

int DEV_DefTileSize(int32_t* sizes) {
  if (NullArgument("DEV_DefTileSize", {sizes})) return 0;
  FormatCommand(LoadedTemplate(TemplateId::SetWindow), {static_cast<double>(sizes[0]),
                                                          static_cast<double>(sizes[1]),
                                                          static_cast<double>(sizes[2])});
  return 0;
}

int DEV_tile_plotter(int32_t advance) {
  if (!(UsesGenericDriver() && IsEmpty(TemplateId::Tile))) FlushPenUpMoves();
  lastAdvance = advance;
  IntSlot slot = Slots().tile_plotter;
  return slot ? slot(advance) : 0;
}

int DEV_DefTilePlotter(int32_t advance) {
  if (IsEmpty(TemplateId::Tile)) return 0;
  DriverState& s = State();
  s.lng.x = s.lng.y = 0;
  s.dbl.x = s.dbl.y = 0;
  NextRecordStart().x = NextRecordStart().y = 0;  // the recorded positions start again from the tile's origin too
  FormatCommand(LoadedTemplate(TemplateId::Tile), {static_cast<double>(advance)});
  SendCommand(LoadedTemplate(Settings().xyMoveAbs != 0 ? TemplateId::AbsMove : TemplateId::RelMove));
  // Where the advance leaves the pen is the device's affair: the next move
  // goes out even when it has no length, so the tile starts from a known point.
  s.position_unknown = 1;
  return 0;
}

int DEV_test_tile(int32_t value) {
  if (!(UsesGenericDriver() && IsEmpty(TemplateId::Feed))) FlushPenUpMoves();
  IntSlot slot = Slots().test_tile;
  return slot ? slot(value) : 0;
}

int DEV_MoveToTile(int32_t a, int32_t b) {
  if (IsEmpty(TemplateId::MoveToTile)) return 1;
  FlushPenUpMoves();
  FormatCommand(LoadedTemplate(TemplateId::MoveToTile), {static_cast<double>(a), static_cast<double>(b)});
  return 0;
}
