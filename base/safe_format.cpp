// The checked formatter: parses each conversion of a format, checks it
// against the value it gets, and renders it itself (generic/safe_format.h).
#include "base/safe_format.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

#include "base/safe_format_parts.h"

namespace safe_format {
namespace {

// The values and what the formatting found wrong with the format.
struct Run {
  const FormatArg* args;
  std::size_t count;
  std::size_t next = 0;
  const char* format;
  const char* fault = nullptr;  // first fault
  std::size_t faultAt = 0;
  const char* dropped = nullptr;  // first fault of a conversion that produced nothing
  std::size_t droppedAt = 0;

  const FormatArg* Take() { return next < count ? &args[next++] : nullptr; }
  void Fault(const char* what, const char* at) {
    if (fault != nullptr) return;
    fault = what;
    faultAt = static_cast<std::size_t>(at - format);
  }
  // A fault whose conversion produces nothing.
  void Drop(const char* what, const char* at) {
    Fault(what, at);
    if (dropped != nullptr) return;
    dropped = what;
    droppedAt = static_cast<std::size_t>(at - format);
  }
};

// Digits of a width or precision, saturating.
int ReadNumber(const char*& p, bool* overflow) {
  long long n = 0;
  while (*p >= '0' && *p <= '9') {
    n = n * 10 + (*p - '0');
    if (n > kMaxField) {
      n = kMaxField;
      *overflow = true;
    }
    ++p;
  }
  return static_cast<int>(n);
}

Length ReadLength(const char*& p) {
  switch (*p) {
    case 'h':
      if (p[1] == 'h') { p += 2; return Length::hh; }
      ++p; return Length::h;
    case 'l':
      if (p[1] == 'l') { p += 2; return Length::ll; }
      ++p; return Length::l;
    case 'j': ++p; return Length::j;
    case 'z': ++p; return Length::z;
    case 't': ++p; return Length::t;
    case 'L': ++p; return Length::L;
    default: return Length::None;
  }
}

bool IsIntegerConversion(char c) {
  switch (c) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': return true;
    default: return false;
  }
}
bool IsFloatConversion(char c) {
  switch (c) {
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': return true;
    default: return false;
  }
}

// A double truncated toward zero into [lo, hi]; NaN gives 0.
long long SaturateSigned(double d, long long lo, long long hi) {
  if (std::isnan(d)) return 0;
  double t = std::trunc(d);
  if (t <= static_cast<double>(lo)) return lo;
  if (t >= static_cast<double>(hi)) return hi;
  return static_cast<long long>(t);
}

template <typename S>
long long AsSigned(const FormatArg& a) {
  if (a.kind == FormatArgKind::Int) return static_cast<S>(a.i);
  return SaturateSigned(a.d, std::numeric_limits<S>::min(), std::numeric_limits<S>::max());
}

template <typename U>
unsigned long long AsUnsigned(const FormatArg& a) {
  if (a.kind == FormatArgKind::Int) return static_cast<U>(a.i);
  using S = std::make_signed_t<U>;
  if (std::isnan(a.d)) return 0;
  if (a.d < 0) return static_cast<U>(static_cast<S>(SaturateSigned(a.d, std::numeric_limits<S>::min(), 0)));
  double t = std::trunc(a.d);
  if (t >= static_cast<double>(std::numeric_limits<U>::max())) return std::numeric_limits<U>::max();
  return static_cast<U>(t);
}

long long SignedOf(const FormatArg& a, Length length) {
  switch (length) {
    case Length::hh: return AsSigned<signed char>(a);
    case Length::h: return AsSigned<short>(a);
    case Length::l: return AsSigned<long>(a);
    case Length::ll:
    case Length::L: return AsSigned<long long>(a);
    case Length::j: return AsSigned<intmax_t>(a);
    case Length::z: return AsSigned<std::make_signed_t<std::size_t>>(a);
    case Length::t: return AsSigned<ptrdiff_t>(a);
    default: return AsSigned<int>(a);
  }
}

unsigned long long UnsignedOf(const FormatArg& a, Length length) {
  switch (length) {
    case Length::hh: return AsUnsigned<unsigned char>(a);
    case Length::h: return AsUnsigned<unsigned short>(a);
    case Length::l: return AsUnsigned<unsigned long>(a);
    case Length::ll:
    case Length::L: return AsUnsigned<unsigned long long>(a);
    case Length::j: return AsUnsigned<uintmax_t>(a);
    case Length::z: return AsUnsigned<std::size_t>(a);
    case Length::t: return AsUnsigned<std::make_unsigned_t<ptrdiff_t>>(a);
    default: return AsUnsigned<unsigned>(a);
  }
}

// Flag, precision and length combinations that standard C leaves undefined.
// The output ignores what does not apply; the run is marked invalid.
void CheckCombination(Conversion& c, Run& run, const char* at) {
  char k = c.conversion;
  bool integer = IsIntegerConversion(k);
  bool floating = IsFloatConversion(k);
  if (c.alternate && !(floating || k == 'o' || k == 'x' || k == 'X')) {
    run.Fault("'#' does not apply", at);
    c.alternate = false;
  }
  if (c.zero && !(integer || floating)) {
    run.Fault("'0' does not apply", at);
    c.zero = false;
  }
  if (c.precision >= 0 && k == 'c') {
    run.Fault("precision does not apply", at);
    c.precision = -1;
  }
  if (c.length == Length::L && (k == 'a' || k == 'A')) {
    // A long double's hexadecimal form is normalised differently; the value
    // here is a double and is shown as one.
    run.Fault("long double hexadecimal conversion", at);
  }
  bool lengthOk = c.length == Length::None || (integer && c.length != Length::L) ||
                  (floating && (c.length == Length::l || c.length == Length::L));
  if (!lengthOk && !((k == 'c' || k == 's') && c.length == Length::l)) {
    run.Fault("length modifier does not apply", at);
  }
}

// Renders one conversion with its value; false when the value cannot serve.
bool Render(Writer& w, Conversion& c, const FormatArg& a, Run& run, const char* at) {
  char scratch[kFloatScratch];
  Body body;
  char k = c.conversion;
  if (IsIntegerConversion(k) || k == 'c') {
    if (a.kind == FormatArgKind::Text) return false;
    if (a.kind == FormatArgKind::Double) run.Fault("floating value for an integer conversion", at);
    if (k == 'c') {
      if (c.length == Length::l) return false;  // wide characters are not supported
      scratch[0] = static_cast<char>(static_cast<unsigned char>(AsSigned<int>(a)));
      body.digits = scratch;
      body.digitsLength = 1;
      body.zeroPadAllowed = false;
    } else if (k == 'd' || k == 'i') {
      RenderSigned(SignedOf(a, c.length), c, body, scratch);
    } else {
      RenderUnsigned(UnsignedOf(a, c.length), c, body, scratch);
    }
  } else if (IsFloatConversion(k)) {
    if (a.kind == FormatArgKind::Text) return false;
    double value = a.d;
    if (a.kind == FormatArgKind::Int) {
      run.Fault("integer value for a floating conversion", at);
      value = static_cast<double>(a.i);
    }
    RenderFloat(value, c, body, scratch);
  } else {  // 's'
    if (a.kind != FormatArgKind::Text || c.length == Length::l) return false;
    const char* text = a.s;
    if (text == nullptr) {
      run.Fault("null text", at);
      text = "(null)";
    }
    body.digits = text;
    body.digitsLength = c.precision >= 0 ? strnlen(text, static_cast<std::size_t>(c.precision)) : std::strlen(text);
    body.zeroPadAllowed = false;
  }
  WritePadded(w, c, body);
  return true;
}

// Takes a "*" value into `field`; false when it is missing or not an Int.
bool TakeStar(Run& run, long long* field) {
  const FormatArg* a = run.Take();
  if (a == nullptr || a->kind != FormatArgKind::Int) return false;
  *field = a->i;
  return true;
}

int ClampField(long long v, Run& run, const char* at) {
  if (v > kMaxField) {
    run.Fault("width or precision too large", at);
    return kMaxField;
  }
  return static_cast<int>(v);
}

// The flag characters of a conversion, from p on.
void ReadFlags(const char*& p, Conversion& c) {
  for (;; ++p) {
    if (*p == '-') c.left = true;
    else if (*p == '+') c.plus = true;
    else if (*p == ' ') c.space = true;
    else if (*p == '#') c.alternate = true;
    else if (*p == '0') c.zero = true;
    else break;
  }
}

// Formats the conversion starting at the '%' at p; returns where the text
// goes on.
const char* FormatOne(const char* p, Writer& w, Run& run) {
  const char* start = p++;
  Conversion c;
  ReadFlags(p, c);
  bool overflow = false;
  if (*p == '*') {
    c.widthStar = true;
    ++p;
  } else if (*p >= '0' && *p <= '9') {
    c.width = ReadNumber(p, &overflow);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      c.precisionStar = true;
      ++p;
    } else {
      c.precision = ReadNumber(p, &overflow);
    }
  }
  c.length = ReadLength(p);
  c.conversion = *p;
  if (overflow) run.Fault("width or precision too large", start);
  if (*p == '\0') {
    run.Drop("format ends inside a conversion", start);
    return p;
  }
  if (*p == '%') {
    if (p == start + 1) {
      w.Put('%');
      return p + 1;
    }
    // "%" with flags or a width before it: malformed; the second "%" begins
    // the next conversion (so "%3%1" drops both references).
    run.Drop("'%' with flags or width", start);
    return p;
  }
  if (!IsIntegerConversion(*p) && !IsFloatConversion(*p) && std::strchr("cspn", *p) == nullptr) {
    run.Drop("unknown conversion", start);
    return p;  // the character is kept as text
  }
  bool usable = true;
  if (c.widthStar) {
    long long v = 0;
    if (TakeStar(run, &v)) {
      if (v < 0) {
        c.left = true;
        v = v == LLONG_MIN ? LLONG_MAX : -v;
      }
      c.width = ClampField(v, run, start);
    } else {
      usable = false;
    }
  }
  if (c.precisionStar) {
    long long v = 0;
    if (TakeStar(run, &v)) c.precision = v < 0 ? -1 : ClampField(v, run, start);
    else usable = false;
  }
  const FormatArg* value = run.Take();
  if (c.conversion == 'n' || c.conversion == 'p') {
    run.Drop("%n and %p are not supported", start);
    return p + 1;
  }
  if (!usable) {
    run.Drop("'*' without an integer value", start);
    return p + 1;
  }
  if (value == nullptr) {
    run.Drop("conversion without a value", start);
    return p + 1;
  }
  CheckCombination(c, run, start);
  if (!Render(w, c, *value, run, start)) run.Drop("value of the wrong kind", start);
  return p + 1;
}

