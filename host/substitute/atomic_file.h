// Whole-file reads and crash-safe whole-file writes for the settings store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace substitute {

// The file's bytes, or nullopt when it cannot be read (absent, a directory...).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file at path with data so that a crash at any moment leaves
// either the old or the new content: a temporary file in the same directory
// is written, flushed to disk and renamed over the target (a symbolic link is
// followed, so the link stays). The file keeps its permission bits; a new one
// gets 0644 less the umask. Returns false (the old file intact) on failure.
bool WriteFileAtomically(const std::string& path, std::string_view data);

}  // namespace substitute
