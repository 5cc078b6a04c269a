// The checked formatter: byte-equal to C printf for valid formats, defined
// and bounded for everything else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "base/safe_format.h"
#include "support/format_reference.h"

// Counts C++ heap allocations of the whole test program, so a test can show
// that the expansion path makes none.
namespace {
long g_allocations = 0;
}
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using A = FormatArg;

std::string Format(const char* format, std::vector<FormatArg> args, std::size_t cap = 1040,
                   FormatStatus* status = nullptr) {
  std::vector<char> out(cap + 16, '\x7f');
  int n = SafeFormat(out.data(), cap, format, args.data(), args.size(), status);
  EXPECT_EQ(out[static_cast<std::size_t>(n)], '\0');
  EXPECT_EQ(out[cap], '\x7f') << "wrote past the capacity";
  return std::string(out.data(), static_cast<std::size_t>(n));
}

struct ValidCase {
  const char* format;
  std::vector<FormatArg> args;
};

TEST(FormatSafe, ValidFormatsMatchCPrintf) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ValidCase cases[] = {
      {"PD%.0lf,%.0lf;", {A::Double(1500), A::Double(-20)}},
      {"%.3lf", {A::Double(2.54)}},
      {"%d|%i|%u|%x|%X|%o|%c|%%", {A::Int(-42), A::Int(42), A::Int(-1), A::Int(255), A::Int(255), A::Int(8), A::Int('Z')}},
      {"[%5d][%-5d][%05d][%+d][% d][%+05d]", {A::Int(42), A::Int(42), A::Int(-42), A::Int(0), A::Int(7), A::Int(3)}},
      {"[%.0d][%.3d][%8.3d][%-8.3x][%#x][%#X][%#o][%#.0o][%#o]", {A::Int(0), A::Int(5), A::Int(-5), A::Int(255), A::Int(255), A::Int(0), A::Int(8), A::Int(0), A::Int(0)}},
      {"[%hhd][%hd][%hhu][%hu][%ld][%lld][%lu][%llx][%jd][%zu][%td]", {A::Int(300), A::Int(70000), A::Int(-1), A::Int(-1), A::Int(-5000000000LL), A::Int(-9), A::Int(-1), A::Int(-1), A::Int(123), A::Int(7), A::Int(-3)}},
      {"[%d][%d]", {A::Int(std::numeric_limits<int>::min()), A::Int(std::numeric_limits<int>::max())}},
      {"[%lld][%llu]", {A::Int(std::numeric_limits<long long>::min()), A::Int(std::numeric_limits<long long>::min())}},
      {"[%f][%e][%g][%E][%G][%F]", {A::Double(3.14159), A::Double(31415.9), A::Double(0.0001), A::Double(1e-5), A::Double(1e20), A::Double(2.5)}},
      {"[%.0f][%.0f][%.0f][%.1f][%.2f]", {A::Double(0.5), A::Double(1.5), A::Double(2.5), A::Double(0.05), A::Double(1.005)}},
      {"[%10.3f][%-10.3f][%010.3f][%+.2e][% .3g][%#.0f][%#.0e][%#g][%#.3g]", {A::Double(-3.14159), A::Double(2), A::Double(-2.5), A::Double(12345), A::Double(0.5), A::Double(3), A::Double(3), A::Double(1), A::Double(100)}},
      {"[%g][%g][%g][%.10g][%.0g][%#.0g][%g]", {A::Double(100000), A::Double(1000000), A::Double(1e-4), A::Double(1.0 / 3), A::Double(0.5), A::Double(0.5), A::Double(-0.0)}},
      {"[%f][%F][%e][%010f][%-6f][%+f]", {A::Double(nan), A::Double(-inf), A::Double(inf), A::Double(inf), A::Double(nan), A::Double(inf)}},
      {"[%a][%A][%.2a][%#a][%010a][%.0a][%a]", {A::Double(3), A::Double(-0.1), A::Double(1.0 / 3), A::Double(1), A::Double(1), A::Double(1.96875), A::Double(5e-324)}},
      {"[%Lf][%lf][%le][%lg]", {A::Double(1.25), A::Double(2.5), A::Double(3.5), A::Double(4.5)}},
      {"[%.300f]", {A::Double(1e-300)}},
      {"[%.20e][%.17g][%.40f]", {A::Double(0.1), A::Double(0.1), A::Double(1e22)}},
      {"[%f]", {A::Double(1.7976931348623157e308)}},
      {"[%s][%10s][%-10s][%.2s][%5.1s]", {A::Text("abc"), A::Text("abc"), A::Text("abc"), A::Text("abc"), A::Text("abc")}},
      {"[%*d][%-*d][%*d][%.*f][%*.*e][%.*d]", {A::Int(6), A::Int(42), A::Int(6), A::Int(42), A::Int(-6), A::Int(42), A::Int(2), A::Double(3.14159), A::Int(12), A::Int(3), A::Double(1234.5), A::Int(-1), A::Int(7)}},
      {"no conversions at all", {}},
      {"%d extra values are fine", {A::Int(1), A::Int(2), A::Double(3)}},
      {"N%d ", {A::Int(10)}},
      {"%5.1f%%", {A::Double(99.44)}},
  };
  for (const ValidCase& c : cases) {
    ASSERT_TRUE(IsFormatValid(c.format, c.args.data(), c.args.size())) << c.format;
    std::string expected = ReferenceFormat(c.format, c.args.data(), c.args.size());
    FormatStatus status;
    EXPECT_EQ(Format(c.format, c.args, 4000, &status), expected) << c.format;
    EXPECT_TRUE(status.valid) << c.format;
    EXPECT_EQ(status.needed, expected.size()) << c.format;
    // Cut to a small capacity: the prefix C's snprintf gives.
    for (std::size_t cap : {1u, 2u, 7u, 20u}) {
      EXPECT_EQ(Format(c.format, c.args, cap), expected.substr(0, cap - 1)) << c.format << " cap " << cap;
    }
  }
}

