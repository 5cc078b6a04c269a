// The Plot dialog's two option dialogs on the cut data record it edits:
// Sort (template "SORT", the sort flags) and Tool Path Options (template
// "FILL", the fill flags of an engraving job).
#pragma once

#include "tesout/win_types.h"
#include "setup/cut_data.h"

// Runs the Sort dialog over parent on record->sort_flags. Returns 1 on OK
// (the flags rewritten), 0 on Cancel (the flags as they were), -1 when it
// could not be shown.
intptr_t RunSortDialog(HWND parent, CutData* record);
// Runs the Tool Path Options dialog on record->fill_flags. Returns 1 on OK
// (the flags rewritten, engrave bit set), 0 on Cancel (every flag cleared).
intptr_t RunFillDialog(HWND parent, CutData* record);

// The sort flags that the Sort dialog's choices give: the chosen radio
// button's id and the two boxes. Database order alone gives 0.
int32_t SortFlagsOf(int radio_id, bool tool_diameter, bool paragraphs);
