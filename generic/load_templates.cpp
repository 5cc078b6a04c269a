#include "generic/load_templates.h"

#include <cstring>

#include "tesout/driver.h"
#include "generic/generic_config.h"
#include "host/host.h"

namespace {
constexpr std::size_t kLongestKey = 1040;
}

void ReadTemplateKey(const char* section, const char* key, char* destination, std::size_t capacity) {
  if (destination == nullptr || capacity == 0) return;
  if (capacity > kLongestKey) capacity = kLongestKey;
  char text[kLongestKey] = {};
  host::GetStringDeviceNull(section, key, text, static_cast<int>(capacity));
  // Ends the text within the slot's size, so the copy below fits the destination with its
  // terminator.
  text[capacity - 1] = '\0';
  if (text[0] == '\0') return;
  std::memcpy(destination, text, std::strlen(text) + 1);
  Backslash(destination);
}

void LoadCommandTemplates(void* configuration, const char* section) {
  if (configuration == nullptr) return;
  GenericConfig& config = *static_cast<GenericConfig*>(configuration);
  const TemplateSlot* slots = TemplateSlots();
  for (int i = 0; i < kTemplateCount; ++i) {
    if (slots[i].id == TemplateId::ToolInit || slots[i].id == TemplateId::ToolEnd) continue;
    ReadTemplateKey(section, slots[i].key, TemplateText(config, slots[i].id), slots[i].capacity);
  }
}

void ToolSectionName(int t, char out[6]) {
  if (t < 0 || t > 8) t = 0;
  // Six bytes include the terminator; t = 3 then makes the digit '4'.
  std::memcpy(out, "Tool1", 6);
  out[4] = static_cast<char>('1' + t);
}
