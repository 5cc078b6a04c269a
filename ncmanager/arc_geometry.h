// The geometry of an NC arc record from its start, end (or centre) and
// sweep, with b = tan(-sweep / 4) and c = (b - 1/b) / 4.
#pragma once

#include "ncmanager/nc_record.h"

// End-point form: the centre from start, end and sweep; then the midpoint
// and the radius. A sweep of 0 (no arc at all) puts centre and midpoint on
// the chord's middle.
void ArcFromEndPoint(NcCommandRecord* record);
// Centre form: the end point from start, centre and sweep; then the
// midpoint and the radius.
void ArcFromCentre(NcCommandRecord* record);
