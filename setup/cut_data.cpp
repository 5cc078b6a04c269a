#include "setup/cut_data.h"

#include <cstring>

#include "generic/null_argument.h"
#include "host/host.h"
#include "generic/scan_ints.h"

namespace {

// Word of the record at each position of the stored text. Mirror (18) and
// jog (22) stand out of memory order.
constexpr int kStoredOrder[24] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                  12, 13, 14, 18, 15, 16, 17, 19, 20, 21, 23, 22};

// Treats the record as an array of 24 words, which holds as long as its fields are all 32 bits
// wide and without padding.
int32_t* Words(CutData* r) { return reinterpret_cast<int32_t*>(r); }
const int32_t* Words(const CutData* r) { return reinterpret_cast<const int32_t*>(r); }

}  // namespace

CutData DefaultCutData() {
  CutData d{};
  d.copies = 1;
  d.stack_size = 1;
  d.smoothing = 369;
  d.cut_area = 372;
  d.fill_flags = 10;
  return d;
}

extern "C" int TES_API LoadCutData(CutData* record) {
  if (NullArgument("LoadCutData", {record})) return 0;
  char text[201];
  host::GetStringDevice("setup", "cut", text, sizeof text);
  int32_t stored[24] = {};
  int n = ScanCommaInts(text, stored, 24);
  // Jog is stored last, at position 23, so a text of 23 values lacks just that word. With other
  // counts the values already read are dropped and the whole record gets the defaults.
  if (n == 24 || n == 23) {
    int32_t* words = Words(record);
    for (int i = 0; i < n; ++i) words[kStoredOrder[i]] = stored[i];
    if (n == 23) record->jog = 0;
  } else {
    *record = DefaultCutData();
  }
  return n;
}

extern "C" int TES_API WriteCutData(const CutData* record) {
  if (NullArgument("WriteCutData", {record})) return 0;
  int32_t stored[24];
  const int32_t* words = Words(record);
  // Position 15 takes word 18 (mirror) and position 16 takes word 15.
  for (int i = 0; i < 24; ++i) stored[i] = words[kStoredOrder[i]];
  char text[300];
  FormatCommaInts(stored, 24, text, sizeof text);
  return host::WriteStringDevice("setup", "cut", text);
}
