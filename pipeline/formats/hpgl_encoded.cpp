// PE, the encoded polyline of HP-GL/2: numbers in base 64 (8-bit mode,
// digits 63-126 and a last digit 191-254) or base 32 (7-bit mode, digits
// 63-94 and a last digit 95-126), lowest digit first, the sign in the
// lowest bit; flags between them. The instruction ends only at ';' (its
// digits are letters too), at an escape or at the end of the file.
#include <cmath>
#include <cstdio>

#include "pipeline/formats/hpgl_reader.h"

namespace {

constexpr int kMaxEncodedDigits = 8;  // 64^8: far beyond any design
constexpr int kMaxFractionBits = 26;

bool IsEncodedBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Reads the number whose first digit is `first`.
bool HpglReader::ReadEncodedValue(int first, double* value) {
  const int base = seven_bit_ ? 32 : 64;
  const int last = seven_bit_ ? 95 : 191;  // the first last-digit byte
  double magnitude = 0, weight = 1;
  int c = first;
  for (int digits = 1;; ++digits) {
    if (c >= last && c < last + base) {
      magnitude += (c - last) * weight;
      break;
    }
    if (c < 63 || c >= 63 + base) {
      char text[40];
      std::snprintf(text, sizeof text, "byte 0x%02x in a number of PE", c & 0xff);
      return Fail(c < 0 ? std::string("PE ends inside a number") : std::string(text));
    }
    magnitude += (c - 63) * weight;
    weight *= base;
    if (digits == kMaxEncodedDigits) return Fail("a number of PE has more than 8 digits");
    c = Get();
  }
  // The sign is the lowest bit: 2n for n >= 0, 2|n| + 1 below.
  const double half = std::floor(magnitude / 2);
  *value = magnitude - 2 * half == 1 ? -half : half;
  return true;
}

// One pair, ready: a line with the pen down (a move after '<'), relative to
// the point before unless '=' came first.
bool HpglReader::EncodedPair() {
  double x = pair_[0] / fraction_, y = pair_[1] / fraction_;
  ToCm(&x, &y, !next_absolute_);
  if (!next_absolute_) {
    x += x_;
    y += y_;
  }
  pen_down_ = !next_up_;
  next_up_ = next_absolute_ = false;
  pair_count_ = 0;
  return GoTo(pen_down_, x, y);
}

// Reads flags and numbers until something is queued or the instruction ends.
bool HpglReader::ReadEncoded() {
  pending_count_ = pending_next_ = 0;
  while (pending_count_ == 0) {
    int c = Peek();
    if (c < 0 || c == ';' || c == 0x1b) {
      if (c == ';') Get();
      if (c < 0 && !bytes_.error().empty()) return Fail(bytes_.error());
      if (pair_count_ != 0 || next_up_ || next_absolute_) return Fail("PE ends inside a pair of coordinates");
      in_encoded_ = false;
      return true;
    }
    Get();
    if (IsEncodedBlank(c)) continue;
    double value = 0;
    if (c == '7') {
      seven_bit_ = true;
    } else if (c == '<') {
      next_up_ = true;
    } else if (c == '=') {
      next_absolute_ = true;
    } else if (c == '>' || c == ':') {
      if (pair_count_ != 0) return Fail("a flag of PE inside a pair of coordinates");
      if (!ReadEncodedValue(Get(), &value)) return false;
      if (c == '>') {
        if (value < 0 || value > kMaxFractionBits) return Fail("PE: fractional bits from 0 to 26");
        fraction_ = std::ldexp(1.0, static_cast<int>(value));
      } else {
        if (value < 0 || value > 2147483647.0) return Fail("PE needs a pen number");
        DesignCommand& pen = pending_[pending_count_++];
        pen = DesignCommand{};
        pen.op = DesignOp::Pen;
        pen.number = static_cast<int>(value);
      }
    } else {
      if (!ReadEncodedValue(c, &value)) return false;
      pair_[pair_count_++] = value;
      if (pair_count_ == 2 && !EncodedPair()) return false;
    }
  }
  return true;
}
