// Internals of the checked scanner (generic/safe_scan.h): one conversion as
// parsed from the format, the input being read, and the scanning of one
// conversion into its target.
#pragma once

#include <cstddef>

#include "generic/safe_scan.h"

namespace safe_scan {

// Widths saturate here; no input is that long.
inline constexpr int kMaxWidth = 0x7fffffff / 16;

struct ScanSpec {
  bool suppress = false;   // '*'
  int width = -1;          // -1: none
  bool long_size = false;  // 'l'
  char conversion = 0;
  bool set[256] = {};      // %[: the characters it takes
};

enum class ValueType { Integer, Float, Double, Chars, Text };

// Parses the conversion after its "%" at p. Returns the character after it;
// *fault is null for an accepted conversion, else what is wrong with it.
const char* ParseSpec(const char* p, ScanSpec* spec, const char** fault);

// The type of value a conversion stores.
ValueType TypeOf(const ScanSpec& spec);

inline bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The input text, read from the left.
class Input {
 public:
  explicit Input(const char* text) : p_(text) {}
  char Peek() const { return *p_; }
  bool AtEnd() const { return *p_ == '\0'; }
  void Advance() {
    if (*p_ != '\0') ++p_;
  }
  void SkipSpace() {
    while (IsScanSpace(*p_)) ++p_;
  }
  // Consumes c when it is next.
  bool Take(char c) {
    if (*p_ == '\0' || *p_ != c) return false;
    ++p_;
    return true;
  }
  const char* position() const { return p_; }
  void Reset(const char* position) { p_ = position; }

 private:
  const char* p_;
};

// Scans one conversion (target null: suppressed). False at a matching or
// input failure (nothing is stored then).
bool ScanOne(Input& in, const ScanSpec& spec, ScanTarget* target);

}  // namespace safe_scan
