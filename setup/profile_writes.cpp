/*
 * Compares each setting with its stored text before writing, through one template that the device
 * and application stores share by passing in their own host read and write functions.
 */
#include "setup/profile_writes.h"

#include <cstring>
#include <vector>

#include "host/host.h"

namespace {

constexpr int kStoredBytes = 4096;

template <typename Read, typename Write>
int StoreIfChanged(Read read, Write write, const char* section, const char* key, const char* text) {
  std::vector<char> stored(kStoredBytes, '\0');
  read(section, key, stored.data(), kStoredBytes);
  // An empty result never counts as unchanged, so storing an empty text always reaches the write.
  if (stored[0] != '\0' && std::strcmp(stored.data(), text) == 0) return 1;
  return write(section, key, text);
}

}  // namespace

int StoreDeviceString(const char* section, const char* key, const char* text) {
  return StoreIfChanged(host::GetStringDevice, host::WriteStringDevice, section, key, text);
}

int StoreApplicationString(const char* section, const char* key, const char* text) {
  return StoreIfChanged(host::GetStringHarlund, host::WriteStringHarlund, section, key, text);
}
