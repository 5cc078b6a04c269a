// The cut parameters dialog (template "CUT_PARAM"): a routing depth split
// into passes. Four linked fields (total depth, depth per pass, last pass
// depth, number of passes) stay consistent while the user edits any one.
// It edits a copy of a ToolDef; OK stores the tool and its job values as
// the library's current tool and "DefaultTool" and writes the copy back.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/tool_data.h"
#include "tesout/dialogs.h"

// Runs the dialog modally over parent on def (may be null). Returns 1 (OK),
// 0 (Cancel) or -1 when it could not be shown.
intptr_t RunCutParamDialog(HWND parent, ToolDef* def);
