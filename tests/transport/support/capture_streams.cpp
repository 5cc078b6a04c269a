/*
 * Builds capture test streams by joining zero filler, a computed length field and the caller's
 * data.
 */
#include "support/capture_streams.h"

#include <cstdio>

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string Hex(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    char part[4];
    std::snprintf(part, sizeof part, "%02x", c);
    if (!s.empty()) s += ' ';
    s += part;
  }
  return s;
}

namespace {

// The length counts the data and two more bytes: 300 data bytes give n = 302 = 0x012E, stored as
// 2e 01.
std::string LengthLowHigh(std::size_t data_bytes) {
  std::size_t n = data_bytes + 2;
  return Bytes({static_cast<int>(n & 0xFF), static_cast<int>(n >> 8)});
}

}  // namespace

std::string ProtocolAFirstBlock(const std::string& data) {
  return std::string(24, '\0') + LengthLowHigh(data.size()) + data;
}

std::string ProtocolANextBlock(const std::string& data) { return std::string(2, '\0') + LengthLowHigh(data.size()) + data; }

std::string ProtocolBBlock(const std::string& data) {
  // With 10 data bytes, total is 65 and n is 29: 2 length bytes, 17 zeros and the data.
  std::size_t total = 55 + data.size();
  std::size_t n = total - 36;
  return std::string(36, '\0') + Bytes({static_cast<int>(n >> 8), static_cast<int>(n & 0xFF)}) +
         std::string(17, '\0') + data;
}
