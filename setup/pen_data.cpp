#include "setup/pen_data.h"

#include <cstdio>
#include <cstring>

#include "generic/default_handlers.h"
#include "host/messages.h"
#include "generic/null_argument.h"
#include "generic/device_settings.h"
#include "tesout/device_in_use.h"
#include "host/host.h"
#include "setup/profile_writes.h"
#include "generic/scan_ints.h"

namespace {

PenDataBlock g_working{};
int g_tool_column = 0;

// Page words used when [setup] "page" does not give all three: a 24 by 12
// inch page at one plotter unit per mil, so that a job never divides by a
// zero resolution.
constexpr int32_t kDefaultPage[3] = {24000, 12000, 1000};

void LoadPageWords(PenDataBlock* block) {
  PageSetting page = ReadPageSetting();
  if (page.fields < 3) ReportMessage(kMessageNotification, "(*v*)Warning Using Default Page Data");
  // Each word falls back alone: a setting with two numbers keeps its length and width and takes
  // 1000 as resolution.
  block->page_length = page.fields >= 1 ? page.length : kDefaultPage[0];
  block->page_width = page.fields >= 2 ? page.width : kDefaultPage[1];
  block->resolution = page.fields >= 3 ? page.resolution : kDefaultPage[2];
}

void LoadToolKind(PenDataBlock* block) {
  int column = ReadDeviceInt("setup", "cut");
  // The first number of the cut data text is the tool index; anything outside
  // the four columns falls back to the first.
  if (column < 0 || column >= kToolColumns) column = 0;
  g_tool_column = column;
  char key[32];
  // Keys count from 1: column 2 reads "Tool 3 Type", with the column number passed along as the
  // fallback kind.
  std::snprintf(key, sizeof key, "Tool %d Type", column + 1);
  block->tool_kind = ReadDeviceInt("TOOLS", key, column);
}

}  // namespace

PenDataBlock& PenDataWorkingCopy() { return g_working; }
int CurrentToolColumn() { return g_tool_column; }
void SetCurrentToolColumn(int column) {
  // An out-of-range column is ignored and the current one stays.
  if (column >= 0 && column < kToolColumns) g_tool_column = column;
}

int ParseToolColumn(const char* text, PenDataBlock* block, int column) {
  int32_t rows[kPenDataRows];
  int n = ScanCommaInts(text, rows, kPenDataRows);
  for (int r = 0; r < n; ++r) block->rows[r][column] = rows[r];
  // A text of 26 rows is one short of the overcut, so a trailing blade of 15 gives an overcut of
  // 30.
  if (n == kPenDataRows - 1) block->rows[kRowOvercut][column] = 2 * rows[kRowTrailingBlade];
  return n;
}

extern "C" int TES_API DEV_DefLoadPenData(PenDataBlock* block) {
  if (NullArgument("DEV_DefLoadPenData", {block})) return 0;
  SelectDeviceInUse(host::Services());
  LoadPageWords(&g_working);
  LoadToolKind(&g_working);
  for (int c = 0; c < kToolColumns; ++c) {
    char key[16];
    char text[201];
    std::snprintf(key, sizeof key, "move%d", c + 1);
    host::GetStringDevice("setup", key, text, sizeof text);
    int n = ParseToolColumn(text, &g_working, c);
    // Only the first column is reported, so short or absent later columns load silently.
    if (c == 0 && n != kPenDataRows && n != kPenDataRows - 1) {
      ReportMessage(kMessageNotification, "(*v*)Error Loading Tool Parameters");
    }
  }
  std::memcpy(block, &g_working, sizeof g_working);
  return 1;
}

extern "C" int TES_API DEV_DefWritePenData(PenDataBlock* block) {
  int result = 0;
  if (block == nullptr) return 0;
  for (int c = 0; c < kToolColumns; ++c) {
    int32_t rows[kPenDataRows];
    for (int r = 0; r < kPenDataRows; ++r) rows[r] = block->rows[r][c];
    char key[16];
    char text[400];
    std::snprintf(key, sizeof key, "move%d", c + 1);
    FormatCommaInts(rows, kPenDataRows, text, sizeof text);
    result = StoreDeviceString("setup", key, text);
  }
  return result;
}
