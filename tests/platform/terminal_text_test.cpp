// Text from outside shown on a terminal: printable UTF-8 stays, anything a
// terminal would act on becomes a visible escape.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/terminal_text.h"

namespace {

using ui::EscapeForTerminal;

using namespace std::string_literals;

TEST(EscapeForTerminal, ShowsControlsAndBadUtf8AsEscapes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text 1.5", "plain text 1.5"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},  // é € 😀
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"nul\0end"s, "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"csi \xc2\x9b" "31m", "csi \\xc2\\x9b31m"},           // C1 control U+009B
      {"lone \xff\xfe", "lone \\xff\\xfe"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},                     // truncated sequence
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
      {"bidi \xe2\x80\xae" "txt", "bidi \\u202etxt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForTerminal(c.in), c.out) << c.out;
}

}  // namespace
