#include "generic/replace_command.h"

#include <cstring>

#include "generic/null_argument.h"
#include "generic/default_handlers.h"
#include "generic/read_generic_setup.h"
#include "generic/template_scale.h"

namespace {

void Scale(double* value, double factor, int32_t direction) {
  if (direction == 0) {
    *value *= factor;
  } else if (factor != 0) {
    *value /= factor;
  }
}

}  // namespace

double RecordTemplateScale(const NcCommandRecord& record, int count, int k) {
  char text[sizeof record.Text];
  std::memcpy(text, record.Text, sizeof text);
  // Text may fill its array without a terminator, so the copy's last byte is overwritten with one.
  text[sizeof text - 1] = '\0';
  return TemplateScale(text, count, k);
}

int DEV_DefReplaceLine(double* x, double* y, double* z, NcCommandRecord* record, int32_t direction) {
  if (NullArgument("DEV_DefReplaceLine", {x, y, z, record})) return 0;
  if (direction != 0 && direction != 1) return 1;
  const NcCommandRecord& r = *record;
  const GenericSettings& g = Settings();
  double sign = direction == 0 ? -1 : 1;
  if (direction == 0) {
    // With start 100, factor 2 and x = 300, direction 0 gives (300 - 100) * 2 = 400, and direction
    // 1 gives 400 / 2 + 100 = 300.
    if (g.xyMoveAbs == 0) {
      *x += sign * r.StartX;
      *y += sign * r.StartY;
    }
    if (g.zMoveAbs == 0) *z += sign * r.StartZ;
  }
  // A two-value line leaves z unscaled, and records of other kinds are only shifted by the start
  // point.
  if (r.Kind == kNcLine) {
    Scale(x, RecordTemplateScale(r, 2, 0), direction);
    Scale(y, RecordTemplateScale(r, 2, 1), direction);
  } else if (r.Kind == kNcLine3d) {
    Scale(x, RecordTemplateScale(r, 3, 0), direction);
    Scale(y, RecordTemplateScale(r, 3, 1), direction);
    Scale(z, RecordTemplateScale(r, 3, 2), direction);
  }
  if (direction == 1) {
    if (g.xyMoveAbs == 0) {
      *x += sign * r.StartX;
      *y += sign * r.StartY;
    }
    if (g.zMoveAbs == 0) *z += sign * r.StartZ;
  }
  return 1;
}

int DEV_DefReplaceArc(double* x, double* y, NcCommandRecord* record, int32_t direction) {
  if (NullArgument("DEV_DefReplaceArc", {x, y, record})) return 0;
  if (direction != 0 && direction != 1) return 1;
  const NcCommandRecord& r = *record;
  const GenericSettings& g = Settings();
  // Either setting alone makes the end point absolute, and then the start point is left out.
  bool relative = g.arcAbs == 0 && g.absArcEndPoint == 0;
  if (direction == 0 && relative) {
    *x -= r.StartX;
    *y -= r.StartY;
  }
  Scale(x, RecordTemplateScale(r, 2, 0), direction);
  Scale(y, RecordTemplateScale(r, 2, 1), direction);
  if (direction == 1 && relative) {
    *x += r.StartX;
    *y += r.StartY;
  }
  return 1;
}
