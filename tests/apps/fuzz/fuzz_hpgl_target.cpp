// libFuzzer target of the HPGL reader: the checking pass (ScanDesign) and a
// second pass over the same source, compiled from their sources with the
// sanitizers. Besides memory errors and undefined behaviour it stops on a
// pass that disagrees with the first, an error that does not name the
// design, and a command with a length beyond what the reader promises.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/tesout/design_bounds.h"
#include "apps/tesout/design_source.h"
#include "apps/tesout/formats/design_input.h"
#include "apps/tesout/formats/hpgl_reader.h"

namespace {

constexpr const char* kName = "fuzz.plt";

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

bool Length(double v) { return std::isfinite(v) && std::fabs(v) <= DesignReader::kMaxLengthCm; }

void CheckCommand(const DesignCommand& c) {
  bool ok = Length(c.x) && Length(c.y);
  if (c.op == DesignOp::Arc) ok = ok && Length(c.cx) && Length(c.cy) && Length(c.start_x) && Length(c.start_y);
  if (c.op == DesignOp::Pen) ok = c.number >= 0;
  if (c.op != DesignOp::Move && c.op != DesignOp::Line && c.op != DesignOp::Arc && c.op != DesignOp::Pen) ok = false;
  if (!ok) Finding("a command outside the reader's limits (op " + std::to_string(static_cast<int>(c.op)) + ")");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DesignSource source;
  std::string error;
  if (!source.OpenBytes(kName, std::string(reinterpret_cast<const char*>(data), size), &error)) Finding(error);
  source.MakeCurrent();
  DesignBounds bounds;
  std::string first_error;
  bool first_ok = ScanDesign(kName, &bounds, &first_error);
  if (!first_ok && first_error.rfind(std::string(kName) + ":", 0) != 0) Finding("error without the name: " + first_error);

  HpglReader again;
  if (!again.Open(kName)) Finding("the second open failed: " + again.error());
  DesignCommand c;
  long commands = 0;
  while (again.Next(&c)) {
    CheckCommand(c);
    ++commands;
  }
  if (commands != bounds.commands || again.error() != first_error) {
    Finding("the second pass disagrees: " + std::to_string(commands) + " commands, \"" + again.error() + "\"");
  }
  return 0;
}
