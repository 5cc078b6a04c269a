// libFuzzer target of the command path: Backslash, the checked formatter,
// FormatCommand and SendVariableCommand, compiled from their sources with
// the sanitizers. The generic driver's seams to the rest of the library
// (its two blocks, the output channel, the abort flag, the debug log) are
// small stand-ins here, so the target needs no host and no port.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generic/driver_blocks.h"
#include "generic/generic_config.h"
#include "base/safe_format.h"
#include "generic/variable_table.h"
#include "support/fuzz_input.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {
alignas(8) unsigned char g_config[kGenericConfigBytes];
alignas(8) unsigned char g_variables[kVariableTableBytes];
}  // namespace

void* GenericConfigBlock() { return g_config; }
void* VariableTableBlock() { return g_variables; }
bool InRecordingMode() { return false; }
bool SendCallbackInstalled() { return false; }
void FormatDebugLine(const char*) {}

extern "C" int sendstr(const char* text) {
  if (std::strlen(text) > 1039) {
    std::fprintf(stderr, "a line of %zu characters reached sendstr\n", std::strlen(text));
    std::abort();
  }
  return 1;
}
extern "C" int bsendstr(const char* bytes, int32_t count) {
  std::size_t n = count > 0 ? static_cast<std::size_t>(count) : std::strlen(bytes);
  if (n > 1039 || std::memchr(bytes, '\0', n) != nullptr) {
    std::fprintf(stderr, "a line of %zu characters (or with a NUL byte) reached bsendstr\n", n);
    std::abort();
  }
  return 1;
}
extern "C" int SetAbort(int value) { return value; }
extern "C" int GetAbortFlag() { return 0; }
namespace transport {
AbortHold::AbortHold() {}
AbortHold::~AbortHold() {}
bool AbortHeld() { return false; }
}  // namespace transport

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string failure;
  if (!FuzzFormatter(data, size, &failure) || !FuzzCommandPath(data, size, &failure)) {
    std::fprintf(stderr, "finding: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
