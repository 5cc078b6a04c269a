/*
 * Works out how many objects fit across the page width, capped at the record's copies.
 */
#include <algorithm>

#include "setup/plot_dialog.h"

int32_t StackMaximum(const CutData& r, int32_t object_size, int32_t vertical_overlap, int32_t weed_margin,
                     int32_t page_width) {
  int64_t c = int64_t{object_size} + vertical_overlap;
  if (r.weed_border && c != 0) c += 2 * int64_t{weed_margin};
  int64_t result = 1;
  if (c != 0) {
    int64_t divisor = c + r.y_space;
    // One y_space is added since the last copy needs no gap: (100 + 3200) / (1000 + 100) = 3.
    int64_t n = int64_t{r.y_space} - r.y_move + page_width + vertical_overlap;
    result = divisor != 0 ? n / divisor : 0;
    if (result < 1 || !r.stack) result = 1;
  }
  result = std::min<int64_t>(result, r.copies);
  return static_cast<int32_t>(result);
}
