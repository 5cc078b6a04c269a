// The Plot dialog (template "CUT"): the host's cut data record edited in
// place before a job — device and tool, pouncing, copies and stacking,
// offset, smoothing, which objects are cut, start point and job options —
// with the Setup, Move Control, Sort and Tool Path Options dialogs.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "setup/cut_data.h"
#include "tesout/dialogs.h"

// The reload message: the dialog loads the selected device's defaults again.
inline constexpr uint32_t kPlotReload = 0x0400 + 1;  // WM_USER + 1

// How many copies fit in one stack across the page width. Lengths in
// thousandths of an inch; object_size is the height (the width with axis
// swap) of the objects to cut; weed_margin is added on both sides when the
// record has a weed border. 1 when stacking is off or nothing fits.
int32_t StackMaximum(const CutData& record, int32_t object_size, int32_t vertical_overlap, int32_t weed_margin,
                     int32_t page_width);
