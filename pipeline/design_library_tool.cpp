// The design's "tool lib N" line: a tool of the router's tool library.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pipeline/design_reader.h"
#include "tesout/tools.h"

namespace {

// The library's depth per pass of tool n (its default for the tool's
// profile, at most its cutting height), in cm to the 7 significant digits
// the library keeps: a single-precision 0.3175 is 0.3175, not 0.31749999.
double LibraryPassDepth(int n) {
  ToolDef def{};
  if (LoadToolDef(n, &def) < 0) return 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(def.DepthPerPass));
  return std::strtod(text, nullptr);
}

}  // namespace

bool ResolveLibraryTool(DesignCommand* c, std::string* what) {
  ToolData tool{};
  char name[kToolNameBytes] = "";
  int n = c->library_tool;
  if (n < 1 || n > TesToolCount()) {
    *what = "tool lib " + std::to_string(n) + ": the tool library has no tool " + std::to_string(n) + " (it holds " +
            std::to_string(TesToolCount()) + ")";
    return false;
  }
  if (TesReadToolEntry(n, &tool, name) < 0) {
    *what = "tool lib " + std::to_string(n) + ": the library's entry T" + std::to_string(n) + " is malformed";
    return false;
  }
  c->name = name;
  c->number = n;
  c->turret = tool.Turret;
  c->pass_depth = LibraryPassDepth(n);
  return true;
}