void Report(const Run& run) {
  if (run.fault == nullptr) return;
  char line[200];
  std::snprintf(line, sizeof line, "SafeFormat: %s at offset %zu of \"%.60s\"", run.fault, run.faultAt,
                run.format);
  FormatDebugLine(line);
}

int Format(char* out, std::size_t cap, const char* format, const FormatArg* args, std::size_t nargs,
           FormatStatus* status, bool report) {
  if (format == nullptr) format = "";
  if (args == nullptr) nargs = 0;
  Writer w(out, cap);
  Run run{args, nargs, 0, format};
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      const char* q = std::strchr(p, '%');
      std::size_t n = q != nullptr ? static_cast<std::size_t>(q - p) : std::strlen(p);
      w.Put(p, n);
      p += n;
      continue;
    }
    p = FormatOne(p, w, run);
  }
  w.Terminate();
  if (report) Report(run);
  if (status != nullptr) {
    status->valid = run.fault == nullptr;
    status->truncated = w.total() > w.written();
    status->needed = w.total();
  }
  return static_cast<int>(w.written());
}

// Flags, width, precision and length of a plain conversion at the '%' at
// p; false for anything FormatOne would treat otherwise ("*", an overflow,
// %%, an unknown or unsupported conversion, a fault of the combination).
bool ParsePlain(const char*& p, Conversion& c) {
  ++p;
  ReadFlags(p, c);
  bool overflow = false;
  if (*p >= '0' && *p <= '9') c.width = ReadNumber(p, &overflow);
  if (*p == '.') {
    ++p;
    if (*p == '*') return false;
    c.precision = ReadNumber(p, &overflow);
  }
  c.length = ReadLength(p);
  c.conversion = *p;
  if (overflow) return false;
  bool known = IsIntegerConversion(*p) || IsFloatConversion(*p) || *p == 'c' || *p == 's';
  if (!known || ((*p == 'c' || *p == 's') && c.length == Length::l)) return false;
  Run probe{nullptr, 0, 0, ""};
  CheckCombination(c, probe, "");
  ++p;
  return probe.fault == nullptr;
}

