#include "generic/command_lines.h"

namespace {
CommandLineState g_lines;
}  // namespace

CommandLineState& CommandLines() { return g_lines; }
