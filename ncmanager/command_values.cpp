#include "ncmanager/command_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tesout/job.h"
#include "generic/generic_config.h"
#include "generic/send_command.h"
#include "ncmanager/arc_geometry.h"
#include "ncmanager/device_lines.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/edit_fields.h"
#include "ncmanager/record_check.h"
#include "ncmanager/store_operations.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// The largest coordinate the dialogs write: a little inside what a store
// holds, so that a limit shown with its decimals still fits.
constexpr double kMostWritten = kMostCoordinate - 1000;

bool Fits(double v) { return std::isfinite(v) && std::fabs(v) <= kMostWritten; }

bool IsLineKind(int32_t kind) { return kind == kNcLine || kind == kNcLine3d; }

// Device numbers of a point at plotter coordinate p on every axis.
void DeviceNumbersAt(const NcCommandRecord& r, double p, double* x, double* y, double* z) {
  NcCommandRecord copy = r;
  *x = *y = *z = p;
  if (IsLineKind(r.Kind)) {
    DEV_ReplaceLine(x, y, z, &copy, 0);
  } else {
    DEV_ReplaceArc(x, y, &copy, 0);
  }
}

// The limit nearest to `typed` of the field of axis (0 x, 1 y, 2 z).
double FieldLimit(const NcCommandRecord& r, int axis, double typed) {
  double lo[3], hi[3];
  DeviceNumbersAt(r, -kMostWritten, &lo[0], &lo[1], &lo[2]);
  DeviceNumbersAt(r, kMostWritten, &hi[0], &hi[1], &hi[2]);
  double a = lo[axis], b = hi[axis];
  return std::fabs(typed - a) < std::fabs(typed - b) ? a : b;
}

// Range check of converted plotter values; typed are the device numbers.
ValueCheck CheckRange(const NcCommandRecord& r, const double (&plotter)[3], const double (&typed)[3], int axes) {
  static constexpr ValueFault kFaults[3] = {ValueFault::kXOutOfRange, ValueFault::kYOutOfRange,
                                           ValueFault::kZOutOfRange};
  for (int axis = 0; axis < axes; ++axis) {
    if (!Fits(plotter[axis])) return ValueCheck{kFaults[axis], ToThreeDecimals(FieldLimit(r, axis, typed[axis]))};
  }
  return ValueCheck{};
}

// A line's end point from device numbers.
ValueCheck SetLineEnd(NcCommandRecord* r, double x, double y, double z) {
  double p[3] = {x, y, z};
  DEV_ReplaceLine(&p[0], &p[1], &p[2], r, 1);
  ValueCheck check = CheckRange(*r, p, {x, y, z}, 3);
  if (check.fault != ValueFault::kNone) return check;
  r->EndX = p[0];
  r->EndY = p[1];
  r->EndZ = p[2];
  return check;
}

// An arc's point (end point or centre) from device numbers.
ValueCheck ArcPoint(NcCommandRecord* r, double x, double y, double* px, double* py) {
  double p[3] = {x, y, 0};
  DEV_ReplaceArc(&p[0], &p[1], r, 1);
  ValueCheck check = CheckRange(*r, p, {x, y, 0}, 2);
  *px = p[0];
  *py = p[1];
  return check;
}

// Puts the template of the record's kind into its empty Text. A template
// that leaves the line end to a variable command sent after it (one that
// ended in "~") gets the device's line end: a new command has no such
// command after it, and must not run into the next line.
//
// line_end (may be empty) ends such a template instead: the variable
// commands a recorded command of its kind ended its line with.
void Translate(NcCommandRecord* r, const std::string& line_end = "") {
  DEV_TranslateCommand(r);
  const GenericConfig* g = Generic();
  if (g == nullptr || r->Kind == kNcPlain || r->Text[0] == '\0') return;
  std::size_t term = strnlen(g->Term, sizeof g->Term - 1);
  std::size_t n = strnlen(r->Text, kNcTextSize - 1);
  if (term == 0 || (n >= term && std::memcmp(r->Text + n - term, g->Term, term) == 0)) return;
  std::string end = std::string(g->Term, term);
  if (!line_end.empty() && line_end.find('%') == std::string::npos) {
    // The recorded commands stand for the variable reference the template ends with.
    std::size_t k = n;
    while (k > 0 && r->Text[k - 1] >= '0' && r->Text[k - 1] <= '9') --k;
    if (k < n && k > 0 && r->Text[k - 1] == '%') n = k - 1;
    end = line_end;
  }
  if (n + end.size() < kNcTextSize) std::memcpy(r->Text + n, end.c_str(), end.size() + 1);
}

