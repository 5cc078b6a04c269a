// The registry of string resources, by module instance and id.
#include "platform/ui/resources/string_table.h"

#include <map>
#include <string>

#include "platform/ui/resources/module_instance.h"

namespace resources {
namespace {

std::map<HINSTANCE, std::map<int, std::string>>& Registry() {
  static std::map<HINSTANCE, std::map<int, std::string>> registry;
  return registry;
}

}  // namespace

void RegisterString(HINSTANCE instance, int id, const char* text) {
  if (instance == nullptr) return;
  Registry()[instance][id] = text != nullptr ? text : "";
}

const char* FindString(HINSTANCE instance, int id) {
  auto module = Registry().find(instance);
  if (module == Registry().end()) return nullptr;
  auto it = module->second.find(id);
  return it != module->second.end() ? it->second.c_str() : nullptr;
}

StringTableRegistrar::StringTableRegistrar(std::span<const StringEntry> entries) {
  HINSTANCE instance = entries.empty() ? nullptr : InstanceOf(entries.data());
  for (const StringEntry& e : entries) RegisterString(instance, e.id, e.text);
}

StringTableRegistrar::StringTableRegistrar(HINSTANCE instance, std::span<const StringEntry> entries) {
  for (const StringEntry& e : entries) RegisterString(instance, e.id, e.text);
}

}  // namespace resources
