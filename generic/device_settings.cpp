#include "generic/device_settings.h"

#include "generic/setting_numbers.h"
#include "host/host.h"

namespace {

// Longest stored text the readers look at (a page text, a vector limit).
constexpr int kSettingTextBytes = 200;

constexpr int32_t kNoLimit = 2147483647;

DeviceSettings g_loaded;

int32_t ReadLeadingInteger(const char* key) {
  char text[kSettingTextBytes] = "";
  host::GetStringDevice("Setup", key, text, sizeof text);
  return LeadingInteger(text);
}

}  // namespace

PageSetting ParsePageText(const char* text) {
  int32_t values[3] = {0, 0, 0};
  PageSetting page;
  page.fields = ScanSettingNumbers(text, values, 3);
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
  g_loaded.page = ReadPageSetting();
  g_loaded.vectors = ReadVectorLimits();
  return g_loaded;
}

const DeviceSettings& LoadedDeviceSettings() { return g_loaded; }

SplitLimitPair SplitLimits(const VectorLimits& v) {
  SplitLimitPair s;
  s.cut = v.maxVector != 0 ? v.maxVector : kNoLimit;
  s.lifted = v.maxUpVector != 0 ? v.maxUpVector : s.cut;
  return s;
}

int32_t PenUpMergeLimit(const VectorLimits& v) { return v.maxUpVector != 0 ? v.maxUpVector : v.maxVector; }
