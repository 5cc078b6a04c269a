// The world primitives (the defaults of the driver slots): move to, line
// to, arc to and 3-D move to, with positions in centimetres. They turn the
// page for upper-left pages, convert to mils and hand the positions to the
// coordinate output (sendxy.h); arcs go to the arc sender in plotter units (plot_arc.cpp).
//
// The exported defaults DEV_DefPlotMoveTo, DEV_DefPlotLineTo,
// DEV_DefPlotArcTo, DEV_DefPlot3dTo and their ...Dbl siblings are declared
// in generic/default_handlers.h.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/job.h"

// Set by the move handlers; cleared by the line and 3-D handlers and when an
// arc is handed to the arc sender. An arc after a move first moves to its
// start.
bool LastPrimitiveWasMove();
void SetLastPrimitiveWasMove(bool value);

// World y (cm) as the page sees it: page height − y in upper-left mode.
double PageY(double y);

