// Module instances from load addresses.
#include "resources/module_instance.h"

#include <dlfcn.h>

namespace resources {

HINSTANCE InstanceOf(const void* address) {
  Dl_info info{};
  // dladdr returns 0 when no loaded image holds the address. Otherwise addresses in one image
  // share its base.
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

}  // namespace resources
