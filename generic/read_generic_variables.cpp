#include "generic/read_generic_variables.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generic/device_settings.h"
#include "generic/load_templates.h"
#include "generic/read_generic_setup.h"
#include "generic/unit_scale.h"
#include "generic/variable_table.h"
#include "host/host.h"

namespace {

// "%[^,]" with a field size: one or more characters up to the next comma,
// cut to the field; false when there is none.
bool ScanField(const char*& p, char* field, std::size_t size) {
  std::size_t n = std::strcspn(p, ",");
  if (n == 0) return false;
  std::size_t kept = n < size - 1 ? n : size - 1;
  std::memcpy(field, p, kept);
  field[kept] = '\0';
  // Skips the whole field, including what was cut, so that the next scan starts at the comma.
  p += n;
  return true;
}

bool ScanComma(const char*& p) {
  if (*p != ',') return false;
  ++p;
  return true;
}

// "%d": blanks, a sign and digits, saturated to 32 bits.
bool ScanInt(const char*& p, int32_t* value) {
  const char* q = p;
  while (*q == ' ' || (*q >= '\t' && *q <= '\r')) ++q;
  // A sign without a digit after it is refused here, before p has moved.
  const char* digits = q + ((*q == '+' || *q == '-') ? 1 : 0);
  if (*digits < '0' || *digits > '9') return false;
  char* end = nullptr;
  long long v = std::strtoll(q, &end, 10);
  *value = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  p = end;
  return true;
}

int BindingIndex(const char* key) {
  int n = ReadDeviceInt("MoveControl", key);
  return n >= 1 && n <= kVariableCount ? n - 1 : kNoVariable;
}

int32_t KindOf(int index) {
  const GenericSettings& g = Settings();
  const int bound[] = {g.xySpeedVariable, g.zSpeedVariable, g.wSpeedVariable,
                       g.dwellVariable,   g.turretVariable, g.thicknessVariable};
  // The first match wins: a variable bound to both XYSpeed and Dwell gets kind 1. Unbound
  // parameters hold -1 and match no table index.
  for (int k = 0; k < 6; ++k) {
    if (bound[k] == index) return k + 1;
  }
  return kVariableNone;
}

}  // namespace

int ScanVariableDefinition(const char* text, MoveControlVariable& e) {
  const char* p = text;
  // With "Speed,in,1,,X" the maximum is empty, so scanning stops with 3 fields taken and the entry
  // keeps its old maximum and command.
  if (!ScanField(p, e.name, sizeof e.name)) return 0;
  if (!ScanComma(p) || !ScanField(p, e.units, sizeof e.units)) return 1;
  if (!ScanComma(p) || !ScanInt(p, &e.minimum)) return 2;
  if (!ScanComma(p) || !ScanInt(p, &e.maximum)) return 3;
  // The command is the rest of the text, so it may itself contain commas.
  if (!ScanComma(p) || *p == '\0') return 4;
  std::size_t n = std::strlen(p);
  std::size_t kept = n < sizeof e.command - 1 ? n : sizeof e.command - 1;
  std::memcpy(e.command, p, kept);
  e.command[kept] = '\0';
  return 5;
}

void ReadVariableCount(const char* toolSection) {
  int own = ReadDeviceInt("MoveControl", "Variables");
  int tool = ReadDeviceInt(toolSection, "Variables");
  Settings().variableCount = own < tool ? own : tool;
}

void ReadVariableBindings() {
  GenericSettings& g = Settings();
  g.xySpeedVariable = BindingIndex("XYSpeed");
  g.zSpeedVariable = BindingIndex("ZSpeed");
  g.wSpeedVariable = BindingIndex("WSpeed");
  g.dwellVariable = BindingIndex("Dwell");
  g.turretVariable = BindingIndex("Turret");
  g.thicknessVariable = BindingIndex("Thickness");
}

void ReadVariableDefinitions() {
  MoveControlTable* table = Variables();
  if (table == nullptr) return;
  bool previousLinked = false;
  for (int n = 1; n <= kVariableCount; ++n) {
    char key[8];
    std::snprintf(key, sizeof key, "V%d", n);
    char text[100] = {};
    ReadTemplateKey("MoveControl", key, text, sizeof text);
    // Skipping also leaves previousLinked alone, so a link reaches across an empty key: "~" in V2
    // with V3 empty still marks V4.
    if (text[0] == '\0') continue;
    MoveControlVariable& e = table->entry[n - 1];
    ScanVariableDefinition(text, e);
    double unit = 1.0;
    ParseUnitScale(e.units, &unit);
    e.scale = 1.0 / unit;
    e.kind = KindOf(n - 1);
    if (e.kind != kVariableNone) e.flags |= kVariableBound;
    if (n - 1 < Settings().variableCount) e.flags |= kVariableActive;
    // Looks at the command the entry holds, which may be an older one when the scan stopped early.
    // The search stays within the field.
    bool linked = std::memchr(e.command, '~', strnlen(e.command, sizeof e.command)) != nullptr;
    // A "~" marks its own variable and the next one defined.
    if (previousLinked || linked) e.flags |= kVariableLinked;
    previousLinked = linked;
  }
}
