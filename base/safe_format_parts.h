// Internals of the checked formatter (generic/safe_format.h): the parsed form
// of one conversion, the bounded writer, and the renderers of the bodies.
#pragma once

#include <cstddef>
#include <cstring>

namespace safe_format {

// Widths and precisions saturate here (C printf fails beyond INT_MAX).
inline constexpr int kMaxField = 0x7fffffef;

enum class Length : unsigned char { None, hh, h, l, ll, j, z, t, L };

// One conversion as parsed from the format.
struct Conversion {
  bool left = false;       // '-'
  bool plus = false;       // '+'
  bool space = false;      // ' '
  bool alternate = false;  // '#'
  bool zero = false;       // '0'
  int width = -1;          // -1: none; at most kMaxField
  int precision = -1;      // -1: none
  bool widthStar = false;
  bool precisionStar = false;
  Length length = Length::None;
  char conversion = 0;
};

// Copies n bytes (at most 16) between buffers that do not overlap, with
// two fixed-size moves that may overlap each other rather than a call: the
// few bytes of a literal run or a number.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Writes the decimal digits of v so that they end at `end`; returns where
// they begin (one digit for 0). Two digits a step, from a table.
char* DecimalDigitsBefore(char* end, unsigned long long v);

// Copies n bytes between buffers that do not overlap.
inline void CopyBytes(char* to, const char* from, std::size_t n) {
  if (n <= 16) {
    CopyShort(to, from, n);
  } else {
    std::memcpy(to, from, n);
  }
}

// Writes into a fixed buffer, counting everything, storing what fits.
class Writer {
 public:
  Writer(char* out, std::size_t cap)
      : out_(out), limit_(out == nullptr || cap == 0 ? 0 : cap - 1), terminate_(out != nullptr && cap > 0) {}
  void Put(char c) {
    if (written_ < limit_) out_[written_++] = c;
    ++total_;
  }
  void Put(const char* text, std::size_t length) {
    std::size_t n = length < room() ? length : room();
    CopyBytes(out_ + written_, text, n);
    written_ += n;
    total_ += length;
  }
  // Put for a text of at most 16 characters.
  void PutShort(const char* text, std::size_t length) {
    std::size_t n = length < room() ? length : room();
    CopyShort(out_ + written_, text, n);
    written_ += n;
    total_ += length;
  }
  void Repeat(char c, std::size_t count) {
    std::size_t n = count < room() ? count : room();
    if (n > 0) std::memset(out_ + written_, c, n);
    written_ += n;
    total_ += count;
  }
  std::size_t written() const { return written_; }
  std::size_t total() const { return total_; }
  std::size_t room() const { return limit_ - written_; }
  void Terminate() {
    if (out_ != nullptr && terminate_) out_[written_] = '\0';
  }

 private:
  char* out_;
  std::size_t limit_;
  bool terminate_;
  std::size_t written_ = 0;
  std::size_t total_ = 0;
};

// A rendered conversion before padding: sign and prefix, zeros that belong
// to the number, digits, more zeros, and a suffix (the exponent).
struct Body {
  char head[3] = {};          // sign and/or "0x"
  std::size_t headLength = 0;
  std::size_t leadingZeros = 0;  // integer precision zeros
  const char* digits = "";
  std::size_t digitsLength = 0;
  std::size_t trailingZeros = 0;  // precision beyond what was rendered exactly
  const char* suffix = "";
  std::size_t suffixLength = 0;
  bool zeroPadAllowed = true;    // false for inf/nan, texts, characters
  std::size_t Length() const {
    return headLength + leadingZeros + digitsLength + trailingZeros + suffixLength;
  }
};

// Writes the body padded to the conversion's width (spaces, or zeros after
// the head when the '0' flag applies).
void WritePadded(Writer& writer, const Conversion& c, const Body& body);

// Integer conversions d i u o x X of a value already converted to the type
// of the length modifier (signed as signed, unsigned as unsigned).
// `scratch` must hold 32 bytes.
void RenderSigned(long long value, const Conversion& c, Body& body, char* scratch);
void RenderUnsigned(unsigned long long value, const Conversion& c, Body& body, char* scratch);

// A %f (or %F) with no flags and no width of a value that the short way
// renders (see RenderFixed): its text, sign included, in out (32 bytes).
// Returns the length; 0 when it does not apply and Render must be used.
std::size_t RenderPlainFixed(double value, int precision, char* out);

// Floating conversions f F e E g G a A. `scratch` must hold kFloatScratch bytes.
inline constexpr std::size_t kFloatScratch = 1600;
void RenderFloat(double value, const Conversion& c, Body& body, char* scratch);

}  // namespace safe_format
