// Handing a text out to a caller's buffer, as the exports do: the text cut
// to size - 1 bytes and zero-terminated, and its whole length returned (at
// most INT_MAX), so that a caller can tell it was cut and ask again.
#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

inline int CopyTextOut(std::string_view text, char* buffer, int size) {
  if (buffer != nullptr && size > 0) {
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
}
