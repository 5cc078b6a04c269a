#include "transport/plot_head_data.h"

#include <cstdio>

#include "generic/device_settings.h"
#include "host/host.h"
#include "setup/profile_writes.h"
#include "generic/scan_ints.h"

namespace {

// A stored decimal value; false (word left as it was) when the key does not
// hold a number.
bool ReadDeviceNumber(const char* section, const char* key, int32_t* word) {
  char text[64];
  host::GetStringDevice(section, key, text, sizeof text);
  int32_t value = 0;
  // Blank text scans as -1 and text without a number as 0, so both count as no value.
  if (ScanCommaInts(text, &value, 1) != 1) return false;
  *word = value;
  return true;
}

void WriteDeviceNumber(const char* section, const char* key, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  StoreDeviceString(section, key, text);
}

}  // namespace

extern "C" int TES_API LoadPlotHeadData(PlotHeadData* record) {
  if (record == nullptr) return 0;
  char text[201];
  host::GetStringDevice("Setup", "setupplot", text, sizeof text);
  int32_t values[2] = {};
  // The pair counts only when whole: "308" alone scans as 1, and both defaults apply. The end
  // point comes first, as StorePlotHeadData writes it.
  int found = ScanCommaInts(text, values, 2) == 2;
  record->end_point = found ? values[0] : kEndNextDrawing;
  record->origin = found ? values[1] : kOriginLowerLeft;

  int port = ReadDeviceInt("Port Setup", "Port");
  record->port = (port < 0 || port > 7) ? 1 : port;
  record->spool_mode = ReadDeviceInt("Port Setup", "Spool");
  ReadDeviceNumber("Setup", "MaterialPosition", &record->material_position);
  ReadDeviceNumber("Setup", "MaterialOrientation", &record->material_orientation);
  return found;
}

void StorePlotHeadData(const PlotHeadData& record) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", static_cast<int>(record.end_point),
                static_cast<int>(record.origin));
  StoreDeviceString("Setup", "setupplot", text);
  WriteDeviceNumber("Port Setup", "Port", record.port);
  WriteDeviceNumber("Port Setup", "Spool", record.spool_mode);
  // Origin is stored a second time under its own key; LoadPlotHeadData takes it from "setupplot".
  WriteDeviceNumber("Setup", "Origin", record.origin);
  WriteDeviceNumber("Setup", "MaterialPosition", record.material_position);
  WriteDeviceNumber("Setup", "MaterialOrientation", record.material_orientation);
}
