#include "pipeline/formats/hpgl_reader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool StartsNumber(int c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

std::string ByteText(int c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", c & 0xff);
  return text;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool HpglReader::Open(const std::string& path) { return bytes_.Open(path, &error_); }

int HpglReader::Get() {
  int c = peeked_ != kNothingPeeked ? peeked_ : bytes_.Next();
  peeked_ = kNothingPeeked;
  if (c == '\n') ++line_;
  return c;
}

int HpglReader::Peek() {
  if (peeked_ == kNothingPeeked) peeked_ = bytes_.Next();
  return peeked_;
}

bool HpglReader::Fail(const std::string& reason) {
  if (error_.empty()) {
    error_ = bytes_.path() + ":" + std::to_string(line_) + ": " + reason + " (byte " +
             std::to_string(bytes_.offset() - (peeked_ != kNothingPeeked ? 1 : 0)) + ")";
  }
  return false;
}

bool HpglReader::InRange(double cm, const char* what) {
  if (std::isfinite(cm) && std::fabs(cm) <= DesignReader::kMaxLengthCm) return true;
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", cm);
  return Fail(std::string(what) + " " + text + " cm is beyond the 100 m a design may span");
}

// Reads the next parameter of the instruction: *have is false (and true is
// returned) when the parameters end at ';', an instruction's letter or the
// end of the file.
bool HpglReader::ReadNumber(double* value, bool* have) {
  *have = false;
  int c = Peek();
  while (IsBlank(c) || c == ',') {
    Get();
    c = Peek();
  }
  if (c == ';') {
    Get();
    return true;
  }
  if (c < 0 || IsLetter(c) || c == 0x1b) return bytes_.error().empty() || Fail(bytes_.error());
  if (!StartsNumber(c)) return Fail("byte " + ByteText(c) + " in the parameters of " + mnemonic_);
  char text[kMaxNumberChars + 1];
  int n = 0;
  while (StartsNumber(Peek())) {
    if (n == kMaxNumberChars) return Fail("a number of " + mnemonic_ + " is longer than 40 characters");
    text[n++] = static_cast<char>(Get());
  }
  text[n] = '\0';
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v)) {
    return Fail("\"" + std::string(text) + "\" is not a number (" + mnemonic_ + ")");
  }
  *value = v;
  *have = true;
  return true;
}

bool HpglReader::SkipParameters() {
  ++skipped_;
  for (;;) {
    int c = Peek();
    if (c < 0) return bytes_.error().empty() || Fail(bytes_.error());
    if (c == ';') {
      Get();
      return true;
    }
    if (IsLetter(c) || c == 0x1b) return true;
    Get();
    if (c == '"') {
      long n = 0;
      while ((c = Get()) != '"') {
        if (c < 0 || ++n > kMaxLabelBytes) return Fail("a quoted text of " + mnemonic_ + " does not end");
      }
    }
  }
}

bool HpglReader::SkipLabel() {
  ++skipped_;
  long n = 0;
  for (int c = Get(); c != label_terminator_; c = Get()) {
    if (c < 0 || ++n > kMaxLabelBytes) return Fail("a label (LB) does not end with its terminator");
  }
  return true;
}

// ESC . and a letter, with parameters up to ':' for those that take them.
bool HpglReader::SkipDeviceControl() {
  ++skipped_;
  if (Get() != '.') return Fail("an escape that is not a device control sequence (ESC .)");
  int kind = Get();
  if (kind < 0) return Fail("a device control sequence ends the file");
  for (int n = 0; n < 256; ++n) {
    int c = Peek();
    if (c == ':') {
      Get();
      return true;
    }
    if (!(StartsNumber(c) || c == ';' || IsBlank(c))) return true;
    Get();
  }
  return Fail("a device control sequence does not end");
}

