/*
 * Reduces a printf format to the list of argument kinds it consumes, so that two formats can be
 * compared by comparing lists. ConversionKinds walks each conversion in grammar order: flags,
 * width, precision, length, letter. A format it cannot follow gives no list, and SameConversions
 * then answers false.
 */
#include "host/substitute/printf_check.h"

#include <cstring>

namespace substitute {
namespace {

// The kind of argument conversion character c takes, or "" when c is not
// one this check accepts.
std::string KindOf(char c) {
  switch (c) {
    // Letters that take the same argument type share a kind, so a translation may use %i for %d or
    // %x for %u.
    case 'd': case 'i': return "int";
    case 'u': case 'o': case 'x': case 'X': return "unsigned";
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': return "double";
    case 's': return "string";
    case 'c': return "char";
    case 'p': return "pointer";
    default: return "";
  }
}

// Skips digits or one '*' (which consumes an int argument) of a width or
// precision.
bool SkipCount(std::string_view text, std::size_t& i, std::vector<std::string>& kinds) {
  if (i < text.size() && text[i] == '*') {
    kinds.push_back("int");
    ++i;
    return true;
  }
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> ConversionKinds(std::string_view text) {
  std::vector<std::string> kinds;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    ++i;
    if (i < text.size() && text[i] == '%') continue;
    while (i < text.size() && std::strchr("-+ #0'", text[i]) != nullptr) ++i;
    // Looks ahead without moving i: "%1$d" is refused at the '$', while for "%10d" the digits are
    // read again as a width.
    std::size_t digits = i;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits < text.size() && text[digits] == '$') return std::nullopt;
    SkipCount(text, i, kinds);
    if (i < text.size() && text[i] == '.') {
      ++i;
      SkipCount(text, i, kinds);
    }
    std::string length;
    while (i < text.size() && std::strchr("hlLqjzt", text[i]) != nullptr) length += text[i++];
    if (i >= text.size()) return std::nullopt;
    std::string kind = KindOf(text[i]);
    if (kind.empty()) return std::nullopt;
    // The length is part of the kind, so "%d" and "%ld" differ. "%-*.3lf" yields "int" for the
    // star, then "l double".
    kinds.push_back(length.empty() ? kind : length + " " + kind);
  }
  return kinds;
}

bool SameConversions(std::string_view source, std::string_view translation) {
  std::optional<std::vector<std::string>> a = ConversionKinds(source);
  std::optional<std::vector<std::string>> b = ConversionKinds(translation);
  // Texts without conversions give empty lists, not nullopt, so two plain texts match.
  return a && b && *a == *b;
}

}  // namespace substitute
