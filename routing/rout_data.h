// The stored routing parameters: application ini [setup], key = the
// dialog's template name, 18 comma-separated values (colour layer, cascade
// count, fill style, offset mode, inlay, direction, clean-up on, optimise,
// lead-in on, tool diameter, gap, fill overlap, clean-up amount, fill angle,
// depth, lead-in length, flange on, flange depth). Stored values come from
// a file: each is read strictly, and a value that is not a finite number
// ends the reading.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/routing_record.h"
#include "tesout/tools.h"

// Writes record's stored form under key. Returns 0 when the host could not.
int WriteRoutData(const RoutingRecord* record, const char* key);

// The template (and ini key) of a job kind: "ROUT_MALE" .. "ENGRAVING", or
// null for the drill-point kind, which has no routing template.
const char* RoutTemplateOfKind(int32_t kind);