// Reads the next instruction's two letters into mnemonic_; false at the
// end of the file (error_ empty) or on a byte that starts no instruction.
bool HpglReader::StartInstruction() {
  for (;;) {
    int c = Get();
    if (c < 0) return bytes_.error().empty() ? false : Fail(bytes_.error());
    if (IsBlank(c) || c == ';' || c == ',' || c == '\0') continue;
    if (c == 0x1b) {
      if (!SkipDeviceControl()) return false;
      continue;
    }
    if (!IsLetter(c)) return Fail("byte " + ByteText(c) + " where an instruction was expected");
    int d = Get();
    if (!IsLetter(d)) return Fail("\"" + std::string(1, static_cast<char>(c)) + "\" is not a two-letter instruction");
    mnemonic_.assign({static_cast<char>(std::toupper(c)), static_cast<char>(std::toupper(d))});
    return true;
  }
}

bool HpglReader::Queue(DesignOp op, double x, double y, double cx, double cy, bool clockwise) {
  if (!InRange(x, "X") || !InRange(y, "Y") || !InRange(cx, "centre X") || !InRange(cy, "centre Y")) return false;
  DesignCommand& c = pending_[pending_count_++];
  c = DesignCommand{};
  c.op = op;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.clockwise = clockwise;
  c.start_x = ex_;
  c.start_y = ey_;
  if (op == DesignOp::Line || op == DesignOp::Arc) ++drawn_;
  ex_ = x;
  ey_ = y;
  emitted_ = true;
  return true;
}

bool HpglReader::AtEmitted(double x, double y) const {
  return emitted_ && std::fabs(x - ex_) <= 1e-9 && std::fabs(y - ey_) <= 1e-9;
}

// From the current point to x,y (cm), drawing or not. In a window only the
// part inside is drawn, and the pen travels only to where a part starts.
bool HpglReader::GoTo(bool down, double x, double y) {
  if (!InRange(x, "X") || !InRange(y, "Y")) return false;
  double t0 = 0, t1 = 1;
  if (!windowed_) {
    if (detached_ && down && !Queue(DesignOp::Move, x_, y_)) return false;
    if (!Queue(down ? DesignOp::Line : DesignOp::Move, x, y)) return false;
  } else if (down && ClipLineToRect(window_cm_, x_, y_, x, y, &t0, &t1)) {
    const double dx = x - x_, dy = y - y_;
    const double ax = x_ + t0 * dx, ay = y_ + t0 * dy;
    if (!AtEmitted(ax, ay) && !Queue(DesignOp::Move, ax, ay)) return false;
    if (!Queue(DesignOp::Line, t1 == 1 ? x : x_ + t1 * dx, t1 == 1 ? y : y_ + t1 * dy)) return false;
  }
  x_ = x;
  y_ = y;
  detached_ = windowed_ && !AtEmitted(x, y);
  return true;
}

// The arc from the current point around cx,cy (a0: the current point's
// angle, sweep in radians) to x,y, drawn; in a window only its parts inside.
bool HpglReader::ArcPiece(double x, double y, double cx, double cy, double a0, double sweep) {
  if (!windowed_) {
    if (detached_ && !Queue(DesignOp::Move, x_, y_)) return false;
    if (!Queue(DesignOp::Arc, x, y, cx, cy, sweep < 0)) return false;
  } else {
    const double r = std::hypot(x_ - cx, y_ - cy);
    double pieces[kMaxArcPieces][2];
    const int n = ClipArcToRect(window_cm_, cx, cy, r, a0, sweep, pieces);
    for (int i = 0; i < n; ++i) {
      const double from = a0 + sweep * pieces[i][0], to = a0 + sweep * pieces[i][1];
      const double sx = pieces[i][0] == 0 ? x_ : cx + r * std::cos(from);
      const double sy = pieces[i][0] == 0 ? y_ : cy + r * std::sin(from);
      const double end_x = pieces[i][1] == 1 ? x : cx + r * std::cos(to);
      const double end_y = pieces[i][1] == 1 ? y : cy + r * std::sin(to);
      if (!AtEmitted(sx, sy) && !Queue(DesignOp::Move, sx, sy)) return false;
      if (!Queue(DesignOp::Arc, end_x, end_y, cx, cy, sweep < 0)) return false;
    }
  }
  x_ = x;
  y_ = y;
  detached_ = windowed_ && !AtEmitted(x, y);
  return true;
}

