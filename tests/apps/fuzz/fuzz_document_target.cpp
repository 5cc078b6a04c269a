// libFuzzer target of the document readers (SVG or DXF, by the name the
// build gives: TES_FUZZ_NAME): the checking pass (ScanDesign) and a second
// pass over the same source. Besides memory errors and undefined behaviour
// it stops on passes that disagree, an error that does not name the design
// or spans lines, and a command with a length beyond the readers' limits.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "pipeline/formats/design_input.h"
#include "tests/apps/fuzz/two_pass_check.h"

namespace {

using fuzz::Finding;
using fuzz::Length;

constexpr const char* kName = TES_FUZZ_NAME;

void CheckCommand(const DesignCommand& c) {
  bool ok = true;
  if (c.op == DesignOp::Move || c.op == DesignOp::Line || c.op == DesignOp::Line3d) ok = Length(c.x) && Length(c.y);
  if (c.op == DesignOp::Arc) ok = Length(c.x) && Length(c.y) && Length(c.cx) && Length(c.cy);
  if (c.op == DesignOp::Line3d) ok = ok && std::fabs(c.z) <= DesignReader::kMaxDepthCm;
  if (c.op == DesignOp::Layer) ok = c.number >= 1;
  if (!ok) Finding("a command outside the readers' limits (op " + std::to_string(static_cast<int>(c.op)) + ")");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FirstPass pass;
  fuzz::ScanInput(kName, data, size, &pass);
  if (pass.error.find('\n') != std::string::npos) Finding("an error of more than one line: " + pass.error);
  std::string error;
  std::unique_ptr<DesignStream> again = OpenDesignStream(kName, &error);
  if (again == nullptr) {
    if (pass.bounds.commands != 0 || error != pass.error) Finding("the second open disagrees: \"" + error + "\"");
    return 0;
  }
  fuzz::CompareSecondPass(*again, pass, CheckCommand);
  return 0;
}
