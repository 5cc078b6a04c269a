// Loading and storing the pen data block: the page words, the current tool's
// kind and the 27 parameter rows of the four tool columns, kept in the device
// ini [setup] "page", "cut" and "move1".."move4" and [TOOLS].
#pragma once

#include <cstdint>

#include "tesout/job_record.h"

// The working copy of the pen data block that the loader fills and the Move
// Control dialog edits, and the current tool column (0..3) it was loaded for.
PenDataBlock& PenDataWorkingCopy();
int CurrentToolColumn();
// The Move Control dialog's tool buttons choose another column (0..3).
void SetCurrentToolColumn(int column);

// Parses one stored tool column ("move<n>": 27 comma-separated rows; 26 rows
// make row 26 twice row 12) into column c of block. Returns the count read.
int ParseToolColumn(const char* text, PenDataBlock* block, int column);
