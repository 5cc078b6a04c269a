// The checked scanf-compatible scanner, sibling of the checked formatter
// (generic/safe_format.h). Scan formats that come from outside (the response
// formats of a device ini's [Interrogation] entries) are applied here and
// never reach the C library's scanf family.
//
// Accepted: literal characters (matched exactly), white space (matches any
// run of white space, also none), "%%", and the conversions d i u o x X
// (optionally with "l"), f e g E G (optionally with "l"), s, c and [set]
// ("[^...]", "]" first in the set, ranges "a-z"), each with an optional "*"
// (scan, assign nothing) and a width. Numbers follow C: leading white space
// skipped (not for c and [), an optional sign, "0x" for x and i, a leading
// 0 for octal i; a width counts every character taken. Integers beyond the
// 32-bit range saturate; floating numbers are decimal (no inf, nan or hex).
//
// Every assigning conversion fills the next target. The format is checked
// before anything is written; it is refused (nothing written, `refused`
// set) for %n, %p, a length other than "l", an unknown or unterminated
// conversion, more assigning conversions than targets, or a conversion
// whose target cannot take its type. Texts never pass a target's capacity:
// a %s or %[ without a width, or wider than the target, is bounded to
// capacity - 1 characters and a terminator; %c (width 1 by default) to the
// capacity.
#pragma once

#include <cstddef>
#include <cstdint>

// What a target can take.
enum class ScanTargetKind : unsigned char {
  Int32,   // d i u o x X (with or without "l"): a 32-bit integer
  Buffer,  // any conversion: an integer as int32, %f as float, %lf as
           // double, a text bounded to the capacity
};

struct ScanTarget {
  ScanTargetKind kind = ScanTargetKind::Int32;
  void* address = nullptr;
  std::size_t capacity = 0;  // bytes at address
  static ScanTarget Int(int32_t* value) { return {ScanTargetKind::Int32, value, sizeof *value}; }
  static ScanTarget Bytes(void* buffer, std::size_t capacity) { return {ScanTargetKind::Buffer, buffer, capacity}; }
};

struct ScanStatus {
  bool refused = false;        // the format was refused: nothing was scanned
  const char* fault = nullptr;  // why (a short text), null when accepted
  std::size_t offset = 0;      // where the refused conversion begins in the format
  std::size_t consumed = 0;    // input characters the scan took
};

// Scans input (null counts as "") with format against the targets. Returns
// the number of targets assigned (0 also when the input ends before the
// first conversion, where C would give EOF), 0 for a refused format.
int SafeScan(const char* input, const char* format, ScanTarget* targets, std::size_t ntargets,
             ScanStatus* status = nullptr);

// Checks a format against targets without scanning: true when SafeScan
// would accept it; *status says why not.
bool CheckScanFormat(const char* format, const ScanTarget* targets, std::size_t ntargets,
                     ScanStatus* status = nullptr);
