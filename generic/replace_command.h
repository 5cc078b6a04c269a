// Conversion between a recorded NC command's coordinates (plotter units)
// and the numbers its device command shows, for editing a command line.
//
// The exported defaults DEV_DefReplaceLine and DEV_DefReplaceArc are
// declared in generic/default_handlers.h. Direction 0 turns record
// coordinates into device numbers (relative to the start point unless the
// device works absolute, times the template's scale factors); direction 1
// turns device numbers back; any other direction does nothing. A scale
// factor of 0 cannot be turned back: that value is left unscaled. Both
// return 1.
#pragma once

#include "tesout/nc_record.h"

// The scale factor of value k of `count` values of the record's template
// (TemplateScale on a terminated copy of Text).
double RecordTemplateScale(const NcCommandRecord& record, int count, int k);
