// Escapes of stored texts.
#include <gtest/gtest.h>

#include <string>

#include "tesout/driver.h"

namespace {

std::string Decode(std::string text) {
  text.push_back('\0');
  Backslash(text.data());
  return std::string(text.c_str());
}

TEST(Backslash, DecodesTheEscapes) {
  struct Case {
    const char* stored;
    std::string decoded;
  } cases[] = {
      {"\\027E", std::string("\x1b") + "E"},  // three digits for ESC, then E
      {"\\27E", "\x1b"},                        // 2, 7 and E are all consumed
      {"PA\\n", "PA\n"},
      {"\\t\\r\\n", "\t\r\n"},
      {"a\\\\nb", "a\\nb"},                     // a produced backslash is not decoded again
      {"unknown", ""},
      {"unknownX", "unknownX"},
      {"PD;", "PD;"},
      {"A\\065B", "AAB"},
      {"A\\000B", "A"},                         // a produced 0 ends the text
      {"A\\xyzB", "A"},                         // no number: 0
      {"A\\", "A"},                             // backslash at the end
      {"A\\6", "A\x06"},                        // fewer than three characters at the end
      {"A\\ 65B", "AA" "B"},                    // atoi skips blanks: " 65" is 65
      {"A\\-1B", "A\xff"},                      // low 8 bits of -1; B is the third character
      {"A\\300B", "A\x2c" "B"},                 // 300 & 255 = 44
      {"A\\1x9B", "A\x01" "B"},                 // reading stops at the x; 1x9 consumed
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.stored), c.decoded) << c.stored;
  Backslash(nullptr);  // ignored
}

}  // namespace
