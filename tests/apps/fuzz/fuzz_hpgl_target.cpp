// libFuzzer target of the HPGL reader: the checking pass (ScanDesign) and a
// second pass over the same source, compiled from their sources with the
// sanitizers. Besides memory errors and undefined behaviour it stops on a
// pass that disagrees with the first, an error that does not name the
// design, and a command with a length beyond what the reader promises.
#include <cmath>
#include <cstdint>
#include <string>

#include "pipeline/formats/hpgl_reader.h"
#include "tests/apps/fuzz/two_pass_check.h"

namespace {

using fuzz::Finding;
using fuzz::Length;

constexpr const char* kName = "fuzz.plt";

void CheckCommand(const DesignCommand& c) {
  bool ok = Length(c.x) && Length(c.y);
  if (c.op == DesignOp::Arc) ok = ok && Length(c.cx) && Length(c.cy) && Length(c.start_x) && Length(c.start_y);
  if (c.op == DesignOp::Pen) ok = c.number >= 0;
  if (c.op != DesignOp::Move && c.op != DesignOp::Line && c.op != DesignOp::Arc && c.op != DesignOp::Pen) ok = false;
  if (!ok) Finding("a command outside the reader's limits (op " + std::to_string(static_cast<int>(c.op)) + ")");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FirstPass pass;
  fuzz::ScanInput(kName, data, size, &pass);
  HpglReader again;
  if (!again.Open(kName)) Finding("the second open failed: " + again.error());
  fuzz::CompareSecondPass(again, pass, CheckCommand);
  return 0;
}
