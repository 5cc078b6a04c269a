// The geometry of an NC arc record from its start, end (or centre) and
// sweep, with b = tan(-sweep / 4) and c = (b - 1/b) / 4.
#pragma once

#include "tesout/nc_record.h"

// Which point of the arc is given.
inline constexpr int kArcEndPointGiven = 0;  // the centre is derived
inline constexpr int kArcCentreGiven = 1;    // the end point is derived

// Completes the arc: form kArcEndPointGiven derives the centre from start,
// end and sweep, form kArcCentreGiven the end point from start, centre and
// sweep; both then set the midpoint and the radius. False, with the record
// unchanged, when the sweep is no arc (0 or a whole number of turns, where
// b or 1/b is zero or infinite) or a derived value is not a finite number
// within the coordinates a store holds.
bool ArcGeometry(NcCommandRecord* record, int form);

// End-point form for a recorded arc whose start moved: as ArcGeometry, but
// a sweep that is no arc puts centre and midpoint on the chord's middle.
void ArcFromEndPoint(NcCommandRecord* record);
// Centre form: the end point from start, centre and sweep; then the
// midpoint and the radius (a sweep that is no arc ends where it starts).
void ArcFromCentre(NcCommandRecord* record);

// The kind a new arc of sweep (radians) gets from the loaded device's
// templates and its [Setup] "ArcAbs" (default 1): 1 counter-clockwise end
// point arc, 2 clockwise, 3 absolute centre arc, 4 relative centre arc, or
// -3 when the device has no arc template for it.
int ChooseArcKind(double sweep);
