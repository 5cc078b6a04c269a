/*
 * Expands a format by copying its literal text and giving each conversion to snprintf on its own.
 * ReferenceFormat cuts out one conversion with its flags, width, precision and length, and takes
 * the values in order, those for stars first. Piece casts the value to the C type that the length
 * and conversion call for, and Call does the printing.
 */
#include "format_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/types.h>
#include <vector>

namespace {

#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

template <typename... T>
std::string Call(const std::string& piece, T... values) {
  // The first pass only measures, so any width fits; the buffer needs one byte more for the
  // terminator. The result is built from n rather than up to the first NUL, which keeps the zero
  // byte that %c prints for 0.
  int n = std::snprintf(nullptr, 0, piece.c_str(), values...);
  if (n < 0) return "<error>";
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
  std::snprintf(buffer.data(), buffer.size(), piece.c_str(), values...);
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// One conversion (a piece holding it and no other) with its value.
template <typename... Stars>
std::string Piece(const std::string& piece, char conversion, const std::string& length, const FormatArg& a,
                  Stars... stars) {
  bool isSigned = conversion == 'd' || conversion == 'i';
  if (conversion == 'c') return Call(piece, stars..., static_cast<int>(a.i));
  if (conversion == 's') return Call(piece, stars..., a.s);
  if (std::strchr("fFeEgGaA", conversion) != nullptr) {
    if (length == "L") return Call(piece, stars..., static_cast<long double>(a.d));
    return Call(piece, stars..., a.d);
  }
  if (length == "l") return isSigned ? Call(piece, stars..., static_cast<long>(a.i)) : Call(piece, stars..., static_cast<unsigned long>(a.i));
  if (length == "ll") return isSigned ? Call(piece, stars..., static_cast<long long>(a.i)) : Call(piece, stars..., static_cast<unsigned long long>(a.i));
  if (length == "j") return isSigned ? Call(piece, stars..., static_cast<intmax_t>(a.i)) : Call(piece, stars..., static_cast<uintmax_t>(a.i));
  if (length == "z") return isSigned ? Call(piece, stars..., static_cast<ssize_t>(a.i)) : Call(piece, stars..., static_cast<size_t>(a.i));
  if (length == "t") return Call(piece, stars..., static_cast<ptrdiff_t>(a.i));
  // Lengths h and hh end here too: such arguments are promoted to int in a variadic call and
  // snprintf narrows them itself, so 300 under %hhu prints 44.
  return isSigned ? Call(piece, stars..., static_cast<int>(a.i)) : Call(piece, stars..., static_cast<unsigned>(a.i));
}

}  // namespace

std::string ReferenceFormat(const char* format, const FormatArg* args, std::size_t nargs) {
  std::string out;
  std::size_t next = 0;
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    int stars = 0;
    while (std::strchr("-+ #0", *p) != nullptr && *p != '\0') ++p;
    if (*p == '*') { ++stars; ++p; }
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      if (*p == '*') { ++stars; ++p; }
      while (*p >= '0' && *p <= '9') ++p;
    }
    const char* lengthStart = p;
    while (std::strchr("hljztL", *p) != nullptr && *p != '\0') ++p;
    std::string length(lengthStart, p);
    char conversion = *p++;
    std::string piece(start, p);
    // Checked before any value is read. "%*.*f" has two stars and needs three values.
    if (next + stars + 1 > nargs) return "<too few values>";
    if (stars == 0) {
      out += Piece(piece, conversion, length, args[next]);
    } else if (stars == 1) {
      // For "%*d" with the values 5 and 42, args[next] is the width 5 and args[next + 1] the
      // number 42; next then moves on by 2.
      out += Piece(piece, conversion, length, args[next + 1], static_cast<int>(args[next].i));
    } else {
      out += Piece(piece, conversion, length, args[next + 2], static_cast<int>(args[next].i),
                   static_cast<int>(args[next + 1].i));
    }
    next += stars + 1;
  }
  return out;
}