// "%.Nf" of a few decimals takes a short way; it must round the exact
// binary value as C does, ties to even, on and beside ties, at the size
// limits of the short way and for signs and zeros.
TEST(FormatSafe, FewDecimalsMatchCPrintfNearTiesAndLimits) {
  const double seeds[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.0005, 2.675, 1.005, 0.045, 1e-7,
                          -1e-7, 123456.5, 999999.9999995, 1099511.6277755, 1099511627775.5, 1099511627776.5,
                          4503599627370495.5, 1e15, -1e15, 1e300, 5e-324, 12.3456785, -0.0000005, 0.49999999999999994};
  std::vector<double> values;
  for (double v : seeds) {
    values.push_back(v);
    values.push_back(std::nextafter(v, HUGE_VAL));
    values.push_back(std::nextafter(v, -HUGE_VAL));
  }
  // Halves of the last place printed, for every precision, and beside them.
  for (int n = 0; n <= 6; ++n) {
    double step = std::pow(10.0, -n);
    for (int k = -40; k <= 40; ++k) {
      double tie = (k + 0.5) * step;
      values.push_back(tie);
      values.push_back(std::nextafter(tie, HUGE_VAL));
      values.push_back(std::nextafter(tie, -HUGE_VAL));
      values.push_back(tie + 1e-4 * step);
      values.push_back(tie - 1e-4 * step);
      values.push_back(tie + 2e-3 * step);
    }
  }
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    double mantissa = static_cast<double>(state >> 8) / (1 << 24);
    values.push_back((i % 2 != 0 ? -1 : 1) * std::ldexp(mantissa, i % 50 - 10));
  }
  for (double v : values) {
    for (int n = 0; n <= 7; ++n) {
      char expected[400];
      std::snprintf(expected, sizeof expected, "%.*f", n, v);
      std::string format = "%." + std::to_string(n) + "lf";
      ASSERT_EQ(Format(format.c_str(), {A::Double(v)}, sizeof expected), expected) << format << " of " << v;
    }
    char expected[400];
    std::snprintf(expected, sizeof expected, "[%#.0f][%08.2f][%-9.1f][%+.3f]", v, v, v, v);
    ASSERT_EQ(Format("[%#.0f][%08.2f][%-9.1f][%+.3f]", {A::Double(v), A::Double(v), A::Double(v), A::Double(v)},
                     sizeof expected),
              expected)
        << v;
  }
}

