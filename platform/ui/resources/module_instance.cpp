// Module instances from load addresses.
#include "platform/ui/resources/module_instance.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdint>

#include "platform/ui/ui_types.h"

namespace resources {

HINSTANCE InstanceOf(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

std::string ResourceKey(const char* name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace resources
