// Where the copies of a job lie on the device's page, and how a job larger
// than the page is cut in tiles. Lengths are world cm from the job's origin
// unless they say mils.
#pragma once

#include <cstdint>
#include <string>

#include "pipeline/design_bounds.h"
#include "pipeline/design_player.h"
#include "tesout/job.h"

// The copies of a job: with stacking on, columns of "stack size" copies
// along Y; otherwise as many side by side along X as the page's length
// holds (at least one), further rows stacked along Y.
struct CopyLayout {
  double copy_w = 0, copy_h = 0;      // cm: one placed copy (after an axis swap)
  double move_x = 0, move_y = 0;      // cm: the job's offset on the media
  double space_x = 0, space_y = 0;    // cm: gaps between copies
  bool mirror = false, swap_axes = false, device_arcs = false;
  bool stacked = false;               // columns of per_line copies along Y
  int64_t copies = 1;
  int64_t per_line = 1;               // copies in a row (side by side) or a column (stacked)
  double width() const;               // cm: the whole job along X, offset included
  double height() const;              // cm: the whole job along Y, offset included
};

// The layout of the cut data's copies of a design on a page of
// page_length_mils along X (0: unbounded).
CopyLayout LayOutCopies(const CutData& cut, const DesignBounds& bounds, bool device_arcs,
                        int32_t page_length_mils);

// Where copy k (from 0) lies.
Placement CopyPlacement(const CopyLayout& layout, int64_t k);

// A job larger than the page goes out as a grid of page-sized tiles,
// stepped by the page less the overlaps; whole mils, so that no tile's
// far edge rounds past the page.
struct TileGrid {
  bool needed = false;                   // the job is larger than the page
  int64_t tile_x = 0, tile_y = 0;        // mils: the page
  int64_t step_x = 0, step_y = 0;        // mils: from one tile's origin to the next
  int64_t columns = 1, rows = 1;
  int64_t count() const { return columns * rows; }
  // The tile's rectangle in world cm.
  double x0(int64_t column) const;
  double y0(int64_t row) const;
  double x1(int64_t column) const;
  double y1(int64_t row) const;
};

// True when a job of the layout's extent is larger than the page (mils;
// a page side of 0 or less is unbounded).
bool NeedsTiles(const CopyLayout& layout, int32_t page_length_mils, int32_t page_width_mils);

// The grid of a job that needs tiles. False with *error when it cannot be
// cut: the overlaps leave no step, or more than max_tiles tiles.
bool GridFor(const CopyLayout& layout, int32_t page_length_mils, int32_t page_width_mils,
             const TileData& tiles, int64_t max_tiles, TileGrid* grid, std::string* error);

// True when copy k has something inside the tile's rectangle.
bool CopyMeetsTile(const CopyLayout& layout, int64_t k, const TileGrid& grid, int64_t row, int64_t column);