// The variable commands that ended the device line of the last command of
// this kind and pen before record w (a cut's feed word, "F59\n"), else of
// the first one after it; "" when none did.
std::string RecordedLineEnd(const NcCommandRecord& made, std::size_t w) {
  NcManager* m = OpenManager();
  if (m == nullptr || made.Kind == kNcPlain) return "";
  auto same = [&](const NcCommandRecord& r) {
    return IsGeometric(r.Kind) && IsArc(r.Kind) == IsArc(made.Kind) &&
           (r.Kind == kNcLine3d) == (made.Kind == kNcLine3d) && r.PenState == made.PenState;
  };
  auto end_after = [&](std::size_t k) {
    std::string end;
    NcCommandRecord r{};
    if (!ReadCommand(k, &r) || EndsDeviceLine(r)) return end;
    for (std::size_t i = k + 1; ReadCommand(i, &r); ++i) {
      end += SentText(r);
      if (EndsDeviceLine(r)) break;
    }
    return end;
  };
  NcCommandRecord r{};
  for (std::size_t k = w; k-- > 0;) {
    if (ReadCommand(k, &r) && same(r)) return end_after(k);
  }
  for (std::size_t k = w; ReadCommand(k, &r); ++k) {
    if (same(r)) return end_after(k);
  }
  return "";
}

ValueCheck SetText(NcCommandRecord* r, const std::string& typed) {
  char text[kCommandLimit + 1];
  std::size_t n = std::min(typed.size(), kCommandLimit);
  std::memcpy(text, typed.data(), n);
  text[n] = '\0';
  if (typed.size() > kCommandLimit) return ValueCheck{ValueFault::kTextTooLong};
  AdjustCmdAlloc(text, sizeof text);
  if (std::strlen(text) >= kNcTextSize) return ValueCheck{ValueFault::kTextTooLong};
  std::memcpy(r->Text, text, std::strlen(text) + 1);
  return ValueCheck{};
}

void StartAtPositionBefore(NcCommandRecord* r, std::size_t w) {
  NcPoint p = PositionBefore(w);
  r->StartX = p.x;
  r->StartY = p.y;
  r->StartZ = p.z;
}

// The kind, pen state and start of a new record of the type.
void Frame(const NewCommandValues& v, std::size_t w, NcCommandRecord* r) {
  switch (v.type) {
    case kNewUserDefined:
      r->Kind = kNcPlain;
      r->PenState = 1;
      return;
    case kNewLineTo:
      r->Kind = kNcLine;
      r->PenState = v.pen_down ? 1 : 0;
      break;
    case kNewArcTo:
      r->Sweep = v.angle / kDegreesPerRadian;
      r->Kind = ChooseArcKind(r->Sweep);
      r->PenState = 1;
      break;
    default:
      r->Kind = kNcLine3d;
      r->PenState = 2;
      break;
  }
  StartAtPositionBefore(r, w);
}

}  // namespace

ValueCheck BuildNewCommand(const NewCommandValues& v, std::size_t w, NcCommandRecord* out) {
  NcCommandRecord r{};
  Frame(v, w, &r);
  if (v.type == kNewUserDefined) {
    ValueCheck text = SetText(&r, v.text);
    if (text.fault != ValueFault::kNone) return text;
  }
  Translate(&r, RecordedLineEnd(r, w));  // an empty Text receives the template of its kind
  if (IsLineKind(r.Kind) && r.Text[0] == '\0') return ValueCheck{ValueFault::kNoTemplate};
  std::strcpy(r.Label, "Preline");
  AdjustPrelineAlloc(r.Label, CountNumbered(w) + 1);
  ValueCheck check;
  if (v.type == kNewLineTo || v.type == kNewLine3dTo) {
    check = SetLineEnd(&r, v.x, v.y, v.z);
  } else if (v.type == kNewArcTo) {
    check = ArcPoint(&r, v.x, v.y, &r.EndX, &r.EndY);
    if (check.fault == ValueFault::kNone && !ArcGeometry(&r, kArcEndPointGiven)) check.fault = ValueFault::kNotAnArc;
  }
  if (check.fault == ValueFault::kNone) *out = r;
  return check;
}

