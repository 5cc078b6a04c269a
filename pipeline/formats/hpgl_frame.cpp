#include "pipeline/formats/hpgl_frame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The angle a taken forward along a sweep from a0: in [0, 2 pi) for a
// counter-clockwise sweep, (-2 pi, 0] for a clockwise one.
double AlongSweep(double a, double a0, double sweep) {
  double d = std::fmod(a - a0, 2 * kPi);
  if (sweep > 0 && d < 0) d += 2 * kPi;
  if (sweep < 0 && d > 0) d -= 2 * kPi;
  return d;
}

}  // namespace

bool HpglFrame::SetPoints(const double* v, int n, std::string* why) {
  if (n != 0 && n != 2 && n != 4) {
    *why = "IP needs none, two or four numbers";
    return false;
  }
  if (n == 0) {
    p1x_ = p1y_ = 0;
    p2x_ = kDefaultP2x;
    p2y_ = kDefaultP2y;
  } else {
    double w = p2x_ - p1x_, h = p2y_ - p1y_;
    p1x_ = v[0];
    p1y_ = v[1];
    p2x_ = n == 4 ? v[2] : v[0] + w;
    p2y_ = n == 4 ? v[3] : v[1] + h;
  }
  return !scaled_ || UpdateScale(why);
}

bool HpglFrame::SetScaling(const double* v, int n, std::string* why) {
  if (n == 0) {
    scaled_ = false;
    return true;
  }
  const double kind = n >= 5 ? v[4] : 0;
  const int type = kind == 1 ? 1 : kind == 2 ? 2 : 0;
  const bool fits = kind == 0   ? (n == 4 || n == 5)
                    : kind == 1 ? (n == 5 || n == 7)
                    : kind == 2 ? n == 5
                                : false;
  if (!fits) {
    *why = "SC takes xmin,xmax,ymin,ymax[,0], xmin,xmax,ymin,ymax,1[,left,bottom] or xmin,xfactor,ymin,yfactor,2";
    return false;
  }
  if (n == 7 && (v[5] < 0 || v[5] > 100 || v[6] < 0 || v[6] > 100)) {
    *why = "SC: the isotropic placement is a percentage (0 to 100)";
    return false;
  }
  type_ = type;
  std::copy(v, v + 4, sc_);
  left_ = n == 7 ? v[5] : 50;
  bottom_ = n == 7 ? v[6] : 50;
  return UpdateScale(why);
}

bool HpglFrame::UpdateScale(std::string* why) {
  const double w = p2x_ - p1x_, h = p2y_ - p1y_;
  double sx = 0, sy = 0, off_x = 0, off_y = 0;
  if (type_ == 2) {
    sx = sc_[1];
    sy = sc_[3];
  } else {
    if (sc_[1] == sc_[0] || sc_[3] == sc_[2]) {
      *why = "SC with an empty range";
      return false;
    }
    sx = w / (sc_[1] - sc_[0]);
    sy = h / (sc_[3] - sc_[2]);
    if (type_ == 1) {
      const double s = std::min(std::fabs(sx), std::fabs(sy));
      sx = std::copysign(s, sx);
      sy = std::copysign(s, sy);
      off_x = (w - (sc_[1] - sc_[0]) * sx) * left_ / 100;
      off_y = (h - (sc_[3] - sc_[2]) * sy) * bottom_ / 100;
    }
  }
  if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) {
    *why = "SC with a range or factor that does not scale";
    return false;
  }
  scale_x_ = sx;
  scale_y_ = sy;
  origin_x_ = p1x_ + off_x - sc_[0] * sx;
  origin_y_ = p1y_ + off_y - sc_[2] * sy;
  scaled_ = true;
  return true;
}

bool HpglFrame::SetRotation(const double* v, int n, std::string* why) {
  double degrees = n == 0 ? 0 : v[0];
  if (n > 1 || (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270)) {
    *why = "RO takes 0, 90, 180 or 270 degrees";
    return false;
  }
  quarter_turns_ = static_cast<int>(degrees) / 90;
  return true;
}

