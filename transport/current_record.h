// The NC command record being filled, on the recording's side. In recording
// mode the generic driver's record functions and the line-number label write
// into it, and the recording (transport/recording_file.h) appends it at each
// string sent. Beside it, the start point of the next record, which every
// move keeps, recording or not. One job at a time, host thread only.
#pragma once

#include "tesout/nc_record.h"

// Start point of the next NC command record (plotter units).
struct NcPosition {
  double x = 0, y = 0, z = 0;
};

// The record being filled in recording mode.
NcCommandRecord& CurrentRecord();

// The start point of the next record.
NcPosition& NextRecordStart();

// Clears the record and the start point (the first DEV_Initial of a job).
void ResetCurrentRecord();
