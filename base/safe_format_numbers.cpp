// Bodies of the numeric conversions of the checked formatter and the padding
// rule they share. Floating bodies come from std::to_chars, which renders
// exactly what C printf renders in the "C" locale, without allocating.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/safe_format_parts.h"

namespace safe_format {
namespace {

void WriteBody(Writer& w, const Body& b, bool withHead) {
  if (withHead) w.Put(b.head, b.headLength);
  w.Repeat('0', b.leadingZeros);
  w.Put(b.digits, b.digitsLength);
  w.Repeat('0', b.trailingZeros);
  w.Put(b.suffix, b.suffixLength);
}

void SetSign(Body& body, bool negative, const Conversion& c) {
  if (negative) body.head[body.headLength++] = '-';
  else if (c.plus) body.head[body.headLength++] = '+';
  else if (c.space) body.head[body.headLength++] = ' ';
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

char* DecimalDigitsBefore(char* end, unsigned long long v) {
  char* p = end;
  while (v >= 100) {
    unsigned pair = static_cast<unsigned>(v % 100);
    v /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * pair, 2);
  }
  if (v >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * v, 2);
  } else {
    *--p = static_cast<char>('0' + v);
  }
  return p;
}

namespace {

// Digits of `value` in `base`, written at the end of scratch[0..32).
std::size_t Digits(unsigned long long value, unsigned base, bool upper, char* scratch, const char** first) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char* end = scratch + 32;
  char* p = end;
  if (base == 10) {
    // The common base on its own: division by a constant is a multiplication.
    for (; value != 0; value /= 10) *--p = static_cast<char>('0' + value % 10);
  }
  while (value != 0) {
    *--p = set[value % base];
    value /= base;
  }
  *first = p;
  return static_cast<std::size_t>(end - p);
}

void RenderMagnitude(unsigned long long magnitude, unsigned base, bool upper, const Conversion& c, Body& body,
                     char* scratch) {
  std::size_t n = Digits(magnitude, base, upper, scratch, &body.digits);
  body.digitsLength = n;
  if (c.precision >= 0) {
    body.zeroPadAllowed = false;
    std::size_t precision = static_cast<std::size_t>(c.precision);
    if (precision > n) body.leadingZeros = precision - n;
  } else if (n == 0) {
    body.leadingZeros = 1;  // a zero with the default precision of 1
  }
}

}  // namespace

void WritePadded(Writer& w, const Conversion& c, const Body& body) {
  std::size_t length = body.Length();
  std::size_t width = c.width > 0 ? static_cast<std::size_t>(c.width) : 0;
  std::size_t pad = width > length ? width - length : 0;
  if (c.left) {
    WriteBody(w, body, true);
    w.Repeat(' ', pad);
  } else if (c.zero && body.zeroPadAllowed) {
    w.Put(body.head, body.headLength);
    w.Repeat('0', pad);
    WriteBody(w, body, false);
  } else {
    w.Repeat(' ', pad);
    WriteBody(w, body, true);
  }
}

void RenderSigned(long long value, const Conversion& c, Body& body, char* scratch) {
  bool negative = value < 0;
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  SetSign(body, negative, c);
  RenderMagnitude(magnitude, 10, false, c, body, scratch);
}

void RenderUnsigned(unsigned long long value, const Conversion& c, Body& body, char* scratch) {
  unsigned base = c.conversion == 'o' ? 8 : (c.conversion == 'u' ? 10 : 16);
  bool upper = c.conversion == 'X';
  RenderMagnitude(value, base, upper, c, body, scratch);
  if (!c.alternate) return;
  if (base == 8) {
    // The alternate form makes the first digit a zero.
    if (body.leadingZeros == 0 && (body.digitsLength == 0 || body.digits[0] != '0')) body.leadingZeros = 1;
  } else if (base == 16 && value != 0) {
    body.head[body.headLength++] = '0';
    body.head[body.headLength++] = upper ? 'X' : 'x';
  }
}

namespace {

// Precision rendered exactly; any more is zeros: a double's exact decimal
// expansion has fewer than 1100 digits after the point (and fewer
// significant digits), so rounding never reaches further.
constexpr int kExactPrecision = 1100;

std::size_t ToChars(char* scratch, double m, std::chars_format format, int precision) {
  std::to_chars_result r = std::to_chars(scratch, scratch + kFloatScratch - 2, m, format, precision);
  return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - scratch) : 0;
}

// Rendered mantissa and exponent split: digits [0, split), suffix [split, length).
void SplitExponent(Body& body, char* scratch, std::size_t length, char marker) {
  const char* at = static_cast<const char*>(std::memchr(scratch, marker, length));
  std::size_t split = at != nullptr ? static_cast<std::size_t>(at - scratch) : length;
  body.digits = scratch;
  body.digitsLength = split;
  body.suffix = scratch + split;
  body.suffixLength = length - split;
}

// Puts a '.' after the first digit when the mantissa has none ('#' flag).
void ForcePoint(Body& body, char* scratch, std::size_t& length) {
  if (std::memchr(body.digits, '.', body.digitsLength) != nullptr) return;
  std::size_t at = body.digitsLength;
  std::memmove(scratch + at + 1, scratch + at, length - at);
  scratch[at] = '.';
  ++length;
  body.digitsLength += 1;
  body.suffix = scratch + body.digitsLength;
}

// The short way for a few decimals of a moderate value: m x 10^precision,
// rounded to an integer, printed with the point put in. The product is off
// the exact one by at most half a unit in its last place (below 2^-13 under
// 2^40), so away from a tie both round the same way; values that come
// within kTieMargin of a tie take the exact path. Returns the length, 0 when
// the short way does not apply.
constexpr int kShortMostPrecision = 6;
constexpr double kShortLimit = 1099511627776.0;  // 2^40
constexpr double kTieMargin = 1e-3;

