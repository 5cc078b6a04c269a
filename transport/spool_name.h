// A new spool file with a unique name "SPLxxxx.TMP" (xxxx: four hex
// digits) in a directory. The file gets its name only once the writer's
// lock is on it: it is created under a hidden staging name, locked, and
// then linked to a free SPL name, so a spooler never finds an unlocked
// file whose writer is still alive. A name is free when neither its spool
// file nor its job's state record (spool_job_state.h) exists.
#pragma once

#include <string>

namespace transport {

struct CreatedSpoolFile {
  int fd = -1;       // open for writing, close-on-exec, bytes 0-5119 write-locked; -1 on failure
  std::string path;  // dir/SPLxxxx.TMP
  int error = 0;     // errno of the failure
};

// Creates and locks the file. On a file system without hard links the SPL
// name is created directly (and locked right after).
CreatedSpoolFile CreateSpoolFile(const std::string& dir);

// True for a name of the form SPLxxxx.TMP (any four characters).
bool IsSpoolFileName(const std::string& name);

}  // namespace transport
