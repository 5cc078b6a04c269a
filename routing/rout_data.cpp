/*
 * Converts the routing parameters between a RoutingRecord and one line of 18 comma-separated
 * values kept by the host under "setup". LoadRoutData has ParseStored take the line apart through
 * NextValue and falls back to Defaults as a whole if any value fails, then loads the tool.
 * WriteRoutData prints the values in the order ParseStored reads them, so the two must change
 * together.
 */
#include "routing/rout_data.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "host/host.h"
#include "routing/tool_library.h"

namespace {

constexpr int kStoredValues = 18;
constexpr int kStoredBytes = 512;

// The next comma-separated field of text as a whole number or a finite
// real (blanks around it allowed); false at the end or at a bad value.
bool NextValue(const char** cursor, bool integer, double* value) {
  const char* p = *cursor;
  if (p == nullptr || *p == '\0') return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
  // reject a good value.
  errno = 0;
  double v = 0;
  if (integer) {
    long n = std::strtol(p, &end, 10);
    // long may be wider than 32 bits, so the range of int32_t is tested separately.
    if (errno == ERANGE || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    v = static_cast<double>(n);
  } else {
    v = std::strtod(p, &end);
    // strtod also accepts hexadecimal, infinity and NaN forms. The finite test and the letter
    // search reject them, while "1e5" still passes; only the characters consumed are searched.
    if (!std::isfinite(v) || std::strpbrk(std::string(p, static_cast<std::size_t>(end - p)).c_str(), "xXnN") != nullptr) {
      return false;
    }
  }
  // Nothing was converted, as in an empty field between two commas.
  if (end == p) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // "12 ,3" is accepted, but "1.5" read as an integer stops at the point and fails.
  if (*end != ',' && *end != '\0') return false;
  *cursor = *end == ',' ? end + 1 : end;
  *value = v;
  return true;
}

// The values in stored order; false when fewer than 18 parse.
bool ParseStored(const char* text, RoutingRecord* r) {
  // Fields are written as they are parsed, so a failure leaves the record partly filled and the
  // caller has to reset it.
  int32_t* ints[] = {&r->layer, &r->cascade_count, &r->fill_style, &r->offset_mode, &r->inlay,
                     &r->direction, &r->cleanup_on, &r->optimise, &r->lead_in_on};
  double* reals[] = {&r->tool_diameter, &r->gap, &r->fill_overlap, &r->cleanup_amount,
                     &r->fill_angle, &r->depth, &r->lead_in};
  static_assert(std::size(ints) + std::size(reals) + 2 == kStoredValues);
  const char* cursor = text;
  double v = 0;
  for (int32_t* field : ints) {
    if (!NextValue(&cursor, true, &v)) return false;
    *field = static_cast<int32_t>(v);
  }
  for (double* field : reals) {
    if (!NextValue(&cursor, false, &v)) return false;
    *field = v;
  }
  // The flange pair follows the reals as an integer and a real, so it fits neither array and is
  // read separately. Anything after it is ignored.
  if (!NextValue(&cursor, true, &v)) return false;
  r->flange_on = static_cast<int32_t>(v);
  if (!NextValue(&cursor, false, &v)) return false;
  r->flange_depth = v;
  return true;
}

void Defaults(RoutingRecord* r) {
  std::memset(r, 0, sizeof *r);
  r->tool_diameter = 0.635;
  r->optimise = 1;
  r->layer = 1;
}

}  // namespace

int TES_API LoadRoutData(RoutingRecord* record, const char* key) {
  if (record == nullptr) return 0;
  std::memset(record, 0, sizeof *record);
  char text[kStoredBytes] = "";
  host::GetStringHarlund("setup", key != nullptr ? key : "Engraving", text, sizeof text);
  if (!ParseStored(text, record)) Defaults(record);
  // This comes after Defaults, whose memset covers the whole record and would wipe a tool loaded
  // earlier.
  LoadToolDef(0, &record->tool);
  return 1;
}

int WriteRoutData(const RoutingRecord* r, const char* key) {
  if (r == nullptr || key == nullptr) return 0;
  char text[kStoredBytes];
  // %lf keeps six decimals: 0.635 is stored as 0.635000, and finer digits are lost on reloading.
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%d,%lf", r->layer,
                r->cascade_count, r->fill_style, r->offset_mode, r->inlay, r->direction, r->cleanup_on, r->optimise,
                r->lead_in_on, r->tool_diameter, r->gap, r->fill_overlap, r->cleanup_amount, r->fill_angle, r->depth,
                r->lead_in, r->flange_on, r->flange_depth);
  return host::WriteStringHarlund("setup", key, text);
}

const char* RoutTemplateOfKind(int32_t kind) {
  switch (kind) {
    case kRoutingKindMale: return "ROUT_MALE";
    case kRoutingKindFemale: return "ROUT_FEMALE";
    case kRoutingKindOnline: return "ROUT_ONLINE";
    case kRoutingKindFill: return "ROUT_FILL";
    case kRoutingKind3dMulti:
    case kRoutingKind3dMultiToo: return "ROUT_3DMULTI";
    case kRoutingKindDrillPoint: return nullptr;
    // Unknown kinds share the "ENGRAVING" template; only the drill-point kind yields null, which
    // callers must check before using the result as text.
    default: return "ENGRAVING";
  }
}
