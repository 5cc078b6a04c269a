// What the routing parameter dialog keeps while it runs, shared by its
// procedure (rout_dialog.cpp) and its field handling (rout_fields.cpp).
#pragma once

#include "tesout/win_types.h"
#include "tesout/routing_record.h"

namespace rout {

struct DialogState {
  RoutingRecord record{};
  int32_t kind = 0;
  bool layer_mode = false;    // the host passed a colour layer's record
  int unit = 300;             // the user's unit code
  double effective = 0;       // the tool's D2 when above 0.0001, else the tool diameter, cm
  double object_width = 0;    // twice the layer record's tool Depth, cm
  int overlap_percent = 0;    // the fill overlap's percentage last shown
  bool busy = false;          // fields are being rewritten
};
DialogState& State();

// Field handling of rout_fields.cpp.
bool HasControl(HWND dialog, int id);
void ShowAllFields(HWND dialog);
void ShowPercentages(HWND dialog);
void ApplyTool(HWND dialog);
void LayOutStyle(HWND dialog);
// Re-reads length field id (typed: direction 0; stepped: +1 / -1).
void ReadField(HWND dialog, int id, int direction);
// Re-reads percentage field id (typed: direction 0; stepped: +1 / -1).
void ReadPercent(HWND dialog, int id, int direction);
bool IsLengthField(int id);
bool IsPercentField(int id);

}  // namespace rout
