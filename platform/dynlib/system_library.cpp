#include "platform/dynlib/system_library.h"

namespace dynlib {

bool SystemLibrary::Open(const char* soname, std::string* error) {
  if (!tried_) {
    tried_ = true;
    // Kept for the rest of the process: the libraries keep state of their own.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = dlerror();
      error_ = std::string(soname) + " cannot be loaded: " + (why != nullptr ? why : "unknown error");
    }
  }
  if (handle_ == nullptr && error != nullptr) *error = error_;
  return handle_ != nullptr;
}

void* SystemLibrary::Lookup(const char* name) {
  void* symbol = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
  if (symbol == nullptr) missing_ += missing_.empty() ? name : std::string(", ") + name;
  return symbol;
}

}  // namespace dynlib