// Parses `format` into pieces; with a `most` of conversions, stops after
// that many (an empty last piece), *end receiving where the text goes on.
bool ParseInto(const char* format, ParsedFormat* parsed, std::size_t most = SIZE_MAX, std::size_t* end_at = nullptr) {
  const char* p = format;
  std::size_t literal = 0;
  for (;;) {
    if (parsed->pieces == kParsedFormatPieces) return false;
    if (parsed->conversions == most) {
      ParsedFormatPiece& last = parsed->piece[parsed->pieces++];
      last.literalStart = static_cast<uint16_t>(literal);
      last.literalLength = 0;
      *end_at = literal;
      return true;
    }
    const char* q = std::strchr(p, '%');
    const char* end = q != nullptr ? q : p + std::strlen(p);
    if (end - format > UINT16_MAX) return false;
    ParsedFormatPiece& piece = parsed->piece[parsed->pieces];
    piece.literalStart = static_cast<uint16_t>(literal);
    piece.literalLength = static_cast<uint16_t>(end - format - static_cast<std::ptrdiff_t>(literal));
    if (q == nullptr) {
      ++parsed->pieces;
      return true;
    }
    if (q[1] == '%') {
      // "%%": the literal run goes on with the second '%'.
      piece.literalLength = static_cast<uint16_t>(piece.literalLength + 1);
      ++parsed->pieces;
      p = q + 2;
      literal = static_cast<std::size_t>(p - format);
      continue;
    }
    if (parsed->conversions == kParsedFormatPieces - 1) return false;
    Conversion c;
    p = q;
    if (!ParsePlain(p, c)) return false;
    piece.hasConversion = true;
    piece.left = c.left;
    piece.plus = c.plus;
    piece.space = c.space;
    piece.alternate = c.alternate;
    piece.zero = c.zero;
    piece.width = c.width;
    piece.precision = c.precision;
    piece.length = static_cast<unsigned char>(c.length);
    piece.conversion = c.conversion;
    bool plain = !c.left && !c.plus && !c.space && !c.alternate && !c.zero && c.width < 0;
    piece.plainFixed = plain && (c.conversion == 'f' || c.conversion == 'F');
    piece.plainInt = plain && (c.conversion == 'd' || c.conversion == 'i') && c.precision < 0 &&
                     c.length == Length::None;
    ++parsed->pieces;
    ++parsed->conversions;
    literal = static_cast<std::size_t>(p - format);
  }
}

