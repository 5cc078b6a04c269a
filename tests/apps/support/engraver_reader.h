// The tests' own reader of the example engraver's dialect (not G-code):
//   ;text          comment (the job's start and end marks; ";ENGRAVE END" ends it)
//   ABS;           absolute positions (the only mode the reader follows)
//   MODE 3D; MODE 2D;
//   M x y;         travel at the current height
//   L x y;         cut at the current depth
//   L3 x y z;      3-D cut
//   Z z; Z z r;    to height z (inches, upwards; r is not a position)
// each command on a line of its own ended by "\r\n".
#pragma once

#include <string>
#include <vector>

#include "support/machine_check.h"

// The motions of the engraver's command stream; false with *error naming
// the first line the reader does not understand.
bool ReadEngraverCommands(const std::string& bytes, std::vector<MachineMove>* moves, std::string* error);
