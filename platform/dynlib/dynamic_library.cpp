#include "platform/dynlib/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>

namespace dynlib {
namespace {

std::map<int32_t, void*> g_libraries;  // handle -> dlopen handle
int32_t g_next_handle = 0x100;

int32_t NextHandle() {
  // Counting starts at 256, above the reserved values 0 to 32, and goes back there before the
  // increment could overflow.
  if (g_next_handle <= 32 || g_next_handle == INT32_MAX) g_next_handle = 0x100;
  while (g_libraries.count(g_next_handle) != 0) ++g_next_handle;
  return g_next_handle++;
}

LoadResult Failed(LoadStatus status, int code) {
  LoadResult r;
  r.status = status;
  r.error_code = code;
  return r;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::string DriverLibraryPath(std::string_view base_dir, std::string_view name) {
  std::string path(base_dir);
  path += '/';
  path += name;
  path += ".so";
  return path;
}

std::string PlainName(std::string_view decorated) {
  // "_Name@N": strip the underscore and the argument byte count.
  std::size_t at = decorated.rfind('@');
  if (decorated.size() > 2 && decorated.front() == '_' && at != std::string_view::npos && at > 1 &&
      at + 1 < decorated.size()) {
    bool digits = true;
    for (std::size_t i = at + 1; i < decorated.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(decorated[i]))) digits = false;
    }
    if (digits) return std::string(decorated.substr(1, at - 1));
  }
  return std::string(decorated);
}

LoadResult LoadDriverLibrary(std::string_view base_dir, std::string_view name) {
  if (!IsPlainFileName(name)) return Failed(LoadStatus::kRefusedName, kErrorInvalidName);
  return LoadLibraryFile(DriverLibraryPath(base_dir, name));
}

LoadResult LoadLibraryFile(const std::string& path) {
  struct stat st;
  // Checking first tells a missing file from one that dlopen rejects; other stat failures pass on
  // their errno as the code.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Failed(LoadStatus::kFileNotFound, kErrorFileNotFound);
    return Failed(LoadStatus::kNotLoadable, errno);
  }
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL keeps
  // the driver's symbols from resolving references in libraries loaded later.
  void* native = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (native == nullptr) return Failed(LoadStatus::kNotLoadable, kErrorBadFormat);
  LoadResult r;
  r.status = LoadStatus::kLoaded;
  r.handle = NextHandle();
  g_libraries[r.handle] = native;
  return r;
}

void* FindExport(int32_t handle, const char* slot_name) {
  auto it = g_libraries.find(handle);
  if (it == g_libraries.end() || slot_name == nullptr) return nullptr;
  std::string plain = PlainName(slot_name);
  void* symbol = ::dlsym(it->second, plain.c_str());
  if (symbol == nullptr) return nullptr;
  // dlsym also searches the libraries the driver depends on; only the
  // driver's own definitions are its exports.
  Dl_info info;
  struct link_map* map = nullptr;
  if (::dladdr(symbol, &info) == 0 || ::dlinfo(it->second, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
      info.dli_fname == nullptr || map->l_name == nullptr || std::strcmp(info.dli_fname, map->l_name) != 0) {
    return nullptr;
  }
  return symbol;
}

// Pointers obtained from FindExport must not be used after this, since dlclose may unmap the code.
bool Release(int32_t handle) {
  auto it = g_libraries.find(handle);
  if (it == g_libraries.end()) return false;
  ::dlclose(it->second);
  g_libraries.erase(it);
  return true;
}

int LoadedCount() { return static_cast<int>(g_libraries.size()); }

bool IsWindowsNtFamily() { return false; }

}  // namespace dynlib