// One point of PU, PD, PA or PR: *has is false when the points ended.
bool HpglReader::ReadPoint(DesignCommand* c, bool* has) {
  *has = false;
  double x = 0, y = 0;
  bool have = false;
  if (!ReadNumber(&x, &have)) return false;
  if (!have) {
    in_points_ = false;
    return true;
  }
  if (!ReadNumber(&y, &have)) return false;
  if (!have) {
    // A lone coordinate is ignored, as plotters do.
    in_points_ = false;
    return true;
  }
  ToCm(&x, &y, relative_);
  if (relative_) {
    x += x_;
    y += y_;
  }
  pending_count_ = pending_next_ = 0;
  if (!GoTo(pen_down_, x, y)) return false;
  if (pending_count_ != 1) return true;  // none or more: Next hands out the queue
  *c = pending_[0];
  pending_count_ = 0;
  *has = true;
  return true;
}

// CI r: to the circle's start with the pen up, the whole circle, and back
// to the centre; the pen is where it was afterwards.
bool HpglReader::Circle() {
  double r = 0, chord = 0;
  bool have = false, have_chord = false;
  if (!ReadNumber(&r, &have)) return false;
  if (!have) return Fail("CI needs a radius");
  if (!ReadNumber(&chord, &have_chord)) return false;
  if (have_chord && !SkipParameters()) return false;
  if (have_chord) --skipped_;
  if (frame_.Anisotropic() && r != 0) {
    double ux = x_ / cm_per_unit_, uy = y_ / cm_per_unit_;
    frame_.FromPlotter(&ux, &uy);
    double sx = ux + std::fabs(r), sy = uy;
    ToCm(&sx, &sy, false);
    return GoTo(false, sx, sy) && StartEllipse(ux, uy, 0, 2 * kPi, true);
  }
  r *= cm_per_unit_ * frame_.RadiusScale();
  double cx = x_, cy = y_;
  if (r == 0) return true;
  if (!InRange(cx + r, "X")) return false;
  return GoTo(false, cx + r, cy) && ArcPiece(cx + r, cy, cx, cy, 0, 2 * kPi) && GoTo(false, cx, cy);
}

// AA/AR: from the current point around the centre through degrees
// (positive: counter-clockwise), in pieces of at most 180 degrees; with
// the pen up only the end point is reached.
bool HpglReader::Arc(double cx, double cy, double degrees) {
  degrees = std::fmax(-360.0, std::fmin(360.0, degrees));
  if (frame_.Anisotropic()) {
    double ux = x_ / cm_per_unit_, uy = y_ / cm_per_unit_, ucx = cx / cm_per_unit_, ucy = cy / cm_per_unit_;
    frame_.FromPlotter(&ux, &uy);
    frame_.FromPlotter(&ucx, &ucy);
    if ((ux == ucx && uy == ucy) || degrees == 0) return true;
    const double a0 = std::atan2(uy - ucy, ux - ucx), sweep = degrees * kPi / 180;
    if (pen_down_) return StartEllipse(ucx, ucy, a0, sweep, false);
    const double r = std::hypot(ux - ucx, uy - ucy);
    double ex = ucx + r * std::cos(a0 + sweep), ey = ucy + r * std::sin(a0 + sweep);
    ToCm(&ex, &ey, false);
    return GoTo(false, ex, ey);
  }
  if (frame_.Mirrors()) degrees = -degrees;
  double r = std::hypot(x_ - cx, y_ - cy);
  if (r == 0 || degrees == 0) return true;
  double a0 = std::atan2(y_ - cy, x_ - cx);
  int pieces = static_cast<int>(std::ceil(std::fabs(degrees) / 180.0 - 1e-9));
  if (pieces < 1) pieces = 1;
  double step = degrees / pieces * kPi / 180.0;
  double end_x = cx + r * std::cos(a0 + pieces * step), end_y = cy + r * std::sin(a0 + pieces * step);
  if (!pen_down_) return GoTo(false, end_x, end_y);
  for (int i = 1; i <= pieces; ++i) {
    double a = a0 + i * step;
    double x = i == pieces ? end_x : cx + r * std::cos(a), y = i == pieces ? end_y : cy + r * std::sin(a);
    if (!ArcPiece(x, y, cx, cy, a0 + (i - 1) * step, step)) return false;
  }
  return true;
}

