// Crash-safe whole-file writes for the settings store.
//
// The temporary file of a write is "." + the target's name + "~" + the
// writer's pid + "." + six random characters, beside the target, so that a
// later writer can tell a killed writer's leftovers from a live one's.
#pragma once

#include <string>
#include <string_view>

namespace substitute {

// The file a write of path replaces: the target of a symbolic link, else
// path itself.
std::string WriteTargetOf(const std::string& path);

// The name a settings file's companions (temporary and lock files) start
// with: "." + its base name, cut to 200 bytes so the companions' names fit.
std::string CompanionStem(const std::string& target);

// Replaces the file at path with data so that a crash at any moment leaves
// either the old or the new content: a temporary file in the same directory
// is written, flushed to disk and renamed over the target (a symbolic link is
// followed, so the link stays). The file keeps its permission bits; a new one
// gets 0644 less the umask. Returns false (the old file intact) on failure.
bool WriteFileAtomically(const std::string& path, std::string_view data);

// Removes the temporary files that killed writers left beside target: those
// whose writer process is gone, and those older than an hour (a writer's pid
// may be reused). Call it only while holding the target's write lock, so no
// live writer's file is among them.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace substitute
