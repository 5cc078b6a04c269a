// libFuzzer target of the document readers (SVG or DXF, by the name the
// build gives: TES_FUZZ_NAME): the checking pass (ScanDesign) and a second
// pass over the same source. Besides memory errors and undefined behaviour
// it stops on passes that disagree, an error that does not name the design
// or spans lines, and a command with a length beyond the readers' limits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/tesout/design_bounds.h"
#include "apps/tesout/design_source.h"
#include "apps/tesout/formats/design_input.h"

namespace {

constexpr const char* kName = TES_FUZZ_NAME;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

bool Length(double v) { return std::isfinite(v) && std::fabs(v) <= DesignReader::kMaxLengthCm; }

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
  DesignSource source;
  std::string error;
  if (!source.OpenBytes(kName, std::string(reinterpret_cast<const char*>(data), size), &error)) Finding(error);
  source.MakeCurrent();
  DesignBounds bounds;
  std::string first_error;
  bool first_ok = ScanDesign(kName, &bounds, &first_error);
  if (!first_ok && first_error.rfind(std::string(kName) + ":", 0) != 0) Finding("error without the name: " + first_error);
  if (first_error.find('\n') != std::string::npos) Finding("an error of more than one line: " + first_error);

  std::unique_ptr<DesignStream> again = OpenDesignStream(kName, &error);
  long commands = 0;
  if (again != nullptr) {
    DesignCommand c;
    while (again->Next(&c)) {
      CheckCommand(c);
      ++commands;
    }
    error = again->error();
  }
  if (commands != bounds.commands || error != first_error) {
    Finding("the second pass disagrees: " + std::to_string(commands) + " commands, \"" + error + "\"");
  }
  return 0;
}
