// The bytes of a DXF design as a std::istream for dxflib, one line at a
// time, checked on the way: group codes are integers, lines are at most
// 4096 characters, no NUL bytes, and the file ends with its EOF group. A
// fault ends the stream there, with the line and the reason kept.
// dxflib reads lines of at most kParserLine characters (a longer one makes
// it loop for ever): a longer text value is cut to that length, a longer
// number is refused. The counts dxflib allocates for before the items come
// (polyline vertices, spline knots and points, leader vertices) are held
// to what the rest of the file can hold.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

#include "pipeline/formats/source_bytes.h"

class DxfLineBuffer : public std::streambuf {
 public:
  static constexpr std::size_t kMaxLine = 4096;
  static constexpr std::size_t kParserLine = 1023;
  // The most items a count group may announce.
  static constexpr long long kMaxCount = 1LL << 23;

  explicit DxfLineBuffer(SourceBytes* bytes) : bytes_(bytes) {}

  // The next line, checked, with its line end ("\n"); null at the end of
  // the drawing (its EOF group) or at a fault. For a reader of our own;
  // dxflib reads through the stream.
  const std::string* NextLine();

  // Empty while the lines are sound; else "<line>: <reason>".
  const std::string& fault() const { return fault_; }
  // Checks, at the end, that the file was a DXF that ended with EOF.
  bool CheckEnd();
  long line() const { return line_; }
  // The header's $INSUNITS code read so far; -1 when none. (dxflib passes
  // on a header variable only when another follows it.)
  int insunits() const { return insunits_; }
  // The line where the entity before the current one started.
  long entity_line() const { return previous_zero_line_; }
  // The number of the last value line read, when its group is one of real
  // numbers (the checks read it already).
  double real_value() const { return real_; }
  // The number of the last group code line read.
  int code() const { return code_number_; }
  // The entities with a count group.
  enum class Counts { None, LwPolyline, Spline, Leader };

 protected:
  int_type underflow() override;

 private:
  bool ReadLine();
  bool Fault(const std::string& reason);
  bool CheckValue(std::string_view value);
  bool CheckCount(const std::string& value);

  SourceBytes* bytes_;
  std::string text_;
  long line_ = 0;
  bool code_line_ = true;      // the next line is a group code
  bool after_zero_ = false;    // the value line after group code 0
  bool first_group_ = true;
  bool seen_eof_ = false;
  long zero_line_ = 0, previous_zero_line_ = 0;
  std::string code_;            // the last group code
  int code_number_ = 0;         // and its number
  Counts counts_ = Counts::None;  // of the entity the groups belong to
  double real_ = 0;
  std::string entity_;          // the value of the last group 0
  bool in_insunits_ = false;    // after the header variable $INSUNITS
  int insunits_ = -1;
  std::string fault_;
};
