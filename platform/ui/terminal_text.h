// Text from outside (design lines, file names, device names, settings
// read from files) shown on a terminal: control characters and bytes that are not UTF-8 are written as
// \xHH escapes, so no input can move the cursor or change the terminal.
#pragma once

#include <string>

namespace ui {

// The text with C0 and C1 control characters, DEL, invalid or overlong
// UTF-8 and the bidirectional overrides escaped (\x1b, \xc2\x9b, \u202e).
std::string EscapeForTerminal(const std::string& text);

}  // namespace ui