// A parsed format expands to the bytes and status of its text, for every
// kind of format and values, plain or not, at any capacity.
TEST(FormatSafe, ParsedFormatsExpandAsTheirText) {
  const ValidCase cases[] = {
      {"PD%.0lf,%.0lf;", {A::Double(1500), A::Double(-20.5)}},
      {"G1 X%.3lf Y%.3lf", {A::Double(2.54), A::Double(-0.0005)}},
      {"N%d ", {A::Int(10)}},
      {"%5.1f%% done", {A::Double(99.44)}},
      {"%%%d%%", {A::Int(7)}},
      {"[%-8.3x][%#o][%+05d][% d][%hhd][%lu][%c]", {A::Int(255), A::Int(8), A::Int(3), A::Int(4), A::Int(300), A::Int(-1), A::Int('Z')}},
      {"[%10.3e][%#g][%G][%a][%Lf]", {A::Double(12345), A::Double(1), A::Double(1e20), A::Double(3), A::Double(1.25)}},
      {"[%s][%-6.2s]", {A::Text("abc"), A::Text("xyz")}},
      {"no conversions", {}},
      // Values that do not suit the parsed form, and formats that get none.
      {"PD%.0lf,%.0lf;", {A::Double(1)}},
      {"PD%.0lf,%.0lf;", {A::Int(1), A::Text("x")}},
      {"N%d ", {A::Double(2.9)}},
      {"[%s]", {A::Text(nullptr)}},
      {"%*d|%.*f", {A::Int(5), A::Int(1), A::Int(2), A::Double(1)}},
      {"%n%p%q%5%d", {A::Int(1), A::Int(2), A::Int(3)}},
      {"%#d %0s %.3c %La %hf", {A::Int(1), A::Text("a"), A::Int('c'), A::Double(1), A::Double(2)}},
      {"%99999999999d", {A::Int(1)}},
      {"%", {A::Int(1)}},
      {"%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", {A::Int(1), A::Int(2)}},
  };
  for (const ValidCase& c : cases) {
    ParsedFormat parsed;
    ParseFormat(c.format, &parsed);
    for (std::size_t cap : {0u, 1u, 3u, 9u, 400u}) {
      char fromText[400] = {};
      char fromParsed[400] = {};
      FormatStatus textStatus;
      FormatStatus parsedStatus;
      int n = SafeFormat(fromText, cap, c.format, c.args.data(), c.args.size(), &textStatus);
      EXPECT_EQ(SafeFormat(fromParsed, cap, parsed, c.args.data(), c.args.size(), &parsedStatus), n) << c.format;
      EXPECT_EQ(std::string(fromParsed, sizeof fromParsed), std::string(fromText, sizeof fromText)) << c.format;
      EXPECT_EQ(parsedStatus.valid, textStatus.valid) << c.format;
      EXPECT_EQ(parsedStatus.truncated, textStatus.truncated) << c.format;
      EXPECT_EQ(parsedStatus.needed, textStatus.needed) << c.format;
    }
  }
}

// The parsed form's short ways for %f and %d without flags or width write
// what C printf writes, across magnitudes, ties, signs and the values they
// leave to the general way.
TEST(FormatSafe, ParsedPlainConversionsMatchPrintf) {
  const char* const formats[] = {"%.0f", "%.1lf", "%.2f", "%.3lf", "%.4f", "%.6F", "%f", "%.7f"};
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 1e12, 1099511627775.5, 1099511627776.0,
                                1e300, -1e-300, std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0005, 0.00049999999999999};
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    double magnitude = std::pow(10.0, static_cast<int>(random() % 16) - 4);
    double v = (static_cast<double>(random() % 2000001) - 1000000.0) / 1000000.0 * magnitude;
    values.push_back(i % 4 == 0 ? std::round(v * 1000) / 1000 + 0.0005 : v);  // near ties, too
  }
  for (const char* format : formats) {
    ParsedFormat parsed;
    ASSERT_TRUE(ParseFormat(format, &parsed)) << format;
    for (double v : values) {
      char got[400];
      FormatArg arg = FormatArg::Double(v);
      SafeFormat(got, sizeof got, parsed, &arg, 1);
      ASSERT_EQ(got, ReferenceFormat(format, &arg, 1)) << format << " " << v;
    }
  }
  // And plain %d and %i of line numbers and the ends of the int range.
  for (const char* format : {"N%d ", "%i"}) {
    ParsedFormat parsed;
    ASSERT_TRUE(ParseFormat(format, &parsed)) << format;
    for (long long v : {0LL, 7LL, -7LL, 10LL, 9999999LL, 2147483647LL, -2147483648LL, 4294967297LL}) {
      char got[64];
      FormatArg arg = FormatArg::Int(v);
      SafeFormat(got, sizeof got, parsed, &arg, 1);
      ASSERT_EQ(got, ReferenceFormat(format, &arg, 1)) << format << " " << v;
    }
  }
}

