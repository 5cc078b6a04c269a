// The project's checked printf-compatible formatter. Formats that come from
// outside (device ini templates, translated texts) are expanded here and never
// reach the C library's printf family.
//
// For every format that standard C printf accepts with the given values, the
// bytes are exactly those of C printf (flags "-+ #0", width, precision, "*"
// from an Int value, length modifiers hh h l ll j z t L, conversions
// d i u o x X c s f F e E g G a A and %%). Anything else has a defined result
// and writes one debug line:
//   - a conversion with no value left, %n, %p, a wide %lc/%ls, or a value of a
//     kind the conversion cannot take (text for a number, number for %s)
//     produces nothing; it uses up its value when there is one;
//   - a number of the other kind is converted: a Double for an integer
//     conversion is truncated toward zero (saturated, NaN gives 0), an Int for
//     a floating conversion becomes a double;
//   - a malformed conversion (unknown conversion character, a "%" after
//     flags or width, or the format ends inside it) produces nothing and uses
//     no value; the character that ended it is kept as plain text, and a "%"
//     there begins the next conversion.
// Output is cut to the capacity and always terminated. Nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

enum class FormatArgKind : unsigned char { Int, Double, Text };

// One value for a conversion.
struct FormatArg {
  FormatArgKind kind;
  union {
    long long i;
    double d;
    const char* s;  // null prints "(null)"
  };
  static FormatArg Int(long long value) { FormatArg a; a.kind = FormatArgKind::Int; a.i = value; return a; }
  static FormatArg Double(double value) { FormatArg a; a.kind = FormatArgKind::Double; a.d = value; return a; }
  static FormatArg Text(const char* value) { FormatArg a; a.kind = FormatArgKind::Text; a.s = value; return a; }
};

// A small fixed list of values built in place: FormatArgs<4> a; a.Int(1).Double(2.5);
// Values beyond N are dropped (and then count as missing for the format).
template <std::size_t N>
class FormatArgs {
 public:
  FormatArgs& Int(long long value) { return Add(FormatArg::Int(value)); }
  FormatArgs& Double(double value) { return Add(FormatArg::Double(value)); }
  FormatArgs& Text(const char* value) { return Add(FormatArg::Text(value)); }
  FormatArgs& Add(const FormatArg& arg) {
    if (count_ < N) items_[count_++] = arg;
    return *this;
  }
  const FormatArg* data() const { return items_; }
  std::size_t size() const { return count_; }

 private:
  FormatArg items_[N == 0 ? 1 : N] = {};
  std::size_t count_ = 0;
};

// What a formatting did.
struct FormatStatus {
  bool valid = true;        // the format was valid C for these values (no fault above)
  bool truncated = false;   // the output was cut to the capacity
  std::size_t needed = 0;   // characters the whole expansion has (without the terminator)
};

// Expands `format` with `args` into out (cap bytes, cap-1 characters and a
// terminator; nothing is written when cap is 0). A null format counts as "".
// Returns the number of characters written.
int SafeFormat(char* out, std::size_t cap, const char* format, const FormatArg* args, std::size_t nargs,
               FormatStatus* status = nullptr);
int SafeFormat(char* out, std::size_t cap, const char* format, std::initializer_list<FormatArg> args,
               FormatStatus* status = nullptr);
template <std::size_t N>
int SafeFormat(char* out, std::size_t cap, const char* format, const FormatArgs<N>& args,
               FormatStatus* status = nullptr) {
  return SafeFormat(out, cap, format, args.data(), args.size(), status);
}

// A format parsed once, for expanding it many times: its literal runs and
// conversions. Only plain formats get a parsed form (no "*", %n or %p, and
// nothing the checked formatter would report); the text is kept by the
// caller and must outlive the parsed form.
struct ParsedFormatPiece {
  uint16_t literalStart = 0;   // literal text before the conversion
  uint16_t literalLength = 0;
  bool hasConversion = false;  // false for the last run of text
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = -1;
  int precision = -1;
  unsigned char length = 0;
  char conversion = 0;
  bool plainFixed = false;  // %f or %F without flags or width: rendered the short way when it can
  bool plainInt = false;    // %d or %i without flags, width, precision or length
};
inline constexpr std::size_t kParsedFormatPieces = 17;  // 16 conversions and the text after them
struct ParsedFormat {
  const char* text = nullptr;
  bool usable = false;  // false: expanded from the text each time
  std::size_t pieces = 0;
  std::size_t conversions = 0;
  ParsedFormatPiece piece[kParsedFormatPieces];
  // Every conversion a plain %d or a plain %f of at most 6 decimals: such a
  // format is written straight, when the output has room for literalTotal
  // characters and the longest text of each conversion.
  bool plainOnly = false;
  std::size_t literalTotal = 0;
};

// Parses `format` (kept by the caller) into `parsed`. Returns parsed->usable.
bool ParseFormat(const char* format, ParsedFormat* parsed);

// Parses the text of `format` up to the end of its first `conversions`
// conversions (each plain, as ParseFormat takes them); *length receives
// where the text after them begins. Returns parsed->usable: false when one
// of them is not plain or the format has fewer.
bool ParseFormatHead(const char* format, std::size_t conversions, ParsedFormat* parsed, std::size_t* length);

// True when `format` is usable and every conversion gets a value of its own
// kind: the parsed expansion is then exactly that of the text.
bool FormatValuesSuit(const ParsedFormat& format, const FormatArg* args, std::size_t nargs);

// SafeFormat without the debug line: the same bytes and status.
int SafeFormatQuietly(char* out, std::size_t cap, const char* format, const FormatArg* args, std::size_t nargs,
                      FormatStatus* status = nullptr);

// Expands a parsed format as SafeFormat expands its text (the same bytes,
// status and debug lines); values that do not suit it as parsed (missing,
// or of another kind) take the text's way.
int SafeFormat(char* out, std::size_t cap, const ParsedFormat& format, const FormatArg* args, std::size_t nargs,
               FormatStatus* status = nullptr);

// True when standard C printf accepts `format` with exactly these values (every
// conversion has a value of its kind; extra values are allowed, as in C).
bool IsFormatValid(const char* format, const FormatArg* args, std::size_t nargs);

// What the checked formatter finds wrong with a format for given values.
struct FormatFault {
  const char* what = nullptr;  // null: standard C printf accepts it; else the fault, as the debug line names it
  std::size_t offset = 0;      // where the faulty conversion begins in the format
  bool dropsOutput = false;    // the conversion produces nothing (rather than a converted value)
};

// The fault of `format` with these values, without formatting or a debug
// line: the first conversion that produces nothing when there is one, else
// the first fault of any kind.
FormatFault FindFormatFault(const char* format, const FormatArg* args, std::size_t nargs);

// Writes one line to the library's debug log (ReportMessage type 0: framed
// "<<< text >>>", stderr when the environment sets TESOUT_DEBUG=1).
void FormatDebugLine(const char* text);
