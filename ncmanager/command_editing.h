// Inserting and editing NC commands from the command list: the dialogs
// ask for the values, the store changes in one crash-safe step, the
// following command stays attached and the list stays equal to the file.
#pragma once

#include <cstddef>

// Results of InsertCommand and EditCommand.
enum class EditOutcome {
  kChanged,     // the store and the list hold the change
  kUnchanged,   // Cancel, OK without a type, or a record that cannot be edited
  kFailed,      // the store could not be changed (the user was told; errno set)
};

// Add Command, then the new command inserted before line w (w up to the
// number of lines); a line that continues a device line (a feed word after
// a move) inserts before that device line.
EditOutcome InsertCommand(std::size_t w);
// Line to or Edit Arc for record a: a line's end point, an arc's end point
// or centre and sweep. While it runs, the manager cannot be closed and
// drawings are in the editing colour.
EditOutcome EditCommand(std::size_t a);
