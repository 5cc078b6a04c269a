// String resources: texts known by module instance and number, registered
// from any .cpp file with a static registrar:
//
//   constexpr resources::StringEntry kToolTypeNames[] = {{90, "(*v*)V-Bit"}, {91, "(*v*)Ball Nose"}};
//   const resources::StringTableRegistrar kToolTypeNamesRegistrar(kToolTypeNames);
//
// Texts are stored as written; a "(*v*)" text is translated when loaded
// through the host (TLoadString).
#pragma once

#include <span>

#include "tesout/win_types.h"

namespace resources {

struct StringEntry {
  int id;
  const char* text;
};

// Sets string id of module instance (the text is copied; a second
// registration of the same id replaces the first). A null instance is ignored.
void RegisterString(HINSTANCE instance, int id, const char* text);

// String id of module instance, or null when there is none. A null
// instance names no module: nothing is found.
const char* FindString(HINSTANCE instance, int id);

// Static registrar: registers the entries under the module that holds them,
// or under the instance given.
struct StringTableRegistrar {
  explicit StringTableRegistrar(std::span<const StringEntry> entries);
  StringTableRegistrar(HINSTANCE instance, std::span<const StringEntry> entries);
};

}  // namespace resources
