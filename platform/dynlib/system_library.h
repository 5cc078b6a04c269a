// A system library opened when first needed instead of at program start:
// the print service's and the picture writer's libraries bring dozens of
// shared objects with them, which every command would otherwise load
// (CUPS, cairo). The caller keeps a table of function pointers typed from
// the library's own header and binds each by name.
#pragma once

#include <dlfcn.h>

#include <string>

namespace dynlib {

class SystemLibrary {
 public:
  // Opens soname (e.g. "libcups.so.2") once; later calls answer the first
  // result. False with *error saying why (the loader's text).
  bool Open(const char* soname, std::string* error);
  // Binds *slot to the library's symbol name; false (slot null) and the
  // name added to the missing list when there is none.
  template <typename Function>
  bool Bind(Function** slot, const char* name) {
    *slot = reinterpret_cast<Function*>(Lookup(name));
    return *slot != nullptr;
  }
  // "" when every Bind succeeded, else the names that were missing.
  const std::string& missing() const { return missing_; }

 private:
  void* Lookup(const char* name);
  void* handle_ = nullptr;
  bool tried_ = false;
  std::string error_;
  std::string missing_;
};

}  // namespace dynlib
