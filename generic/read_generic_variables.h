// The move-control variables of [MoveControl]: how many are active, which
// carry a motion parameter, and their definitions "name,units,min,max,command".
// Steps of ReadGenericSetup; they write Settings() and the variable table.
#pragma once

// The smaller of [MoveControl] "Variables" (default 0) and the tool
// section's "Variables" (default 12).
void ReadVariableCount(const char* toolSection);

// [MoveControl] "XYSpeed" … "Thickness": variable numbers 1…12, stored as
// zero-based indexes; 0 (and any number outside 1…12) means none
// (kNoVariable).
void ReadVariableBindings();

// V1…V12 into the variable table (nothing when it is not allocated): name,
// units, bounds, command, scale, kind and flags. An empty key leaves its
// entry untouched. Flags are only added.
void ReadVariableDefinitions();

struct MoveControlVariable;
// Scans one definition into the entry as "%[^,],%19[^,],%d,%d,%29[^\0]" is
// meant to: fields are taken in order until one does not match, later ones
// keep what the entry held; a name or units text longer than its field is
// cut and the rest of it skipped. Returns how many fields were taken.
int ScanVariableDefinition(const char* text, MoveControlVariable& entry);
