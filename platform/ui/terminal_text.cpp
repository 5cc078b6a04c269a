/*
 * Walks the text once and copies printable ASCII and valid UTF-8 unchanged, while anything a
 * terminal might act on becomes a visible escape. Each step either handles one byte or a whole
 * sequence that Utf8Sequence has checked. Tabs and line breaks are escaped too, so the result
 * stays on one line.
 */
#include "platform/ui/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace ui {
namespace {

void AppendByteEscape(std::string* out, unsigned char byte) {
  // Room for the backslash, the x, two digits and the closing zero.
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02x", byte);
  out->append(hex);
}

// Length of the valid UTF-8 sequence at text[i] (2..4) with its code point,
// or 0 when the bytes there are not one.
std::size_t Utf8Sequence(const std::string& text, std::size_t i, uint32_t* code) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > text.size()) return 0;
  // Keeps the payload bits of the lead byte. For E2 80 AE the length is 3 and the mask 0x0F,
  // leaving 2; the two following bytes make it 0x202E.
  uint32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past the Unicode range. C0 AF would decode to
  // 0x2F, below the 0x80 that two bytes must reach.
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return length;
}

// Code points a terminal may act on: C1 controls and the bidirectional
// embeddings, overrides and isolates.
bool IsHiddenControl(uint32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string EscapeForTerminal(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        AppendByteEscape(&out, byte);
      } else {
        out.push_back(static_cast<char>(byte));
      }
      ++i;
      continue;
    }
    uint32_t code = 0;
    std::size_t length = Utf8Sequence(text, i, &code);
    if (length == 0) {
      // Only one byte is consumed, so a valid sequence starting at the next byte is still
      // recognised.
      AppendByteEscape(&out, byte);
      ++i;
      continue;
    }
    // Tested before IsHiddenControl, which covers this range too, so that C1 controls appear as
    // their bytes.
    if (code >= 0x80 && code <= 0x9F) {
      for (std::size_t k = 0; k < length; ++k) AppendByteEscape(&out, static_cast<unsigned char>(text[i + k]));
    } else if (IsHiddenControl(code)) {
      char u[16];
      std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(code));
      out.append(u);
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

}  // namespace ui
