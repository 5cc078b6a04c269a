// The port benchmarks' job: pen-down moves of 10 to 14 bytes a line, the
// same pseudo-random ones for every program, so their figures compare.
#pragma once

#include <cstddef>
#include <string>

inline std::string JobText(std::size_t bytes) {
  std::string text;
  unsigned x = 12345;
  while (text.size() < bytes) {
    x = x * 1103515245u + 12345u;
    text += "PD" + std::to_string(x % 4000) + "," + std::to_string((x >> 8) % 3000) + ";\n";
  }
  return text;
}