// An arc around cx,cy (user units) from the current point through sweep
// (radians), in lines whose chords stay within a quarter plotter unit of
// the ellipse it is on the plotter; then, for a circle, back to its centre.
bool HpglReader::StartEllipse(double cx, double cy, double a0, double sweep, bool back_to_centre) {
  double ux = x_ / cm_per_unit_, uy = y_ / cm_per_unit_;
  frame_.FromPlotter(&ux, &uy);
  ellipse_r_ = std::hypot(ux - cx, uy - cy);
  const double longest = ellipse_r_ * frame_.LongerUnit();  // plotter units
  const double step = longest > 0.25 ? 2 * std::acos(1 - 0.25 / longest) : kPi / 2;
  ellipse_count_ = static_cast<int>(std::fmin(4096, std::ceil(std::fabs(sweep) / step)));
  if (ellipse_count_ < 1) ellipse_count_ = 1;
  ellipse_cx_ = cx;
  ellipse_cy_ = cy;
  ellipse_a0_ = a0;
  ellipse_step_ = sweep / ellipse_count_;
  ellipse_next_ = 1;
  ellipse_back_ = back_to_centre;
  in_ellipse_ = true;
  return true;
}

bool HpglReader::NextEllipsePiece() {
  pending_count_ = pending_next_ = 0;
  while (pending_count_ == 0 && in_ellipse_) {
    if (ellipse_next_ > ellipse_count_) {
      in_ellipse_ = false;
      if (!ellipse_back_) return true;
      double x = ellipse_cx_, y = ellipse_cy_;
      ToCm(&x, &y, false);
      return GoTo(false, x, y);
    }
    const double a = ellipse_a0_ + ellipse_step_ * ellipse_next_++;
    double x = ellipse_cx_ + ellipse_r_ * std::cos(a), y = ellipse_cy_ + ellipse_r_ * std::sin(a);
    ToCm(&x, &y, false);
    if (!GoTo(true, x, y)) return false;
  }
  return true;
}

// Carries out the instruction in mnemonic_, queueing what it draws.
bool HpglReader::RunInstruction(DesignCommand* c, bool* has) {
  *has = false;
  pending_count_ = pending_next_ = 0;
  const std::string& m = mnemonic_;
  if (m == "PU" || m == "PD" || m == "PA" || m == "PR") {
    if (m == "PU") pen_down_ = false;
    if (m == "PD") pen_down_ = true;
    if (m == "PA") relative_ = false;
    if (m == "PR") relative_ = true;
    in_points_ = true;
    return true;
  }
  if (m == "IN") {
    pen_down_ = relative_ = windowed_ = false;
    frame_.Reset();
    x_ = y_ = ex_ = ey_ = 0;
    label_terminator_ = '\x03';
    return SkipParameters() && (--skipped_, true);
  }
  if (m == "SP") {
    double n = 0;
    bool have = false;
    if (!ReadNumber(&n, &have)) return false;
    if (have && (n != std::floor(n) || n < 0 || n > 2147483647.0)) return Fail("SP needs a pen number");
    if (have && !SkipParameters()) return false;
    if (have) --skipped_;
    *c = DesignCommand{};
    c->op = DesignOp::Pen;
    c->number = static_cast<int>(n);
    *has = true;
    return true;
  }
  if (m == "CI") return Circle();
  if (m == "AA" || m == "AR") {
    double v[3] = {0, 0, 0};
    for (double& value : v) {
      bool have = false;
      if (!ReadNumber(&value, &have)) return false;
      if (!have) return Fail(m + " needs a centre and an angle");
    }
    double cx = v[0], cy = v[1];
    ToCm(&cx, &cy, m == "AR");
    if (m == "AR") {
      cx += x_;
      cy += y_;
    }
    if (!InRange(cx, "centre X") || !InRange(cy, "centre Y")) return false;
    // A chord tolerance may follow; the host draws arcs within its own.
    return SkipParameters() && (--skipped_, true) && Arc(cx, cy, v[2]);
  }
  if (m == "IP" || m == "SC" || m == "RO" || m == "IW") return Framing();
  if (m == "PE") {
    in_encoded_ = true;
    seven_bit_ = next_up_ = next_absolute_ = false;
    fraction_ = 1;
    pair_count_ = 0;
    return true;
  }
  // These change where or how the rest is drawn; skipping them would cut
  // something else than the file shows.
  if (m == "IR" || m == "EA" || m == "ER" || m == "RA" || m == "RR" ||
      m == "EP" || m == "FP" || m == "PM" || m == "BZ" || m == "BR" || m == "AT" || m == "RT" || m == "CT" ||
      m == "SR") {
    return Fail("the instruction " + m + " changes what is drawn and is not read");
  }
  if (m == "LB") return SkipLabel();
  if (m == "DT") {
    ++skipped_;
    int t = Get();
    if (t < 0) return Fail("DT needs a terminator");
    if (t != ';') label_terminator_ = static_cast<char>(t);
    if (Peek() == ';') Get();
    return true;
  }
  return SkipParameters();
}

