#include "apps/tesout/dialog_examples.h"

#include <cstring>

#include "tesout/dialogs.h"
#include "tesout/tools.h"
#include "tesout/job.h"

namespace {

// The Plot dialog's record: the job values the base holds.
LPARAM PlotRecord() {
  static CutData cut{};
  LoadCutData(&cut);
  return reinterpret_cast<LPARAM>(&cut);
}

// The cut parameters of the library's first tool.
LPARAM FirstTool() {
  static ToolDef def{};
  if (LoadToolDef(1, &def) == 0) return 0;
  return reinterpret_cast<LPARAM>(&def);
}

// Where the Setup dialog would put the chosen device.
LPARAM DeviceWord() {
  static int32_t device = 0;
  return reinterpret_cast<LPARAM>(&device);
}

const DialogExample kExamples[] = {
    {"TILING", TilingDlg, nullptr},        {"JOGZ", JogZDlg, nullptr},
    {"TOOLS", ToolDlg, nullptr},           {"CUT_PARAM", CutParamDlg, FirstTool},
    {"SETUPDLG", SetupDlg, DeviceWord},    {"PATHDLG", PathDlg, nullptr},
    {"CUT", CutDlg, PlotRecord},
};

}  // namespace

const DialogExample* FindDialogExample(const char* template_name) {
  for (const DialogExample& e : kExamples) {
    if (std::strcmp(e.template_name, template_name) == 0) return &e;
  }
  return nullptr;
}