std::size_t ShortFixed(double m, int precision, char* scratch) {
  static constexpr double kPowers[kShortMostPrecision + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (precision > kShortMostPrecision) return 0;
  double scaled = m * kPowers[precision];
  if (!(scaled >= 0 && scaled < kShortLimit)) return 0;
  // Not negative and below 2^40: truncation is the floor, and exact.
  unsigned long long whole = static_cast<unsigned long long>(scaled);
  double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) <= kTieMargin) return 0;
  unsigned long long n = whole + (fraction > 0.5 ? 1 : 0);
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = DecimalDigitsBefore(end, n);
  while (end - p <= precision) *--p = '0';  // a digit before the point, always
  std::size_t integral = static_cast<std::size_t>(end - p - precision);
  CopyShort(scratch, p, integral);  // at most 13 digits below 2^40
  std::size_t length = integral;
  if (precision > 0) {
    scratch[length++] = '.';
    CopyShort(scratch + length, p + integral, static_cast<std::size_t>(precision));
    length += static_cast<std::size_t>(precision);
  }
  return length;
}

void RenderFixed(double m, int precision, bool alternate, Body& body, char* scratch) {
  int exact = precision < kExactPrecision ? precision : kExactPrecision;
  std::size_t length = ShortFixed(m, precision, scratch);
  if (length == 0) length = ToChars(scratch, m, std::chars_format::fixed, exact);
  body.trailingZeros = static_cast<std::size_t>(precision - exact);
  body.digits = scratch;
  body.digitsLength = length;
  if (alternate && std::memchr(scratch, '.', length) == nullptr) scratch[body.digitsLength++] = '.';
}

}  // namespace

std::size_t RenderPlainFixed(double value, int precision, char* out) {
  if (!std::isfinite(value) || precision < 0) return 0;
  std::size_t sign = std::signbit(value) ? 1 : 0;
  std::size_t length = ShortFixed(std::fabs(value), precision, out + sign);
  if (length == 0) return 0;
  if (sign != 0) out[0] = '-';
  return length + sign;
}

namespace {

void RenderScientific(double m, int precision, bool alternate, Body& body, char* scratch) {
  int exact = precision < kExactPrecision ? precision : kExactPrecision;
  std::size_t length = ToChars(scratch, m, std::chars_format::scientific, exact);
  body.trailingZeros = static_cast<std::size_t>(precision - exact);
  SplitExponent(body, scratch, length, 'e');
  if (alternate) ForcePoint(body, scratch, length);
}

void RenderGeneral(double m, int precision, bool alternate, Body& body, char* scratch) {
  int p = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
  if (!alternate) {
    int exact = p < kExactPrecision ? p : kExactPrecision;  // trailing zeros are removed anyway
    std::size_t length = ToChars(scratch, m, std::chars_format::general, exact);
    SplitExponent(body, scratch, length, 'e');
    return;
  }
  // '#' keeps trailing zeros: choose the style as %g does, by the exponent
  // the value has after rounding to p significant digits.
  int exact = p - 1 < kExactPrecision ? p - 1 : kExactPrecision;
  std::size_t length = ToChars(scratch, m, std::chars_format::scientific, exact);
  const char* e = static_cast<const char*>(std::memchr(scratch, 'e', length));
  long x = 0;
  if (e != nullptr) {
    std::from_chars_result r = std::from_chars(e + 1 + (e[1] == '+'), scratch + length, x);
    (void)r;
  }
  if (p > x && x >= -4) {
    RenderFixed(m, static_cast<int>(p - 1 - x), true, body, scratch);
  } else {
    RenderScientific(m, p - 1, true, body, scratch);
  }
}

void RenderHex(double m, int precision, bool alternate, Body& body, char* scratch) {
  std::size_t length;
  if (precision < 0) {
    std::to_chars_result r = std::to_chars(scratch, scratch + kFloatScratch - 2, m, std::chars_format::hex);
    length = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - scratch) : 0;
  } else {
    int exact = precision < kExactPrecision ? precision : kExactPrecision;
    length = ToChars(scratch, m, std::chars_format::hex, exact);
    body.trailingZeros = static_cast<std::size_t>(precision - exact);
  }
  SplitExponent(body, scratch, length, 'p');
  if (alternate) ForcePoint(body, scratch, length);
}

void Uppercase(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
  }
}

}  // namespace

void RenderFloat(double value, const Conversion& c, Body& body, char* scratch) {
  bool upper = c.conversion >= 'A' && c.conversion <= 'Z';
  char kind = upper ? static_cast<char>(c.conversion - 'A' + 'a') : c.conversion;
  SetSign(body, std::signbit(value), c);
  if (!std::isfinite(value)) {
    body.digits = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    body.digitsLength = 3;
    body.zeroPadAllowed = false;
    return;
  }
  double m = std::fabs(value);
  int precision = c.precision;
  switch (kind) {
    case 'f': RenderFixed(m, precision < 0 ? 6 : precision, c.alternate, body, scratch); break;
    case 'e': RenderScientific(m, precision < 0 ? 6 : precision, c.alternate, body, scratch); break;
    case 'g': RenderGeneral(m, precision, c.alternate, body, scratch); break;
    default:
      body.head[body.headLength++] = '0';
      body.head[body.headLength++] = upper ? 'X' : 'x';
      RenderHex(m, precision, c.alternate, body, scratch);
      break;
  }
  if (upper) {
    // Digits and suffix, when there is one, lie in the scratch buffer.
    Uppercase(scratch, body.digitsLength);
    if (body.suffixLength > 0) Uppercase(scratch + (body.suffix - body.digits), body.suffixLength);
  }
}

}  // namespace safe_format
