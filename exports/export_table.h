// The list of the library's exports: every extern "C" entry point, once, with
// the decorated name it carries in the standard-call interface
// ("_DEV_Initial@452") beside the plain name it has here ("DEV_Initial"): the
// standard-call rule of dynlib::PlainName, by which driver libraries are
// searched too.
// Each subsystem lists its exports in exports/<subsystem>.inc.
#pragma once

#include <cstddef>

namespace exports {

struct ExportEntry {
  const char* decorated;  // "_DEV_Initial@452", or the plain name when undecorated
  const char* plain;      // "DEV_Initial"
};

// All exports, in the order of the .inc files.
const ExportEntry* Table(std::size_t* count);

}  // namespace exports