Conversion ConversionOf(const ParsedFormatPiece& piece) {
  Conversion c;
  c.left = piece.left;
  c.plus = piece.plus;
  c.space = piece.space;
  c.alternate = piece.alternate;
  c.zero = piece.zero;
  c.width = piece.width;
  c.precision = piece.precision;
  c.length = static_cast<Length>(piece.length);
  c.conversion = piece.conversion;
  return c;
}

// A plain %d of an int: its digits, with a minus when negative, in out (16
// bytes). Returns the length.
std::size_t PlainInt(int value, char* out) {
  char digits[12];
  char* end = digits + sizeof digits;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char* p = DecimalDigitsBefore(end, magnitude);
  std::size_t n = 0;
  if (value < 0) out[n++] = '-';
  CopyShort(out + n, p, static_cast<std::size_t>(end - p));
  return n + static_cast<std::size_t>(end - p);
}

// True when each conversion gets a value of its own kind (a text that is not null for %s).
bool ValuesSuit(const ParsedFormat& format, const FormatArg* args, std::size_t nargs) {
  if (args == nullptr || nargs < format.conversions) return false;
  std::size_t k = 0;
  for (std::size_t i = 0; i < format.pieces; ++i) {
    const ParsedFormatPiece& piece = format.piece[i];
    if (!piece.hasConversion) continue;
    const FormatArg& a = args[k++];
    char conversion = piece.conversion;
    if (IsFloatConversion(conversion)) {
      if (a.kind != FormatArgKind::Double) return false;
    } else if (conversion == 's') {
      if (a.kind != FormatArgKind::Text || a.s == nullptr) return false;
    } else if (a.kind != FormatArgKind::Int) {
      return false;
    }
  }
  return true;
}

