#include "generic/plot_resolution.h"

#include <cstdio>
#include <cstring>

#include "generic/device_settings.h"
#include "base/setting_numbers.h"
#include "generic/transform.h"
#include "host/host.h"

namespace {

bool IsBlank(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (*p != ' ' && *p != '\t') return false;
  }
  return true;
}

void StorePounceLengths(TransformState& t, int32_t cutLength, int32_t gapLength) {
  t.pounceGap = Nearest(gapLength * t.resolutionScale);
  t.pounceCut = Nearest(cutLength * t.resolutionScale);
  // Short lengths can round to 0, and a cut and gap of length 0 would keep the dash loop from
  // making progress.
  if (t.pounceGap < 1) t.pounceGap = 1;
  if (t.pounceCut < 1) t.pounceCut = 1;
}

void ReadAxisScales(TransformState& t) {
  // Each axis gets the resolution scale first, so one without a value in the text does not keep
  // the last job's scale.
  t.scaleX = t.scaleY = t.scaleZ = t.resolutionScale;
  char text[40] = "";
  host::GetStringDevice("setup", "scale", text, sizeof text);
  ApplyScaleText(text, &t.scaleX, &t.scaleY, &t.scaleZ);
}

void CorrectForWorkDiameter(TransformState& t) {
  int m = ReadDeviceInt("MoveControl", "MoveCDiameter");
  if (m == 0) return;
  int cut = ReadDeviceInt("Setup", "Cut");
  char key[24];
  // The settings row is numbered from 1: a "Cut" of 0 reads the key "move1".
  std::snprintf(key, sizeof key, "move%d", cut + 1);
  char moves[200] = "";
  host::GetStringDevice("setup", key, moves, sizeof moves);
  int even = ReadDeviceInt("MoveControl", "EvenScalePoint");
  // Multiplies the scale just read, so it must run after ReadAxisScales and only once for each
  // reading.
  t.scaleX *= WorkDiameterFactor(moves, m, even);
}

void ReadLimits(TransformState& t) {
  t.maxZ = ReadDeviceInt("setup", "MaxZ");
  t.matteOn = ReadDeviceInt("setup", "MatteCutLength") != 0;
  t.matteLimit = ReadDeviceInt("setup", "MatteLimit");
  t.minArcLength = ReadDeviceInt("setup", "MinArcLength");

  char text[20] = "";
  host::GetStringDevice("setup", "CalculateW", text, sizeof text);
  // Only the first letter counts; an empty text switches the angle calculation off.
  t.calculateW = text[0] == 'T' || text[0] == 't';

  SplitLimitPair limits = SplitLimits(ReadDeviceSettings().vectors);
  t.maxVector = limits.cut;
  t.maxUpVector = limits.lifted;
}

}  // namespace

void ApplyScaleText(const char* text, double* scaleX, double* scaleY, double* scaleZ) {
  // The text "1016,,2000" sets X to 1.016, leaves Y as it was and sets Z to 2.0.
  double* axes[3] = {scaleX, scaleY, scaleZ};
  const char* p = text;
  for (int axis = 0; axis < 3 && p && *p; ++axis) {
    const char* comma = std::strchr(p, ',');
    const char* end = comma ? comma : p + std::strlen(p);
    // An empty field leaves its axis at the resolution scale.
    if (!IsBlank(p, end)) *axes[axis] = LeadingInteger(p) * 0.001;
    p = comma ? comma + 1 : nullptr;
  }
}

double WorkDiameterFactor(const char* moveText, int diameterIndex, int evenScalePoint) {
  // Only positions 1-12 name a value; others leave the scale alone.
  if (diameterIndex < 1 || diameterIndex >= 13) return 1.0;
  // Values missing from a short text stay 0 and end in the factor 1.0 below.
  int32_t values[13] = {};
  const char* p = moveText;
  for (int i = 0; i < 13 && p && *p; ++i) {
    values[i] = LeadingInteger(p);
    p = std::strchr(p, ',');
    if (p) ++p;
  }
  double d = values[diameterIndex - 1] * 0.001;
  double e = evenScalePoint * 0.001;
  // A diameter value of 4000 with an even point of 3000 gives 3 / 4 = 0.75. The threshold also
  // prevents a division by zero.
  if (d > 0.01) return e / d;
  return 1.0;
}

int SetPlotResol(int32_t resolution, int32_t pounceOn, int32_t pounceCutLength, int32_t pounceGapLength) {
  TransformState& t = Transform();
  t.pounceOn = pounceOn;
  t.resolutionScale = resolution * 0.001;
  StorePounceLengths(t, pounceCutLength, pounceGapLength);
  t.maxArcRadius = ReadDeviceInt("setup", "MaxArcRadius");
  ReadAxisScales(t);
  CorrectForWorkDiameter(t);
  ReadLimits(t);
  t.baseX = t.baseY = 0;
  t.baseXDbl = t.baseYDbl = 0;
  t.offsetFixed = true;
  return 1;
}
