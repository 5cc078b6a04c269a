#include "generic/nc_record_functions.h"

#include <cstring>

#include "transport/current_record.h"
#include "generic/send_command.h"
#include "transport/output_channel.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

bool Describes(const char* templ) { return templ != nullptr && templ[0] != '\0' && InRecordingMode(); }

// Copies at most one byte less than the field holds, so a longer template is cut and still
// terminated. The adjustment works on the record's copy and leaves templ as given.
void PutText(NcCommandRecord& r, const char* templ, int32_t normalise) {
  std::size_t n = strnlen(templ, sizeof r.Text - 1);
  std::memcpy(r.Text, templ, n);
  r.Text[n] = '\0';
  if (normalise != 0) AdjustCmdAlloc(r.Text, sizeof r.Text);
}

void PutLine(int32_t kind, double dx, double dy, double dz, double fourth, int32_t pen) {
  NcCommandRecord& r = CurrentRecord();
  const NcPosition& p = NextRecordStart();
  r.Kind = kind;
  r.StartX = p.x;
  r.StartY = p.y;
  r.StartZ = p.z;
  r.EndX = p.x + dx;
  r.EndY = p.y + dy;
  r.EndZ = p.z + dz;
  r.MoveValue = fourth;
  r.PenState = pen;
}

// Common form of the integer and double arc records, so that both share PutArc.
struct ArcOffsets {
  double endX, endY, centerX, centerY, midX, midY, radius, sweep;
  int32_t word1, word2;
};

void PutArc(const ArcOffsets& a, int32_t pen, int32_t radians, int32_t kind) {
  NcCommandRecord& r = CurrentRecord();
  const NcPosition& p = NextRecordStart();
  r.Kind = kind;
  r.StartX = p.x;
  r.StartY = p.y;
  r.StartZ = p.z;
  r.EndX = p.x + a.endX;
  r.EndY = p.y + a.endY;
  r.CenterX = p.x + a.centerX;
  r.CenterY = p.y + a.centerY;
  r.MidX = p.x + a.midX;
  r.MidY = p.y + a.midY;
  r.ArcWord1 = a.word1;
  r.ArcWord2 = a.word2;
  r.Radius = a.radius;
  r.Sweep = radians != 0 ? a.sweep : a.sweep * kRadiansPerDegree;
  r.PenState = pen;
}

// The arc of either family's record, its offsets as doubles.
template <typename Arc>
int PutArcRecord(const Arc* arc, int32_t pen, const char* templ, int32_t radians, int32_t kind, int32_t normalise) {
  if (arc == nullptr || !Describes(templ)) return 0;
  ArcOffsets a{static_cast<double>(arc->EndX),    static_cast<double>(arc->EndY),
               static_cast<double>(arc->CenterX), static_cast<double>(arc->CenterY),
               static_cast<double>(arc->MidX),    static_cast<double>(arc->MidY),
               static_cast<double>(arc->Radius),  arc->Sweep,
               arc->Word1,                        arc->Word2};
  PutArc(a, pen, radians, kind);
  PutText(CurrentRecord(), templ, normalise);
  return 1;
}

}  // namespace

int GenericLineTo(double dx, double dy, double dz, double fourth, int32_t pen, const char* templ,
                  int32_t normalise) {
  if (!Describes(templ)) return 0;
  PutLine(kNcLine, dx, dy, dz, fourth, pen);
  PutText(CurrentRecord(), templ, normalise);
  return 1;
}

int Generic3DLineTo(double dx, double dy, double dz, double fourth, int32_t, const char* templ,
                    int32_t normalise) {
  if (!Describes(templ)) return 0;
  PutLine(kNcLine3d, dx, dy, dz, fourth, 2);
  PutText(CurrentRecord(), templ, normalise);
  return 1;
}

int GenericArcTo(const ArcRecord* arc, int32_t pen, const char* templ, int32_t radians, int32_t kind,
                 int32_t normalise) {
  return PutArcRecord(arc, pen, templ, radians, kind, normalise);
}

int GenericArcDblTo(const ArcRecordDbl* arc, int32_t pen, const char* templ, int32_t radians, int32_t kind,
                    int32_t normalise) {
  return PutArcRecord(arc, pen, templ, radians, kind, normalise);
}

int GenericChangeTool(const void* tool, int32_t normalise) {
  if (tool == nullptr || !InRecordingMode()) return 0;
  NcCommandRecord& r = CurrentRecord();
  r.Kind = kNcToolChange;
  std::memcpy(r.ToolBlock, tool, sizeof r.ToolBlock);
  if (normalise != 0 && r.Text[0] != '\0') AdjustCmdAlloc(r.Text, sizeof r.Text);
  return 1;
}

void BeginZMove(double z) {
  if (InRecordingMode()) {
    CurrentRecord().StartZ = NextRecordStart().z;
    CurrentRecord().EndZ = z;
  }
  NextRecordStart().z = z;
}

void EndZMove() {
  if (InRecordingMode()) CurrentRecord().StartZ = CurrentRecord().EndZ;
}

void FollowZ(double z) {
  if (InRecordingMode()) CurrentRecord().EndZ = z;
  NextRecordStart().z = z;
}