// Longest text of a plain conversion written straight: "-2147483648", or a
// sign, 13 digits below 2^40, the point and 6 decimals.
constexpr std::size_t kMostPlainText = 21;

void MarkPlainOnly(ParsedFormat* parsed) {
  parsed->plainOnly = parsed->usable;
  parsed->literalTotal = 0;
  for (std::size_t i = 0; i < parsed->pieces; ++i) {
    const ParsedFormatPiece& piece = parsed->piece[i];
    parsed->literalTotal += piece.literalLength;
    if (piece.hasConversion && !piece.plainInt && !(piece.plainFixed && piece.precision <= 6)) {
      parsed->plainOnly = false;
    }
  }
}

// A plain-only format into an output that has room for all of it, each
// value checked for its kind as it comes. -1 when a value is missing or of
// another kind, or a number does not take the short way: the caller then
// formats the general way, which gives these bytes wherever this succeeds.
int FormatPlain(char* out, const ParsedFormat& format, const FormatArg* args, std::size_t nargs) {
  if (args == nullptr || nargs < format.conversions) return -1;
  char* p = out;
  std::size_t k = 0;
  for (std::size_t i = 0; i < format.pieces; ++i) {
    const ParsedFormatPiece& piece = format.piece[i];
    CopyBytes(p, format.text + piece.literalStart, piece.literalLength);
    p += piece.literalLength;
    if (!piece.hasConversion) continue;
    const FormatArg& value = args[k++];
    if (piece.plainInt) {
      if (value.kind != FormatArgKind::Int) return -1;
      p += PlainInt(static_cast<int>(value.i), p);
      continue;
    }
    if (value.kind != FormatArgKind::Double) return -1;
    std::size_t n = RenderPlainFixed(value.d, piece.precision < 0 ? 6 : piece.precision, p);
    if (n == 0) return -1;
    p += n;
  }
  *p = '\0';
  return static_cast<int>(p - out);
}

}  // namespace
}  // namespace safe_format

bool ParseFormat(const char* format, ParsedFormat* parsed) {
  *parsed = ParsedFormat{};
  parsed->text = format;
  if (format == nullptr) return false;
  parsed->usable = safe_format::ParseInto(format, parsed);
  safe_format::MarkPlainOnly(parsed);
  return parsed->usable;
}

