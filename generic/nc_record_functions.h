// The NC record functions: in recording mode they describe one geometric
// command (or a tool change) in the current NC command record, which the
// output channel writes when the command is sent. Each does nothing unless
// the output channel is recording and the template is not empty
// (GenericChangeTool needs only the recording). The start point is the NC
// position, which none of them moves. With the normalise flag the record's
// Text is brought into sent form (AdjustCmdAlloc). Texts are cut to the
// record's fields. Results: 1 when the record was written, else 0.
#pragma once

#include <cstdint>

#include "tesout/arc_record.h"
#include "tesout/tes_api.h"
#include "tesout/driver.h"

// The NC position's Z follows the device's Z: z in Z units as the device's
// commands count it (absolute, the sign of its Z commands). A Z command is
// recorded between BeginZMove and EndZMove: its records (the command and
// the variable commands it sends) hold where Z was in StartZ and where it
// goes in EndZ, so a plain record whose StartZ and EndZ differ is a Z
// move; after EndZMove the records carry StartZ = EndZ = z. FollowZ only
// moves the NC position's Z (and the current record's EndZ) to z.
void BeginZMove(double z);
void EndZMove();
void FollowZ(double z);
