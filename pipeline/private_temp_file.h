// A private temporary file: created in $TMPDIR (else /tmp) and unlinked at
// once, so no other process can open it and nothing is left behind when
// the program ends, however it ends.
#pragma once

#include <string>

// Opens a new private temporary file for reading and writing (close-on-exec).
// name_prefix names the file for the short moment a file system without
// O_TMPFILE needs a name. Returns the descriptor, or -1 with *error
// ("cannot create a temporary file in <folder>: <reason>").
int OpenPrivateTempFile(const std::string& name_prefix, std::string* error);