bool ParseFormatHead(const char* format, std::size_t conversions, ParsedFormat* parsed, std::size_t* length) {
  *parsed = ParsedFormat{};
  parsed->text = format;
  *length = 0;
  if (format == nullptr || conversions >= kParsedFormatPieces) return false;
  parsed->usable = safe_format::ParseInto(format, parsed, conversions, length);
  // Fewer conversions than asked for: the whole text was parsed.
  if (parsed->usable && parsed->conversions != conversions) parsed->usable = false;
  safe_format::MarkPlainOnly(parsed);
  return parsed->usable;
}

bool FormatValuesSuit(const ParsedFormat& format, const FormatArg* args, std::size_t nargs) {
  return format.usable && safe_format::ValuesSuit(format, args, nargs);
}

int SafeFormatQuietly(char* out, std::size_t cap, const char* format, const FormatArg* args, std::size_t nargs,
                      FormatStatus* status) {
  return safe_format::Format(out, cap, format, args, nargs, status, false);
}

int SafeFormat(char* out, std::size_t cap, const ParsedFormat& format, const FormatArg* args, std::size_t nargs,
               FormatStatus* status) {
  using namespace safe_format;
  if (format.plainOnly && out != nullptr && cap > format.literalTotal + format.conversions * kMostPlainText) {
    int n = FormatPlain(out, format, args, nargs);
    if (n >= 0) {
      if (status != nullptr) *status = FormatStatus{true, false, static_cast<std::size_t>(n)};
      return n;
    }
  }
  if (!format.usable || !ValuesSuit(format, args, nargs)) {
    return Format(out, cap, format.text, args, nargs, status, true);
  }
  Writer w(out, cap);
  Run run{args, nargs, 0, format.text};
  for (std::size_t i = 0; i < format.pieces; ++i) {
    const ParsedFormatPiece& piece = format.piece[i];
    w.Put(format.text + piece.literalStart, piece.literalLength);
    if (!piece.hasConversion) continue;
    const FormatArg& value = *run.Take();
    if (piece.plainInt) {
      char text[16];
      w.PutShort(text, PlainInt(static_cast<int>(value.i), text));
      continue;
    }
    if (piece.plainFixed) {
      char text[32];
      std::size_t n = RenderPlainFixed(value.d, piece.precision < 0 ? 6 : piece.precision, text);
      if (n > 0) {
        w.Put(text, n);
        continue;
      }
    }
    Conversion c = ConversionOf(piece);
    Render(w, c, value, run, format.text);
  }
  w.Terminate();
  if (status != nullptr) {
    status->valid = true;
    status->truncated = w.total() > w.written();
    status->needed = w.total();
  }
  return static_cast<int>(w.written());
}

int SafeFormat(char* out, std::size_t cap, const char* format, const FormatArg* args, std::size_t nargs,
               FormatStatus* status) {
  return safe_format::Format(out, cap, format, args, nargs, status, true);
}

int SafeFormat(char* out, std::size_t cap, const char* format, std::initializer_list<FormatArg> args,
               FormatStatus* status) {
  return safe_format::Format(out, cap, format, args.begin(), args.size(), status, true);
}

FormatFault FindFormatFault(const char* format, const FormatArg* args, std::size_t nargs) {
  using namespace safe_format;
  if (format == nullptr) format = "";
  if (args == nullptr) nargs = 0;
  Writer w(nullptr, 0);
  Run run{args, nargs, 0, format};
  const char* p = format;
  while (*p != '\0') {
    const char* q = std::strchr(p, '%');
    if (q == nullptr) break;
    p = FormatOne(q, w, run);
  }
  FormatFault f;
  if (run.dropped != nullptr) {
    f.what = run.dropped;
    f.offset = run.droppedAt;
    f.dropsOutput = true;
  } else if (run.fault != nullptr) {
    f.what = run.fault;
    f.offset = run.faultAt;
  }
  return f;
}

bool IsFormatValid(const char* format, const FormatArg* args, std::size_t nargs) {
  FormatStatus status;
  safe_format::Format(nullptr, 0, format, args, nargs, &status, false);
  return status.valid;
}
