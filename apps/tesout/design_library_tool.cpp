// The design's "tool lib N" line: a tool of the router's tool library.
#include <string>

#include "apps/tesout/design_reader.h"
#include "routing/tool_library.h"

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
  return true;
}
