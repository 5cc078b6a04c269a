#include "generic/device_setting_table.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <strings.h>

#include "generic/generic_config.h"
#include "base/recent_names.h"
#include "base/setting_numbers.h"
#include "generic/template_check.h"

namespace {

// The defaults of SettingRange are minimum 1 and maximum 0, so Checked() is false and
// CheckSettingValue passes over the field.
constexpr SettingRange kAny{};
constexpr SettingRange kPageLength{0, 10000000};
// The minimum of 1 refuses a resolution or scale of 0 as well as negative ones.
constexpr SettingRange kResolution{1, 100000};

using T = SettingType;

// Three unchecked ranges, one for each slot of SettingRange range[3], for an entry whose value has
// no limit.
#define ANY1 {kAny, kAny, kAny}

// Keys in the order of the sections they belong to.
const DeviceSettingDef kDefs[] = {
    // [Setup]: loading, the generic driver's switches and limits.
    {"Setup", "plottername", T::Text, "", "", 1, ANY1},
    {"Setup", "driver", T::Text, "", "", 1, ANY1},
    {"Setup", "SendDouble", T::Integer, "0", "", 1, ANY1},
    {"Setup", "Generic", T::Integer, "0", "", 1, ANY1},
    {"Setup", "version", T::Integer, "1", "", 1, ANY1},
    {"Setup", "MaxVector", T::Integer, "0", "plotter units", 1, ANY1},
    {"Setup", "MaxUpVector", T::Integer, "0", "plotter units", 1, ANY1},
    {"Setup", "page", T::Numbers, "", "thousandths of an inch, thousandths of an inch, plotter units per inch", 3,
     {kPageLength, kPageLength, kResolution}, true},
    {"Setup", "ZRes", T::Integer, "page resolution", "Z units per inch", 1, {kResolution, kAny, kAny}},
    {"Setup", "ArcAngleMult", T::Integer, "100", "", 1, ANY1},
    {"Setup", "Divisor", T::Integer, "0", "", 1, ANY1},
    {"Setup", "MaxCurveMoves", T::Integer, "32000", "moves", 1, ANY1},
    {"Setup", "SendPauses", T::Integer, "0", "", 1, ANY1},
    {"Setup", "DisplayPauses", T::Integer, "3", "", 1, ANY1},
    {"Setup", "XYMoveAbs", T::Integer, "1", "", 1, ANY1},
    {"Setup", "ZMoveAbs", T::Integer, "1", "", 1, ANY1},
    {"Setup", "ArcAbs", T::Integer, "1", "", 1, ANY1},
    {"Setup", "AbsArcEndPoint", T::Integer, "0", "", 1, ANY1},
    {"Setup", "AbsArcCenter", T::Integer, "0", "", 1, ANY1},
    {"Setup", "DownNeg", T::Integer, "0", "", 1, ANY1},
    {"Setup", "MoveAfterArc", T::Integer, "0", "", 1, ANY1},
    {"Setup", "BufferPenUps", T::Integer, "1", "", 1, ANY1},
    {"Setup", "SendInitBefore", T::Integer, "0", "", 1, ANY1},
    {"Setup", "ZMoveUpDn", T::Integer, "0", "", 1, ANY1},
    {"Setup", "ClipNegative", T::Integer, "0", "", 1, ANY1},
    {"Setup", "SendLastMove", T::Integer, "1", "", 1, ANY1},
    {"Setup", "SwapAxis", T::Integer, "0", "", 1, ANY1},
    {"Setup", "DimensionMode", T::Integer, "0", "", 1, ANY1},
    {"Setup", "FeedOnMoveLine", T::Integer, "0", "", 1, ANY1},
    {"Setup", "NeedToolAtStart", T::Integer, "0", "", 1, ANY1},
    {"Setup", "JOGZ", T::Integer, "0", "", 1, ANY1},
    {"Setup", "NeedToolUpAtStart", T::Integer, "-1", "", 1, ANY1},
    {"Setup", "MoveControl", T::Integer, "1", "", 1, ANY1},
    {"Setup", "KDXfile", T::Text, "", "", 1, ANY1},
    {"Setup", "DigitizeRes", T::Integer, "1", "units per inch", 1, {kResolution, kAny, kAny}},
    // How many pens the device holds (0: not said); the host refuses pens beyond it.
    {"Setup", "Pens", T::Integer, "0", "pens", 1, ANY1},
    // The depth of cuts a design gives none (0 to 100, decimals allowed;
    // absent: the surface); the host reads it.
    {"Setup", "DefaultDepthmm", T::Text, "", "mm", 1, ANY1},
    // [Setup]: the transform.
    {"Setup", "MaxArcRadius", T::Integer, "99", "cm", 1, ANY1},
    {"Setup", "scale", T::Numbers, "", "plotter units per inch: X, Y, Z", 3, {kResolution, kResolution, kResolution}},
    {"Setup", "Cut", T::Numbers, "0", "", 24, ANY1},
    {"Setup", "MaxZ", T::Integer, "100", "mm", 1, ANY1},
    {"Setup", "MatteCutLength", T::Integer, "0", "", 1, ANY1},
    {"Setup", "MatteLimit", T::Integer, "100", "plotter units", 1, ANY1},
    {"Setup", "MinArcLength", T::Integer, "3", "plotter units", 1, ANY1},
    {"Setup", "CalculateW", T::Text, "", "", 1, ANY1},
    // [Setup]: job set-up records and dialogs.
    {"Setup", "move#", T::Numbers, "", "", 27, ANY1},
    {"Setup", "MoveLimit#", T::Numbers, "", "", 27, ANY1},
    {"Setup", "setupplot", T::Numbers, "", "", 2, ANY1},
    {"Setup", "MaterialPosition", T::Integer, "", "", 1, ANY1},
    {"Setup", "MaterialOrientation", T::Integer, "", "", 1, ANY1},
    {"Setup", "tile", T::Numbers, "", "", 8, ANY1},
    {"Setup", "YMOVE AFTER TILING", T::Integer, "0", "", 1, ANY1},
    {"Setup", "DeviceLimits", T::Numbers, "", "thousandths of an inch", 3, ANY1},
    {"Setup", "Origin", T::Integer, "", "", 1, ANY1},
    {"Setup", "DeviceType", T::Integer, "", "", 1, ANY1},
    {"Setup", "notes", T::Text, "", "", 1, ANY1},
    {"Setup", "pagelimit", T::Numbers, "", "", 3, ANY1},
    {"Setup", "ArcSupport", T::Integer, "", "", 1, ANY1},
    {"Setup", "ncmanager", T::Integer, "", "", 1, ANY1},
    {"Setup", "Spool", T::Integer, "", "", 1, ANY1},
    {"Setup", "Jog", T::Numbers, "", "", 3, ANY1},
    {"Setup", "JogXYZ", T::Numbers, "", "", 3, ANY1},
    {"Setup", "StepsPermm", T::Numbers, "", "steps per mm", 3, ANY1},
    {"Setup", "mmDimensions", T::Numbers, "", "mm", 3, ANY1},
    {"Setup", "SkipFileDialog", T::Integer, "0", "", 1, ANY1},
    {"Setup", "AbortNoDialog", T::Integer, "0", "", 1, ANY1},
    // [Generic]: besides the command templates.
    {"Generic", "PrelineStart", T::Integer, "1", "", 1, ANY1},
    {"Generic", "PrelineIncrement", T::Integer, "1", "", 1, ANY1},
    {"Generic", "CancelEndJob", T::Template, "", "", 1, ANY1},
    {"Generic", "PausePage", T::Template, "", "", 1, ANY1},
    {"Generic", "PauseDepth", T::Template, "", "", 1, ANY1},
    {"Generic", "PauseTool", T::Template, "", "", 1, ANY1},
    {"Generic", "PauseMaterial", T::Template, "", "", 1, ANY1},
    {"Generic", "PauseCopy", T::Template, "", "", 1, ANY1},
    {"Generic", "PausePen", T::Template, "", "", 1, ANY1},
    {"Generic", "PauseTile", T::Template, "", "", 1, ANY1},
    {"Generic", "PauseBuffer", T::Template, "", "", 1, ANY1},
    // [MoveControl]
    {"MoveControl", "Variables", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "XYSpeed", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "ZSpeed", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "WSpeed", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "Dwell", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "Turret", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "Thickness", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "V#", T::Text, "", "", 1, ANY1},
    {"MoveControl", "MoveCDiameter", T::Integer, "0", "", 1, ANY1},
    {"MoveControl", "EvenScalePoint", T::Integer, "2600", "thousandths", 1, ANY1},
    // Tool sections.
    {"Tool", "SwapAxis", T::Integer, "[Setup] SwapAxis", "", 1, ANY1},
    {"Tool", "Variables", T::Integer, "12", "", 1, ANY1},
    {"Tool", "ToolInit", T::Template, "", "", 1, ANY1},
    {"Tool", "ToolEnd", T::Template, "", "", 1, ANY1},
    {"Tool", "notes", T::Text, "", "", 1, ANY1},
    // [TOOLS]
    {"TOOLS", "Number Of Tools", T::Integer, "4", "", 1, ANY1},
    {"TOOLS", "Tool # Name", T::Text, "", "", 1, ANY1},
    {"TOOLS", "Tool # Type", T::Integer, "tool number - 1", "", 1, ANY1},
    // [Interrogation]
    {"Interrogation", "Digitize", T::Text, "", "", 1, ANY1},
    {"Interrogation", "DigitizePrompt", T::Text, "ENTER", "", 1, ANY1},
    {"Interrogation", "HardClip", T::Template, "", "", 1, ANY1},
    {"Interrogation", "CurrentPos", T::Template, "", "", 1, ANY1},
    {"Interrogation", "PlotterId", T::Template, "", "", 1, ANY1},
    {"Interrogation", "Error", T::Template, "", "", 1, ANY1},
    {"Interrogation", "Factors", T::Template, "", "", 1, ANY1},
    {"Interrogation", "Model", T::Template, "", "", 1, ANY1},
    // [Port Setup]
    {"Port Setup", "Port", T::Integer, "1", "", 1, ANY1},
    {"Port Setup", "Spool", T::Integer, "0", "", 1, ANY1},
    {"Port Setup", "RemoteSpool", T::Text, "", "", 1, ANY1},
    {"Port Setup", "commset", T::Text, "", "", 1, ANY1},
    {"Port Setup", "handshaking", T::Text, "", "", 1, ANY1},
    {"Port Setup", "StallTimeout", T::Integer, "60000", "ms", 1, ANY1},
    {"Port Setup", "UpdateFreq", T::Integer, "100", "bytes", 1, ANY1},
    {"Port Setup", "ByteLimit", T::Integer, "0", "bytes", 1, ANY1},
    {"Port Setup", "TXThreshold", T::Integer, "100", "bytes", 1, ANY1},
    {"Port Setup", "TXLumps", T::Integer, "1", "bytes", 1, ANY1},
    {"Port Setup", "Path", T::Text, "", "", 1, ANY1},
    {"Port Setup", "File Name", T::Text, "", "", 1, ANY1},
    {"Port Setup", "Extension", T::Text, "", "", 1, ANY1},
    {"Port Setup", "Use DOS Device", T::Integer, "0", "", 1, ANY1},
    {"Port Setup", "ReportError", T::Integer, "0", "", 1, ANY1},
    {"Port Setup", "EventMask", T::Integer, "0", "", 1, ANY1},
    {"Port Setup", "CommFunction", T::Integer, "0", "", 1, ANY1},
    {"Port Setup", "ReceiveBufSize", T::Integer, "512", "bytes", 1, ANY1},
    {"Port Setup", "TransmitBufSize", T::Integer, "2048", "bytes", 1, ANY1},
    {"Port Setup", "OutputDriver", T::Text, "", "", 1, ANY1},
};

#undef ANY1

// The definition of every command template of the configuration block.
const DeviceSettingDef kTemplateDef = {"Generic", "", T::Template, "", "", 1, {kAny, kAny, kAny}};

// The tests run left to right and stop at the first failure, so section[4] is read only after four
// matching characters and section[5] only after a digit; a short name is never read past its end.
// "tool3" passes, while "Tool", "Tool5" and "Tool12" do not.
bool IsToolSection(const char* section) {
  return strncasecmp(section, "Tool", 4) == 0 && section[4] >= '1' && section[4] <= '4' && section[5] == '\0';
}

// The pattern "Tool" stands for the four numbered sections and does not match a section named just
// "Tool". "TOOLS" is a different pattern and takes the plain comparison.
bool SectionMatches(const char* pattern, const char* section) {
  if (strcasecmp(pattern, "Tool") == 0) return IsToolSection(section);
  return strcasecmp(pattern, section) == 0;
}

// Names compare without regard to case; '#' in the pattern matches one or
// more digits.
bool KeyMatches(const char* pattern, const char* key) {
  // Walks pattern and key together. For "Tool # Name" against "tool 12 name", the letters match
  // without regard to case, '#' takes both digits of 12, and the rest matches to the end. As '#'
  // takes the whole run of digits, a pattern with a digit right after '#' could never match.
  for (; *pattern != '\0'; ++pattern) {
    if (*pattern == '#') {
      // At least one digit is required, so "V#" matches "V1" but not "V".
      if (!std::isdigit(static_cast<unsigned char>(*key))) return false;
      while (std::isdigit(static_cast<unsigned char>(*key))) ++key;
      // The key already stands behind its digits, so only the pattern moves on here.
      continue;
    }
    // A key that ends early is caught here as well: its terminating zero differs from the pattern
    // character, so the key pointer never moves past the end.
    if (std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*key))) {
      return false;
    }
    ++key;
  }
  // The key must be used up too, otherwise "V1x" would match "V#".
  return *key == '\0';
}

