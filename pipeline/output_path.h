// What an --output PATH names, decided before anything is sent: standard
// output, an existing non-regular file that is written directly (device,
// FIFO, socket), or a regular file (existing or new) that is replaced
// through a temporary file beside it.
#pragma once

#include <string>

enum class OutputKind { StandardOutput, Device, Socket, RegularFile };

struct OutputPath {
  OutputKind kind = OutputKind::RegularFile;
  // The file to write or replace: PATH, or for a symbolic link to a regular
  // file the file it names.
  std::string target;
  bool exists = false;  // a regular target that exists already
};

// Classifies PATH. False with *error ("<PATH>: is a directory", "<PATH>:
// cannot create output file: the folder <DIR> does not exist", ...).
bool ClassifyOutputPath(const std::string& path, OutputPath* out, std::string* error);

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
