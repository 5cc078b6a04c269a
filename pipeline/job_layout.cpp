#include "pipeline/job_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMilsPerCm = 393.7;

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Column and row of copy k in the layout.
void CopyCell(const CopyLayout& l, int64_t k, int64_t* column, int64_t* row) {
  if (l.stacked) {
    *column = k / l.per_line;
    *row = k % l.per_line;
  } else {
    *column = k % l.per_line;
    *row = k / l.per_line;
  }
}

int64_t Columns(const CopyLayout& l) { return l.stacked ? CeilDiv(l.copies, l.per_line) : std::min(l.copies, l.per_line); }
int64_t Rows(const CopyLayout& l) { return l.stacked ? std::min(l.copies, l.per_line) : CeilDiv(l.copies, l.per_line); }

// Tiles of `step` mils needed to cover `extent` cm with tiles of `tile`
// mils (half a mil is taken as rounding); in doubles, as a hostile extent
// may count more tiles than any integer holds.
double TilesAlong(double extent_cm, int64_t tile, int64_t step) {
  double beyond = extent_cm * kMilsPerCm - static_cast<double>(tile);
  if (!(beyond > 0.5)) return 1;
  return 1 + std::ceil((beyond - 0.5) / static_cast<double>(step));
}

std::string TileCountText(double n) {
  if (n < 1e15) return std::to_string(static_cast<long long>(n));
  return "more than 10^15";
}

}  // namespace

double CopyLayout::width() const {
  double n = static_cast<double>(Columns(*this));
  return move_x + n * copy_w + (n - 1) * space_x;
}

double CopyLayout::height() const {
  double n = static_cast<double>(Rows(*this));
  return move_y + n * copy_h + (n - 1) * space_y;
}

CopyLayout LayOutCopies(const CutData& cut, const DesignBounds& bounds, bool device_arcs,
                        int32_t page_length_mils) {
  CopyLayout l;
  l.mirror = cut.mirror != 0;
  l.swap_axes = cut.axis_swap != 0;
  l.device_arcs = device_arcs;
  l.copy_w = l.swap_axes ? bounds.height() : bounds.width();
  l.copy_h = l.swap_axes ? bounds.width() : bounds.height();
  l.move_x = cut.x_move / kMilsPerCm;
  l.move_y = cut.y_move / kMilsPerCm;
  l.space_x = cut.x_space / kMilsPerCm;
  l.space_y = cut.y_space / kMilsPerCm;
  l.copies = std::max<int64_t>(1, cut.copies);
  if (cut.stack != 0 && cut.stack_size > 1) {
    l.stacked = true;
    l.per_line = cut.stack_size;
    return l;
  }
  l.per_line = l.copies;
  if (page_length_mils > 0 && l.copy_w + l.space_x > 0) {
    double room = page_length_mils / kMilsPerCm - l.move_x + l.space_x;
    double fit = std::floor(room / (l.copy_w + l.space_x) + 1e-9);
    if (fit < static_cast<double>(l.copies)) l.per_line = std::max<int64_t>(1, static_cast<int64_t>(std::max(fit, 1.0)));
  }
  return l;
}

Placement CopyPlacement(const CopyLayout& l, int64_t k) {
  Placement p;
  p.device_arcs = l.device_arcs;
  p.mirror = l.mirror;
  p.swap_axes = l.swap_axes;
  int64_t column = 0, row = 0;
  CopyCell(l, k, &column, &row);
  p.offset_x = l.move_x + static_cast<double>(column) * (l.copy_w + l.space_x);
  p.offset_y = l.move_y + static_cast<double>(row) * (l.copy_h + l.space_y);
  return p;
}

bool NeedsTiles(const CopyLayout& l, int32_t page_length_mils, int32_t page_width_mils) {
  if (page_length_mils <= 0 || page_width_mils <= 0) return false;
  return l.width() * kMilsPerCm > page_length_mils + 0.5 || l.height() * kMilsPerCm > page_width_mils + 0.5;
}

bool GridFor(const CopyLayout& l, int32_t page_length_mils, int32_t page_width_mils, const TileData& tiles,
             int64_t max_tiles, TileGrid* grid, std::string* error) {
  TileGrid g;
  g.needed = NeedsTiles(l, page_length_mils, page_width_mils);
  if (!g.needed) {
    *grid = g;
    return true;
  }
  g.tile_x = page_length_mils;
  g.tile_y = page_width_mils;
  g.step_x = g.tile_x - std::max<int64_t>(0, tiles.horizontal_overlap);
  g.step_y = g.tile_y - std::max<int64_t>(0, tiles.vertical_overlap);
  if (g.step_x <= 0 || g.step_y <= 0) {
    *error = "the tile overlaps ([setup] \"tile\") are not smaller than the device's page: the design cannot be cut in tiles";
    return false;
  }
  double columns = TilesAlong(l.width(), g.tile_x, g.step_x);
  double rows = TilesAlong(l.height(), g.tile_y, g.step_y);
  if (!(columns * rows <= static_cast<double>(max_tiles))) {
    *error = "the job needs " + TileCountText(columns * rows) +
             " tiles on this device's media; at most " + std::to_string(max_tiles) + " are cut";
    return false;
  }
  g.columns = static_cast<int64_t>(columns);
  g.rows = static_cast<int64_t>(rows);
  *grid = g;
  return true;
}

double TileGrid::x0(int64_t column) const { return static_cast<double>(column * step_x) / kMilsPerCm; }
double TileGrid::y0(int64_t row) const { return static_cast<double>(row * step_y) / kMilsPerCm; }
double TileGrid::x1(int64_t column) const { return static_cast<double>(column * step_x + tile_x) / kMilsPerCm; }
double TileGrid::y1(int64_t row) const { return static_cast<double>(row * step_y + tile_y) / kMilsPerCm; }

bool CopyMeetsTile(const CopyLayout& l, int64_t k, const TileGrid& g, int64_t row, int64_t column) {
  Placement p = CopyPlacement(l, k);
  return p.offset_x <= g.x1(column) && p.offset_x + l.copy_w >= g.x0(column) && p.offset_y <= g.y1(row) &&
         p.offset_y + l.copy_h >= g.y0(row);
}
