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

// Kind -2: a 2-D line or move by (dx, dy, dz) plotter units; `fourth` goes to
// MoveValue (0 from the movement defaults); pen 0 up, 1 down.
TES_EXPORT int TES_API GenericLineTo(double dx, double dy, double dz, double fourth, int32_t pen,
                                     const char* templ, int32_t normalise);
// Kind -4: a 3-D line, PenState 2 whatever `ignored` holds.
TES_EXPORT int TES_API Generic3DLineTo(double dx, double dy, double dz, double fourth, int32_t ignored,
                                       const char* templ, int32_t normalise);
// Arc of `kind` (1 ArcCCW, 2 ArcCW, 3 AbsArc, 4 RelArc) from the arc sender's
// record: end, centre and midpoint offsets, the two words, the radius, and
// the sweep (degrees, converted to radians unless `radians` is set).
TES_EXPORT int TES_API GenericArcTo(const ArcRecord* arc, int32_t pen, const char* templ, int32_t radians,
                                    int32_t kind, int32_t normalise);
TES_EXPORT int TES_API GenericArcDblTo(const ArcRecordDbl* arc, int32_t pen, const char* templ, int32_t radians,
                                       int32_t kind, int32_t normalise);
// Kind -1: copies the 144-byte tool block into ToolBlock (null: nothing).
TES_EXPORT int TES_API GenericChangeTool(const void* tool, int32_t normalise);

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
