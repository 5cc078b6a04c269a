#include "tesout/dialogs.h"

#include "host/host.h"
#include "resources/cut.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/cut_by_color.h"
#include "resources/setupdlg.h"
#include "setup/plot_dialog.h"

extern "C" intptr_t TES_API TesPlotDialog(CutData* record) {
  // Null is refused here, before a dialog opens; TesSetupDialog passes its null on.
  if (record == nullptr) return -1;
  return host::AdjDialogBoxParam(resources::LibraryInstance(), resources::kCutTemplate, host::GetWindowHandle(1),
                                 CutDlg, reinterpret_cast<LPARAM>(record));
}

extern "C" intptr_t TES_API TesSetupDialog(int32_t* device) {
  return host::AdjDialogBoxParam(resources::LibraryInstance(), resources::kSetupTemplate, host::GetWindowHandle(1),
                                 SetupDlg, reinterpret_cast<LPARAM>(device));
}

extern "C" intptr_t TES_API TesCutColorDialog(int32_t* layer_word) {
  if (layer_word == nullptr) return -1;
  return host::AdjDialogBoxParam(resources::LibraryInstance(), resources::kCutByColorTemplate, host::GetWindowHandle(1),
                                 CutColorDlg, reinterpret_cast<LPARAM>(layer_word));
}
