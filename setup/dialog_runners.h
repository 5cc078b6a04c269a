// The setup dialogs run for a host program that has no window of its own
// (the tesout program): each runs modally on this library's template.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "setup/cut_data.h"

// Runs the Plot dialog on record. 1 OK, 0 Cancel, -1 not shown.
TES_EXPORT intptr_t TES_API TesPlotDialog(CutData* record);
// Runs the Plotter Setup dialog; on OK *device (may be null) is the chosen
// device. 1 OK, 0 Cancel or after Edit, -1 not shown.
TES_EXPORT intptr_t TES_API TesSetupDialog(int32_t* device);
// Runs the Cut by Color dialog on the layer word (the current layer; after
// Cut the chosen one). 1 Cut, 0 Exit, -1 not shown.
TES_EXPORT intptr_t TES_API TesCutColorDialog(int32_t* layer_word);