bool HpglFrame::SetWindow(const double* v, int n, std::string* why) {
  if (n != 0 && n != 4) {
    *why = "IW needs none or four numbers";
    return false;
  }
  windowed_ = n == 4;
  if (!windowed_) return true;
  double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
  Scale(&x1, &y1, false);
  Scale(&x2, &y2, false);
  window_ = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  return true;
}

void HpglFrame::Scale(double* x, double* y, bool difference) const {
  if (!scaled_) return;
  *x = (difference ? 0 : origin_x_) + *x * scale_x_;
  *y = (difference ? 0 : origin_y_) + *y * scale_y_;
}

void HpglFrame::Rotate(double* x, double* y) const {
  const double u = *x, v = *y;
  switch (quarter_turns_) {
    case 1: *x = -v; *y = u; break;
    case 2: *x = -u; *y = -v; break;
    case 3: *x = v; *y = -u; break;
    default: break;
  }
}

void HpglFrame::ToPlotter(double* x, double* y, bool difference) const {
  Scale(x, y, difference);
  Rotate(x, y);
}

void HpglFrame::FromPlotter(double* x, double* y) const {
  const double u = *x, v = *y;
  switch (quarter_turns_) {
    case 1: *x = v; *y = -u; break;
    case 2: *x = -u; *y = -v; break;
    case 3: *x = -v; *y = u; break;
    default: break;
  }
  if (!scaled_) return;
  *x = (*x - origin_x_) / scale_x_;
  *y = (*y - origin_y_) / scale_y_;
}

double HpglFrame::RadiusScale() const { return scaled_ ? std::fabs(scale_x_) : 1.0; }

bool HpglFrame::Window(HpglRect* rect) const {
  if (!windowed_) return false;
  double x0 = window_.x0, y0 = window_.y0, x1 = window_.x1, y1 = window_.y1;
  Rotate(&x0, &y0);
  Rotate(&x1, &y1);
  *rect = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  return true;
}

// Liang-Barsky: where the line enters and leaves the rectangle.
bool ClipLineToRect(const HpglRect& rect, double ax, double ay, double bx, double by, double* t0, double* t1) {
  *t0 = 0;
  *t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - rect.x0, rect.x1 - ax, ay - rect.y0, rect.y1 - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > *t1) return false;
      *t0 = std::max(*t0, t);
    } else {
      if (t < *t0) return false;
      *t1 = std::min(*t1, t);
    }
  }
  return *t0 <= *t1;
}

// The arc is cut where it crosses the rectangle's four lines; of the
// pieces between, those whose middle lies inside are kept, neighbours
// joined.
int ClipArcToRect(const HpglRect& rect, double cx, double cy, double r, double a0, double sweep,
                  double pieces[kMaxArcPieces][2]) {
  double cuts[16] = {0, 1};
  int count = 2;
  auto cut_at = [&](double a) {
    const double t = AlongSweep(a, a0, sweep) / sweep;
    if (t > 0 && t < 1) cuts[count++] = t;
  };
  for (double x : {rect.x0, rect.x1}) {
    const double c = (x - cx) / r;
    if (std::fabs(c) >= 1) continue;
    cut_at(std::acos(c));
    cut_at(-std::acos(c));
  }
  for (double y : {rect.y0, rect.y1}) {
    const double s = (y - cy) / r;
    if (std::fabs(s) >= 1) continue;
    cut_at(std::asin(s));
    cut_at(kPi - std::asin(s));
  }
  std::sort(cuts, cuts + count);
  const double slack = 1e-9 * (r + std::fabs(cx) + std::fabs(cy));
  int n = 0;
  for (int i = 0; i + 1 < count; ++i) {
    if (cuts[i + 1] - cuts[i] <= 1e-12) continue;
    const double a = a0 + sweep * (cuts[i] + cuts[i + 1]) / 2;
    if (!rect.Contains(cx + r * std::cos(a), cy + r * std::sin(a), slack)) continue;
    if (n > 0 && pieces[n - 1][1] == cuts[i]) {
      pieces[n - 1][1] = cuts[i + 1];
    } else if (n < kMaxArcPieces) {
      pieces[n][0] = cuts[i];
      pieces[n][1] = cuts[i + 1];
      ++n;
    }
  }
  return n;
}