// A template of the configuration block; ToolInit and ToolEnd are read from
// the tool sections only.
bool IsBlockTemplate(const char* section, const char* key) {
  // The first slot whose name matches decides the answer. A tool-only template asked for in
  // [Generic] therefore gives false, and the search falls through to kDefs.
  const TemplateSlot* slots = TemplateSlots();
  for (int i = 0; i < kTemplateCount; ++i) {
    if (strcasecmp(slots[i].key, key) != 0) continue;
    bool toolOnly = slots[i].id == TemplateId::ToolInit || slots[i].id == TemplateId::ToolEnd;
    return !toolOnly || IsToolSection(section);
  }
  return false;
}

// Looks at the half-open range from begin to end, so an empty field, where both are equal, counts
// as blank.
bool IsBlank(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (!std::isspace(static_cast<unsigned char>(*p))) return false;
  }
  return true;
}

}  // namespace

// The count may be left out by passing null. The returned array is the table itself, in the order
// in which SearchDeviceSetting tries it.
const DeviceSettingDef* DeviceSettingDefs(int* count) {
  if (count != nullptr) *count = static_cast<int>(sizeof kDefs / sizeof kDefs[0]);
  return kDefs;
}

namespace {

// Command templates are tried first and share one definition, kTemplateDef, whose key is empty and
// whose section is "Generic" even for a tool section. Callers should therefore name a setting by
// what they asked for, not by the fields of the result.
const DeviceSettingDef* SearchDeviceSetting(const char* section, const char* key) {
  if ((strcasecmp(section, "Generic") == 0 || IsToolSection(section)) && IsBlockTemplate(section, key)) {
    return &kTemplateDef;
  }
  // The first match wins, so a new entry whose pattern covers a later key of the same section
  // would hide that later one.
  for (const DeviceSettingDef& d : kDefs) {
    if (SectionMatches(d.section, section) && KeyMatches(d.key, key)) return &d;
  }
  return nullptr;
}

}  // namespace

