#include <cstring>

#include "host/messages.h"
#include "host/host.h"
#include "setup/move_control_dialog.h"
#include "setup/pen_data.h"

PenDataBlock LoadMoveLimits() {
  PenDataBlock limits;
  std::memset(&limits, 0, sizeof limits);
  char text[201] = "";
  host::GetStringDevice("setup", "MoveLimit1", text, sizeof text);
  int n = ParseToolColumn(text, &limits, 0);
  if (n != kPenDataRows && n != kPenDataRows - 1) {
    ReportMessage(kMessageNotification, "(*v*)Error Loading Tool Parameters");
  }
  text[0] = '\0';
  host::GetStringDevice("setup", "MoveLimit2", text, sizeof text);
  ParseToolColumn(text, &limits, 1);
  return limits;
}
