// "Use DOS Device": instead of the comm port itself, a port's output can go
// to the file named after its device in the host's base directory
// ("COM1.DOS", "LPT2.DOS"), written as an output file is.
#pragma once

#include <string>

namespace transport {

// Path of the DOS device file of a port index (0-5); "" for other indexes.
std::string DosDevicePath(int port_index);

// Opens the port's DOS device file for writing (it must exist; a FIFO
// needs a reader). Returns the descriptor, or -1 when it cannot be opened.
int OpenDosDevice(int port_index);

}  // namespace transport