namespace {

// The device's template for a record of this kind ("" for none).
const char* KindTemplate(const NcCommandRecord& r) {
  switch (r.Kind) {
    case kNcLine: return LoadedTemplate(r.PenState == 1 ? TemplateId::MoveDn : TemplateId::MoveUp);
    case kNcLine3d: return LoadedTemplate(TemplateId::Move3d);
    case kNcArcCCW: return LoadedTemplate(TemplateId::ArcCCW);
    case kNcArcCW: return LoadedTemplate(TemplateId::ArcCW);
    case kNcAbsArc: return LoadedTemplate(TemplateId::AbsArc);
    case kNcRelArc: return LoadedTemplate(TemplateId::RelArc);
    default: return "";
  }
}

// The decimals of the first value conversion of the record's command
// (its Text, else the template of its kind): 4 for "%.4lf", 6 for "%lf", 0
// for "%d"; 3 when it has none.
int CommandDecimals(const NcCommandRecord& r) {
  NcCommandRecord copy = r;
  copy.Text[kNcTextSize - 1] = '\0';
  const char* text = copy.Text;
  if (std::strchr(text, '%') == nullptr) text = KindTemplate(r);
  for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
    const char* q = p + 1;
    if (*q == '%') {
      p = q;
      continue;
    }
    while (*q != '\0' && std::strchr("-+ #0123456789", *q) != nullptr) ++q;
    int decimals = -1;
    if (*q == '.') {
      decimals = 0;
      for (++q; *q >= '0' && *q <= '9'; ++q) decimals = decimals * 10 + (*q - '0');
    }
    while (*q == 'l' || *q == 'h' || *q == 'L') ++q;
    if (*q == 'f' || *q == 'F' || *q == 'e' || *q == 'E') return std::min(decimals < 0 ? 6 : decimals, 9);
    if (*q == 'd' || *q == 'i' || *q == 'u') return 0;
  }
  return 3;
}

double ToDecimals(double v, int decimals) {
  double scale = std::pow(10.0, decimals);
  return std::floor(v * scale + 0.5) / scale;
}

}  // namespace

bool EditedValues(const NcCommandRecord& record, double* x, double* y, double* third) {
  NcCommandRecord r = record;
  if (IsLineKind(r.Kind)) {
    double z = r.EndZ;
    *x = r.EndX;
    *y = r.EndY;
    DEV_ReplaceLine(x, y, &z, &r, 0);
    *third = ToDecimals(z, CommandDecimals(record));
  } else if (r.Kind == kNcArcCCW || r.Kind == kNcArcCW || r.Kind == kNcAbsArc || r.Kind == kNcRelArc) {
    bool centre = r.Kind == kNcAbsArc || r.Kind == kNcRelArc;
    *x = centre ? r.CenterX : r.EndX;
    *y = centre ? r.CenterY : r.EndY;
    DEV_ReplaceArc(x, y, &r, 0);
    *third = ToThreeDecimals(r.Sweep * kDegreesPerRadian);
  } else {
    return false;
  }
  *x = ToDecimals(*x, CommandDecimals(record));
  *y = ToDecimals(*y, CommandDecimals(record));
  return true;
}

ValueCheck ApplyEditedValues(const NcCommandRecord& old, double x, double y, double third, NcCommandRecord* out) {
  NcCommandRecord r = old;
  ValueCheck check;
  if (IsLineKind(r.Kind)) {
    check = SetLineEnd(&r, x, y, third);
    if (check.fault == ValueFault::kNone) *out = r;
    return check;
  }
  double sweep = third / kDegreesPerRadian;
  bool centre = r.Kind == kNcAbsArc || r.Kind == kNcRelArc;
  double px = 0, py = 0;
  check = ArcPoint(&r, x, y, &px, &py);
  if (check.fault != ValueFault::kNone) return check;
  if (centre) {
    r.CenterX = px;
    r.CenterY = py;
  } else {
    r.EndX = px;
    r.EndY = py;
    if (sweep * old.Sweep <= 0) {  // the direction changed: the other template
      r.Kind = sweep >= 0 ? kNcArcCCW : kNcArcCW;
      r.Text[0] = '\0';
      Translate(&r);
    }
  }
  r.Sweep = sweep;
  if (!ArcGeometry(&r, centre ? kArcCentreGiven : kArcEndPointGiven)) return ValueCheck{ValueFault::kNotAnArc};
  *out = r;
  return check;
}

int FaultField(ValueFault fault, int x_id, int y_id, int z_id, int angle_id, int text_id) {
  switch (fault) {
    case ValueFault::kTextTooLong: return text_id;
    case ValueFault::kXOutOfRange: return x_id;
    case ValueFault::kYOutOfRange: return y_id;
    case ValueFault::kZOutOfRange: return z_id;
    case ValueFault::kNotAnArc: return angle_id;
    default: return 0;
  }
}

const char* FaultNotice(ValueFault fault) {
  switch (fault) {
    case ValueFault::kTextTooLong:
      return "(*v*)The command is too long: a command holds 81 characters with its line end.";
    case ValueFault::kNotAnArc:
      return "(*v*)Not an arc: the angle must be neither 0 nor a whole turn, and the arc must lie within the "
             "device's coordinates.";
    case ValueFault::kNoTemplate: return "(*v*)The device has no command for this kind of line.";
    case ValueFault::kNone: return "";
    default: return "(*v*)Resetting value to range limit.";
  }
}
