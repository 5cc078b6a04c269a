#include "generic/device_load_check.h"

#include <cstdio>
#include <cstring>

#include "host/messages.h"
#include "tesout/driver.h"
#include "generic/device_setting_table.h"
#include "generic/device_settings.h"
#include "generic/generic_config.h"
#include "generic/template_check.h"
#include "host/host.h"

namespace {

constexpr const char* kLoadCaption = "(*v*)Loading Driver";
constexpr int kValueBytes = 200;
constexpr int kTemplateBytes = 1040;
constexpr const char* kPauseKeys[] = {"PausePage", "PauseDepth", "PauseTool", "PauseMaterial",
                                      "PauseCopy", "PausePen",   "PauseTile", "PauseBuffer"};
constexpr const char* kToolSections[] = {"Tool1", "Tool2", "Tool3", "Tool4"};

std::size_t g_faults = 0;
std::string g_reported;  // the faults last shown, with the device they belong to

// A stored value for a message: control characters and bytes above 126
// shown as \xNN, so a device ini cannot send escape sequences to a terminal.
std::string Printable(const char* text) {
  std::string out;
  // Bytes are read as unsigned so the hex form stays two digits: 0xe9 gives \xe9, where a negative
  // char would widen to ffffffe9. A tab becomes \x09.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p >= 32 && *p < 127) {
      out += static_cast<char>(*p);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", *p);
      out += hex;
    }
  }
  return out;
}

void ReadVariableDefinition(int n, char* text, std::size_t capacity) {
  char key[8];
  std::snprintf(key, sizeof key, "V%d", n);
  host::GetStringDeviceNull("MoveControl", key, text, capacity);
  Backslash(text);
}

DefinedVariables ReadDefinedVariables() {
  DefinedVariables defined = 0;
  for (int n = 1; n <= 12; ++n) {
    char text[100] = "";
    ReadVariableDefinition(n, text, sizeof text);
    if (DefinesVariableCommand(text)) defined |= 1u << (n - 1);
  }
  return defined;
}

void CheckTemplateKey(const char* section, const char* key, int divisor, DefinedVariables variables,
                      std::vector<DeviceTemplateFault>* out) {
  char text[kTemplateBytes] = "";
  host::GetStringDeviceNull(section, key, text, sizeof text);
  if (text[0] == '\0') return;
  Backslash(text);
  TemplateFault f = CheckTemplate(key, text, divisor, variables);
  if (f.found && f.dropsOutput) out->push_back({section, key, f.what, f.offset});
}

void CheckVariables(std::vector<DeviceTemplateFault>* out) {
  for (int n = 1; n <= 12; ++n) {
    char text[100] = "";
    ReadVariableDefinition(n, text, sizeof text);
    if (text[0] == '\0') continue;
    TemplateFault f = CheckVariableDefinition(text);
    if (f.found && f.dropsOutput) out->push_back({"MoveControl", "V" + std::to_string(n), f.what, f.offset});
  }
}

std::string Describe(const std::vector<DeviceTemplateFault>& faults) {
  std::string s = LoadedDeviceSettings().plotter_name;
  for (const DeviceTemplateFault& f : faults) s += "\n[" + f.section + "] " + f.key + ": " + f.what;
  return s;
}

}  // namespace

bool AcceptDeviceSettings() {
  bool accepted = true;
  int count = 0;
  const DeviceSettingDef* defs = DeviceSettingDefs(&count);
  for (int i = 0; i < count; ++i) {
    const DeviceSettingDef& d = defs[i];
    if (!d.range[0].Checked() && !d.range[1].Checked() && !d.range[2].Checked()) continue;
    char value[kValueBytes] = "";
    if (!host::GetStringDevice(d.section, d.key, value, sizeof value)) continue;
    std::string fault = CheckSettingValue(d, value);
    if (fault.empty()) continue;
    ShowPortMessage(kPortMessageOk, kLoadCaption, "(*v*)Device setting [%s] %s=%s refused: %s", d.section, d.key,
                    Printable(value).c_str(), fault.c_str());
    accepted = false;
  }
  return accepted;
}

void FindDeviceTemplateFaults(std::vector<DeviceTemplateFault>* faults) {
  int divisor = ReadDeviceInt("Setup", "Divisor");
  DefinedVariables variables = ReadDefinedVariables();
  const TemplateSlot* slots = TemplateSlots();
  for (int i = 0; i < kTemplateCount; ++i) {
    const char* key = slots[i].key;
    bool toolOnly = slots[i].id == TemplateId::ToolInit || slots[i].id == TemplateId::ToolEnd;
    if (!toolOnly) CheckTemplateKey("Generic", key, divisor, variables, faults);
    for (const char* tool : kToolSections) CheckTemplateKey(tool, key, divisor, variables, faults);
  }
  for (const char* key : kPauseKeys) CheckTemplateKey("Generic", key, divisor, variables, faults);
  CheckVariables(faults);
}

std::size_t CheckDeviceTemplates() {
  std::vector<DeviceTemplateFault> faults;
  FindDeviceTemplateFaults(&faults);
  // Set before both early returns, so the count is current even when the messages are not
  // repeated.
  g_faults = faults.size();
  if (faults.empty()) return 0;
  std::string described = Describe(faults);
  if (described == g_reported) return g_faults;
  g_reported = described;
  for (const DeviceTemplateFault& f : faults) {
    // The stored offset counts from 0, the message from 1: offset 0 is shown as character 1.
    ReportMessage(kMessageNotification, "(*v*)Device template [%s] %s is refused: %s (at character %zu)",
                  f.section.c_str(), f.key.c_str(), f.what.c_str(), f.offset + 1);
  }
  return g_faults;
}

std::size_t DeviceTemplateFaults() { return g_faults; }

extern "C" int TES_API TesDeviceTemplateFaults(void) {
  // Clamps to the largest int, since a size_t can hold more than the return type.
  return g_faults > 0x7fffffff ? 0x7fffffff : static_cast<int>(g_faults);
}
