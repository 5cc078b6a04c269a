// The list of the library's exports: every extern "C" entry point, once, with
// the decorated name it carries in the standard-call interface
// ("_DEV_Initial@452") beside the plain name it has here ("DEV_Initial").
// Each subsystem lists its exports in exports/<subsystem>.inc.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exports {

struct ExportEntry {
  const char* decorated;  // "_DEV_Initial@452", or the plain name when undecorated
  const char* plain;      // "DEV_Initial"
};

// All exports, in the order of the .inc files.
const ExportEntry* Table(std::size_t* count);

// Plain name for a decorated one: the table's entry when listed, otherwise
// the standard-call rule ("_Name@N" -> "Name"); an undecorated name stands.
std::string PlainName(std::string_view decorated);

}  // namespace exports