struct HostileCase {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

TEST(FormatSafe, HostileFormatsHaveDefinedResults) {
  const HostileCase cases[] = {
      {"%s", {A::Double(1.5)}, ""},                            // text conversion for a number
      {"a%sb%dc", {A::Double(1.5), A::Double(2.9)}, "ab2c"},   // the number is truncated for %d
      {"%d", {A::Text("x")}, ""},                              // number conversion for a text
      {"%f", {A::Int(3)}, "3.000000"},                         // an Int becomes a double
      {"%d", {A::Double(1e30)}, "2147483647"},                 // saturated
      {"%u", {A::Double(-1)}, "4294967295"},                   // as a negative int passed to %u
      {"%d", {A::Double(std::nan(""))}, "0"},
      {"%n%d", {A::Int(1), A::Int(2)}, "2"},                   // %n writes nothing and uses its value
      {"%p|%d", {A::Int(1), A::Int(2)}, "|2"},
      {"%*d", {A::Double(5), A::Double(3)}, ""},               // '*' needs an Int
      {"%.*f", {A::Double(2)}, ""},
      {"%*d", {A::Int(5)}, ""},                                // '*' and no value for the conversion
      {"X%d%d%d", {A::Int(1)}, "X1"},                          // more conversions than values
      {"PD%.0lf,%.0lf;%3", {A::Double(1), A::Double(2)}, "PD1,2;"},  // a reference after the last value
      {"%3;%5 x", {}, "; x"},                                  // the ending character stays text
      {"%", {}, ""},
      {"%%%", {}, "%"},
      {"%5%", {}, ""},
      {"%3%1|%2%", {}, "|"},                                // references run together
      {"%k%y%1$d", {A::Int(4)}, "ky$d"},                       // unknown conversions, positional form
      {"%lc%ls|", {A::Int('a'), A::Text("w")}, "|"},           // wide characters
      {"%05s|%#d|%.3c", {A::Text("ab"), A::Int(5), A::Int('q')}, "   ab|5|q"},
      {"%hf|%Ld", {A::Double(1.5), A::Int(-3)}, "1.500000|-3"},
      {"%s", {A::Text(nullptr)}, "(null)"},
      {"%99999999999d", {A::Int(1)}, nullptr},                 // width saturates; output cut
      {"%.99999999999f", {A::Double(1)}, nullptr},
      {"%-2147483647d|", {A::Int(1)}, nullptr},
      {"%.2147483647s", {A::Text("abc")}, "abc"},
      {"%*d", {A::Int(std::numeric_limits<long long>::min()), A::Int(1)}, nullptr},
  };
  for (const HostileCase& c : cases) {
    FormatStatus status;
    std::string got = Format(c.format, c.args, 1040, &status);
    if (c.expected != nullptr) {
      EXPECT_EQ(got, c.expected) << c.format;
    }
    EXPECT_FALSE(status.valid) << c.format;
    EXPECT_FALSE(IsFormatValid(c.format, c.args.data(), c.args.size())) << c.format;
    EXPECT_LE(got.size(), 1039u);
  }
}

TEST(FormatSafe, LongValuesAndPathsStayInTheBuffer) {
  std::string big(5000, 'v');
  FormatStatus status;
  std::string got = Format("[%s]", {A::Text(big.c_str())}, 1000, &status);
  EXPECT_EQ(got.size(), 999u);
  EXPECT_TRUE(status.truncated);
  EXPECT_EQ(status.needed, 5002u);
  EXPECT_EQ(got, "[" + big.substr(0, 998));
  // A huge width: the padding is cut, not built.
  got = Format("%1000000000d", {A::Int(7)}, 50, &status);
  EXPECT_EQ(got, std::string(49, ' '));
  // A huge precision on a float: the exact digits then zeros, as C gives them.
  got = Format("%.5000f", {A::Double(0.1)}, 1040);
  EXPECT_EQ(got, ReferenceFormat("%.5000f", std::vector<FormatArg>{A::Double(0.1)}.data(), 1).substr(0, 1039));
  got = Format("%.3000e", {A::Double(1e-300)}, 1040);
  EXPECT_EQ(got, ReferenceFormat("%.3000e", std::vector<FormatArg>{A::Double(1e-300)}.data(), 1).substr(0, 1039));
  // Capacity 0 writes nothing at all; a null format is empty.
  char one = 'x';
  EXPECT_EQ(SafeFormat(&one, 0, "abc", nullptr, 0), 0);
  EXPECT_EQ(one, 'x');
  EXPECT_EQ(Format(nullptr, {}), "");
}

TEST(FormatSafe, ExpansionAllocatesNothing) {
  char out[1040];
  long before = g_allocations;
  for (int i = 0; i < 100; ++i) {
    SafeFormat(out, sizeof out, "PD%.0lf,%.0lf;%s%e%g%a%#x%.300f%5000d%n", {A::Double(i), A::Double(-i), A::Text("t"),
               A::Double(1e300), A::Double(0.1), A::Double(3), A::Int(i), A::Double(1.0 / 3), A::Int(1)});
  }
  EXPECT_EQ(g_allocations, before);
}

TEST(FormatSafe, ArgumentBuilder) {
  FormatArgs<3> args;
  args.Int(7).Double(2.5).Text("go").Int(99);  // the fourth value does not fit and is dropped
  char out[64];
  SafeFormat(out, sizeof out, "%d %.1f %s %d", args);
  EXPECT_STREQ(out, "7 2.5 go ");
}

}  // namespace