// The table is searched once per spelling of a name: translating a long
// recording reads the same few settings for every command (the most recent
// names are found by their literals' addresses, the others by their texts).
const DeviceSettingDef* FindDeviceSetting(const char* section, const char* key) {
  if (section == nullptr || key == nullptr) return nullptr;
  static RecentNames<const DeviceSettingDef*> recent;
  if (const DeviceSettingDef* const* hit = recent.Find(section, key)) return *hit;
  constexpr std::size_t kMostRemembered = 4096;
  static std::unordered_map<std::string, const DeviceSettingDef*> found;
  std::string name = std::string(section) + '\n' + key;
  auto it = found.find(name);
  const DeviceSettingDef* def = it != found.end() ? it->second : SearchDeviceSetting(section, key);
  if (it == found.end()) {
    if (found.size() >= kMostRemembered) found.clear();
    found.emplace(std::move(name), def);
  }
  recent.Remember(section, key, 0, def);
  return def;
}

std::string CheckSettingValue(const DeviceSettingDef& def, const char* value) {
  if (value == nullptr || (def.type != SettingType::Integer && def.type != SettingType::Numbers)) return "";
  if (def.whole && *value != '\0') {
    int32_t values[3] = {0, 0, 0};
    std::string fault = WholeNumbersFault(ReadWholeNumbers(value, values, def.fields), def.fields);
    if (!fault.empty()) return fault;
  }
  const char* p = value;
  for (int field = 0; field < def.fields && field < 3 && p != nullptr; ++field) {
    const char* comma = std::strchr(p, ',');
    const char* end = comma != nullptr ? comma : p + std::strlen(p);
    const SettingRange& r = def.range[field];
    if (r.Checked() && !IsBlank(p, end)) {
      int32_t v = LeadingInteger(p);
      if (v < r.minimum || v > r.maximum) {
        std::string fault = "value " + std::to_string(v);
        if (def.fields > 1) fault += " of field " + std::to_string(field + 1);
        fault += " is outside " + std::to_string(r.minimum) + " ... " + std::to_string(r.maximum);
        if (def.unit[0] != '\0' && def.fields == 1) fault += std::string(" ") + def.unit;
        return fault;
      }
    }
    p = comma != nullptr ? comma + 1 : nullptr;
  }
  return "";
}
