#include "support/tool_base.h"

#include "host/host.h"
#include "platform/ui/scripted_user.h"
#include "routing/tool_library.h"

ToolBase::ToolBase(const std::string& application_ini) : TestBase("[Setup]\n", application_ini) {
  ui::script::Reset();
  ResetToolLibraryNotices();
  OpenHost();
}

ToolBase::~ToolBase() {
  CloseHost();
  ui::script::Reset();
}

std::string ToolBase::Value(const char* section, const char* key) const {
  char buffer[512] = "";
  host::GetStringHarlund(section, key, buffer, sizeof buffer);
  return buffer;
}
