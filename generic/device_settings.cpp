#include "generic/device_settings.h"

#include <climits>
#include <cstdio>

#include "generic/device_setting_table.h"
#include "base/safe_format.h"
#include "base/setting_numbers.h"
#include "host/host.h"

namespace {

// Longest stored text the readers look at (a page text, a vector limit).
constexpr int kSettingTextBytes = 200;

constexpr int32_t kNoLimit = 2147483647;

constexpr int kKdxFileBytes = 1000;  // longest "KDXfile" path read, with its terminator

DeviceSettings g_loaded;

int32_t ReadLeadingInteger(const char* key) {
  char text[kSettingTextBytes] = "";
  host::GetStringDevice("Setup", key, text, sizeof text);
  return LeadingInteger(text);
}

// A lookup the settings table does not describe: a fault of this library.
void UnknownSetting(const char* section, const char* key) {
  // The %.40s limits keep the whole message within the 200 bytes, however long the names are.
  char line[200];
  std::snprintf(line, sizeof line, "ReadDeviceInt: [%.40s] %.40s is not described by the settings table",
                section != nullptr ? section : "", key != nullptr ? key : "");
  FormatDebugLine(line);
}

// Looks only at an optional sign and the first digit, enough to tell a default such as "-1" from a
// described one such as "page resolution".
bool IsNumber(const char* text) {
  const char* p = text;
  if (*p == '-' || *p == '+') ++p;
  return *p >= '0' && *p <= '9';
}

}  // namespace

// MaxCurveMoves falls back to 32000 from the table. ZRes, whose default is words, logs a line and
// falls back to 0, so such keys belong with the overload that takes a fallback.
int ReadDeviceInt(const char* section, const char* key) {
  const DeviceSettingDef* def = FindDeviceSetting(section, key);
  if (def == nullptr || !IsNumber(def->defaultText)) {
    UnknownSetting(section, key);
    return host::GetIntDevice(section, key, 0);
  }
  return host::GetIntDevice(section, key, LeadingInteger(def->defaultText));
}

// The caller's fallback is used even when the table has a default; the lookup serves only to log
// undescribed keys.
int ReadDeviceInt(const char* section, const char* key, int fallback) {
  if (FindDeviceSetting(section, key) == nullptr) {
    UnknownSetting(section, key);
  }
  return host::GetIntDevice(section, key, fallback);
}

PageSetting ParsePageText(const char* text) {
  int32_t values[3] = {0, 0, 0};
  PageSetting page;
  WholeNumbers read = ReadWholeNumbers(text, values, 3);
  page.fields = read.fields;
  page.clean = read.clean;
  page.length = values[0];
  page.width = values[1];
  page.resolution = values[2];
  return page;
}

PageSetting ReadPageSetting() {
  char text[kSettingTextBytes] = "";
  host::GetStringDevice("Setup", "page", text, sizeof text);
  return ParsePageText(text);
}

VectorLimits ReadVectorLimits() {
  VectorLimits v;
  v.maxVector = ReadLeadingInteger("MaxVector");
  v.maxUpVector = ReadLeadingInteger("MaxUpVector");
  return v;
}

const DeviceSettings& ReadDeviceSettings() {
  char name[kSettingTextBytes] = "";
  g_loaded.named = host::GetStringDevice("Setup", "plottername", name, sizeof name);
  g_loaded.plotter_name = g_loaded.named ? name : "";
  g_loaded.send_double = ReadDeviceInt("Setup", "SendDouble");
  g_loaded.generic = ReadDeviceInt("Setup", "Generic");
  g_loaded.dimension_mode = ReadDeviceInt("Setup", "DimensionMode");
  g_loaded.page = ReadPageSetting();
  // A value the ini cannot hold for a resolution marks the key as missing.
  constexpr int kNotGiven = INT32_MIN;
  int z_res = ReadDeviceInt("Setup", "ZRes", kNotGiven);
  g_loaded.z_res = z_res == kNotGiven ? std::nullopt : std::optional<int32_t>(z_res);
  g_loaded.vectors = ReadVectorLimits();
  g_loaded.lines.start = ReadDeviceInt("Generic", "PrelineStart");
  g_loaded.lines.increment = ReadDeviceInt("Generic", "PrelineIncrement");
  g_loaded.start.jog_z = ReadDeviceInt("Setup", "JOGZ");
  g_loaded.start.need_tool_up_at_start = ReadDeviceInt("Setup", "NeedToolUpAtStart");
  g_loaded.start.move_control = ReadDeviceInt("Setup", "MoveControl");
  char kdx[kKdxFileBytes] = "";
  host::GetStringDevice("Setup", "KDXfile", kdx, sizeof kdx);
  g_loaded.start.kdx_file = kdx;
  return g_loaded;
}

const DeviceSettings& LoadedDeviceSettings() { return g_loaded; }

// Zero means no limit set. Limits 5000 and 0 give 5000 for both; 0 and 2000 give 2147483647 for
// cut and 2000 for lifted.
SplitLimitPair SplitLimits(const VectorLimits& v) {
  SplitLimitPair s;
  s.cut = v.maxVector != 0 ? v.maxVector : kNoLimit;
  s.lifted = v.maxUpVector != 0 ? v.maxUpVector : s.cut;
  return s;
}

// Unlike SplitLimits, this returns 0 when neither limit is set, so callers must handle 0
// themselves.
int32_t PenUpMergeLimit(const VectorLimits& v) { return v.maxUpVector != 0 ? v.maxUpVector : v.maxVector; }

// Reads the ini afresh rather than g_loaded, so it works before ReadDeviceSettings has run.
extern "C" int TES_API TesDeviceResolution(void) { return ReadPageSetting().resolution; }
