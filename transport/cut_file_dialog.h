// The CUT_FILE_NAME dialog (resources/cut_file_name.h): path, 8-character
// file name and extension of the output file, with the overwrite question
// and the creation test on OK.
#pragma once

#include <cstddef>

#include "tesout/win_types.h"

namespace transport {

// Runs the dialog modally on the caller's path buffer (size bytes): the
// name part of its path (without extension) is the proposed file name when
// [Port Setup] "File Name" is not set. OK writes the chosen path into the
// buffer and gives 1 once the file could be created; Cancel gives 0.
int RunCutFileNameDialog(HWND owner, char* path, std::size_t size);

}  // namespace transport
