// Drawing one NC command record into the host's drawing window: lines and
// moves through flatten_line, arcs through flatten_polyarc, with the tool's
// colour and width (purple while a command is edited; 3-D moves fade to
// light grey the shallower they are; moves thin, pen-up arcs green).
#pragma once

#include <cstdint>

#include "tesout/nc_record.h"

// Colours (0x00BBGGRR).
inline constexpr int32_t kNcNoToolColour = 0x00FF00FF;   // RGB(255, 0, 255)
inline constexpr int32_t kNcEditingColour = 0x00800080;  // RGB(128, 0, 128)
inline constexpr int32_t kNcUpArcColour = 0x0000FF00;    // RGB(0, 255, 0)

// Plotter units back to drawing units (cm) with the manager's scales and
// the transform's origin and position.
struct NcDrawPoint {
  double x, y;
};
NcDrawPoint ToDrawing(double x, double y);

// The colour a line record is drawn with (steps of the tool colour, the
// editing colour and the depth shading), with `deepest` the deepest depth.
int32_t LineColour(const NcCommandRecord& record, bool editing, double deepest);

// Draws the record (kinds 1-4 arcs, -2 and -4 lines; others nothing). The
// record's Color becomes magenta when it has no tool. The caller pushes
// and pops the host's handles around it.
void DrawCommand(NcCommandRecord* record);
// DrawCommand between PushHandles (the drawing window) and PopHandles.
void DrawCommandInView(NcCommandRecord* record);
