// The jog dialog (template "JOGZ"): before a job on a three-axis machine
// the user moves the tool by hand to the point that becomes the job's
// origin. Positions are whole motor steps per axis; the scroll bars and the
// fields show millimetres. Every change is sent at once as a 3-D move.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/dialogs.h"

// Runs the JOGZ dialog modally over owner_word (the job record's jog owner
// window). Returns the dialog's result: 1 OK, 0 Cancel, -1 when it could
// not be shown.
intptr_t RunJogDialog(int32_t owner_word);

// A stored triple "x,y,z" of device ini [setup] `key`: a text that does not
// hold three numbers gives all three defaults; then each value that is zero
// or negative is replaced by its own default.
struct JogTriple {
  int32_t v[3];
};
JogTriple ReadJogTriple(const char* key, JogTriple defaults);
// Writes a triple as "x,y,z".
void WriteJogTriple(const char* key, const JogTriple& triple);
