// The Plotter Setup dialog's OK: the machine limits within the page limits,
// the plot head data, the DOS box and the send options.
#include <cstdio>
#include <cstdlib>

#include "host/messages.h"
#include "tesout/device_in_use.h"
#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/setupdlg.h"
#include "setup/profile_writes.h"
#include "setup/setup_dialog_state.h"

namespace {

using namespace resources;

struct SendOptionKey {
  const char* key;
  int box;
};
// "Thickness" is stored like the others, so that its box is not shown in
// vain.
constexpr SendOptionKey kStoredSendOptions[] = {
    {"Dwell", kSetupSendDwell},     {"ZSpeed", kSetupSendPlunge}, {"XYSpeed", kSetupSendFeed},
    {"Turret", kSetupSendTurret},   {"WSpeed", kSetupSendSpindle}, {"Thickness", kSetupSendThickness},
};

int32_t ReadLength(HWND dialog, int id) {
  char text[64] = "";
  ui::GetDlgItemText(dialog, id, text, sizeof text);
  return host::FloatStringtoLongString(text);
}

void ShowLength(HWND dialog, int id, int32_t mils) {
  char text[64] = "";
  host::LongtoFloatString(mils, text, sizeof text);
  ui::SetDlgItemText(dialog, id, text);
}

// Bounds one length to 0..limit; returns whether it changed.
bool Bound(int32_t* value, int32_t limit) {
  int32_t bounded = *value > limit ? limit : *value < 0 ? 0 : *value;
  bool changed = bounded != *value;
  *value = bounded;
  return changed;
}

// Reads the three lengths; a value beyond its limit is corrected, shown,
// reported once, and the first such field gets the focus. Returns whether
// all were within.
bool ReadLengths(HWND dialog) {
  SetupDialogState& s = SetupState();
  s.page_length = ReadLength(dialog, kSetupPageLength);
  s.page_width = ReadLength(dialog, kSetupPageWidth);
  s.depth = ReadLength(dialog, kSetupDepth);
  struct Field {
    int id;
    int32_t* value;
    int32_t limit;
  } fields[] = {{kSetupPageLength, &s.page_length, s.length_limit},
                {kSetupPageWidth, &s.page_width, s.width_limit},
                {kSetupDepth, &s.depth, s.length_limit}};
  int first = 0;
  for (Field& f : fields) {
    if (!Bound(f.value, f.limit)) continue;
    ShowLength(dialog, f.id, *f.value);
    if (first == 0) first = f.id;
  }
  if (first == 0) return true;
  ReportMessage(kMessageNotification, "(*v*)Page Size Too Large \nAuto Correction Implemented");
  ui::SetFocus(ui::GetDlgItem(dialog, first));
  return false;
}

void StoreTriple(const char* key, int32_t a, int32_t b, int32_t c) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d", static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
  StoreDeviceString("Setup", key, text);
}

void StoreSendOptions(HWND dialog) {
  for (const SendOptionKey& o : kStoredSendOptions) {
    int v = host::GetIntDevice("MoveControl", o.key, 0);
    bool checked = ui::IsDlgButtonChecked(dialog, o.box) != 0;
    if ((checked && v < 0) || (!checked && v > 0)) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", -v);
      StoreDeviceString("MoveControl", o.key, text);
    }
  }
}

}  // namespace

bool StoreSetup(HWND dialog) {
  SetupDialogState& s = SetupState();
  SelectDevice(s.device);
  if (!ReadLengths(dialog)) return false;
  if (s.device_out != nullptr) *s.device_out = s.device;
  char number[16];
  std::snprintf(number, sizeof number, "%d", s.device);
  StoreApplicationString("plottersetup", "DeviceUsed", number);
  StoreTriple("page", s.page_length, s.page_width, s.resolution);
  StoreTriple("DeviceLimits", s.page_length, s.page_width, s.depth);
  StorePlotHeadData(s.head);
  StoreDeviceString("Port Setup", "Use DOS Device", ui::IsDlgButtonChecked(dialog, kSetupDos) ? "1" : "0");
  StoreSendOptions(dialog);
  return true;
}
