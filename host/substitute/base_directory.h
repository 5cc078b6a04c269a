// The user's own base directory: where it is, and how it is made from the
// example base that ships with the programs, so that the user's settings
// and tools are never written into the shipped copy.
#pragma once

#include <string>

// Plain C types for what goes in: names of the standard library stay inside
// the host's library (exports/standard_library_inside.map).
#pragma GCC visibility push(default)
namespace substitute {

// $XDG_CONFIG_HOME/tesout when that variable holds an absolute path, else
// $HOME/.config/tesout; empty when neither is known.
std::string UserBaseDirectory();
// True when dir holds a base directory (its application ini, tesmira5.ini).
bool HoldsBaseDirectory(const char* dir);
// Opens the substitute host on dir (TesHostOpen). Returns "" when done,
// else what is wrong, for the user: "DIR: no such folder: ...", "DIR: not
// a folder", "DIR: no application settings (tesmira5.ini) in this base
// directory", "DIR/tesmira5.ini: Permission denied", or "DIR: the base
// directory cannot be used".
std::string OpenBaseDirectory(const char* dir);
// Makes dir (and its missing parents) a base directory by copying the
// regular files and folders of shipped into it; files dir holds already are
// kept. Symbolic links and special files of shipped are skipped. Each file
// is written whole or not at all. Returns "" when done, else why not
// ("PATH: reason").
std::string CreateBaseDirectory(const char* shipped, const char* dir);

}  // namespace substitute
#pragma GCC visibility pop
