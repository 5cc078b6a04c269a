// The NC editing dialogs: Add Command (200) asks for a new command, Line
// to (198) and Edit Arc (199) for a line's or an arc's new values. Each
// refuses values that cannot be written (with a notice, the dialog staying
// open) and hands back the finished record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/nc_record.h"
#include "tesout/win_types.h"

// Runs Add Command for an insertion before record w. True with *record
// when OK was pressed with a type chosen and values that fit; false on
// Cancel, or OK without a type.
bool RunAddCommandDialog(HWND owner, std::size_t w, NcCommandRecord* record);
// Runs Line to (lines) or Edit Arc (arcs) on a copy of old. True with
// *record on OK; false on Cancel, or for a record of another kind.
bool RunEditDialog(HWND owner, const NcCommandRecord& old, NcCommandRecord* record);

// The procedures.
intptr_t AddCommandProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
intptr_t EditValuesProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