bool HpglReader::Next(DesignCommand* command) {
  if (!error_.empty() || finished_) return false;
  for (;;) {
    if (pending_next_ < pending_count_) {
      *command = pending_[pending_next_++];
      return true;
    }
    bool has = false;
    if (in_ellipse_) {
      if (!NextEllipsePiece()) return false;
      continue;
    }
    if (in_encoded_) {
      if (!ReadEncoded()) return false;
      continue;
    }
    if (in_points_) {
      if (!ReadPoint(command, &has)) return false;
      if (has) return true;
      continue;
    }
    if (!StartInstruction()) break;
    if (!RunInstruction(command, &has)) return false;
    if (has) return true;
  }
  if (!error_.empty()) return false;
  finished_ = true;
  if (drawn_ == 0) error_ = bytes_.path() + ":" + std::to_string(line_) + ": the design draws nothing";
  return false;
}

std::string HpglReader::notice() const {
  if (skipped_ == 0) return {};
  return bytes_.path() + ": " + std::to_string(skipped_) + " HPGL instruction" + (skipped_ == 1 ? "" : "s") +
         " skipped (not a move, line, arc, circle or pen)";
}

// Current units to cm; a relative pair is a difference and takes no
// offset.
void HpglReader::ToCm(double* x, double* y, bool relative) const {
  frame_.ToPlotter(x, y, relative);
  *x *= cm_per_unit_;
  *y *= cm_per_unit_;
}

// Up to `most` numbers of the instruction into v; *n says how many came.
// More than `most` refuse the instruction.
bool HpglReader::ReadNumbers(double* v, int most, int* n) {
  for (*n = 0; *n <= most; ++*n) {
    double value = 0;
    bool have = false;
    if (!ReadNumber(&value, &have)) return false;
    if (!have) return true;
    if (*n == most) return Fail(mnemonic_ + " takes at most " + std::to_string(most) + " numbers");
    v[*n] = value;
  }
  return true;
}

// IP, SC, RO and IW: the frame the points that follow land in.
bool HpglReader::Framing() {
  double v[7] = {};
  int n = 0;
  const std::string& m = mnemonic_;
  if (!ReadNumbers(v, m == "SC" ? 7 : m == "RO" ? 1 : 4, &n)) return false;
  std::string why;
  bool ok = m == "IP" ? frame_.SetPoints(v, n, &why)
          : m == "SC" ? frame_.SetScaling(v, n, &why)
          : m == "RO" ? frame_.SetRotation(v, n, &why)
                      : frame_.SetWindow(v, n, &why);
  if (!ok) return Fail(why);
  windowed_ = frame_.Window(&window_cm_);
  if (windowed_) {
    window_cm_ = {window_cm_.x0 * cm_per_unit_, window_cm_.y0 * cm_per_unit_, window_cm_.x1 * cm_per_unit_,
                  window_cm_.y1 * cm_per_unit_};
  }
  return true;
}
