#include "routing/tool_library.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "host/messages.h"
#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resources/module_instance.h"
#include "routing/tool_types.h"
#include "routing/tool_geometry.h"
#include "routing/tool_text.h"

namespace {

constexpr int kEntryBytes = 256;  // an entry is read as at most 255 characters
constexpr float kSameDimension = 1e-7f;
constexpr const char* kTranslationMarker = "(*v*)";

// Holds "key=value" strings, so an entry that is edited and still malformed is reported afresh.
// ToolCount files its notice here too, under "Tools=" and the count.
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

// Reports what is wrong with a stored value, once per key and value.
void ReportMalformed(const char* key, const char* value, const char* what) {
  if (!Reported().insert(std::string(key) + '=' + value).second) return;
  ReportMessage(kMessageNotification, "(*v*)The tool library entry %s is malformed (%s): it is read as far as it is usable.",
                key, what);
}

void EntryKey(int number, char* key, std::size_t cap) { std::snprintf(key, cap, "T%d", number); }

// The name part of an entry: from after the first comma to the next one,
// a translatable part passed to the host's translation.
void ReadName(const char* comma, char* name) {
  char raw[kEntryBytes] = "";
  const char* start = comma + 1;
  // Copying just this part ends the name at a second comma: ",Drill,x" gives "Drill".
  std::size_t length = std::strcspn(start, ",");
  if (length >= sizeof raw) length = sizeof raw - 1;
  std::memcpy(raw, start, length);
  raw[length] = '\0';
  const char* marker = std::strstr(raw, kTranslationMarker);
  if (marker == nullptr) {
    std::snprintf(name, kToolNameBytes, "%s", raw);
    return;
  }
  std::size_t prefix = static_cast<std::size_t>(marker - raw);
  // Text before the marker is kept as it stands; the host translates from the marker on, into the
  // room left behind the prefix.
  if (prefix > kToolNameChars) prefix = kToolNameChars;
  std::memcpy(name, raw, prefix);
  host::TString(marker, name + prefix, static_cast<int>(kToolNameBytes - prefix));
}

int CurrentToolNumber() { return host::GetIntHarlund(kToolsSection, "CurrentTool", 0); }

// The five job values of "DefaultTool"; false when one of the first four is missing.
bool ReadDefaultTool(ToolDef* def) {
  char text[kEntryBytes] = "";
  host::GetStringHarlund(kToolsSection, "DefaultTool", text, sizeof text);
  float values[5] = {};
  int n = ScanReals(text, values, 5);
  float* fields[5] = {&def->DepthPerPass, &def->Aux1, &def->Aux2, &def->Aux3, &def->Depth};
  // Values are stored before the count is checked, so a short line still sets the leading fields.
  for (int i = 0; i < n; ++i) *fields[i] = values[i];
  // The fifth value, Depth, may be absent; def then keeps the Depth it had, which is 0 when
  // LoadToolDef has just cleared it.
  if (n < 4) {
    if (text[0] != '\0') ReportMalformed("DefaultTool", text, "fewer than four numbers");
    return false;
  }
  return true;
}

// The tolerance is absolute. Floats from 1 up lie about 1.19e-7 or more apart, so for two such
// values this amounts to equality.
bool SameDimension(float a, float b) { return std::fabs(a - b) < kSameDimension; }

// Keeps the entry readable: ReadName stops at a comma and an ini value is a single line. "V-bit,
// long" is stored as "V-bit"; a null name gives an empty one.
std::string CleanName(const char* name) {
  std::string clean;
  for (const char* p = name; p != nullptr && *p != '\0' && *p != ','; ++p) {
    if (*p == '\n' || *p == '\r') break;
    if (clean.size() == static_cast<std::size_t>(kToolNameChars)) break;
    clean += *p;
  }
  return clean;
}

}  // namespace

void ResetToolLibraryNotices() { Reported().clear(); }

int ToolCount() {
  int n = host::GetIntHarlund(kToolsSection, "Tools", 0);
  if (n < 0) return 0;
  if (n > kMaxTools) {
    char count[16];
    std::snprintf(count, sizeof count, "%d", n);
    if (Reported().insert(std::string("Tools=") + count).second) {
      ReportMessage(kMessageNotification, "(*v*)The tool library lists %d tools: only the first %d are used.", n,
                    kMaxTools);
    }
    return kMaxTools;
  }
  return n;
}

int ReadToolEntry(int number, ToolData* tool, char* name) {
  if (tool != nullptr) std::memset(tool, 0, sizeof *tool);
  if (name != nullptr) name[0] = '\0';
  // With "CurrentTool" at 0 this goes on to read the key "T0".
  if (number < 1) number = CurrentToolNumber();
  char key[16];
  EntryKey(number, key, sizeof key);
  char value[kEntryBytes] = "";
  host::GetStringHarlund(kToolsSection, key, value, sizeof value);
  const char* comma = std::strchr(value, ',');
  // Cut off the name, so that digits in it cannot be taken for dimensions.
  std::string numbers = comma != nullptr ? std::string(value, static_cast<std::size_t>(comma - value)) : std::string(value);
  // Done before the numbers are judged, so a tool with bad numbers still shows its name in the
  // list.
  if (comma != nullptr && name != nullptr) ReadName(comma, name);
  ToolData read{};
  const char* what = ReadToolNumbers(numbers.c_str(), &read);
  // Copied even when the numbers are incomplete: the caller gets the fields read so far and 0 in
  // the others.
  if (tool != nullptr) *tool = read;
  if (value[0] == '\0') return -1;  // a missing entry is incomplete, not malformed
  if (what != nullptr) {
    ReportMalformed(key, value, what);
    return -1;
  }
  // Only the name is lost here, so the entry still counts as read.
  if (comma == nullptr) ReportMalformed(key, value, "no comma before the name");
  return number;
}

