// This library's module instance. It is defined in the library itself, not
// in the window system beside InstanceOf, so that it names the module that
// holds the library's resources.
#include "platform/ui/resources/module_instance.h"

namespace resources {

HINSTANCE LibraryInstance() {
  static HINSTANCE instance = InstanceOf(reinterpret_cast<const void*>(&LibraryInstance));
  return instance;
}

}  // namespace resources
