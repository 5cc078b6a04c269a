// Where an HPGL job's coordinates land: the scaling points P1 and P2 (IP),
// the user units from P1 to P2 (SC), the rotation of the plot (RO) and the
// input window that clips what is drawn (IW). Points go from the job's
// current units to plotter units: scaled, then rotated about the origin.
//
//   IP [p1x,p1y[,p2x,p2y]]   no numbers: the defaults, P1 0,0 and P2
//                            33600,47520; two: P1 moves and P2 with it
//   SC xmin,xmax,ymin,ymax[,0]           anisotropic
//   SC xmin,xmax,ymin,ymax,1[,left,bottom]   isotropic, the plot placed at
//                            left %, bottom % of the room left (50, 50)
//   SC xmin,xfactor,ymin,yfactor,2       plotter units per user unit
//   SC                       no scaling
//   RO [0|90|180|270]        counter-clockwise, for the points that follow
//   IW [x1,y1,x2,y2]         the window in current units, fixed in plotter
//                            units when given and turned with the plot;
//                            no numbers: no window
#pragma once

#include <cmath>
#include <string>

// A rectangle, x0 <= x1 and y0 <= y1.
struct HpglRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(double x, double y, double slack) const {
    return x >= x0 - slack && x <= x1 + slack && y >= y0 - slack && y <= y1 + slack;
  }
};

class HpglFrame {
 public:
  static constexpr double kDefaultP2x = 33600, kDefaultP2y = 47520;

  // IN: the defaults (no scaling, no rotation, no window).
  void Reset() { *this = HpglFrame{}; }
  // Each takes the n numbers of its instruction; false with *why when
  // they say nothing this frame can do.
  bool SetPoints(const double* v, int n, std::string* why);
  bool SetScaling(const double* v, int n, std::string* why);
  bool SetRotation(const double* v, int n, std::string* why);
  bool SetWindow(const double* v, int n, std::string* why);

  // Current units to plotter units: a point, or a difference of two.
  void ToPlotter(double* x, double* y, bool difference) const;
  // Plotter units per current unit, for a radius.
  double RadiusScale() const;
  // Plotter units (turned) to current units: the inverse of ToPlotter.
  void FromPlotter(double* x, double* y) const;
  // True when user units are longer in x than in y or the other way round:
  // circles and arcs in them are ellipses on the plotter.
  bool Anisotropic() const { return scaled_ && std::fabs(std::fabs(scale_x_) - std::fabs(scale_y_)) > 1e-12 * std::fabs(scale_x_); }
  // The longer of the two user units in plotter units.
  double LongerUnit() const { return scaled_ ? std::fmax(std::fabs(scale_x_), std::fabs(scale_y_)) : 1.0; }
  // True when the scaling mirrors the plot (arcs turn the other way).
  bool Mirrors() const { return scaled_ && (scale_x_ < 0) != (scale_y_ < 0); }
  // The window in plotter units as the points are turned now; false when
  // there is none.
  bool Window(HpglRect* rect) const;

 private:
  void Scale(double* x, double* y, bool difference) const;
  void Rotate(double* x, double* y) const;
  bool UpdateScale(std::string* why);

  double p1x_ = 0, p1y_ = 0, p2x_ = kDefaultP2x, p2y_ = kDefaultP2y;
  bool scaled_ = false;
  int type_ = 0;
  double sc_[4] = {0, 1, 0, 1};       // SC's first four numbers
  double left_ = 50, bottom_ = 50;    // isotropic placement, %
  double scale_x_ = 1, scale_y_ = 1;  // plotter units per user unit
  double origin_x_ = 0, origin_y_ = 0;  // plotter units of user 0,0
  int quarter_turns_ = 0;
  bool windowed_ = false;
  HpglRect window_;                   // plotter units, not turned
};

// The part of the line a-b inside rect, as line parameters t0 <= t1 (0 at
// a, 1 at b); false when none of it is.
bool ClipLineToRect(const HpglRect& rect, double ax, double ay, double bx, double by, double* t0, double* t1);

// The parts inside rect of the arc around cx,cy of radius r from angle a0
// through sweep (radians, positive counter-clockwise), in order along the
// arc, as fractions of the sweep: pieces[i][0] < pieces[i][1]. Returns the
// count (at most kMaxArcPieces).
inline constexpr int kMaxArcPieces = 5;
int ClipArcToRect(const HpglRect& rect, double cx, double cy, double r, double a0, double sweep,
                  double pieces[kMaxArcPieces][2]);
