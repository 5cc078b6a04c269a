// The routing parameters dialog: before the host computes the tool paths of
// a routing, fill, engraving or raised-letter job, the user picks the tool,
// the depth, the offset from the contour, the pocket fill and the finishing
// passes. The template follows the job kind; the last parameters of each
// kind are kept in application ini [setup] under the template's name.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/routing_record.h"

// Runs the dialog of job `kind` over parent (kRoutingKindMale .. ; the drill-point
// kind runs the cut parameters dialog instead). With a colour layer's
// record the layer list is offered and, after OK, the record is filled.
// Returns IDOK or 0 (-1 when the dialog could not be shown).
TES_EXPORT intptr_t TES_API RoutingDialog(HWND parent, RoutingRecord* layer, int32_t kind);

// The dialog procedure of all the routing templates; its initialisation
// parameter is the job kind.
TES_EXPORT intptr_t TES_API RoutDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
