// Driver libraries: loading a shared object by name from the host's base
// directory, looking up its exports by slot name, releasing it.
//
// A library is known by a small integer handle above 32 (values 0..32 never
// name a library: 0 is "none", 1 the generic driver's marker). Handles are
// not reused while the process runs, so a released handle never finds
// another library's exports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dynlib {

enum class LoadStatus {
  kLoaded,
  kFileNotFound,  // the file did not exist before the load
  kRefusedName,   // not a plain file name (path separator or ".."): nothing was opened
  kNotLoadable,   // the file exists but could not be loaded
};

// Codes reported for a failed load (the codes the interface has always shown).
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorInvalidName = 123;
inline constexpr int kErrorBadFormat = 193;

struct LoadResult {
  LoadStatus status = LoadStatus::kNotLoadable;
  int32_t handle = 0;   // above 32 when loaded, else 0
  int error_code = 0;   // one of the codes above, 0 when loaded
};

// True when name is a plain file name: not empty, no '/', no '\\', no "..".
bool IsPlainFileName(std::string_view name);
// <base_dir>/<name>.so (no check of the name).
std::string DriverLibraryPath(std::string_view base_dir, std::string_view name);

// Loads <base_dir>/<name>.so. A name that is not a plain file name is
// refused without touching the file system.
LoadResult LoadDriverLibrary(std::string_view base_dir, std::string_view name);
// Loads the shared object at path as it stands.
LoadResult LoadLibraryFile(const std::string& path);

// The plain name of a decorated one, by the standard-call rule: "_Name@N"
// is "Name"; a name of another form stands as it is.
std::string PlainName(std::string_view decorated);

// The export for a slot name: a decorated "_Name@N" is looked up as "Name",
// an undecorated name as it stands. Null when absent or the handle is unknown.
void* FindExport(int32_t handle, const char* slot_name);
// Releases a library; false when the handle is unknown.
bool Release(int32_t handle);
// Number of libraries loaded and not yet released.
int LoadedCount();

// The Windows NT family test of the interface: always false here.
bool IsWindowsNtFamily();

}  // namespace dynlib