// Gives a value such as "  5 10 0  1 2 0 0,Drill"; the doubled blanks do no harm, as NextToken
// skips runs of them. The "Tools" count is not touched, so a caller that adds a tool has to write
// it separately.
int WriteToolEntry(int number, const ToolData* tool, const char* name) {
  if (tool == nullptr) return 0;
  char key[16];
  EntryKey(number, key, sizeof key);
  // The items joined as an item writer joins them: a blank before each.
  std::string value = " " + ToolIdentityItem(*tool) + " " + ToolDimensionsItem(*tool) + "," + CleanName(name);
  return host::WriteStringHarlund(kToolsSection, key, value.c_str());
}

void SaveDefaultTool(int current, const ToolDef* def) {
  if (def != nullptr) {
    const float first[4] = {def->DepthPerPass, def->Aux1, def->Aux2, def->Aux3};
    // Same order as the fields table in ReadDefaultTool. The dimensions are not saved here; they
    // come from the entry "CurrentTool" points at.
    std::string value = " " + RealsItem(first, 4) + " " + RealsItem(&def->Depth, 1);
    host::WriteStringHarlund(kToolsSection, "DefaultTool", value.c_str());
  }
  host::WriteIntHarlund(kToolsSection, "CurrentTool", current);
}

int TES_API LoadToolListBox(HWND box, int isCombo) {
  int n = ToolCount();
  uint32_t add = isCombo != 0 ? CB_ADDSTRING : LB_ADDSTRING;
  uint32_t select = isCombo != 0 ? CB_SETCURSEL : LB_SETCURSEL;
  for (int i = 1; i <= n; ++i) {
    char name[kToolNameBytes];
    // The result is ignored on purpose of position: an unreadable entry still adds a row, so row i
    // - 1 stays tool i in an unsorted box.
    ReadToolEntry(i, nullptr, name);
    ui::SendMessage(box, add, 0, reinterpret_cast<LPARAM>(name));
  }
  // With no current tool the index is -1, which clears the selection in both kinds of box.
  ui::SendMessage(box, select, static_cast<WPARAM>(CurrentToolNumber() - 1), 0);
  return n;
}

int TES_API GetToolIndexFromParam(const ToolData* tool) {
  if (tool == nullptr) return 0;
  int n = ToolCount();
  for (int i = 1; i <= n; ++i) {
    ToolData entry{};
    ReadToolEntry(i, &entry, nullptr);
    // Id and Turret are left out of the comparison, so two entries of the same shape match and the
    // lower number wins.
    if (entry.Type == tool->Type && SameDimension(entry.D1, tool->D1) && SameDimension(entry.H1, tool->H1) &&
        SameDimension(entry.D2, tool->D2) && SameDimension(entry.H2, tool->H2)) {
      return i;
    }
  }
  return 0;
}

int TES_API LoadToolDef(int number, ToolDef* def) {
  if (def == nullptr) return -1;
  // For a number above 0 the old Aux values and Depth survive; only the tool and its depth per
  // pass change.
  if (number <= 0) std::memset(def, 0, sizeof *def);
  int result = ReadToolEntry(number, &def->tool, nullptr);
  // Needs the entry read above, since the default is worked out from def->tool. An incomplete
  // entry does not stop the steps that follow; its -1 is returned at the end.
  if (number != 0) {
    def->DepthPerPass = GetDefaultPassDepth(def);
  } else if (!ReadDefaultTool(def)) {
    return -1;
  }
  // With H1 at 2, a depth per pass of 3 becomes 2, and so does one of 0 or below.
  if (def->DepthPerPass > def->tool.H1) def->DepthPerPass = def->tool.H1;
  if (def->DepthPerPass < 1e-7f) def->DepthPerPass = def->tool.H1;
  return result;
}

extern "C" int TES_API TesToolCount(void) { return ToolCount(); }

extern "C" int TES_API TesReadToolEntry(int number, ToolData* tool, char* name) {
  return ReadToolEntry(number, tool, name);
}

extern "C" int TES_API TesWriteToolEntry(int number, const ToolData* tool, const char* name) {
  return WriteToolEntry(number, tool, name);
}

extern "C" void TES_API TesSaveDefaultTool(int current, const ToolDef* def) { SaveDefaultTool(current, def); }

extern "C" int TES_API TesToolTypeName(int type, char* name, int size) {
  if (name == nullptr || size <= 0) return 0;
  // Emptied first, so an unknown type leaves an empty string.
  name[0] = '\0';
  if (FindToolType(type) == nullptr) return 0;
  host::TLoadString(resources::LibraryInstance(), ToolTypeNameId(type), name, size);
  return 1;
}

// Either output may be null; for an unknown type both are left untouched.
extern "C" int TES_API TesToolTypeDefaults(int type, float* dimensions, int* h2IsAngle) {
  const ToolTypeInfo* info = FindToolType(type);
  if (info == nullptr) return 0;
  if (dimensions != nullptr) {
    dimensions[0] = info->d1;
    dimensions[1] = info->h1;
    dimensions[2] = info->d2;
    dimensions[3] = info->h2;
  }
  if (h2IsAngle != nullptr) *h2IsAngle = info->h2_is_angle ? 1 : 0;
  return 1;
}
