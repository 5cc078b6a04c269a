// The registry of dialog templates, by module instance and name.
#include "platform/ui/resources/dialog_template.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "platform/ui/ui_types.h"
#include "platform/ui/resources/module_instance.h"

namespace resources {
namespace {

using Templates = std::map<std::string, const DialogTemplate*>;

std::map<HINSTANCE, Templates>& Registry() {
  static std::map<HINSTANCE, Templates> registry;
  return registry;
}


}  // namespace

bool RegisterDialogTemplate(HINSTANCE instance, const DialogTemplate* dialog) {
  if (instance == nullptr || dialog == nullptr || dialog->name == nullptr || IS_INTRESOURCE(dialog->name)) return false;
  auto [it, added] = Registry()[instance].emplace(ResourceKey(dialog->name), dialog);
  if (!added && it->second != dialog) {
    std::fprintf(stderr, "tesout: a second dialog template \"%s\" in one module is ignored\n", dialog->name);
    return false;
  }
  return true;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, const char* name) {
  if (name == nullptr) return nullptr;
  auto module = Registry().find(instance);
  if (module == Registry().end()) return nullptr;
  auto it = module->second.find(ResourceKey(name));
  return it != module->second.end() ? it->second : nullptr;
}

std::vector<const DialogTemplate*> DialogTemplatesOf(HINSTANCE instance) {
  std::vector<const DialogTemplate*> all;
  auto module = Registry().find(instance);
  if (module == Registry().end()) return all;
  for (const auto& [key, dialog] : module->second) all.push_back(dialog);
  return all;
}

std::vector<RegisteredTemplate> AllDialogTemplates() {
  std::vector<RegisteredTemplate> all;
  for (const auto& [instance, templates] : Registry()) {
    for (const auto& [key, dialog] : templates) all.push_back(RegisteredTemplate{instance, dialog});
  }
  return all;
}

DialogRegistrar::DialogRegistrar(const DialogTemplate& dialog) { RegisterDialogTemplate(InstanceOf(&dialog), &dialog); }

DialogRegistrar::DialogRegistrar(HINSTANCE instance, const DialogTemplate& dialog) {
  RegisterDialogTemplate(instance, &dialog);
}

}  // namespace resources
