#include "generic/translate_command.h"

#include <cstring>

#include "generic/null_argument.h"
#include "generic/default_handlers.h"
#include "generic/device_settings.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/read_generic_setup.h"
#include "generic/send_command.h"
#include "generic/translation_batch.h"
#include "host/host.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Capture mode for the lifetime of the scope: off again on every way out.
class CaptureScope {
 public:
  CaptureScope() { SetCaptureMode(true); }
  ~CaptureScope() { SetCaptureMode(false); }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;
};

// The template of a record's kind.
bool TemplateOfKind(const NcCommandRecord& r, TemplateId* id) {
  switch (r.Kind) {
    // Any PenState other than 1 counts as pen up.
    case kNcLine: *id = r.PenState == 1 ? TemplateId::MoveDn : TemplateId::MoveUp; return true;
    case kNcLine3d: *id = TemplateId::Move3d; return true;
    case kNcArcCW: *id = TemplateId::ArcCW; return true;
    case kNcArcCCW: *id = TemplateId::ArcCCW; return true;
    case kNcAbsArc: *id = TemplateId::AbsArc; return true;
    case kNcRelArc: *id = TemplateId::RelArc; return true;
    default: return false;
  }
}

// An empty Text receives the template in the form in which it is sent.
void PutTemplate(NcCommandRecord& r, TemplateId id) {
  const char* text = LoadedTemplate(id);
  std::size_t n = std::strlen(text);
  // Cuts an overlong template to leave room for the terminator, which must be in place before
  // AdjustCmdAlloc works on the text.
  if (n >= sizeof r.Text) n = sizeof r.Text - 1;
  std::memcpy(r.Text, text, n);
  r.Text[n] = '\0';
  AdjustCmdAlloc(r.Text, sizeof r.Text);
}

// End point E and centre K relative to the start, made absolute as the arc
// settings say.
void ArcPoints(const NcCommandRecord& r, double e[2], double k[2]) {
  const GenericSettings& g = Settings();
  e[0] = r.EndX - r.StartX;
  e[1] = r.EndY - r.StartY;
  k[0] = r.CenterX - r.StartX;
  k[1] = r.CenterY - r.StartY;
  // arcAbs makes both points absolute; the other two flags act on one point each. With start (1,
  // 2), end (4, 6) and centre (1, 5), E is (3, 4) and K is (0, 3); setting only absArcCenter turns
  // K into (1, 5).
  bool endAbsolute = g.arcAbs != 0 || g.absArcEndPoint != 0;
  bool centreAbsolute = g.arcAbs != 0 || g.absArcCenter != 0;
  if (endAbsolute) {
    e[0] += r.StartX;
    e[1] += r.StartY;
  }
  if (centreAbsolute) {
    k[0] += r.StartX;
    k[1] += r.StartY;
  }
}

}  // namespace

int CommandValues(const NcCommandRecord& r, double v[5]) {
  const GenericSettings& g = Settings();
  bool absolute = g.xyMoveAbs != 0;
  double x = absolute ? r.EndX : r.EndX - r.StartX;
  double y = absolute ? r.EndY : r.EndY - r.StartY;
  double e[2], k[2];
  switch (r.Kind) {
    case kNcLine:
      v[0] = x;
      v[1] = y;
      return 2;
    case kNcLine3d:
      v[0] = x;
      v[1] = y;
      v[2] = g.zMoveAbs != 0 ? r.EndZ : r.EndZ - r.StartZ;
      v[3] = r.MoveValue;
      return 4;
    case kNcArcCW:
    case kNcArcCCW:
      ArcPoints(r, e, k);
      v[0] = e[0];
      v[1] = e[1];
      v[2] = k[0];
      v[3] = k[1];
      return 4;
    case kNcAbsArc:
    case kNcRelArc:
      ArcPoints(r, e, k);
      v[0] = k[0];
      v[1] = k[1];
      // A sweep of 1.5708 radians with a multiplier of 10 gives about 900.
      v[2] = r.Sweep * kDegreesPerRadian * g.arcAngleMult;
      v[3] = e[0];
      v[4] = e[1];
      return 5;
    default:
      return 0;
  }
}

int DEV_DefTranslateCommand(NcCommandRecord* record) {
  if (NullArgument("DEV_DefTranslateCommand", {record})) return 0;
  ReadTranslationArcSettings();
  CaptureScope capture;
  NcCommandRecord& r = *record;
  r.Text[sizeof r.Text - 1] = '\0';  // a record read from a file may lack it
  TemplateId id;
  if (!TemplateOfKind(r, &id)) return 0;
  if (r.Text[0] == '\0') {
    PutTemplate(r, id);
    return 1;
  }
  double values[5];
  int count = CommandValues(r, values);
  FormatCommand(r.Text, sizeof r.Text, values, count);
  return 1;
}
