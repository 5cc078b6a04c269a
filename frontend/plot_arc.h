// Arc primitives (the defaults of the driver slots): the host's arc (cm,
// radians) in plotter-unit offsets from the current position, handed to the
// arc sender.
// An arc that is too large (MaxArcRadius) or too short (MinArcLength, also
// every full circle) is not sent: the handler returns 0 and leaves the
// current position unchanged, and the caller draws it some other way.
//
// The exported defaults DEV_DefPlotArcTo and DEV_DefPlotArcToDbl are
// declared in generic/default_handlers.h.
#pragma once

#include <cstdint>

#include "tesout/arc_record.h"
#include "tesout/tes_api.h"

// The arc sender's records for a host arc, without sending: offsets from
// the family's current position, the upper-left flip applied.
ArcRecord BuildArcRecord(const HostArcRecord& arc);
ArcRecordDbl BuildArcRecordDbl(const HostArcRecord& arc);
